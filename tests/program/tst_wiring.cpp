// The program's wiring: every command the main window and the table panel offer, which are
// wired and which wait for their window, and the start-up errors of a wrong wiring.
#include "app/u_L_AnaMenu.h"
#include "platform/text/workstation.h"
#include "program.h"
#include "tables/u_L_Adisyon.h"
#include "workstation.h"

#include <QtTest>

using namespace sv;
using windowkit::CommandRegistry;
using windowkit::Surface;

class TestWiring : public QObject {
    Q_OBJECT

private slots:
    void everyOfferedCommandIsListed()
    {
        CommandRegistry commands;
        program::registerAllCommands(commands);
        const std::pair<Surface, QStringList> surfaces[] = {{Surface::MainWindow, TL_AnaMenu::offeredCommands()},
                                                           {Surface::Panel, TL_Adisyon::offeredCommands()}};
        for (const auto& [surface, offered] : surfaces) {
            const QStringList waiting = commands.unwired(surface, offered);
            QStringList wired = offered;
            for (const QString& name : waiting)
                wired.removeAll(name);
            qInfo().noquote() << (surface == Surface::MainWindow ? "main window" : "table panel")
                              << "\n  wired:  " << wired.join(", ") << "\n  waiting:" << waiting.join(", ");
        }
        // what the subsystems built so far serve
        for (const char* name : {"TL_Adisyon", "TL_Kasa", "Tr_GunSonu", "Tr_GunSonTime", "TL_Stok", "TL_Grubu",
                                 "TL_Birim", "TL_Masa", "TL_Garson", "TF_Yardim", "TL_FzkStok", "TrStok",
                                 "TL_StokGiris", "TL_StokCikis", "TF_StokGiris", "TF_StokCikis", "Tr_SatisAnaliz",
                                 "Tr_GelirGider", "Tr_Garson", "Tr_LOG", "TL_GelirGider", "TL_Ayarlar", "TL_Kullanici",
                                 "TF_Numarator", "TF_Yedek"})
            QVERIFY2(commands.find(Surface::MainWindow, QLatin1String(name)), name);
        for (const char* name : {"btn_Nakit", "btn_BaslikIptal", "ToolButton17", "ToolButton18", "ToolButton19",
                                 "toSayac", "po_iAdisyonHareket", "po_AcikMasaSum", "ToolButton10"})
            QVERIFY2(commands.find(Surface::Panel, QLatin1String(name)), name);
        QVERIFY(commands.find(Surface::AfterLogin, QStringLiteral("TL_Adisyon")));
    }

    void wrongWiringStopsTheStart()
    {
        CommandRegistry commands;
        program::registerAllCommands(commands);
        auto nothing = [](const windowkit::CommandContext&) {};
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, commands.add(Surface::Panel, "btn_Nakit", nothing));
        commands.add(Surface::MainWindow, "TL_Kasaa", nothing);  // a typing error in a name
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError,
                                 commands.checkOffered(Surface::MainWindow, TL_AnaMenu::offeredCommands()));
        CommandRegistry fresh;
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, fresh.add(Surface::Panel, "btn_Kart", nullptr));
    }

    // The panel's list of what it offers is what it builds, and it takes every panel command
    // of the program.
    void panelBuildsWhatItOffers()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        test::Workstation w;
        data::WorkQueries work(w.dm());
        CommandRegistry commands;
        program::registerAllCommands(commands);
        TL_Adisyon panel(w.dm(), work, w.folder(), nullptr, &commands);
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, panel.setCommand(QStringLiteral("btn_Yok"), [] {}));
    }
};

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
