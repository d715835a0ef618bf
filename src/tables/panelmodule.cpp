/*
 * Registers two main-window openers for the table panel that share one kept panel through a shared
 * QPointer. The prebuild opener builds that panel ahead of use. The regular opener reuses it when
 * PANEL_ACILIS_OPSIYON is "False", and otherwise builds a panel for each opening and deletes it
 * afterwards. Both openers first install the data module's waiter-picker hook, so the order entry
 * can ask who serves a line.
 */
#include "panelmodule.h"

#include "admin/u_L_Masa.h"
#include "app/u_L_AnaMenu.h"
#include "lineops_module.h"
#include "settlement/registration.h"
#include "u_F_Garson.h"
#include "u_L_Adisyon.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace sv::tables {

namespace {

// Sizes the panel to the primary screen's free area, maximizes it, and wires the line commands,
// the open-tables window and the cash close into it. The caller owns the returned panel, which is
// parented to the main window.
TL_Adisyon* buildPanel(TL_AnaMenu& w)
{
    auto* panel = new TL_Adisyon(*w.dm(), *w.work(), w.folder(), w.F_Wait, &w);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        panel->setGeometry(screen->availableGeometry());
    panel->setWindowState(Qt::WindowMaximized);
    registerLineCommands(*panel, *w.dm());
    panel->setCommand(QStringLiteral("po_AcikMasaSum"), [panel, &dm = *w.dm(), folder = w.folder()] {
        TL_Masa tables(dm, folder, panel);
        tables.exec();
    });
    sv::settlement::registerCashClose(*panel, *w.dm(), *w.work());
    return panel;
}

}  // namespace

void registerPanel(TL_AnaMenu& w)
{
    // the one panel kept for the whole run when panels are not rebuilt
    auto kept = std::make_shared<QPointer<TL_Adisyon>>();
    w.setOpener(QStringLiteral("TL_Adisyon.prebuild"), [kept](TL_AnaMenu& main) {
        main.dm()->hooks.pickWaiter = [&main](data::Tdm& dm) {
            TF_Garson picker(dm, &main);
            picker.exec();
        };
        *kept = buildPanel(main);
    });
    w.setOpener(QStringLiteral("TL_Adisyon"), [kept](TL_AnaMenu& main) {
        main.dm()->hooks.pickWaiter = [&main](data::Tdm& dm) {
            TF_Garson picker(dm, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &main);
            picker.exec();
        };
        // The main button stays disabled for the whole modal run of the panel and is enabled again
        // once exec returns.
        main.toAdisyon->setEnabled(false);
        const bool keep = main.dm()->ayar("PANEL_ACILIS_OPSIYON") == QLatin1String("False");
        // QPointer turns null when the kept panel has been destroyed, so a fresh one is built in
        // that case even with keeping on.
        TL_Adisyon* panel = keep && *kept ? kept->data() : buildPanel(main);
        if (keep)
            *kept = panel;
        panel->FormShow();
        panel->exec();
        main.toAdisyon->setEnabled(true);
        if (!keep)
            delete panel;  // rebuilt at each opening
    });
}

}  // namespace sv::tables
