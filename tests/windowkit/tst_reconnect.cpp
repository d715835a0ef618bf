// Two workstations on the test server lose it (stopped and started again): what was committed
// stays, what was not is named as lost, both data modules work again after reconnect(), the
// change notices arrive again and the windows' datasets stand where they stood.
#include "accounts/incometypes.h"
#include "admin/waiters.h"
#include "app/u_F_Giris.h"
#include "data/databases.h"
#include "platform/report/printing.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "settlement/touchpad.h"
#include "stock/documents.h"
#include "stock/u_F_StokGiris.h"
#include "tables/orderentry.h"
#include "tables/u_L_Adisyon.h"
#include "testdb.h"
#include "testserver.h"
#include "windowkit/connectionkeeper.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace sv;

namespace {

// A workstation of its own: local settings, the shared main database through the server.
struct Terminal {
    QTemporaryDir dir;
    std::unique_ptr<data::Tdm> dm;
    std::unique_ptr<data::WorkQueries> work;

    explicit Terminal(const QString& db)
    {
        dm = std::make_unique<data::Tdm>(test::testServerCredentials());
        dm->setProgramFolder(dir.path());
        dm->openSettings(test::freshSettingsDatabase(dir.path()));
        dm->T_Dokunmatik->open();
        dm->connectMain(db);
        work = std::make_unique<data::WorkQueries>(*dm);
        data::Tdegiskenler vars(*dm, *work);
        vars.SatisTablolariAc();
        vars.GrupStokAc();
        dm->listenForSalesChanges(true);
    }
};

QVariant readCommitted(const QString& db, const QString& sql)
{
    fb::Connection c;
    c.open(db, test::testServerCredentials());
    fb::Transaction t(c);
    return t.selectValue(sql);
}

// Another workstation opens a check with one line on a table, committed.
void addLineElsewhere(const QString& db, int masa, int stok)
{
    fb::Connection c;
    c.open(db, test::testServerCredentials());
    fb::Transaction t(c);
    fb::Statement open(t, "INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (:M, 1) RETURNING ADISYON_ID");
    open.setParameter("M", masa);
    open.execute();
    fb::Statement line(t, "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (:A, :S, 2)");
    line.setParameter("A", open.value(0));
    line.setParameter("S", stok);
    line.execute();
    t.execute(QStringLiteral("UPDATE T_MASA SET TUTAR = 15 WHERE MASA_ID = %1").arg(masa));
    t.commit();
}

// What the program does: attempts with growing pauses until the server is back.
bool reconnectWithin(data::Tdm& dm, int ms)
{
    QElapsedTimer clock;
    clock.start();
    int pause = 100;
    for (;;) {
        try {
            dm.reconnect();
            return true;
        } catch (const fb::Error& e) {
            if (!e.isConnectionLost() || clock.elapsed() > ms) {
                qWarning("reconnect: %s", qPrintable(e.message()));
                return false;
            }
        }
        QTest::qWait(pause);
        pause = std::min(pause * 2, 1000);
    }
}

}  // namespace

class TstReconnect : public QObject {
    Q_OBJECT

    QString db_;
    int stokId_ = 0;

private slots:
    void initTestCase()
    {
        if (const QString why = test::whyNoServerOutage(); !why.isEmpty())
            QSKIP(qPrintable(why));
        db_ = test::testServerDatabase(QStringLiteral("reconnect-%1.fdb").arg(QCoreApplication::applicationPid()));
        data::createMainDatabase(db_, test::testServerCredentials(), {true, QStringLiteral("pw")});
        stokId_ = readCommitted(db_, QStringLiteral("SELECT MIN(STOK_ID) FROM T_STOK")).toInt();
        QVERIFY(stokId_ > 0);
    }

    void cleanupTestCase()
    {
        if (!db_.isEmpty())
            QFile::remove(db_.mid(db_.indexOf(u':') + 1));
    }

    void lostServerIsSurvived()
    {
        Terminal a(db_), b(db_);
        // committed: a line on table 3
        QVERIFY(a.dm->Q_Masa->locate("MASA_ID", 3));
        tables::AddProductLine(*a.dm, *a.work, stokId_);
        const int adisyon = a.dm->Q_Adisyon->field("ADISYON_ID").asInteger();
        QVERIFY(adisyon > 0);
        // not committed: a statement of the sales transaction, and a register being entered
        a.dm->IBTransaction1.execute(QStringLiteral("UPDATE T_MASA SET MASA_ADI = 'KAYIP' WHERE MASA_ID = 5"));
        a.dm->Q_Kasa->open();
        a.dm->Q_Kasa->append();
        a.dm->Q_Kasa->field("KASA_ADI").setValue(QStringLiteral("YENİ KASA"));
        // and a stock receipt not saved, its card open
        const int documents = readCommitted(db_, QStringLiteral("SELECT COUNT(*) FROM T_FATURA")).toInt();
        stock::startDocument(*a.dm, stock::DocumentKind::Purchase);
        stock::addProductLine(*a.dm, stokId_);
        TF_StokGiris card(*a.dm);
        card.show();
        QSignalSpy lostB(b.dm.get(), &data::Tdm::connectionLost);

        {
            test::ServerOutage outage;
            QVERIFY(outage.stopped());
            // the next call of A fails as a lost connection
            try {
                a.dm->readForeignChanges();
                QFAIL("a call reached a stopped server");
            } catch (const fb::Error& e) {
                QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
            }
            // B hears it from its change notices, without calling anything
            QTRY_VERIFY_WITH_TIMEOUT(lostB.count() > 0, 5000);
            QVERIFY(!lostB.first().first().toString().isEmpty());
            // while the server is away reconnecting fails as a lost connection, and can be tried again
            try {
                a.dm->reconnect();
                QFAIL("reconnected to a stopped server");
            } catch (const fb::Error& e) {
                QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
            }
            QVERIFY(outage.start());
        }
        QSignalSpy againA(a.dm.get(), &data::Tdm::reconnected);
        QVERIFY(reconnectWithin(*a.dm, 10000));
        QVERIFY(reconnectWithin(*b.dm, 10000));
        QCOMPARE(againA.count(), 1);

        // committed work kept, uncommitted gone and named
        QCOMPARE(readCommitted(db_, QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1")
                                        .arg(adisyon)).toInt(), 1);
        QVERIFY(readCommitted(db_, QStringLiteral("SELECT MASA_ADI FROM T_MASA WHERE MASA_ID = 5")).toString() !=
                QLatin1String("KAYIP"));
        QCOMPARE(a.dm->lostWork(), (QStringList{QStringLiteral("Q_Kasa"), QStringLiteral("Q_Fatura")}));
        QCOMPARE(readCommitted(db_, QStringLiteral("SELECT COUNT(*) FROM T_FATURA")).toInt(), documents);
        QVERIFY2(!card.isVisible(), "the card of the lost document ended");
        QVERIFY(!a.dm->documentNotSaved());
        QVERIFY(b.dm->lostWork().isEmpty());

        // the datasets are open again where they stood, the work queries too
        QVERIFY(a.dm->Q_Masa->isActive());
        QCOMPARE(a.dm->Q_Masa->field("MASA_ID").asInteger(), 3);
        QCOMPARE(a.dm->Q_Adisyon->field("ADISYON_ID").asInteger(), adisyon);
        QCOMPARE(a.dm->Q_Stok_Hareket->recordCount(), 1);
        QVERIFY(a.dm->qry_Sum->isActive());
        QVERIFY((*a.work)[4].isActive() && (*a.work)[5].isActive());
        QVERIFY(a.dm->T_Ayar->isActive() && a.dm->T_Dokunmatik->isActive());
        QVERIFY(a.dm->Q_Kasa->isActive() && !a.dm->Q_Kasa->isEditing());
        QVERIFY(a.dm->listensForSalesChanges() && b.dm->listensForSalesChanges());

        // both work again, and B hears A's change
        QSignalSpy changedB(b.dm.get(), &data::Tdm::salesChanged);
        tables::AddProductLine(*a.dm, *a.work, stokId_);
        QCOMPARE(readCommitted(db_, QStringLiteral("SELECT SUM(MIKTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1")
                                        .arg(adisyon)).toDouble(), 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(changedB.count() > 0, 5000);
        data::Tdegiskenler varsB(*b.dm, *b.work);
        QVERIFY(varsB.HareketKontrol());
        QVERIFY(b.dm->Q_Masa->locate("MASA_ID", 3));
        QCOMPARE(b.dm->Q_Adisyon->field("ADISYON_ID").asInteger(), adisyon);
    }

    // The program: the panel's timed check meets the lost server; the user is told once (a notice
    // that stops nothing, then what was lost), the keeper reconnects, the panel re-reads.
    void panelSurvivesLostServer()
    {
        Terminal a(db_);
        a.dm->IBTransaction2.execute("UPDATE T_AYAR SET TCP_ID = 'True', TCP_ID_SURE = 1");
        a.dm->commitSettings();
        a.dm->T_Ayar->reopen();
        TL_Adisyon panel(*a.dm, *a.work, a.dir.path());
        panel.FormShow();  // the timer and the change notices
        QVERIFY(a.dm->Timer1.isActive());
        QVERIFY(a.dm->Q_Masa->locate("MASA_ID", 2));
        QVERIFY(!panel.TableButtons[6]->caption().startsWith("MASA 7 |"));
        a.dm->Q_Kasa->open();
        a.dm->Q_Kasa->append();  // a register being entered

        ui::ScriptedPrompter p;
        p.expectMessage(windowkit::reconnectedText() + "\r" + windowkit::workLostText());
        ui::ScopedPrompter use(p);
        windowkit::ConnectionKeeper keeper(*a.dm);
        keeper.setPauses(50, 400);
        {
            test::ServerOutage outage;
            QVERIFY(outage.stopped());
            emit a.dm->tick();  // the timed check, as Timer1 runs it
            QVERIFY(keeper.recovering());
            QVERIFY(!a.dm->Timer1.isActive());  // no check while the server is away
            emit a.dm->tick();  // another failure of the same loss: told no more
            QTest::qWait(300);  // attempts fail meanwhile, quietly
            QVERIFY(keeper.recovering());
            QVERIFY(outage.start());
            // committed elsewhere while this workstation was away (no event loop ran since)
            addLineElsewhere(db_, 7, stokId_);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.recovering(), 15000);
        QVERIFY(keeper.attempts() >= 2);
        int notices = 0;
        for (const auto& shown : p.shown()) {
            QVERIFY2(shown.kind != ui::ScriptedPrompter::Kind::Error, qPrintable(shown.text));
            if (shown.kind == ui::ScriptedPrompter::Kind::Notice && !shown.text.isEmpty()) {
                ++notices;
                QVERIFY2(shown.text.startsWith(windowkit::connectionLostText() + "\r"), qPrintable(shown.text));
            }
        }
        QCOMPARE(notices, 1);
        QCOMPARE(p.shown().last().kind, ui::ScriptedPrompter::Kind::Message);  // the notice went first
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // the panel re-read: the table another workstation opened, the selected table kept
        QVERIFY2(panel.TableButtons[6]->caption().startsWith("MASA 7 |"), qPrintable(panel.TableButtons[6]->caption()));
        QCOMPARE(a.dm->Q_Masa->field("MASA_ID").asInteger(), 2);
        QVERIFY(a.dm->Timer1.isActive());
        QVERIFY(a.dm->listensForSalesChanges());
        a.dm->Timer1.stop();
    }

    // The login meets the lost server the same way: told once, connected again meanwhile, and
    // the next "Giriş" lets the user in.
    void loginSurvivesLostServer()
    {
        QTemporaryDir ws;
        test::freshSettingsDatabase(ws.path());
        QFile list(ws.path() + "/database.txt");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write((db_ + "\r\n").toUtf8());
        list.close();
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        TF_Giris login(ws.path(), test::testServerCredentials());
        QCOMPARE(login.dm()->IBDatabase1.connectionString(), db_);
        login.edt_kullanici->setText("admin");
        login.edt_sifre->setText("pw");
        auto lastNotice = [&p] {
            for (qsizetype i = p.shown().size() - 1; i >= 0; --i)
                if (p.shown()[i].kind == ui::ScriptedPrompter::Kind::Notice)
                    return std::optional<QString>(p.shown()[i].text);
            return std::optional<QString>();
        };
        {
            test::ServerOutage outage;
            QVERIFY(outage.stopped());
            login.btn_Giris->click();
            login.btn_Giris->click();  // again while away: told no more
            QVERIFY(!login.loggedIn());
            QCOMPARE(p.shown().size(), 1);
            QVERIFY2(lastNotice().value_or(QString()).startsWith(windowkit::connectionLostText()),
                     qPrintable(p.shownTexts().join(" | ")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(lastNotice() && lastNotice()->isEmpty(), 15000);  // back: the notice goes
        login.btn_Giris->click();
        QVERIFY2(login.loggedIn(), qPrintable(p.report()));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
    // A cash close is committed, the receipt printed, and the server goes before the table is
    // re-read: the close stands and is told as closed, the loss is not shown as an error of the
    // close but thrown on for the connection keeper, as after any lost connection.
    void closeMeetsLostServerAfterItsCommit()
    {
        Terminal a(db_);
        a.dm->IBTransaction2.execute("UPDATE T_AYAR SET NAKIT_FIS_FT = 'True', YAZICI_1 = 'KASA', "
                                     "GARSON_OPSIYON = 'False', KULLANICI_ADI = 'admin'");
        a.dm->commitSettings();
        a.dm->T_Ayar->reopen();
        QVERIFY(QDir().mkpath(a.dir.path() + "/rapor"));
        QVERIFY(QFile::copy(SV_TEMPLATES "/adisyonfisi.xml", a.dir.path() + "/rapor/adisyonfisi.xml"));
        a.dm->Q_Kullanici->open();
        QVERIFY(a.dm->Q_Kullanici->locate("KULLANICI_ID", 1));

        // the printer takes the receipt, then the server stops
        struct StopsServerAfterPrinting : report::CapturePrintSink {
            std::optional<test::ServerOutage> outage;
            StopsServerAfterPrinting() : report::CapturePrintSink({"KASA"}) {}
            void submit(const report::PreparedReport& r, const QString& printer, int copies) override
            {
                report::CapturePrintSink::submit(r, printer, copies);
                outage.emplace();
            }
        } sink;
        report::setDefaultPrintSink(&sink);
        struct Restore {
            ~Restore() { report::setDefaultPrintSink(nullptr); }
        } restore;

        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        QVERIFY(a.dm->Q_Masa->locate("MASA_ID", 9));
        tables::AddProductLine(*a.dm, *a.work, stokId_);
        const int adisyon = a.dm->Q_Adisyon->field("ADISYON_ID").asInteger();
        QVERIFY(adisyon > 0);
        settlement::openRegisterList(*a.work);
        const int kasaId = settlement::registerByName(*a.work, "MERKEZ KASA");
        QVERIFY(kasaId > 0);

        const settlement::CashCloseResult result = settlement::closeCheckInCash(*a.dm, *a.work, kasaId);
        QVERIFY(sink.outage && sink.outage->stopped());
        QCOMPARE(result.outcome, settlement::CashCloseResult::Outcome::Closed);
        QVERIFY(result.printed);
        QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(" | ")));
        QVERIFY(result.connectionLost);

        // the closing window: closed, then the loss goes on to the guard (and so to the keeper)
        QDialog window;
        bool lostThrown = false;
        try {
            settlement::tellCloseOutcome(&window, result);
        } catch (const fb::Error& e) {
            lostThrown = e.isConnectionLost();
        }
        QVERIFY(lostThrown);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY2(p.shown().isEmpty(), qPrintable(p.shownTexts().join(" | ")));

        QVERIFY(sink.outage->start());
        QCOMPARE(readCommitted(db_, QStringLiteral("SELECT TAHSILAT_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(adisyon))
                     .toInt(),
                 1);
        QCOMPARE(readCommitted(db_, QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(adisyon))
                     .toInt(),
                 1);
        QVERIFY(reconnectWithin(*a.dm, 15000));
    }
    // A list that turns its own failures into "Hata oluştu" passes a lost server on instead (to
    // the guard, and so to the connection keeper), and the row being entered goes.
    void listsPassALostServerOn()
    {
        Terminal a(db_);
        a.dm->Q_Garson->open();
        accounts::openIncomeExpenseTypes(*a.dm);
        const auto ask = [](const QString&, const QString&, const QString&) { return QStringLiteral("KAYIP"); };
        const std::vector<std::pair<const char*, std::function<void()>>> stores = {
            {"waiter", [&] { admin::newWaiter(*a.dm, ask); }},
            {"income type", [&] { accounts::newIncomeExpenseType(*a.dm, accounts::TypeKind::Income, ask); }},
        };
        {
            test::ServerOutage outage;
            QVERIFY(outage.stopped());
            for (const auto& [what, store] : stores) {
                bool lost = false;
                try {
                    store();
                } catch (const fb::Error& e) {
                    lost = e.isConnectionLost();
                }
                QVERIFY2(lost, what);
            }
            QVERIFY(!a.dm->Q_Garson->isEditing());
            QVERIFY(!a.dm->Q_GelirGider->isEditing());
        }
        QVERIFY(reconnectWithin(*a.dm, 15000));
        QCOMPARE(readCommitted(db_, "SELECT COUNT(*) FROM T_GARSON WHERE GARSON = 'KAYIP'").toInt(), 0);
        QCOMPARE(readCommitted(db_, "SELECT COUNT(*) FROM T_GELIR_GIDER WHERE TIPI = 'KAYIP'").toInt(), 0);
    }
};

QTEST_MAIN(TstReconnect)
#include "tst_reconnect.moc"
