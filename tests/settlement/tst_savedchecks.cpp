// Saved checks: the list, deleting with the money booked, copying onto a table, on one
// workstation and with a second one showing the same list; the window's paths.
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "settlement/registration.h"
#include "settlement/savedchecks.h"
#include "settlement/u_L_KayitliAdisyonlar.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "windowtest.h"
#include "terminal.h"

#include <QtTest>

using namespace sv;
using settlement::Payment;
using settlement::SavedCheckOutcome;

namespace {

struct Terminal : test::Terminal {
    explicit Terminal(const QString& db = QString())
        : test::Terminal(db, {{{"NAKIT_FIS_FT", "False"}, {"VERESIYE_FIS_FT", "False"}}, "admin", true})
    {
    }
    // A line on the table; the check it went onto.
    int add(int masa, const char* product)
    {
        // Returns the check the line went onto, read after the line is added.
        test::Terminal::add(masa, product);
        return check();
    }
    // A check of a tea and a kebab at the table, closed as paid.
    int closed(int masa, const Payment& payment)
    {
        add(masa, "ÇAY");
        const int id = add(masa, "ADANA KEBAP");
        // Any outcome other than Closed aborts the whole test run through qFatal, because the
        // callers need a closed check to work with.
        const auto r = settlement::closeCheck(dm(), work, payment);
        if (r.outcome != settlement::CashCloseResult::Outcome::Closed)
            qFatal("close refused");
        return id;
    }
    double balance(const char* table, const char* key, int id)
    {
        // The table and key names are pasted into the SQL; the result is that row's BAKIYE.
        return scalar(QStringLiteral("SELECT BAKIYE FROM %1 WHERE %2 = %3").arg(QLatin1String(table), QLatin1String(key)).arg(id))
            .toDouble();
    }
    QList<int> listed()
    {
        // Reopens the saved-checks query and walks qry_Adisyon from first to last, so the returned
        // list keeps the query's order.
        settlement::openSavedChecks(dm());
        QList<int> ids;
        ds::Dataset& q = *dm().qry_Adisyon;
        for (q.first(); !q.eof(); q.next())
            ids << q.field("ADISYON_ID").asInteger();
        return ids;
    }
};

}  // namespace

class TestSavedChecks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void listHoldsClosedUndeletedChecksNewestFirst()
    {
        Terminal t;
        const int first = t.closed(1, Payment::inCash(1));
        const int second = t.closed(2, Payment::byCard(1));
        t.add(3, "ÇAY");  // open: not listed
        // A cancelled check is listed even though it was never paid.
        const int cancelled = t.add(4, "ÇAY");
        tables::cancelCheck(t.dm());
        // Moves the first check back one day so the order by date is certain: cancelled, then
        // second, then first.
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET TARIH = TARIH - 1 WHERE ADISYON_ID = %1").arg(first));
        t.dm().commitMain();
        QCOMPARE(t.listed(), (QList<int>{cancelled, second, first}));
        // A deleted check drops out of the list.
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), second), SavedCheckOutcome::Done);
        QCOMPARE(t.listed(), (QList<int>{cancelled, first}));
    }

    void deletionTakesTheMoneyItsCloseBooked()
    {
        Terminal t;
        t.dm().IBTransaction1.execute("INSERT INTO T_CARI (CARI_KODU, CARI_ADI) VALUES ('C1', 'MÜŞTERİ')");
        t.dm().commitMain();
        const int cari = t.scalar("SELECT MAX(CARI_ID) FROM T_CARI").toInt();
        const int cash = t.closed(5, Payment::inCash(1));
        // The parts are 100 in cash, 50 by card and 185 on account, which add up to the 335 due
        // for a tea and a kebab. Only the 185 reaches the customer's balance.
        const int split = t.closed(6, Payment::split(Payment::Part{1, 100.0}, Payment::Part{1, 50.0},
                                                     Payment::Part{cari, 185.0}, cari));
        QCOMPARE(t.balance("T_CARI", "CARI_ID", cari), 185.0);
        const int cancelled = t.add(7, "ÇAY");
        tables::cancelCheck(t.dm());
        // by TAHSILAT_ID and IPTAL_ID
        const QList<std::tuple<QVariant, QVariant, const char*>> questions = {
            {1, 1, "Bağlı olduğu kasa fişide silinecek! Onaylıyor musunuz?"},
            {2, 1, "Bağlı olduğu banka fişide silinecek! Onaylıyor musunuz?"},
            {3, 1, "Bağlı olduğu banka ve kasa fişide silinecek! Onaylıyor musunuz?"},
            {4, 1, "Bağlı olduğu dekont fişide silinecek! Onaylıyor musunuz?"},
            {QVariant(), 2, "iptal fişi silinecek! Onaylıyor musunuz?"},
            {QVariant(), 1, ""},
            {9, 1, ""}};
        // For a live check (IPTAL_ID 1) the question depends on TAHSILAT_ID. For a cancelled
        // check, IPTAL_ID 2 alone decides it. A NULL or unknown TAHSILAT_ID on a live check asks
        // nothing.
        for (const auto& [tahsilat, iptal, text] : questions)
            QCOMPARE(settlement::deleteQuestion(tahsilat, iptal), QString::fromUtf8(text));

        const double kasa = t.balance("T_KASA", "KASA_ID", 1);
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), cash), SavedCheckOutcome::Done);
        QCOMPARE(t.balance("T_KASA", "KASA_ID", 1), kasa - 335);  // the register as before the sale
        // The cash movement is kept but marked SILME_ID 2, together with the deleting user.
        QCOMPARE(t.scalar(QStringLiteral("SELECT SILME_ID || ':' || S_KULLANICI FROM T_KASA_HAREKET WHERE ADISYON_ID = %1")
                              .arg(cash)).toString(),
                 QString("2:admin"));
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), split), SavedCheckOutcome::Done);
        QCOMPARE(t.balance("T_CARI", "CARI_ID", cari), 0.0);  // the customer no longer owes a deleted sale
        // The split's bank movement is marked as deleted as well.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM T_BANKA_HAREKET WHERE ADISYON_ID = %1 AND SILME_ID = 2").arg(split)).toInt(), 1);
        // Counts the unmarked cash movements so the next step can show that deleting a cancelled
        // check marks none of them.
        const int live = t.scalar("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE SILME_ID = 1").toInt();
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), cancelled), SavedCheckOutcome::Done);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE SILME_ID = 1").toInt(), live);
        // The cancelled check itself is marked SILME_ID 2.
        QCOMPARE(t.scalar(QStringLiteral("SELECT SILME_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(cancelled)).toInt(), 2);
    }

    // A check deleted on one workstation while another shows it: the second is told, and
    // nothing is marked twice.
    void deletedElsewhereIsRefused()
    {
        Terminal one;
        // A second workstation on the same database. Its list still shows the check after the
        // first workstation deletes it.
        Terminal two(one.w.mainDb());
        const int id = one.closed(8, Payment::inCash(1));
        QVERIFY(two.listed().contains(id));
        QCOMPARE(settlement::deleteSavedCheck(one.dm(), id), SavedCheckOutcome::Done);
        // The deletion time stamped on the cash movement; it must not change when the second
        // workstation tries again.
        const QString stamp = one.scalar(QStringLiteral("SELECT S_TARIH FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toString();
        QCOMPARE(settlement::deleteSavedCheck(two.dm(), id), SavedCheckOutcome::Gone);
        QCOMPARE(one.scalar(QStringLiteral("SELECT S_TARIH FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toString(), stamp);
        QVERIFY(!two.listed().contains(id));  // its list was read again
        // Copying the deleted check is refused in the same way.
        QCOMPARE(settlement::copySavedCheck(two.dm(), two.work, id), SavedCheckOutcome::Gone);
    }

    void copyAddsTheValidLinesToTheTable()
    {
        Terminal t;
        t.add(9, "ÇAY");
        // The tea line is cancelled, so it must not be copied.
        tables::cancelLine(t.dm());
        t.add(9, "ADANA KEBAP");
        tables::addOne(t.dm());  // 2 kebabs
        const int saved = t.add(9, "FİNCAN ÇAY");
        // Closes the check (the cancelled tea, two kebabs and a cup of tea) in cash, which makes
        // it a saved check.
        QCOMPARE(settlement::closeCheckInCash(t.dm(), t.work, 1).outcome, settlement::CashCloseResult::Outcome::Closed);
        // onto a free table: a new check with the two valid lines
        t.dm().Q_Masa->locate("MASA_ID", 10);
        QCOMPARE(settlement::copySavedCheck(t.dm(), t.work, saved), SavedCheckOutcome::Done);
        // After the copy, Q_Adisyon stands on the check the lines went to.
        const int fresh = t.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        QVERIFY(fresh != saved);
        // Lists the valid lines (IPTAL_ID 1) as name×quantity in SN order.
        const QString lines = QStringLiteral("SELECT LIST(STOK_ADI || '×' || CAST(MIKTAR AS INTEGER), ', ') FROM "
                                             "(SELECT STOK_ADI, MIKTAR FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 AND IPTAL_ID = 1 ORDER BY SN)");
        QCOMPARE(t.scalar(lines.arg(fresh)).toString(), QString("ADANA KEBAP×2, FİNCAN ÇAY×1"));
        QCOMPARE(t.dm().Q_Stok_Hareket->recordCount(), 2);
        // onto an occupied table: onto its open check, no second one
        const int occupied = t.add(11, "ÇAY");
        QCOMPARE(settlement::copySavedCheck(t.dm(), t.work, saved), SavedCheckOutcome::Done);
        QCOMPARE(t.dm().Q_Adisyon->field("ADISYON_ID").asInteger(), occupied);
        QCOMPARE(t.scalar(lines.arg(occupied)).toString(), QString("ÇAY×1, ADANA KEBAP×2, FİNCAN ÇAY×1"));
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 11 AND ACIK_KAPALI = 2").toInt(), 1);
        // 15 for the tea, 2 × 320 for the kebabs and 25 for the cup give 680 on the table.
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 11").toDouble(), 15 + 2 * 320 + 25.0);
    }

    // The footer adds up every check of the list, not only the screenful read so far; a filter
    // narrows it to the rows shown.
    void footerSumsEveryListedCheck()
    {
        Terminal t;
        // Inserts closed checks directly, each with 10 in TUTAR, ARA_TUTAR and K_TUTAR.
        fb::Statement insert(t.dm().IBTransaction1,
                             "INSERT INTO T_ADISYON (TARIH, TARIH_2, ACIK_KAPALI, IPTAL_ID, TURU_ID, MASA_ID, TUTAR, "
                             "ARA_TUTAR, K_TUTAR, TAHSILAT_ID) VALUES (:D_TARIH, LOCALTIMESTAMP, 1, 1, 1, :D_MASA, 10, 10, 10, 1)");
        const QDateTime now = QDateTime::currentDateTime();
        // Each check is one minute older than the one before, and i == 7 puts one of the 450 at
        // table 2.
        for (int i = 0; i < 450; ++i) {  // 450 checks of 10, one of them at table 2
            insert.setParameter("D_TARIH", now.addSecs(-60 * i));
            insert.setParameter("D_MASA", i == 7 ? 2 : 1);
            insert.execute();
        }
        t.dm().commitMain();
        TL_KayitliAdisyonlar list(t.dm(), t.work, false);
        // The dataset still has rows to fetch, so a footer that summed only the fetched rows would
        // fall short of 4.500,00.
        QVERIFY(t.dm().qry_Adisyon->canFetchMore());  // the list has not read them all
        QCOMPARE(list.cxGrid1->footerText("K_TUTAR"), QString("4.500,00"));
        QCOMPARE(list.cxGrid1->footerText("ARA_TUTAR"), QString("4.500,00"));
        QCOMPARE(list.cxGrid1->footerText("B_TUTAR"), QString("0,00"));
        // Filtering to table 2 leaves the one check of 10.
        list.cxGrid1->setFilterText("MASA_ID", "2");
        QCOMPARE(list.cxGrid1->footerText("K_TUTAR"), QString("10,00"));
        list.cxGrid1->setFilterText("MASA_ID", QString());
        // a deleted check leaves the figures with the list
        const int one = t.dm().qry_Adisyon->field("ADISYON_ID").asInteger();
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), one), SavedCheckOutcome::Done);
        QCOMPARE(list.cxGrid1->footerText("K_TUTAR"), QString("4.490,00"));
    }

    // Copying onto a table that has two open checks copies nothing, says why, and the list stays.
    void copyOntoATableWithTwoChecksSaysWhy()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int saved = t.closed(15, Payment::inCash(1));
        // Two open checks on table 16 leave no single check for the copy to go onto.
        for (int i = 0; i < 2; ++i)
            t.dm().IBTransaction1.execute("INSERT INTO T_ADISYON (TARIH, MASA_ID, TURU_ID) VALUES (LOCALTIMESTAMP, 16, 1)");
        t.dm().commitMain();
        t.dm().Q_Masa->locate("MASA_ID", 16);
        t.dm().flags.KayitModu = 0;
        TL_KayitliAdisyonlar list(t.dm(), t.work, true);
        list.show();
        QVERIFY(t.dm().qry_Adisyon->locate("ADISYON_ID", saved));
        p.expectMessage(settlement::severalChecksCopyMessage());
        list.copyToTable();
        // The window stays open with result 0, and no line reaches table 16.
        QVERIFY(list.isVisible());
        QCOMPARE(list.result(), 0);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
                          "WHERE A.MASA_ID = 16").toInt(), 0);
        // The last message shown carries the title hata.
        QCOMPARE(p.shown().last().title, QString("hata"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // "Görünümü Kaydet" stores the header grid's height and the window opens with it again, as
    // often as it is saved and reopened.
    void headerGridKeepsItsHeight()
    {
        Terminal t;
        t.closed(17, Payment::inCash(1));
        int stored = 0;
        for (int round = 0; round < 4; ++round) {
            TL_KayitliAdisyonlar list(t.dm(), t.work, false);
            list.setWindowState(Qt::WindowMaximized);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            QApplication::processEvents();
            if (round == 0) {  // the user drags the header grid to 300 pixels
                const QList<int> sizes = list.splitter->sizes();
                // extra is the space the splitter's first pane holds beside the grid. Giving that
                // pane 300 + extra makes the grid itself 300 high, and the second pane takes the
                // rest of the same total.
                const int extra = sizes[0] - list.cxGrid1->height();
                list.splitter->setSizes({300 + extra, sizes[0] + sizes[1] - 300 - extra});
                QApplication::processEvents();
                QCOMPARE(list.cxGrid1->height(), 300);
            } else {
                // Later rounds reopen the window and find the height saved in the previous round.
                QCOMPARE(list.cxGrid1->height(), stored);
            }
            list.gorunumuKaydet();
            // Saving again at the same height keeps ADISYON_H at 300, so the value does not drift
            // over repeated saves.
            stored = t.dm().T_Ayar->field("ADISYON_H").asInteger();
            QCOMPARE(stored, 300);
        }
    }

    // The saved-checks right guards every path; the window copies only when opened from the panel.
    void windowPathsAndTheRight()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int saved = t.closed(12, Payment::inCash(1));
        t.dm().Q_Masa->locate("MASA_ID", 13);
        {
            // When the window is opened with false, as from the main window, copyToTable does
            // nothing.
            TL_KayitliAdisyonlar list(t.dm(), t.work, false);
            QCOMPARE(list.windowTitle(), QString("Kayıtlı Adisyonlar"));
            // A tea and a kebab give 335,00.
            QCOMPARE(list.cxGrid1->footerText("ARA_TUTAR"), QString("335,00"));
            list.copyToTable();  // from the main window: nothing
            QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 13").toInt(), 0);
        }
        {
            t.dm().flags.KayitModu = 0;  // as the panel's command leaves it
            // Opened with true while Q_Masa stands on free table 13, the copy closes the window as
            // accepted and opens one check there.
            TL_KayitliAdisyonlar list(t.dm(), t.work, true);
            QVERIFY(t.dm().qry_Adisyon->locate("ADISYON_ID", saved));
            list.copyToTable();
            QCOMPARE(list.result(), int(QDialog::Accepted));
            QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 13 AND ACIK_KAPALI = 2").toInt(), 1);
        }
        // Takes the saved-checks right away from user 1. Q_KullaniciHareket is reopened so that
        // the data module sees the change.
        t.dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET MODUL_KAYITLI_SATISLAR = 'False' WHERE KULLANICI_ID = 1");
        t.dm().commitMain();
        t.dm().Q_KullaniciHareket->reopen();
        QCOMPARE(settlement::deleteSavedCheck(t.dm(), saved), SavedCheckOutcome::NoRight);
        QCOMPARE(settlement::copySavedCheck(t.dm(), t.work, saved), SavedCheckOutcome::NoRight);
        windowkit::CommandRegistry commands;
        settlement::registerCommands(commands);
        const windowkit::CommandContext context{t.dm(), t.work, t.w.folder()};
        // Runs the registered command of each surface with the right withdrawn.
        for (auto [surface, name] : {std::pair{windowkit::Surface::MainWindow, "TL_KayitliAdisyonlar"},
                                     std::pair{windowkit::Surface::Panel, "po_KayitliCagir"}})
            (*commands.find(surface, QLatin1String(name)))(context);  // returns at once: nothing opens
        // The check remains undeleted, with SILME_ID 1.
        QCOMPARE(t.scalar(QStringLiteral("SELECT SILME_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(saved)).toInt(), 1);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestSavedChecks)
#include "tst_savedchecks.moc"
