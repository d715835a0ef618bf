// Several workstations on one table, without windows: what one stores while another holds or
// reads the same rows. Each workstation has its own data module and connection.
#include "data/databases.h"
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "settlement/checkclose.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QtTest>

using namespace sv;

namespace {

struct Terminal {
    test::Workstation w;
    data::WorkQueries work{w.dm()};
    data::Tdegiskenler vars{w.dm(), work};

    explicit Terminal(const QString& db = QString()) : w(db)
    {
        w.setAyar("KULLANICI_ADI", "admin");
        w.setDokunmatik("MASA_ZAMANLAYICI", "False");
        vars.SatisTablolariAc();
    }
    data::Tdm& dm() { return w.dm(); }
    void select(int masa) { QVERIFY(dm().Q_Masa->locate("MASA_ID", masa)); }
    tables::AddResult add(int masa, int stok)
    {
        dm().Q_Masa->locate("MASA_ID", masa);
        return tables::AddProductLine(dm(), work, stok);
    }
    QVariant scalar(const QString& sql) { return test::committed(w.mainDb(), sql); }
};

// A connection of its own holding rows with an uncommitted change, as a workstation in the
// middle of its own unit of work does.
struct Holder {
    fb::Connection db;
    fb::Transaction tr{db};
    explicit Holder(const QString& path)
    {
        db.open(path, test::credentials());
        tr.start();
    }
};

}  // namespace

class TestSharedTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // The line and the table total stored after it are one unit: when the table row is held
    // elsewhere, the waiter is told, nothing of the line is committed later, and trying again
    // stores exactly one line.
    void refusedTableTotalStoresNothingOfTheLine()
    {
        Terminal a;
        a.add(4, 2);  // the table's check with its first line
        const QVariant check = a.dm().Q_Adisyon->field("ADISYON_ID").value();
        const QString lines = QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(check.toInt());
        QCOMPARE(a.scalar(lines).toInt(), 1);

        auto holder = std::make_unique<Holder>(a.w.mainDb());
        holder->tr.execute("UPDATE T_MASA SET KULLANIM_ID = KULLANIM_ID WHERE MASA_ID = 4");
        try {
            a.add(4, 3);
            QFAIL("the line was stored although the table row is held");
        } catch (const fb::Error& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
        }
        QCOMPARE(a.dm().Q_Stok_Hareket->state(), ds::State::Browse);
        QCOMPARE(a.dm().Q_Masa->state(), ds::State::Browse);
        QCOMPARE(a.dm().Q_Stok_Hareket->recordCount(), 1);
        a.dm().commitMain();  // a later commit of this workstation carries nothing of it
        QCOMPARE(a.scalar(lines).toInt(), 1);

        holder.reset();  // the other workstation is done
        a.add(4, 3);
        QCOMPARE(a.scalar(lines).toInt(), 2);
        QCOMPARE(a.dm().Q_Stok_Hareket->recordCount(), 2);
    }

    // A cashier closes what the lines say: a line another waiter added after the cash window
    // opened is not closed unpaid; the cashier sees the new due and settles that.
    void closeBooksWhatTheLinesSay()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.add(5, 2);
        cashier.add(5, 3);
        const int check = cashier.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        const double shown = cashier.dm().qry_Sum->field("T_ARA_TUTAR").asFloat();
        waiter.add(5, 4);  // committed while the cash window is open
        const double due = cashier.scalar(QStringLiteral("SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET "
                                                         "WHERE ADISYON_ID = %1 AND IPTAL_ID = 1").arg(check)).toDouble();
        QVERIFY(due > shown);

        auto r = settlement::closeCheckInCash(cashier.dm(), cashier.work, 1);
        QCOMPARE(r.outcome, settlement::CashCloseResult::Outcome::DueChanged);
        QCOMPARE(r.amount, due);
        QCOMPARE(cashier.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), due);  // what the window shows now
        const QString booked = QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(check);
        QCOMPARE(cashier.scalar(booked).toInt(), 0);
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toInt(), 2);

        r = settlement::closeCheckInCash(cashier.dm(), cashier.work, 1);
        QCOMPARE(r.outcome, settlement::CashCloseResult::Outcome::Closed);
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT GIREN FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(check)).toDouble(), due);
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT ARA_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toDouble(), due);
    }

    // A line never lands on a check that was closed elsewhere, and the database itself holds a
    // closed check's lines: no new line, no change of quantity, price or discount.
    void noLineOnAClosedCheck()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.add(7, 2);
        const int closed = cashier.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        waiter.select(7);
        QCOMPARE(waiter.dm().Q_Adisyon->field("ADISYON_ID").asInteger(), closed);
        const int line = waiter.dm().Q_Stok_Hareket->field("SN").asInteger();
        QCOMPARE(settlement::closeCheckInCash(cashier.dm(), cashier.work, 1).outcome,
                 settlement::CashCloseResult::Outcome::Closed);

        // the waiter's screen still shows the old check: the new product opens a new one
        const auto r = waiter.add(7, 3);
        QVERIFY(r.openedCheck);
        QVERIFY(waiter.dm().Q_Adisyon->field("ADISYON_ID").asInteger() != closed);
        const QString closedLines = QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(closed);
        QCOMPARE(waiter.scalar(closedLines).toInt(), 1);

        // outside SQL is held by the database too
        for (const QString& sql : {QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = 5 WHERE SN = %1").arg(line),
                                   QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = 1 WHERE SN = %1").arg(line),
                                   QStringLiteral("UPDATE T_STOK_HAREKET SET ISKONTO = 50 WHERE SN = %1").arg(line),
                                   QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (%1, 2, 2)").arg(closed)}) {
            try {
                test::execCommitted(cashier.w.mainDb(), sql);
                QFAIL(qPrintable("accepted on a closed check: " + sql));
            } catch (const fb::Error& e) {
                QVERIFY2(data::isCheckClosed(e), qPrintable(e.message()));
            }
        }
        QCOMPARE(waiter.scalar(QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(line)).toDouble(), 1.0);
    }

    // Quantities change relatively: two waiters adding one each to 3 give 5. A typed quantity
    // is written only on the line as it was read; otherwise the waiter is told and sees it anew.
    void quantitiesFromTwoTerminals()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.add(8, 2);
        tables::setQuantity(a.dm(), 3);
        const QVariant sn = a.dm().Q_Stok_Hareket->field("SN").value();
        b.select(8);
        QVERIFY(b.dm().Q_Stok_Hareket->locate("SN", sn));
        QCOMPARE(b.dm().Q_Stok_Hareket->field("MIKTAR").asFloat(), 3.0);
        QVERIFY(tables::addOne(a.dm()));
        QVERIFY(tables::addOne(b.dm()));  // b's screen still says 3
        const QString miktar = QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn.toInt());
        QCOMPARE(a.scalar(miktar).toDouble(), 5.0);
        QCOMPARE(b.dm().Q_Stok_Hareket->field("MIKTAR").asFloat(), 5.0);
        QCOMPARE(b.dm().Q_Masa->field("TUTAR").asFloat(), b.dm().qry_Sum->field("T_ARA_TUTAR").asFloat());

        // a's screen says 4; b's +1 made it 5: a typed 2 from the stale screen is refused
        try {
            tables::setQuantity(a.dm(), 2);
            QFAIL("a typed quantity overwrote another terminal's change");
        } catch (const data::Refused& e) {
            QCOMPARE(e.message(), data::lineChangedText());
        }
        QCOMPARE(a.scalar(miktar).toDouble(), 5.0);
        QCOMPARE(a.dm().Q_Stok_Hareket->field("MIKTAR").asFloat(), 5.0);  // re-read
        QVERIFY(tables::setQuantity(a.dm(), 2));  // now it is the line as read
        QCOMPARE(a.scalar(miktar).toDouble(), 2.0);

        // a line cancelled elsewhere takes no +1
        QVERIFY(tables::cancelLine(b.dm()));
        try {
            tables::addOne(a.dm());
            QFAIL("+1 on a cancelled line");
        } catch (const data::Refused&) {
        }
        QCOMPARE(a.scalar(miktar).toDouble(), 2.0);
    }

    // A workstation logs in while another holds rows the login's housekeeping would fold.
    void loginNeverWaits()
    {
        Terminal a;
        a.add(1, 2);
        const QString db = a.w.mainDb();
        {
            Terminal gone(db);  // a finished workstation leaves partial sums behind
            gone.add(1, 3);
        }
        Holder holder(db);
        holder.tr.execute("UPDATE T_HABERLESME_SAYAC SET TT = TT");
        holder.tr.execute("UPDATE T_STOK_MIKTAR SET GIREN = GIREN");
        QElapsedTimer t;
        t.start();
        Terminal next(db);
        QVERIFY2(t.elapsed() < 5000, "the login waited for rows another transaction holds");
        next.add(2, 2);
    }

    // A workstation logging in to the server as a database user other than the owner works
    // once servinola-admin made the user a member of the program's role, and not before.
    void anotherDatabaseUserWorksThroughTheRole()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("SERVINOLA_TEST_SERVER is not set (start one with scripts/test-services.sh)");
        const QString tag = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        const QString db = server + ":" + qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/role-" + tag + ".fdb";
        const fb::Credentials owner{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                                    qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        data::createMainDatabase(db, owner, {true, QStringLiteral("yonetici")});
        const QString user = QStringLiteral("SV_GARSON_") + tag;
        auto asOwner = [&](const QString& sql) {
            fb::Connection c;
            c.open(db, owner);
            fb::Transaction t(c);
            t.execute(sql);
            t.commit();
        };
        asOwner(QStringLiteral("CREATE USER %1 PASSWORD 'garson1'").arg(user));
        QTemporaryDir local;
        const QString settings = test::freshSettingsDatabase(local.path());
        auto serveTable = [&] {
            data::Tdm dm(fb::Credentials{user, QStringLiteral("garson1")});
            dm.openSettings(settings);
            dm.T_Dokunmatik->open();
            dm.connectMain(db);
            data::WorkQueries work(dm);
            data::Tdegiskenler(dm, work).SatisTablolariAc();
            dm.Q_Masa->locate("MASA_ID", 3);
            tables::AddProductLine(dm, work, 2);
            tables::addOne(dm);
            return settlement::closeCheckInCash(dm, work, 1).outcome;
        };
        bool refused = false;
        try {
            serveTable();
        } catch (const fb::Error&) {
            refused = true;
        }
        QVERIFY2(refused, "a user outside the role could work");
        data::grantProgramRole(db, owner, user);
        const auto outcome = serveTable();
        asOwner(QStringLiteral("DROP USER %1").arg(user));
        QCOMPARE(outcome, settlement::CashCloseResult::Outcome::Closed);
        QVERIFY_THROWS_EXCEPTION(fb::Error, data::grantProgramRole(db, owner, "X; DROP TABLE T_MASA"));
    }

    // After another workstation's commit a terminal re-reads each sales dataset once, and
    // stays on its table and line.
    void foreignChangeReadsEachDatasetOnce()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.add(2, 2);
        a.add(2, 3);
        const QVariant sn = a.dm().Q_Stok_Hareket->field("SN").value();
        b.add(6, 4);
        data::Tdm& dm = a.dm();
        const std::vector<ds::Dataset*> sales{dm.Q_Masa, dm.Q_Adisyon, dm.Q_Stok_Hareket, dm.qry_Sum};
        std::vector<quint64> before;
        for (ds::Dataset* ds : sales)
            before.push_back(ds->readCount());
        QVERIFY(a.vars.HareketKontrol());
        for (size_t i = 0; i < sales.size(); ++i)
            QVERIFY2(sales[i]->readCount() - before[i] == 1,
                     qPrintable(QStringLiteral("%1 read %2 times").arg(sales[i]->name()).arg(sales[i]->readCount() - before[i])));
        QCOMPARE(dm.Q_Masa->field("MASA_ID").asInteger(), 2);
        QCOMPARE(dm.Q_Stok_Hareket->field("SN").value(), sn);
        QCOMPARE(dm.Q_Stok_Hareket->recordCount(), 2);
    }

    // Ending the program while a rule refuses a pending row or the server is gone does not end
    // it abnormally; what was posted is kept.
    void shutdownSurvivesAFailingRule()
    {
        Terminal base;
        auto w = std::make_unique<test::Workstation>(base.w.mainDb());
        w->setAyar("KULLANICI_ADI", "admin");
        {
            data::WorkQueries work(w->dm());
            data::Tdegiskenler(w->dm(), work).SatisTablolariAc();
            w->dm().Q_Masa->locate("MASA_ID", 3);
            tables::AddProductLine(w->dm(), work, 2);
        }
        ds::Dataset& line = *w->dm().Q_Stok_Hareket;
        line.edit();
        line.field("MIKTAR").setValue(5.0);
        line.events.beforeCancel = [](ds::Dataset&) { throw fb::Error("refused at exit"); };
        w->dm().Q_Adisyon->events.beforeClose = [](ds::Dataset&) { throw std::runtime_error("refused at exit"); };
        w.reset();
        QCOMPARE(base.scalar("SELECT SUM(MIKTAR) FROM T_STOK_HAREKET").toDouble(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestSharedTable)
#include "tst_shared_table.moc"
