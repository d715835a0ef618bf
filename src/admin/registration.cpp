#include "registration.h"

#include "u_L_Garson.h"
#include "u_L_Masa.h"

#include "app/u_L_AnaMenu.h"

namespace sv::admin {

void registerWindows(TL_AnaMenu& mainWindow)
{
    mainWindow.setOpener(QStringLiteral("TL_Masa"), [](TL_AnaMenu& w) {
        TL_Masa window(*w.dm(), w.folder(), &w);
        window.exec();
    });
    mainWindow.setOpener(QStringLiteral("TL_Garson"), [](TL_AnaMenu& w) {
        TL_Garson window(*w.dm(), w.folder(), &w);
        window.exec();
    });
}

}  // namespace sv::admin
