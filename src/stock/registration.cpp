#include "registration.h"

#include "data/rights.h"

#include "u_F_StokCikis.h"
#include "u_F_StokGiris.h"
#include "u_L_Birim.h"
#include "u_L_FzkStok.h"
#include "u_L_Grubu.h"
#include "u_L_Stok.h"
#include "u_L_StokCikis.h"
#include "u_L_StokGiris.h"
#include "u_r_Stok.h"

namespace sv::stock {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    // "Menü Tanımları" (MODUL_STOK), "Fiziksel Stok Raporu" of "Rapor" (MODUL_RAPOR) and "Birim" of
    // "Parametreler" (MODUL_PARAMETRELER): the right on every path, not only on the main window's button
    auto menu = [](const CommandContext& c) { return data::hasRight(c.dm, "MODUL_STOK"); };
    commands.add(Surface::MainWindow, QStringLiteral("TL_Grubu"), [menu](const CommandContext& c) {
        if (!menu(c))
            return;
        TL_Grubu window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Stok"), [menu](const CommandContext& c) {
        if (!menu(c))
            return;
        TL_Stok window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Birim"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_PARAMETRELER"))
            return;
        TL_Birim window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_FzkStok"), [menu](const CommandContext& c) {
        if (!menu(c))
            return;
        TL_FzkStok window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TrStok"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_RAPOR"))
            return;
        TrStok window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_StokGiris"), [](const CommandContext& c) {
        TL_StokGiris window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_StokCikis"), [](const CommandContext& c) {
        TL_StokCikis window(c.dm, c.parent);
        window.exec();
    });
    // The main window has started the new document (Q_Fatura's current row) before these.
    commands.add(Surface::MainWindow, QStringLiteral("TF_StokGiris"), [](const CommandContext& c) {
        TF_StokGiris card(c.dm, false, c.parent);
        card.setWindowTitle(QStringLiteral("[Yeni]-Stok Giriş"));
        card.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TF_StokCikis"), [](const CommandContext& c) {
        TF_StokCikis card(c.dm, false, c.parent);
        card.setWindowTitle(QStringLiteral("[Yeni]-Stok Çıkış"));
        card.exec();
    });
}

}  // namespace sv::stock
