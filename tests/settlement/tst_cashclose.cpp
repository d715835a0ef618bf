// The cash close: the operation on a demo restaurant, the window driven through its controls, and
// the panel's "Nakit Tahsilat" command.
#include "platform/report/printing.h"
#include "platform/text/numbermask.h"
#include "platform/text/workstation.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "settlement/registration.h"
#include "settlement/u_F_ParaUzeri.h"
#include "tables/orderentry.h"
#include "tables/u_L_Adisyon.h"
#include "workstation.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

using namespace sv;
using test::committed;
using Outcome = settlement::CashCloseResult::Outcome;

namespace {

}  // namespace

// Exercises the cash close at three levels against a fresh demo workstation per test:
// settlement::closeCheckInCash directly, the TF_ParaUzeri window through its child widgets, and
// the panel's btn_Nakit command. Each test starts from the state that init builds, and cleanup
// checks that every prompt a test scripted was actually met.
class TestCashClose : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    // Built on dm() of w, so cleanup resets it before w.
    std::unique_ptr<data::WorkQueries> work;
    // Accepts only the printer name "KASA"; any other YAZICI_1 value yields no job and a reported
    // problem.
    std::unique_ptr<report::CapturePrintSink> sink;
    // Scripted answers to prompts; each expectError or expectMessage must be consumed before
    // cleanup, or p->ok() fails the test.
    std::unique_ptr<ui::ScriptedPrompter> p;
    // Routes prompts to p for as long as it lives, so cleanup destroys it before p.
    std::unique_ptr<ui::ScopedPrompter> scope;
    // Filled by the paintTableButton hook; tests read painted.back() to see the last repaint.
    std::vector<std::pair<int, QString>> painted;  // masaId, caption
    // Register that every close books to, resolved by name in init.
    int kasaId = 0;

    data::Tdm& dm() { return w->dm(); }
    // Reads through test::committed on the main database rather than through dm's own transaction.
    QVariant scalar(const QString& sql) { return committed(w->mainDb(), sql); }
    int product(const char* name)
    {
        // The name is placed in the SQL text as given, so it must match STOK_ADI exactly.
        return dm().IBTransaction1.selectValue(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'")
                                                   .arg(QString::fromUtf8(name))).toInt();
    }
    // Selects the table and adds the products to its check, as the panel does.
    int openCheck(int masaId, const QList<const char*>& products)
    {
        // Positions Q_Masa first, because AddProductLine works on the selected table; a name
        // listed twice is added twice as separate lines.
        dm().Q_Masa->locate("MASA_ID", masaId);
        for (const char* name : products)
            tables::AddProductLine(dm(), *work, product(name));
        // The check that the datasets now hold, opened by the first added line if the table had
        // none.
        return dm().Q_Adisyon->field("ADISYON_ID").asInteger();
    }
    // Every direct close goes to the register found in init.
    settlement::CashCloseResult close() { return settlement::closeCheckInCash(dm(), *work, kasaId); }

private slots:
    // Turkish locale gives a decimal comma, which is why expected texts read "0,00", "30,00" and
    // "70,5".
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        // Registered as the default sink before the workstation is built, and unregistered in
        // cleanup before anything is destroyed.
        sink = std::make_unique<report::CapturePrintSink>(QStringList{"KASA"});
        report::setDefaultPrintSink(sink.get());
        w = std::make_unique<test::Workstation>();
        QDir().mkpath(w->folder() + "/rapor");
        // The receipt layout must sit under the workstation's rapor folder for a print to produce
        // a job.
        QVERIFY(QFile::copy(SV_TEMPLATES "/adisyonfisi.xml", w->folder() + "/rapor/adisyonfisi.xml"));
        w->setAyar("KULLANICI_ADI", "admin");
        // Receipts default to off; tests that want one set NAKIT_FIS_FT to "True" themselves.
        w->setAyar("NAKIT_FIS_FT", "False");
        w->setAyar("GARSON_OPSIYON", "False");
        work = std::make_unique<data::WorkQueries>(dm());
        dm().Q_Kullanici->open();
        dm().Q_Kullanici->locate("KULLANICI_ID", 1);
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        painted.clear();
        // Records every table-button repaint so tests can check the caption a close leaves behind.
        dm().hooks.paintTableButton = [this](int masaId, int, const QString& caption) {
            painted.emplace_back(masaId, caption);
        };
        // The demo database starts with exactly one register.
        QCOMPARE(settlement::openRegisterList(*work), QStringList{"MERKEZ KASA"});
        kasaId = settlement::registerByName(*work, "MERKEZ KASA");
        QVERIFY(kasaId > 0);
    }
    void cleanup()
    {
        QVERIFY2(p->ok(), qPrintable(p->report()));
        report::setDefaultPrintSink(nullptr);
        // Released in dependency order: the queries before the workstation that owns dm, and the
        // scope before the prompter it points to.
        work.reset();
        w.reset();
        scope.reset();
        p.reset();
    }

    // Due is 62.5 in every row: "50" gives 50 − 62.5 = −12.5, "100" gives 37.5, and "70,5" is read
    // with the comma as decimal point, giving 8.0.
    void changeIsTheEntryLessTheAmountDue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("change");
        // An empty entry counts as no change (0), not as −62.5.
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("too little") << "50" << true << -12.5;
        QTest::newRow("enough") << "100" << true << 37.5;
        QTest::newRow("keypad comma") << "70,5" << true << 8.0;
        // A doubled comma or letters make changeFor return an empty optional rather than a number.
        QTest::newRow("two commas") << "1,,2" << false << 0.0;
        QTest::newRow("letters") << "on" << false << 0.0;
    }
    void changeIsTheEntryLessTheAmountDue()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, change);
        // The result is an optional; its truth value says whether the text parsed, and it is
        // dereferenced only when it did.
        const auto got = settlement::changeFor(typed, 62.5);
        QCOMPARE(bool(got), valid);
        if (valid)
            QCOMPARE(*got, change);
    }

    void closeWritesTheTotalsAndOneMovementAndFreesTheTable()
    {
        const double before = scalar("SELECT BAKIYE FROM T_KASA").toDouble();
        // Two teas and a kebab on table 5; two teas cost 30 elsewhere in this class, so each tea
        // is 15.
        const int id = openCheck(5, {"ÇAY", "ÇAY", "ADANA KEBAP"});
        // The discount is written straight into the table, so qry_Sum must be reopened before its
        // totals include it.
        dm().IBTransaction1.execute(QStringLiteral(
            "UPDATE T_STOK_HAREKET SET ISKONTO = 10 WHERE ADISYON_ID = %1 AND STOK_ADI = 'ADANA KEBAP'").arg(id));
        dm().qry_Sum->reopen();
        const double gross = dm().qry_Sum->field("T_TUTAR").asFloat();
        const double due = dm().qry_Sum->field("T_ARA_TUTAR").asFloat();
        // Read as a percentage of the kebab line, 10 removes 32, so that line is 320 before
        // discount.
        QCOMPARE(gross - due, 32.0);

        // The booked amount equals the discounted total T_ARA_TUTAR, not the gross.
        const auto r = close();
        QCOMPARE(r.outcome, Outcome::Closed);
        QCOMPARE(r.amount, due);
        const QString check = QStringLiteral("FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id);
        QCOMPARE(scalar("SELECT ACIK_KAPALI " + check).toInt(), 1);
        // TAHSILAT_ID 1 is the value a cash close writes.
        QCOMPARE(scalar("SELECT TAHSILAT_ID " + check).toInt(), 1);
        // The check keeps both figures: TUTAR holds the gross, while ARA_TUTAR and K_TUTAR hold
        // the due.
        QCOMPARE(scalar("SELECT TUTAR " + check).toDouble(), gross);
        QCOMPARE(scalar("SELECT ISKONTO " + check).toDouble(), 32.0);
        QCOMPARE(scalar("SELECT ARA_TUTAR " + check).toDouble(), due);
        QCOMPARE(scalar("SELECT K_TUTAR " + check).toDouble(), due);
        // No line of any check is left with ACIK_KAPALI 2, the value an open check carries in
        // lockConflictLeavesNothingHalfDone.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ACIK_KAPALI = 2").toInt(), 0);
        QCOMPARE(scalar("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 5").toInt(), 1);
        // Exactly one register movement exists after the close, and the next query pins every
        // field of that one row.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE GIREN = %1 AND TURU_ID = 1 AND "
                                       "ISLEM_TIPI = 'ADISYON' AND KASA_ID = %2 AND ADISYON_ID = %3 AND "
                                       "E_KULLANICI = 'admin' AND SILME_ID = 1").arg(due).arg(kasaId).arg(id)).toInt(), 1);
        // The register balance grows by exactly the booked amount.
        QCOMPARE(scalar("SELECT BAKIYE FROM T_KASA").toDouble(), before + due);
        // the button shows the table free, the panel's datasets no open check
        QCOMPARE(painted.back(), std::make_pair(5, QString("MASA 5")));
        // After the close the panel's datasets are moved off the check, and the table row shows 1.
        QVERIFY(dm().Q_Adisyon->isEmpty());
        QCOMPARE(dm().Q_Masa->field("ACIK_KAPALI").asInteger(), 1);
    }

    // Only the exact text "True" stamps the close with the current time; any other text, including
    // lower case or empty, keeps the check's own TARIH.
    void closingDateFollowsTheOptionExactly_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("now");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("empty") << "" << false;
    }
    void closingDateFollowsTheOptionExactly()
    {
        QFETCH(QString, option);
        QFETCH(bool, now);
        w->setAyar("ADISYON_KAPANIS_TARIH", option);
        const int id = openCheck(6, {"ÇAY"});
        const QDateTime opened(QDate(2024, 3, 1), QTime(21, 15));
        // Backdates the check so the two outcomes differ, then refreshes the current row so the
        // dataset holds the same TARIH.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET TARIH = '2024-03-01 21:15:00' "
                                                   "WHERE ADISYON_ID = %1").arg(id));
        dm().Q_Adisyon->refreshCurrent();
        // A one-second margin on each side absorbs clock granularity around the close.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(close().outcome, Outcome::Closed);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        const QDateTime closedAt = scalar(QStringLiteral("SELECT TARIH_2 FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toDateTime();
        const QDateTime booked = scalar(QStringLiteral("SELECT TARIH FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDateTime();
        // The movement is dated exactly like the check's TARIH_2 in every case.
        QCOMPARE(booked, closedAt);
        if (now)
            QVERIFY2(closedAt >= before && closedAt <= after, qPrintable(closedAt.toString(Qt::ISODate)));
        else
            QCOMPARE(closedAt, opened);
    }

    void checkWithoutLiveLinesClosesEmptyAndBooksZero()
    {
        const int id = openCheck(7, {"ÇAY"});
        // Sets IPTAL_ID 2 on every line of the check; the line dataset is reopened so the close
        // sees them that way.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE ADISYON_ID = %1").arg(id));
        dm().Q_Stok_Hareket->reopen();
        QCOMPARE(close().outcome, Outcome::Closed);
        // With no live lines the totals stay NULL rather than 0, yet a movement of 0 is still
        // booked.
        QVERIFY(scalar(QStringLiteral("SELECT TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).isNull());
        QVERIFY(scalar(QStringLiteral("SELECT K_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT GIREN FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDouble(), 0.0);
    }

    // The receipt prints after the commit; a printer that fails leaves the close in place.
    void receiptPrintsAfterTheCommitAndItsFailureUndoesNothing_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("problem");
        QTest::newRow("printed") << "True" << "KASA" << 1 << false;
        // "YOK" is not in the sink's printer list, so nothing prints and a problem is reported,
        // while the close itself stands.
        QTest::newRow("unknown printer") << "True" << "YOK" << 0 << true;
        QTest::newRow("option off") << "False" << "KASA" << 0 << false;
    }
    void receiptPrintsAfterTheCommitAndItsFailureUndoesNothing()
    {
        QFETCH(QString, option);
        QFETCH(QString, printer);
        QFETCH(int, jobs);
        QFETCH(bool, problem);
        w->setAyar("NAKIT_FIS_FT", option);
        w->setAyar("YAZICI_1", printer);
        const int id = openCheck(8, {"ÇAY", "ÇAY"});
        const auto r = close();
        QCOMPARE(r.outcome, Outcome::Closed);
        // A receipt is attempted only when NAKIT_FIS_FT is "True"; with the option off, the
        // printer name is never used.
        QCOMPARE(int(sink->jobs.size()), jobs);
        QCOMPARE(r.printed, jobs == 1);
        QCOMPARE(!r.problems.isEmpty(), problem);
        if (jobs)
            QVERIFY2(sink->jobs[0].text.contains("30,00") && sink->jobs[0].text.contains("MASA 8"),
                     qPrintable(sink->jobs[0].text));
        QCOMPARE(scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT GIREN FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDouble(), 30.0);
        QCOMPARE(painted.back(), std::make_pair(8, QString("MASA 8")));
    }

    // Another workstation closed or cancelled the check since this one read it.
    void checkNoLongerOpenIsNotClosedAgain_data()
    {
        QTest::addColumn<QString>("elsewhere");
        // The "closed" case also sets TAHSILAT_ID, which the later check expects to find
        // untouched.
        QTest::newRow("closed") << "UPDATE T_ADISYON SET ACIK_KAPALI = 1, K_TUTAR = 15, TAHSILAT_ID = 1 WHERE ADISYON_ID = %1";
        QTest::newRow("cancelled") << "UPDATE T_ADISYON SET IPTAL_ID = 2 WHERE ADISYON_ID = %1";
    }
    void checkNoLongerOpenIsNotClosedAgain()
    {
        QFETCH(QString, elsewhere);
        const int id = openCheck(9, {"ÇAY"});
        // A second workstation on the same main database plays the other terminal; it commits so
        // this terminal's close sees the change.
        test::Workstation other(w->mainDb());
        other->IBTransaction1.execute(elsewhere.arg(id));
        other->commitMain();
        // A check no longer open yields NotOpen and books nothing.
        QCOMPARE(close().outcome, Outcome::NotOpen);
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 0);
        // TAHSILAT_ID is whatever the other terminal left: 1 in the closed case, NULL (read as 0)
        // when cancelled.
        QCOMPARE(scalar(QStringLiteral("SELECT COALESCE(TAHSILAT_ID, 0) FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(),
                 elsewhere.contains("TAHSILAT_ID") ? 1 : 0);
        // NotOpen also makes the datasets re-read, so the stale check disappears from them.
        QVERIFY(dm().Q_Adisyon->isEmpty());  // re-read
    }

    // A conflicting writer makes the close fail as a whole: no closed check without its movement.
    void lockConflictLeavesNothingHalfDone()
    {
        const int id = openCheck(10, {"ÇAY"});
        test::Workstation other(w->mainDb());
        // The other terminal updates without committing, so it holds a lock on the check's row.
        other->IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIKLAMA = 'x' WHERE ADISYON_ID = %1").arg(id));
        bool conflict = false;
        try {
            // The close throws rather than returning an outcome; the catch keeps only whether it
            // was a lock conflict.
            close();
        } catch (const fb::Error& e) {
            conflict = e.isLockConflict();
        }
        QVERIFY(conflict);
        // Releases the other terminal's lock and ends this side's transaction before reading the
        // stored state.
        other->IBTransaction1.rollback();
        dm().commitMain();
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 0);
        // The check is still open (2) and no movement exists: neither half of the close was kept.
        QCOMPARE(scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(), 2);
        // once the other terminal is done the same close goes through
        QCOMPARE(close().outcome, Outcome::Closed);
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 1);
    }

    void registersOfTheSameNameBookOnTheFirst()
    {
        // Two registers with the same name; the list shows duplicates as they are.
        dm().IBTransaction1.execute("INSERT INTO T_KASA (KASA_ADI) VALUES ('BAR')");
        dm().IBTransaction1.execute("INSERT INTO T_KASA (KASA_ADI) VALUES ('BAR')");
        dm().commitMain();
        QCOMPARE(settlement::openRegisterList(*work), (QStringList{"MERKEZ KASA", "BAR", "BAR"}));
        const int first = dm().IBTransaction1.selectValue("SELECT MIN(KASA_ID) FROM T_KASA WHERE KASA_ADI = 'BAR'").toInt();
        // The lookup returns the lowest KASA_ID for the name and is case-sensitive, so "bar" finds
        // none (0).
        QCOMPARE(settlement::registerByName(*work, "BAR"), first);
        QCOMPARE(settlement::registerByName(*work, "bar"), 0);
    }

    // --- the window

    void windowShowsTheChangeAsTheKeysAreTyped()
    {
        openCheck(11, {"ÇAY", "ADANA KEBAP"});
        const double due = dm().qry_Sum->field("T_ARA_TUTAR").asFloat();
        TF_ParaUzeri f(dm(), *work);
        QVERIFY(f.ready());
        QCOMPARE(f.cxDBLabel3->text(), QString("MASA 11"));
        QCOMPARE(f.cxLabel5->text(), QString("0,00"));
        QCOMPARE(f.c_Kasa->currentText(), QString("MERKEZ KASA"));
        // Keys 5, 0, comma, 5 build "50,5"; each press updates the change label at once.
        for (const char* key : {"btn_5", "btn_0", "btn_Virgul", "btn_5"})
            QTest::mouseClick(f.findChild<QAbstractButton*>(QLatin1String(key)), Qt::LeftButton);
        QCOMPARE(f.edt_Money->text(), QString("50,5"));
        QCOMPARE(f.cxLabel5->text(), text::formatNumber(50.5 - due, "###,###,##0.00"));
        // btn_Sil empties the entry, and the label returns to "0,00".
        QTest::mouseClick(f.findChild<QAbstractButton*>("btn_Sil"), Qt::LeftButton);
        QCOMPARE(f.edt_Money->text(), QString());
        QCOMPARE(f.cxLabel5->text(), QString("0,00"));
        // An unparsable entry makes the window report an error through the prompter, so it is
        // scripted before the text is set.
        p->expectError();
        f.edt_Money->setText("1,,2");
        // The label keeps its last good value: "0,00" from the cleared entry.
        QCOMPARE(f.cxLabel5->text(), QString("0,00"));  // the last good value stays
        // the keypad is for fingers
        QVERIFY(f.findChild<QWidget*>("btn_7")->height() >= 41 && f.findChild<QWidget*>("btn_7")->width() >= 65);
        // Saves a screenshot only when SV_SCREENSHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            f.edt_Money->setText("50");
            f.show();
            QApplication::processEvents();
            f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/parauzeri.png");
        }
    }

    void windowTamamClosesFor6250WhateverWasReceived()
    {
        // 62,50 due: a tea and a kebab at 47,50 after its discount
        const int id = openCheck(12, {"ADANA KEBAP", "ÇAY"});
        // 85.15625 percent off the 320 kebab line leaves 47.5; with the 15 tea, the due is 62.5.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET ISKONTO = 85.15625 "
                                                   "WHERE ADISYON_ID = %1 AND STOK_ADI = 'ADANA KEBAP'").arg(id));
        dm().qry_Sum->reopen();
        QCOMPARE(dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 62.5);
        w->setAyar("YAZICI_1", "KASA");
        TF_ParaUzeri f(dm(), *work);
        // Receiving 50 against 62.5 shows a change of −12,50, yet Tamam still closes the check.
        f.edt_Money->setText("50");
        QCOMPARE(f.cxLabel5->text(), QString("-12,50"));
        // "Fiş Yazdır" ticked here prints this receipt and is kept for the next run
        QVERIFY(!f.cxDBCheckBox1->isChecked());
        // Ticking the box makes this close print and stores NAKIT_FIS_FT as "True" in DB_AYAR.GDB,
        // read back through a separate connection below.
        f.cxDBCheckBox1->click();
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(int(sink->jobs.size()), 1);
        {
            fb::Connection c;
            c.open(w->folder() + "/DB_AYAR.GDB", test::credentials());
            fb::Transaction t(c);
            QCOMPARE(t.selectValue("SELECT NAKIT_FIS_FT FROM T_AYAR").toString(), QString("True"));
        }
        // The check and its movement both carry the due 62.5, not the 50 received.
        QCOMPARE(scalar(QStringLiteral("SELECT K_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toDouble(), 62.5);
        QCOMPARE(scalar(QStringLiteral("SELECT GIREN FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDouble(), 62.5);
    }

    void windowTellsWhatWentWrong()
    {
        // a receipt that cannot print: the check is closed, the window closes, the error is shown
        w->setAyar("NAKIT_FIS_FT", "True");
        w->setAyar("YAZICI_1", "YOK");
        const int id = openCheck(13, {"ÇAY"});
        {
            TF_ParaUzeri f(dm(), *work);
            p->expectError();
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(), 1);
        }
        // a check closed by another terminal meanwhile
        const int id2 = openCheck(14, {"ÇAY"});
        {
            TF_ParaUzeri f(dm(), *work);
            test::Workstation other(w->mainDb());
            // Closed and committed elsewhere after the window opened; Tamam shows the scripted
            // message, rejects the window and books nothing.
            other->IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1 WHERE ADISYON_ID = %1").arg(id2));
            other->commitMain();
            p->expectMessage("Adisyon Kapalı");
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id2)).toInt(), 0);
        // a database error keeps the window open and shows the server's message
        const int id3 = openCheck(15, {"ÇAY"});
        {
            TF_ParaUzeri f(dm(), *work);
            // Shown so that, after a failed close, it can be checked that the window stayed on
            // screen.
            f.show();
            test::Workstation other(w->mainDb());
            // An uncommitted update by the other terminal makes the close fail with a database
            // error; the window reports it and stays open.
            other->IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIKLAMA = 'x' WHERE ADISYON_ID = %1").arg(id3));
            p->expectError();
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QVERIFY(f.isVisible());
            other->IBTransaction1.rollback();
        }
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id3)).toInt(), 0);
    }

    void windowRefusesToOpenWithoutARegister()
    {
        openCheck(16, {"ÇAY"});
        // With every register deleted, the constructor shows noRegisterMessage, and ready()
        // reports false.
        dm().IBTransaction1.execute("DELETE FROM T_KASA");
        dm().commitMain();
        p->expectMessage(TF_ParaUzeri::noRegisterMessage());
        TF_ParaUzeri f(dm(), *work);
        QVERIFY(!f.ready());
    }

    // --- the panel's command

    // Every way of paying is offered on the panel under its command, and settlement serves it.
    void everyPaymentKindIsOfferedOnThePanel()
    {
        windowkit::CommandRegistry commands;
        settlement::registerCommands(commands);
        // For each payment kind, the panel must register a command by the kind's name, guarded by
        // the same right the kind declares.
        for (const data::PaymentKind& kind : data::paymentKinds()) {
            const QString command = QLatin1String(kind.panelCommand);
            const windowkit::CommandSpec* spec = commands.spec(windowkit::Surface::Panel, command);
            QVERIFY2(spec && commands.find(windowkit::Surface::Panel, command), qPrintable(command));
            QVERIFY2(spec->right == kind.right, qPrintable(command));  // guarded by the kind's own right
        }
    }

    void panelCommandOpensTheWindowOnlyWithTheRight()
    {
        windowkit::CommandRegistry commands;
        settlement::registerCommands(commands);
        // The panel gets the registry, so its buttons run the commands that settlement registered.
        TL_Adisyon panel(dm(), *work, w->folder(), nullptr, &commands);
        panel.FormShow();
        auto* nakit = panel.findChild<QAbstractButton*>("btn_Nakit");
        QVERIFY(nakit && nakit->isEnabled());
        // Clicking b_17 selects table 17, whose button is TableButtons[16].
        QTest::mouseClick(panel.findChild<QAbstractButton*>("b_17"), Qt::LeftButton);
        panel.addProduct(product("ÇAY"), tables::AddVariant::Button);
        const int id = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        int tries = 0;
        QString title;
        // Clicking btn_Nakit blocks in the modal window, so this callback is queued first and
        // polls every 20 ms, up to 100 times, until the window is active, then presses Tamam.
        std::function<void()> answer = [&] {
            auto* f = qobject_cast<TF_ParaUzeri*>(QApplication::activeModalWidget());
            if (!f && ++tries < 100) {
                QTimer::singleShot(20, answer);
                return;
            }
            if (!f)
                return;
            title = f->windowTitle();
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        };
        QTimer::singleShot(0, answer);
        QTest::mouseClick(nakit, Qt::LeftButton);
        QCOMPARE(title, QString("Nakit Tahsilat"));
        QCOMPARE(scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(), 1);
        // The freed table's button is repainted with its name and MASA_ACIK_RENK converted from a
        // Windows color value.
        QCOMPARE(panel.TableButtons[16]->caption(), dm().Q_Masa->field("MASA_ADI").asString());
        QCOMPARE(panel.TableButtons[16]->backgroundColor(),
                 ui::colorFromWindows(dm().T_Dokunmatik->field("MASA_ACIK_RENK").asInteger()));
        // without the right the command does nothing, whatever path runs it
        QTest::mouseClick(panel.findChild<QAbstractButton*>("b_18"), Qt::LeftButton);
        panel.addProduct(product("ÇAY"), tables::AddVariant::Button);
        // Revokes PANEL_NAKIT for user 1; after reopening the rights dataset, FormShow disables
        // the button.
        dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET PANEL_NAKIT = 'False' WHERE KULLANICI_ID = 1");
        dm().Q_KullaniciHareket->reopen();
        panel.FormShow();
        QVERIFY(!nakit->isEnabled());
        bool opened = false;
        // If runCommand opened a modal window, this 100 ms timer would record it and close it so
        // the test cannot hang.
        QTimer watch;
        watch.setSingleShot(true);
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                opened = true;
                m->close();
            }
        });
        watch.start(100);
        // Runs the command by name, bypassing the disabled button, to show that the right is
        // checked inside the command too.
        panel.runCommand("btn_Nakit");
        watch.stop();
        QVERIFY(!opened);
        // The check on table 18 stays open.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 18 AND ACIK_KAPALI = 2").toInt(), 1);
    }
};

// Creates the application object that the widget tests need and runs every slot.
QTEST_MAIN(TestCashClose)
#include "tst_cashclose.moc"
