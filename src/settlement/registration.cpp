#include "registration.h"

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
    commands.add(Surface::Panel, QStringLiteral("btn_Nakit"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_NAKIT"))
            return;
        c.dm.flags.TahsilatModu = 1;  // the table's main check
        TF_ParaUzeri window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("btn_Kart"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_KART"))
            return;
        c.dm.flags.TahsilatModu = 1;
        TF_Kart window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("btn_Cari"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_CARI"))
            return;
        TF_Veresiye window(c.dm, c.work, picker(c, windowkit::CustomerPick::CreditSale), c.parent);
        window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("btn_Kismi"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_KISMI"))
            return;
        TF_Kismi_Tahsilat window(c.dm, c.work, picker(c, windowkit::CustomerPick::PartialCollection), c.parent);
        if (window.ready())
            window.exec();
    });
    // the saved checks: from the main window to look, print and delete; from the panel also to copy
    commands.add(Surface::MainWindow, QStringLiteral("TL_KayitliAdisyonlar"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_KAYITLI_SATISLAR"))
            return;
        TL_KayitliAdisyonlar window(c.dm, c.work, false, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("po_KayitliCagir"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_KAYITLI_SATISLAR"))
            return;
        c.dm.flags.KayitModu = 0;
        TL_KayitliAdisyonlar window(c.dm, c.work, true, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    // "Kısmı Adisyon": the panel has refused a table without an open check already
    commands.add(Surface::Panel, QStringLiteral("too_KismiAdisyon"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "KISMI_ADISYON"))
            return;
        // no tick re-reads the check while units are set apart
        const data::TimerPause pause(c.dm.Timer1);
        tables::SubCheck sub(c.dm);
        if (sub.isOpen()) {
            TL_Adisyon_2 window(c.dm, c.work, sub, c.parent);
            window.exec();
        }
        sub.cancel();  // unpaid, nothing of it stays
        c.dm.flags.TahsilatModu = 1;
        if (!sub.preparationError().isEmpty())
            throw fb::Error(sub.preparationError());
    });
    commands.add(Surface::Panel, QStringLiteral("btn_iskonto"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_ISKONTO"))
            return;
        TF_Iskonto window(c.dm, c.parent);
        window.exec();
    });
}

}  // namespace sv::settlement
