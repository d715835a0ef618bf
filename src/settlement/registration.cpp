#include "registration.h"

#include "data/payments.h"

#include "data/rights.h"
#include "u_F_Iskonto.h"
#include "u_F_Kart.h"
#include "u_F_Kismi_Tahsilat.h"
#include "u_F_ParaUzeri.h"
#include "u_F_Veresiye.h"
#include "u_L_Adisyon_2.h"
#include "u_L_KayitliAdisyonlar.h"

#include <QApplication>

namespace sv::settlement {

using windowkit::CommandContext;
using windowkit::CommandSpec;
using windowkit::Place;
using windowkit::Surface;

namespace {

// The customer list as a picker over the window that asks.
std::function<std::optional<windowkit::PickedCustomer>()> picker(const CommandContext& c, windowkit::CustomerPick why)
{
    const windowkit::CommandRegistry* commands = c.commands;
    CommandContext context = c;
    return [commands, context, why]() -> std::optional<windowkit::PickedCustomer> {
        if (!commands)
            throw windowkit::WiringError(QStringLiteral("nobody serves the customer picker"));
        CommandContext over = context;
        over.parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : context.parent;
        return commands->pickCustomer(over, why);
    };
}

}  // namespace

void registerCommands(windowkit::CommandRegistry& commands)
{
    // the closes of the selected table's check, each under the right and on the control its payment
    // kind names: the panel has refused a table without an open check
    auto closing = [](int tahsilatId, int order, const char* caption) {
        const data::PaymentKind* kind = data::paymentKind(tahsilatId);
        return CommandSpec{.surface = Surface::Panel, .id = QLatin1String(kind->panelCommand),
                           .place = Place::PanelBar, .order = order, .caption = QString::fromUtf8(caption),
                           .right = kind->right, .needsOpenCheck = true};
    };
    CommandSpec cash = closing(data::tahsilat::Nakit, 10, "Nakit Tahsilat");
    cash.refusal.message = QStringLiteral("Adisyon Kapalı!");
    commands.add(cash, [](const CommandContext& c) {
        TF_ParaUzeri window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(closing(data::tahsilat::Kart, 20, "Kart Tahsilat"), [](const CommandContext& c) {
        TF_Kart window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(closing(data::tahsilat::Veresiye, 30, "Cari"), [](const CommandContext& c) {
        TF_Veresiye window(c.dm, c.work, picker(c, windowkit::CustomerPick::CreditSale), c.parent);
        window.exec();
    });
    commands.add(closing(data::tahsilat::Parcali, 40, "Kısmı Tahsilat"), [](const CommandContext& c) {
        TF_Kismi_Tahsilat window(c.dm, c.work, picker(c, windowkit::CustomerPick::PartialCollection), c.parent);
        if (window.ready())
            window.exec();
    });
    // the saved checks: from the main window to look, print and delete; from the panel also to copy
    commands.add({.surface = Surface::MainWindow, .id = command::SavedChecks, .place = Place::MainButton,
                  .order = 20, .caption = QStringLiteral("Kayıtlı\nAdisyonlar"),
                  .right = data::Right::KayitliSatislar, .control = QStringLiteral("too_Kayitli"),
                  .glyph = QStringLiteral("≡"), .tint = 0x1f6fb2},
                 [](const CommandContext& c) {
        TL_KayitliAdisyonlar window(c.dm, c.work, false, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add({.surface = Surface::Panel, .id = command::CallSavedCheck, .place = Place::PanelMenu, .order = 100,
                  .caption = QStringLiteral("Kayıtlı Adisyonlardan Çağır"), .right = data::Right::KayitliSatislar},
                 [](const CommandContext& c) {
        c.dm.flags.KayitModu = 0;
        TL_KayitliAdisyonlar window(c.dm, c.work, true, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    // "Kısmı Adisyon": the panel has refused a table without an open check already
    CommandSpec subCheck{.surface = Surface::Panel, .id = command::SubCheck, .place = Place::PanelLineBar,
                         .order = 60, .caption = QStringLiteral("Kısmı Adisyon"), .right = data::Right::KismiAdisyon,
                         .needsOpenCheck = true};
    subCheck.refusal.title.clear();
    subCheck.refusal.warning = false;
    commands.add(subCheck, [](const CommandContext& c) {
        // no tick re-reads the check while units are set apart
        const data::TimerPause pause(c.dm.Timer1);
        tables::SubCheck sub(c.dm);
        if (sub.isOpen()) {
            TL_Adisyon_2 window(c.dm, c.work, sub, c.parent);
            window.exec();
        }
        sub.cancel();  // unpaid, nothing of it stays
        sub.throwPreparationFailure();  // as thrown: a lost connection is met as one
    });
    // the discount is no payment kind: its own right, beside the closes
    commands.add(CommandSpec{.surface = Surface::Panel, .id = QLatin1String(command::Discount), .place = Place::PanelBar,
                             .order = 60, .caption = QStringLiteral("İskonto"), .right = data::Right::PanelIskonto,
                             .needsOpenCheck = true},
                 [](const CommandContext& c) {
        TF_Iskonto window(c.dm, c.parent);
        window.exec();
    });
}

}  // namespace sv::settlement
