// The program's wiring: every command the main window and the table panel offer is declared
// once with its action and its right, both windows build what is declared, and a wrong wiring
// stops the start.
#include "app/u_L_AnaMenu.h"
#include "platform/text/workstation.h"
#include "program.h"
#include "tables/u_L_Adisyon.h"
#include "testdb.h"
#include "workstation.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QDialog>
#include <QTimer>
#include <QtTest>

using namespace sv;
using windowkit::CommandRegistry;
using windowkit::Surface;

class TestWiring : public QObject {
    Q_OBJECT

private slots:
    // Every command a window offers has its action: nothing declared is left unwired, and
    // each declaration has its caption in a place of its own surface.
    void nothingOfferedIsUnwired()
    {
        CommandRegistry commands;
        program::registerAllCommands(commands);
        for (Surface surface : {Surface::MainWindow, Surface::Panel}) {
            const QStringList offered = commands.declared(surface);
            QVERIFY(!offered.isEmpty());
            QCOMPARE(commands.unwired(surface, offered), QStringList());
            for (const QString& name : offered) {
                const windowkit::CommandSpec* spec = commands.spec(surface, name);
                QVERIFY2(spec && !spec->caption.isEmpty(), qPrintable(name));
                QVERIFY2(spec->place != windowkit::Place::None, qPrintable(name));
            }
        }
        // what the main window and the panel have always offered
        for (const char* name : {"TL_Adisyon", "TL_KayitliAdisyonlar", "TL_Kasa", "TL_Banka", "TL_Cari", "Tr_GunSonu",
                                 "Tr_GunSonTime", "TL_Stok", "TL_Grubu", "TL_Birim", "TL_Masa", "TL_Garson", "TF_Yardim",
                                 "TL_FzkStok", "TrStok", "TL_StokGiris", "TL_StokCikis", "TF_StokGiris", "TF_StokCikis",
                                 "Tr_SatisAnaliz", "Tr_GelirGider", "Tr_Garson", "Tr_Hazirlik", "Tr_LOG", "TL_GelirGider",
                                 "TL_Ayarlar", "TL_Kullanici", "TF_Numarator", "TF_Yedek"})
            QVERIFY2(commands.find(Surface::MainWindow, QLatin1String(name)), name);
        for (const char* name : {"btn_Nakit", "btn_Kart", "btn_Cari", "btn_Kismi", "btn_BaslikIptal", "btn_iskonto",
                                 "ToolButton24", "ToolButton25", "ToolButton26", "toSayac", "ToolButton18",
                                 "ToolButton19", "po_iAdisyonHareket", "po_EkMenu", "too_KismiAdisyon", "ToolButton16",
                                 "ToolButton17", "ToolButton3", "ToolButton4", "po_EkMenu1", "po_EkMenuTemizle",
                                 "po_DizaynAdisyon", "po_DizaynMutfak", "po_DizaynPaket", "po_DizaynVeresiye",
                                 "po_OnizleAdisyon", "po_OnizleMutfak", "po_OnizlePaket", "po_HataKontrol",
                                 "po_AcikMasaSum", "po_KayitliCagir", "ToolButton5", "ToolButton6", "ToolButton9",
                                 "ToolButton10", "ToolButton11", "ToolButton12", "ToolButton15"})
            QVERIFY2(commands.find(Surface::Panel, QLatin1String(name)), name);
        QCOMPARE(commands.declared(Surface::Panel).size(), 38);
        QVERIFY(commands.find(Surface::AfterLogin, QStringLiteral("TL_Adisyon")));
    }

    void wrongWiringStopsTheStart()
    {
        CommandRegistry commands;
        program::registerAllCommands(commands);
        auto nothing = [](const windowkit::CommandContext&) {};
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, commands.add(Surface::Panel, "btn_Nakit", nothing));
        const windowkit::CommandSpec again{.surface = Surface::MainWindow, .id = "TL_Kasa",
                                           .place = windowkit::Place::MainButton, .caption = "Kasa"};
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, commands.add(again, nothing));
        // a main window command in a place of the panel
        const windowkit::CommandSpec misplaced{.surface = Surface::MainWindow, .id = "Tr_Yeni",
                                               .place = windowkit::Place::PanelMenu, .caption = "Yeni"};
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, commands.add(misplaced, nothing));
        commands.add(Surface::MainWindow, "TL_Kasaa", nothing);  // a typing error in a name: no control offers it
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError,
                                 commands.checkOffered(Surface::MainWindow, commands.declared(Surface::MainWindow)));
        CommandRegistry fresh;
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, fresh.add(Surface::Panel, "btn_Kart", nullptr));
    }

    // Both windows build a control for every command declared for them, with its caption, and
    // the panel takes every panel command of the program.
    void windowsBuildWhatIsDeclared()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        test::Workstation w;
        data::WorkQueries work(w.dm());
        CommandRegistry commands;
        program::registerAllCommands(commands);
        TL_Adisyon panel(w.dm(), work, w.folder(), nullptr, &commands);
        for (const QString& name : commands.declared(Surface::Panel)) {
            QObject* control = panel.findChild<QObject*>(name);
            QVERIFY2(control, qPrintable(name));
            const QString shown = control->property("text").toString();
            QVERIFY2(shown == commands.spec(Surface::Panel, name)->caption, qPrintable(name + ": " + shown));
        }
        QVERIFY_THROWS_EXCEPTION(windowkit::WiringError, panel.setCommand(QStringLiteral("btn_Yok"), [] {}));

        TL_AnaMenu main(w.folder(), test::credentials(), commands);
        for (const QString& name : commands.declared(Surface::MainWindow)) {
            const windowkit::CommandSpec* spec = commands.spec(Surface::MainWindow, name);
            QObject* control = spec->place == windowkit::Place::MainButton
                                   ? static_cast<QObject*>(main.findChild<QToolButton*>(spec->control))
                                   : main.findChild<QAction*>("mnu_" + name);
            QVERIFY2(control, qPrintable(name));
            QCOMPARE(control->property("text").toString(), spec->caption);
        }
    }

    // The registry checks the declared right before any command runs, whoever asks for it:
    // every declared command guarded by a right, wired to an action that counts its runs.
    void everyGuardedCommandRunsOnlyWithItsRight()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        test::Workstation w;
        w.dm().Q_Kullanici->open();
        w.dm().Q_Kullanici->locate("KULLANICI_ID", 1);
        w.dm().flags.GirisDurum = 1;
        data::WorkQueries work(w.dm());
        CommandRegistry commands = program::declaredCommands();
        int runs = 0;
        std::vector<std::pair<Surface, const windowkit::CommandSpec*>> guarded;
        for (Surface surface : {Surface::MainWindow, Surface::Panel})
            for (const QString& name : commands.declared(surface))
                if (const windowkit::CommandSpec* spec = commands.spec(surface, name); spec->right) {
                    commands.add(surface, name, [&runs](const windowkit::CommandContext&) { ++runs; });
                    guarded.push_back({surface, spec});
                }
        QVERIFY(guarded.size() >= 20);
        const windowkit::CommandContext context{w.dm(), work, w.folder()};
        for (const auto& [surface, spec] : guarded) {
            const QString column = QLatin1String(data::rightInfo(*spec->right).column);
            auto grant = [&](const char* value) {
                w.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_KULLANICI_HAREKET SET %1 = '%2' WHERE KULLANICI_ID = 1")
                                                  .arg(column, QLatin1String(value)));
                w.dm().commitMain();
                w.dm().Q_KullaniciHareket->reopen();
            };
            grant("False");
            runs = 0;
            (*commands.find(surface, spec->id))(context);
            QVERIFY2(runs == 0, qPrintable(spec->id));
            QVERIFY(!commands.allowed(w.dm(), surface, spec->id));
            grant("True");
            (*commands.find(surface, spec->id))(context);
            QVERIFY2(runs == 1, qPrintable(spec->id));
            QVERIFY(commands.allowed(w.dm(), surface, spec->id));
        }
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
