#include "registration.h"

#include "u_L_Birim.h"
#include "u_L_Grubu.h"
#include "u_L_Stok.h"

#include "app/u_L_AnaMenu.h"

namespace sv::stock {

void registerWindows(TL_AnaMenu& mainWindow)
{
    mainWindow.setOpener(QStringLiteral("TL_Grubu"), [](TL_AnaMenu& w) {
        TL_Grubu window(*w.dm(), &w);
        window.exec();
    });
    mainWindow.setOpener(QStringLiteral("TL_Stok"), [](TL_AnaMenu& w) {
        TL_Stok window(*w.dm(), *w.work(), &w);
        window.exec();
    });
    mainWindow.setOpener(QStringLiteral("TL_Birim"), [](TL_AnaMenu& w) {
        TL_Birim window(*w.dm(), &w);
        window.exec();
    });
}

}  // namespace sv::stock
