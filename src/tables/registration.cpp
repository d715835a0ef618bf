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
using windowkit::Surface;

namespace {

TL_Adisyon* buildPanel(const CommandContext& c)
{
    auto* panel = new TL_Adisyon(c.dm, c.work, c.folder, c.wait, c.commands, c.parent);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        panel->setGeometry(screen->availableGeometry());
    panel->setWindowState(Qt::WindowMaximized);
    return panel;
}

// The waiter picker the data module opens for a new line, over whatever window is in front.
void installWaiterPicker(const CommandContext& c)
{
    QWidget* main = c.parent;
    c.dm.hooks.pickWaiter = [main](data::Tdm& dm) {
        TF_Garson picker(dm, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : main);
        picker.exec();
    };
}

void registerPanel(windowkit::CommandRegistry& commands)
{
    // the one panel kept for the whole run when panels are not rebuilt
    auto kept = std::make_shared<QPointer<TL_Adisyon>>();
    commands.add(Surface::AfterLogin, QStringLiteral("TL_Adisyon"), [kept](const CommandContext& c) {
        if (c.dm.ayar("PANEL_ACILIS_OPSIYON") != QLatin1String("False"))
            return;
        installWaiterPicker(c);
        *kept = buildPanel(c);
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Adisyon"), [kept](const CommandContext& c) {
        installWaiterPicker(c);
        // An empty setting means "rebuild each time".
        const bool keep = c.dm.ayar("PANEL_ACILIS_OPSIYON") == QLatin1String("False");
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
    bindReceipt(c.dm, receipt);
    const ReceiptTemplate t = receiptTemplate(receipt);
    windowkit::designReport(c.dm, t.name, c.parent, t.printer);
}

void preview(const CommandContext& c, Receipt receipt)
{
    bindReceipt(c.dm, receipt);
    const ReceiptTemplate t = receiptTemplate(receipt);
    windowkit::previewReport(c.dm, t.name, c.parent, t.printer);
}

void registerLineCommands(windowkit::CommandRegistry& commands)
{
    auto panel = [&commands](const char* name, windowkit::CommandAction action) {
        commands.add(Surface::Panel, QLatin1String(name), std::move(action));
    };

    // quantities
    for (const auto& [quantity, name] : TL_Adisyon::quantityButtons())
        commands.add(Surface::Panel, QLatin1String(name), [q = quantity](const CommandContext& c) { setQuantity(c.dm, q); });
    panel("ToolButton18", [](const CommandContext& c) { addOne(c.dm); });
    panel("ToolButton19", [](const CommandContext& c) { takeOne(c.dm); });
    panel("toSayac", [](const CommandContext& c) {
        if (!hasCurrentLine(c.dm))
            return;
        TF_Miktar pad(c.dm, c.parent);
        pad.exec();
    });

    // kitchen remarks
    auto extras = [](const CommandContext& c) {
        if (!hasCurrentLine(c.dm))
            return;
        TF_EkStok window(c.dm, c.parent);
        window.exec();
    };
    panel("po_EkMenu", extras);
    panel("po_EkMenu1", extras);
    panel("po_EkMenuTemizle", [](const CommandContext& c) { setKitchenRemark(c.dm, QString()); });

    // cancelling
    panel("po_iAdisyonHareket", [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_HAREKETIPTAL") || !hasCurrentLine(c.dm) ||
            !ui::prompter().question(QStringLiteral("Adisyon hareket iptal edilecek! Onaylıyor musunuz?")))
            return;
        cancelLine(c.dm);
    });
    panel("btn_BaslikIptal", [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_BASLIKIPTAL") ||
            !ui::prompter().question(QStringLiteral("Adisyon iptal edilecek! Onaylıyor musunuz?")))
            return;
        if (cancelCheck(c.dm) == CheckCancel::NotOpen)
            ui::prompter().message(data::checkClosedText(), QStringLiteral("hata"), ui::MessageIcon::Warning);
    });

    // kitchen ticket and receipts
    panel("ToolButton17", [](const CommandContext& c) {
        Tr_MutfakFisiYazdir window(c.dm, c.parent);
        window.exec();
    });
    panel("ToolButton16", [](const CommandContext& c) { printReceipt(c.dm, Receipt::Adisyon); });
    panel("ToolButton3", [](const CommandContext& c) { printReceipt(c.dm, Receipt::Paket); });

    const std::pair<const char*, Receipt> designs[] = {{"po_DizaynAdisyon", Receipt::Adisyon},
                                                       {"po_DizaynMutfak", Receipt::Mutfak},
                                                       {"po_DizaynPaket", Receipt::Paket},
                                                       {"po_DizaynVeresiye", Receipt::Veresiye}};
    for (const auto& [name, receipt] : designs)
        panel(name, [r = receipt](const CommandContext& c) { design(c, r); });
    const std::pair<const char*, Receipt> previews[] = {{"po_OnizleAdisyon", Receipt::Adisyon},
                                                        {"po_OnizleMutfak", Receipt::Mutfak},
                                                        {"po_OnizlePaket", Receipt::Paket}};
    for (const auto& [name, receipt] : previews)
        panel(name, [r = receipt](const CommandContext& c) { preview(c, r); });
}

// Moving, merging and splitting: the panel has refused a table without an open check already.
void registerTableMoves(windowkit::CommandRegistry& commands)
{
    commands.add(Surface::Panel, QStringLiteral("ToolButton24"), [](const CommandContext& c) {
        TF_MasaD window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("ToolButton25"), [](const CommandContext& c) {
        TF_MasaB window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("ToolButton26"), [](const CommandContext& c) {
        const data::TimerPause pause(c.dm.Timer1);
        TableSplit split(c.dm);
        {
            TF_MasaP wizard(c.dm, c.work, split, c.parent);
            wizard.exec();
        }
        split.cancel();  // whatever way the wizard went, nothing of the split stays open
        if (!split.preparationError().isEmpty())
            throw fb::Error(split.preparationError());  // told once the wizard has closed
    });
    // "Hata Kontrol": a table's surplus open checks
    commands.add(Surface::Panel, QStringLiteral("po_HataKontrol"), [](const CommandContext& c) {
        TF_Control window(c.dm, c.work, c.parent);
        window.exec();
    });
}

}  // namespace

void registerCommands(windowkit::CommandRegistry& commands)
{
    registerPanel(commands);
    registerLineCommands(commands);
    registerTableMoves(commands);
}

}  // namespace sv::tables
