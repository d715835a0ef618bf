// The program's wiring: every command the main window and the table panel offer, which are
// wired and which wait for their window, and the start-up errors of a wrong wiring.
#include "app/u_L_AnaMenu.h"
#include "platform/text/workstation.h"
#include "program.h"
#include "tables/u_L_Adisyon.h"
#include "workstation.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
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
                                 "Tr_GelirGider", "Tr_Garson", "Tr_Hazirlik", "Tr_LOG", "TL_GelirGider", "TL_Ayarlar", "TL_Kullanici",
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

    // A window a right guards opens only with that right, whatever path asks for it (not only
    // the main window's button, which is disabled without it).
    void openersCheckTheirRights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("right");
        for (const char* name : {"TL_Grubu", "TL_Stok", "TL_FzkStok"})
            QTest::newRow(name) << name << "MODUL_STOK";
        QTest::newRow("TrStok") << "TrStok" << "MODUL_RAPOR";
        for (const char* name : {"TL_Masa", "TL_Garson", "TL_Birim"})
            QTest::newRow(name) << name << "MODUL_PARAMETRELER";
    }
    void openersCheckTheirRights()
    {
        QFETCH(QString, name);
        QFETCH(QString, right);
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        test::Workstation w;
        w.dm().Q_Kullanici->open();
        w.dm().Q_Kullanici->locate("KULLANICI_ID", 1);
        data::WorkQueries work(w.dm());
        CommandRegistry commands;
        program::registerAllCommands(commands);
        const windowkit::CommandContext context{w.dm(), work, w.folder()};
        // runs the command; the name of the window it opened (closed again at once), or nothing
        auto opened = [&] {
            QString seen;
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    seen = d->objectName();
                    d->reject();
                }
            });
            watch.start();
            (*commands.find(Surface::MainWindow, name))(context);
            return seen;
        };
        auto grant = [&](const char* value) {
            w.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_KULLANICI_HAREKET SET %1 = '%2' WHERE KULLANICI_ID = 1")
                                              .arg(right, QLatin1String(value)));
            w.dm().commitMain();
            w.dm().Q_KullaniciHareket->reopen();
        };
        grant("False");
        QCOMPARE(opened(), QString());
        grant("True");
        QCOMPARE(opened(), name.mid(1));  // the window's object name is its class name without the T
    }
};

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
