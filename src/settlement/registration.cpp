#include "registration.h"

#include "accounts/u_L_Kasa.h"
#include "app/session.h"
#include "app/u_L_AnaMenu.h"
#include "reports/u_r_GunSonTime.h"
#include "reports/u_r_GunSonu.h"
#include "tables/u_L_Adisyon.h"
#include "u_F_ParaUzeri.h"

namespace sv::settlement {

void registerCashWindows(TL_AnaMenu& mainWindow)
{
    // Each opener checks the module's right itself, whatever path reached it.
    mainWindow.setOpener(QStringLiteral("TL_Kasa"), [](TL_AnaMenu& w) {
        if (!app::hasRight(*w.dm(), "MODUL_KASA"))
            return;
        TL_Kasa window(*w.dm(), *w.work(), w.folder(), &w);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    mainWindow.setOpener(QStringLiteral("Tr_GunSonu"), [](TL_AnaMenu& w) {
        if (!app::hasRight(*w.dm(), "MODUL_RAPOR"))
            return;
        Tr_GunSonu window(*w.dm(), *w.work(), &w);
        window.exec();
    });
    mainWindow.setOpener(QStringLiteral("Tr_GunSonTime"), [](TL_AnaMenu& w) {
        if (!app::hasRight(*w.dm(), "MODUL_RAPOR"))
            return;
        Tr_GunSonTime window(*w.dm(), *w.work(), &w);
        window.exec();
    });
}

void registerCashClose(TL_Adisyon& panel, data::Tdm& dm, data::WorkQueries& work)
{
    panel.setCommand(QStringLiteral("btn_Nakit"), [&panel, &dm, &work] {
        if (!app::hasRight(dm, "PANEL_NAKIT"))
            return;
        dm.flags.TahsilatModu = 1;
        TF_ParaUzeri window(dm, work, &panel);
        if (window.ready())
            window.exec();
    });
}

}  // namespace sv::settlement
