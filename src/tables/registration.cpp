/*
 * Registers the table panel's commands with the command registry: opening the panel (prebuilt
 * after login, or from the main button), the line commands (quantities, kitchen remarks,
 * cancelling, tickets, receipt design and preview) and the table moves. Panel commands built
 * through onCheck carry needsOpenCheck, so the registry refuses them on a table without an open
 * check. A refusal shows the spec's refusal title and message. Both panel commands share one kept
 * panel through a shared QPointer, so a panel prebuilt after login is the one the main button
 * later shows.
 */
#include "registration.h"

#include "data/rights.h"
#include "kitchen.h"
#include "lineops.h"
#include "platform/ui/prompter.h"
#include "tablemoves.h"
#include "u_F_EkStok.h"
#include "u_F_Garson.h"
#include "u_F_MasaB.h"
#include "u_F_MasaD.h"
#include "u_F_MasaP.h"
#include "u_F_Control.h"
#include "u_F_Miktar.h"
#include "u_L_Adisyon.h"
#include "u_r_MutfakFisiYazdir.h"
#include "windowkit/reporting.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace sv::tables {

using windowkit::CommandContext;
using windowkit::CommandSpec;
using windowkit::Place;
using windowkit::Surface;

namespace {

TL_Adisyon* buildPanel(const CommandContext& c)
{
    // The panel receives the registry's commands and is parented to the context's window; the
    // caller decides whether to keep it or delete it after exec.
    auto* panel = new TL_Adisyon(c.dm, c.work, c.folder, c.wait, c.commands, c.parent);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        panel->setGeometry(screen->availableGeometry());
    panel->setWindowState(Qt::WindowMaximized);
    return panel;
}

// The waiter picker the order entry opens before a new line, over whatever window is in front.
void installWaiterPicker(const CommandContext& c)
{
    // Only the parent pointer is captured, because the hook outlives this context. The picker
    // opens over the active modal window when there is one, such as the panel itself, so it
    // appears in front. The hook returns the waiter that was chosen.
    QWidget* main = c.parent;
    c.dm.hooks.pickWaiter = [main](data::Tdm& dm) {
        TF_Garson picker(dm, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : main);
        picker.exec();
        return picker.chosen();
    };
}

// After login, a panel is prebuilt only when panels are kept. The main button then reuses that
// same pointer, or builds a panel when none is kept or the kept one has been destroyed.
void registerPanel(windowkit::CommandRegistry& commands)
{
    // the one panel kept for the whole run when panels are not rebuilt
    auto kept = std::make_shared<QPointer<TL_Adisyon>>();
    commands.add(Surface::AfterLogin, command::Panel, [kept](const CommandContext& c) {
        // Any value other than "False", empty included, means a panel is built per opening, so
        // prebuilding one would be wasted.
        if (c.dm.ayar("PANEL_ACILIS_OPSIYON") != QLatin1String("False"))
            return;
        installWaiterPicker(c);
        *kept = buildPanel(c);
    });
    commands.add({.surface = Surface::MainWindow, .id = command::Panel, .place = Place::MainButton, .order = 10,
                  .caption = QStringLiteral("Adisyon\nPaneli"), .control = QStringLiteral("toAdisyon"),
                  .glyph = QStringLiteral("▦"), .tint = 0x2ea043},
                 [kept](const CommandContext& c) {
        installWaiterPicker(c);
        // An empty setting means "rebuild each time".
        const bool keep = c.dm.ayar("PANEL_ACILIS_OPSIYON") == QLatin1String("False");
        // With the setting "False", the first opening after login shows the prebuilt panel. With
        // any other value, keep is false: a panel is built, run modally and deleted. A null
        // QPointer also leads to a new build.
        TL_Adisyon* panel = keep && *kept ? kept->data() : buildPanel(c);
        if (keep)
            *kept = panel;
        panel->FormShow();
        panel->exec();
        if (!keep)
            delete panel;  // rebuilt at each opening
    });
}

void design(const CommandContext& c, Receipt receipt)
{
    // The receipt's data is bound to the data module before its template is looked up, so the
    // designer opens on that data with the template's printer.
    bindReceipt(c.dm, receipt);
    const ReceiptTemplate t = receiptTemplate(receipt);
    windowkit::designReport(c.dm, t.name, c.parent, t.printer);
}

void preview(const CommandContext& c, Receipt receipt)
{
    // Works like design, but opens the report preview instead of the designer.
    bindReceipt(c.dm, receipt);
    const ReceiptTemplate t = receiptTemplate(receipt);
    windowkit::previewReport(c.dm, t.name, c.parent, t.printer);
}

// A panel command that needs an open check, in its place.
CommandSpec onCheck(const char* id, Place place, int order, const char* caption)
{
    // needsOpenCheck lets the registry refuse the command on a table without an open check, so the
    // handlers below need not check for one themselves.
    return {.surface = Surface::Panel, .id = QLatin1String(id), .place = place, .order = order,
            .caption = QString::fromUtf8(caption), .needsOpenCheck = true};
}

void registerLineCommands(windowkit::CommandRegistry& commands)
{
    // quantities
    int order = 10;
    // The buttons take orders 10, 11, 12 and so on in the sequence quantityButtons gives. This
    // keeps them ahead of the pad at 20 as long as there are at most ten. Each caption is the
    // quantity written as text.
    for (const auto& [quantity, name] : TL_Adisyon::quantityButtons())
        commands.add(onCheck(name, Place::PanelLineBar, order++, QByteArray::number(quantity).constData()),
                     [q = quantity](const CommandContext& c) { setQuantity(c.dm, q); });
    commands.add(onCheck(command::QuantityPad, Place::PanelLineBar, 20, "MM"), [](const CommandContext& c) {
        // Without a current line the pad stays closed, since it would have no line to change.
        if (!hasCurrentLine(c.dm))
            return;
        TF_Miktar pad(c.dm, c.parent);
        pad.exec();
    });
    commands.add(onCheck(command::AddOne, Place::PanelLineBar, 30, "+1"), [](const CommandContext& c) { addOne(c.dm); });
    commands.add(onCheck(command::TakeOne, Place::PanelLineBar, 40, "-1"), [](const CommandContext& c) { takeOne(c.dm); });

    // kitchen remarks
    auto extras = [](const CommandContext& c) {
        // The same handler serves both the line menu and the panel menu, and it opens nothing
        // without a current line.
        if (!hasCurrentLine(c.dm))
            return;
        TF_EkStok window(c.dm, c.parent);
        window.exec();
    };
    commands.add(onCheck(command::Extras, Place::PanelLineMenu, 20, "Ek Menü"), extras);
    commands.add(onCheck(command::ExtrasMenu, Place::PanelMenu, 10, "Ek Menü"), extras);
    // Clearing the extras stores an empty kitchen remark on the current line.
    commands.add(onCheck(command::ClearExtras, Place::PanelMenu, 20, "Ek Menü Temizle"),
                 [](const CommandContext& c) { setKitchenRemark(c.dm, QString()); });

    // cancelling
    CommandSpec cancelLine_ = onCheck(command::CancelLine, Place::PanelLineMenu, 10, "Adisyon Hareket İptal");
    // This command needs the panel's line-cancel right as well as an open check.
    cancelLine_.right = data::Right::PanelHareketIptal;
    commands.add(cancelLine_, [](const CommandContext& c) {
        // The confirmation is asked only when there is a current line; declining leaves the line
        // untouched.
        if (!hasCurrentLine(c.dm) ||
            !ui::prompter().question(QStringLiteral("Adisyon hareket iptal edilecek! Onaylıyor musunuz?")))
            return;
        cancelLine(c.dm);
    });
    CommandSpec cancelCheck_ = onCheck(command::CancelCheck, Place::PanelBar, 50, "Adisyon iptal");
    cancelCheck_.right = data::Right::PanelBaslikIptal;
    commands.add(cancelCheck_, [](const CommandContext& c) {
        if (!ui::prompter().question(QStringLiteral("Adisyon iptal edilecek! Onaylıyor musunuz?")))
            return;
        // The check may have been closed since the panel read it; in that case cancelling reports
        // NotOpen and the closed-check text is shown as a warning.
        if (cancelCheck(c.dm) == CheckCancel::NotOpen)
            ui::prompter().message(data::checkClosedText(), QStringLiteral("hata"), ui::MessageIcon::Warning);
    });

    // kitchen ticket and receipts
    commands.add(onCheck(command::KitchenTicket, Place::PanelLineBar, 80, "Mutfak Fişi"), [](const CommandContext& c) {
        Tr_MutfakFisiYazdir window(c.dm, c.parent);
        window.exec();
    });
    commands.add(onCheck(command::CheckReceipt, Place::PanelLineBar, 70, "Adisyon Fişi"),
                 [](const CommandContext& c) { printReceipt(c.dm, Receipt::Adisyon); });
    commands.add(onCheck(command::DeliveryReceipt, Place::PanelLineBar, 90, "Paket Fişi"),
                 [](const CommandContext& c) { printReceipt(c.dm, Receipt::Paket); });

    // a receipt's design and preview need a check to show: a demo one, the message says
    struct Shown {
        const char* id;
        const char* caption;
        Receipt receipt;
        bool demo;  // told to define a demo check, not "Adisyon Kapalı"
    };
    // Paket's entries keep the spec's default refusal, while the other entries tell the user to
    // define a demo check.
    const Shown designs[] = {{"po_DizaynAdisyon", "Adisyon", Receipt::Adisyon, true},
                             {"po_DizaynMutfak", "Mutfak", Receipt::Mutfak, true},
                             {"po_DizaynPaket", "Paket", Receipt::Paket, false},
                             {"po_DizaynVeresiye", "Veresiye", Receipt::Veresiye, true}};
    // The order is reset for each menu, so designs take 10, 20, 30 and 40 and previews take 10, 20
    // and 30.
    order = 10;
    for (const Shown& d : designs) {
        CommandSpec spec = onCheck(d.id, Place::PanelDesignMenu, order, d.caption);
        order += 10;
        if (d.demo)
            spec.refusal.message = QStringLiteral("Fiş dizaynı için demo bir adisyon tanımlayınız!");
        commands.add(spec, [r = d.receipt](const CommandContext& c) { design(c, r); });
    }
    const Shown previews[] = {{"po_OnizleAdisyon", "Adisyon", Receipt::Adisyon, true},
                              {"po_OnizleMutfak", "Mutfak", Receipt::Mutfak, true},
                              {"po_OnizlePaket", "Paket", Receipt::Paket, false}};
    order = 10;
    for (const Shown& d : previews) {
        CommandSpec spec = onCheck(d.id, Place::PanelPreviewMenu, order, d.caption);
        order += 10;
        if (d.demo)
            spec.refusal.message = QStringLiteral("Fiş ön izlenmesi için demo bir adisyon tanımlayınız!");
        commands.add(spec, [r = d.receipt](const CommandContext& c) { preview(c, r); });
    }
}

// Moving, merging and splitting: the panel has refused a table without an open check already.
void registerTableMoves(windowkit::CommandRegistry& commands)
{
    commands.add(onCheck(command::MoveTable, Place::PanelBar, 70, "Masa Değiştir"), [](const CommandContext& c) {
        TF_MasaD window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(onCheck(command::MergeTables, Place::PanelBar, 80, "Masa Birleştir"), [](const CommandContext& c) {
        TF_MasaB window(c.dm, c.work, c.parent);
        window.exec();
    });
    CommandSpec split = onCheck(command::SplitTable, Place::PanelBar, 90, "Masa Böl");
    // The split's refusal is shown without a title and without a warning icon.
    split.refusal.title.clear();
    split.refusal.warning = false;
    commands.add(split, [](const CommandContext& c) {
        // The pause lasts until the handler ends, which covers the wizard, the cancel and the
        // rethrow.
        const data::TimerPause pause(c.dm.Timer1);
        // The split object outlives the wizard so that it can be cancelled, and its preparation
        // failure rethrown, after the window is gone.
        TableSplit split(c.dm);
        {
            // The inner block destroys the wizard before the split is cancelled.
            TF_MasaP wizard(c.dm, c.work, split, c.parent);
            wizard.exec();
        }
        split.cancel();  // whatever way the wizard went, nothing of the split stays open
        split.throwPreparationFailure();  // as thrown, told once the wizard has closed
    });
    // "Hata Kontrol": a table's surplus open checks
    commands.add({.surface = Surface::Panel, .id = command::ErrorCheck, .place = Place::PanelMenu, .order = 80,
                  .caption = QStringLiteral("Hata Kontrol"), .separatorBefore = true},
                 [](const CommandContext& c) {
        TF_Control window(c.dm, c.work, c.parent);
        window.exec();
    });
}

}  // namespace

void registerCommands(windowkit::CommandRegistry& commands)
{
    // The panel commands go in first, then the line commands, then the table moves.
    registerPanel(commands);
    registerLineCommands(commands);
    registerTableMoves(commands);
}

}  // namespace sv::tables
