// Several workstations on one table, without windows: what one stores while another holds or
// reads the same rows. Each workstation has its own data module and connection.
#include "accounts/ledger.h"
#include "data/databases.h"
#include "data/retry.h"
#include "data/u_Degiskenler.h"
#include "platform/report/printing.h"
#include "platform/text/workstation.h"
#include "settlement/checkclose.h"
#include "stock/documents.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/moveunits.h"
#include "tables/orderentry.h"
#include "tables/subcheck.h"
#include "tables/tablemoves.h"
#include "terminal.h"

#include <QDir>
#include <QtTest>

#include <thread>

using namespace sv;

namespace {

struct Terminal : test::Terminal {
    data::Tdegiskenler vars{w.dm(), work};

    explicit Terminal(const QString& db = QString())
        : test::Terminal(db, {{{"NAKIT_FIS_FT", "False"}, {"YAZICI_2", "MUTFAK"}}, "admin", true})
    {
        QDir().mkpath(w.folder() + "/rapor");
        QFile::copy(QStringLiteral(SV_TEMPLATES "/mutfakfisi.xml"), w.folder() + "/rapor/mutfakfisi.xml");
    }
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

    // The kitchen never cooks a cancelled check: a claim after a cancel elsewhere is refused
    // with "Adisyon Kapalı" and marks nothing; a paid check's units still go.
    void kitchenClaimsNoCancelledCheck()
    {
        report::CapturePrintSink sink({"MUTFAK"});
        report::setDefaultPrintSink(&sink);
        Terminal waiter;
        Terminal cashier(waiter.w.mainDb());
        waiter.add(9, 2);
        waiter.add(9, 3);
        const int check = waiter.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        cashier.select(9);
        QCOMPARE(tables::cancelCheck(cashier.dm()), tables::CheckCancel::Cancelled);
        try {
            tables::printKitchenTicket(waiter.dm());
            QFAIL("a cancelled check was sent to the kitchen");
        } catch (const data::Refused& e) {
            QCOMPARE(e.message(), data::checkClosedText());
        }
        QVERIFY(sink.jobs.empty());
        const QString claimed = QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 "
                                               "AND YAZDIR_CIKAN IS NOT NULL").arg(check);
        QCOMPARE(waiter.scalar(claimed).toInt(), 0);
        QVERIFY(waiter.dm().Q_Adisyon->isEmpty());  // the waiter sees the table as it is now

        // paid before the ticket: the kitchen still gets it
        waiter.add(10, 2);
        const int paid = waiter.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        cashier.select(10);
        QCOMPARE(settlement::closeCheckInCash(cashier.dm(), cashier.work, 1).outcome,
                 settlement::CashCloseResult::Outcome::Closed);
        QCOMPARE(tables::printKitchenTicket(waiter.dm()), 1);
        QCOMPARE(waiter.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 "
                                              "AND YAZDIR_KALAN = 0").arg(paid)).toInt(), 1);
        report::setDefaultPrintSink(nullptr);
    }

    // Units set apart on a sub-check and paid before the kitchen ticket keep their "to send":
    // the table's next ticket sends them with the rest, each unit exactly once.
    void subCheckUnitsReachTheKitchenOnce()
    {
        report::CapturePrintSink sink({"MUTFAK"});
        report::setDefaultPrintSink(&sink);
        Terminal t;
        Terminal other(t.w.mainDb());
        t.add(11, 2);
        const int main = t.dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        tables::setQuantity(t.dm(), 3);
        {
            tables::SubCheck sub(t.dm());
            QVERIFY2(sub.isOpen(), qPrintable(sub.preparationError()));
            tables::MoveUnitsGrids units(t.dm());
            QCOMPARE(units.takeUnit(), tables::MoveUnitsGrids::Step::Moved);
            QCOMPARE(units.takeUnit(), tables::MoveUnitsGrids::Step::Moved);
            settlement::openRegisterList(t.work);
            QCOMPARE(settlement::paySubCheck(t.dm(), t.work, sub, settlement::Payment::inCash(1)).outcome,
                     settlement::CashCloseResult::Outcome::Closed);
        }
        // another workstation sends the table's ticket: all three units, once
        other.select(11);
        QCOMPARE(tables::printKitchenTicket(other.dm()), 2);
        QCOMPARE(sink.jobs.size(), size_t(1));
        const QString sent = QStringLiteral(
            "SELECT SUM(H.YAZDIR_CIKAN) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
            "WHERE A.MASA_ID = 11 AND H.IPTAL_ID = 1");
        QCOMPARE(t.scalar(sent).toDouble(), 3.0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                         "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.MASA_ID = 11")).toDouble(), 0.0);
        QVERIFY2(sink.jobs[0].text.contains("3 adet"), qPrintable(sink.jobs[0].text));
        // nothing more to send, from either workstation
        QCOMPARE(tables::printKitchenTicket(t.dm()), 0);
        QCOMPARE(t.scalar(sent).toDouble(), 3.0);
        Q_UNUSED(main);
        report::setDefaultPrintSink(nullptr);
    }

    // A move changes no line; the other workstation's change check still sees it.
    void aMoveReachesTheOtherPanel()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.add(12, 2);
        b.select(12);
        b.vars.HareketKontrol();
        QVERIFY(!b.vars.HareketKontrol());  // nothing new
        QCOMPARE(tables::moveCheck(a.dm(), a.work, 13).outcome, tables::TableMoveResult::Outcome::Done);
        QVERIFY(b.vars.HareketKontrol());
        QVERIFY(b.dm().Q_Adisyon->isEmpty());  // table 12 is free on b's screen too
        QVERIFY(b.dm().Q_Masa->locate("MASA_ID", 13));
        QVERIFY(!b.dm().Q_Adisyon->isEmpty());
    }

    // A lock another workstation holds for a moment is waited out: the add succeeds once the
    // holder commits within the retry window; a lock held longer is told in Turkish.
    void momentaryLockIsWaitedOut()
    {
        Terminal a;
        a.add(14, 2);
        const qint64 retriesBefore = data::lockRetries();
        {
            Holder holder(a.w.mainDb());
            holder.tr.execute("UPDATE T_MASA SET KULLANIM_ID = KULLANIM_ID WHERE MASA_ID = 14");
            std::thread release([&holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                holder.tr.commit();
            });
            const auto r = a.add(14, 3);
            release.join();
            QCOMPARE(r.outcome, tables::AddResult::Outcome::Added);
        }
        QVERIFY(data::lockRetries() > retriesBefore);
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1")
                              .arg(a.dm().Q_Adisyon->field("ADISYON_ID").asInteger())).toInt(), 2);

        Holder holder(a.w.mainDb());
        holder.tr.execute("UPDATE T_MASA SET KULLANIM_ID = KULLANIM_ID WHERE MASA_ID = 14");
        try {
            tables::addOne(a.dm());
            QFAIL("+1 went through a lock held throughout");
        } catch (const fb::Error& e) {
            QVERIFY(e.isLockConflict());
            QCOMPARE(e.message(), data::lockConflictText());
        }
    }

    // +1 on the line picked in the grid, under a lock another workstation holds for a moment: the
    // retry raises that same line, never the one the re-read panel happens to stand on.
    void retriedRaiseStaysOnThePickedLine()
    {
        Terminal a;
        a.add(15, 2);
        a.add(15, 3);
        a.add(15, 4);
        ds::Dataset& lines = *a.dm().Q_Stok_Hareket;
        lines.last();
        const int picked = lines.field("SN").asInteger();
        const QString quantities = QStringLiteral("SELECT LIST(SN || ':' || CAST(MIKTAR AS INTEGER), ' ') FROM "
                                                  "(SELECT SN, MIKTAR FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 ORDER BY SN)")
                                       .arg(a.dm().Q_Adisyon->field("ADISYON_ID").asInteger());
        const QString before = a.scalar(quantities).toString();
        const qint64 retriesBefore = data::lockRetries();
        {
            Holder holder(a.w.mainDb());
            holder.tr.execute("UPDATE T_MASA SET KULLANIM_ID = KULLANIM_ID WHERE MASA_ID = 15");
            std::thread release([&holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                holder.tr.commit();
            });
            const bool raised = tables::addOne(a.dm());
            release.join();
            QVERIFY(raised);
        }
        QVERIFY(data::lockRetries() > retriesBefore);
        QString expected = before;
        expected.replace(QStringLiteral("%1:1").arg(picked), QStringLiteral("%1:2").arg(picked));
        QCOMPARE(a.scalar(quantities).toString(), expected);
        QCOMPARE(a.dm().Q_Stok_Hareket->field("SN").asInteger(), picked);
    }

    // A register deleted while a close books to it elsewhere: the delete is refused, the money
    // stays on the register.
    void registerNotDeletedUnderABooking()
    {
        Terminal cashier;
        Terminal office(cashier.w.mainDb());
        test::execCommitted(cashier.w.mainDb(), "INSERT INTO T_KASA (KASA_ADI) VALUES ('BAR KASA')");
        const int bar = cashier.scalar("SELECT KASA_ID FROM T_KASA WHERE KASA_ADI = 'BAR KASA'").toInt();
        cashier.add(15, 2);
        const double due = cashier.dm().qry_Sum->field("T_ARA_TUTAR").asFloat();
        {
            // the close's unit is open on the cashier's workstation while the office deletes
            data::UnitOfWork unit(cashier.dm().IBTransaction1);
            QCOMPARE(settlement::closeCheckInCash(cashier.dm(), cashier.work, bar).outcome,
                     settlement::CashCloseResult::Outcome::Closed);
            const accounts::Ledger ledger = accounts::cashLedger(office.dm());
            ledger.accounts->close();
            ledger.accounts->open();
            QVERIFY(ledger.accounts->locate("KASA_ID", bar));
            QVERIFY(!accounts::accountHasMovements(office.dm(), ledger));  // nothing committed yet
            QVERIFY(!accounts::deleteAccount(office.dm(), ledger));
            unit.commit();
        }
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT BAKIYE FROM T_KASA WHERE KASA_ID = %1").arg(bar)).toDouble(), due);
        const accounts::Ledger ledger = accounts::cashLedger(office.dm());
        QVERIFY(ledger.accounts->locate("KASA_ID", bar));
        QVERIFY(accounts::accountHasMovements(office.dm(), ledger));
        QVERIFY(!accounts::deleteAccount(office.dm(), ledger));
    }

    // A money movement edited on one workstation after another deleted or changed it: the edit
    // is not written, the card's list is re-read and the user told.
    void movementEditedAfterItChangedElsewhere()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        test::execCommitted(a.w.mainDb(), "INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, TARIH) "
                                          "VALUES (1, 500, 1, CURRENT_TIMESTAMP)");
        auto open = [](Terminal& t) {
            const accounts::Ledger l = accounts::cashLedger(t.dm());
            l.accounts->close();
            l.accounts->open();
            l.accounts->locate("KASA_ID", 1);
            return l;
        };
        const accounts::Ledger la = open(a);
        const accounts::Ledger lb = open(b);
        QVERIFY(!la.movements->isEmpty() && !lb.movements->isEmpty());
        const QString row = "SELECT SILME_ID || ':' || CAST(GIREN AS INTEGER) || ':' || COALESCE(S_KULLANICI, '-') "
                            "FROM T_KASA_HAREKET";
        // b changes the amount; a's edit from the older screen is refused
        lb.movements->edit();
        lb.movements->field("GIREN").setValue(450.0);
        accounts::saveMovement(b.dm(), lb);
        la.movements->edit();
        la.movements->field("GIREN").setValue(400.0);
        try {
            accounts::saveMovement(a.dm(), la);
            QFAIL("an edit overwrote another workstation's change");
        } catch (const data::Refused& e) {
            QCOMPARE(e.message(), accounts::movementChangedText());
        }
        QCOMPARE(a.scalar(row).toString(), QString("1:450:-"));
        QCOMPARE(la.movements->field("GIREN").asFloat(), 450.0);  // re-read
        // b deletes it (stamped); a's edit of the re-read row is refused again, nothing revives it
        accounts::deleteMovement(b.dm(), lb);
        la.movements->edit();
        la.movements->field("GIREN").setValue(400.0);
        QVERIFY_THROWS_EXCEPTION(data::Refused, accounts::saveMovement(a.dm(), la));
        QCOMPARE(a.scalar(row).toString(), QString("2:450:admin"));
        QVERIFY(la.movements->isEmpty());
    }

    // A stock document deleted elsewhere takes no more lines, its refused deletion leaves nothing
    // pending, sales go on, and the program's end brings nothing unsaved into stock.
    void documentDeletedElsewhereLeavesNothing()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        const QString db = a.w.mainDb();
        test::execCommitted(db, "UPDATE T_STOK SET STOK_TIPI = 'STOK' WHERE STOK_ADI = 'KOLA'");
        const int kola = a.scalar("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'KOLA'").toInt();
        const QString stock = QStringLiteral("SELECT ENVANTER FROM T_STOK WHERE STOK_ID = %1").arg(kola);
        const double before = a.scalar(stock).toDouble();
        auto receiveOne = [&] {
            stock::startDocument(a.dm(), stock::DocumentKind::Purchase);
            stock::addProductLine(a.dm(), kola);  // the line, its quantity empty
            stock::addProductLine(a.dm(), kola);  // one
            stock::saveDocument(a.dm());
        };
        receiveOne();
        QCOMPARE(a.scalar(stock).toDouble(), before + 1);
        // b deletes the saved receipt while a still has it open
        stock::openDocumentList(b.dm(), stock::kReceipt);
        QVERIFY(!b.dm().Q_Fatura->isEmpty());
        QVERIFY(stock::deleteDocument(b.dm(), true));
        QCOMPARE(a.scalar(stock).toDouble(), before);
        try {
            stock::addProductLine(a.dm(), kola);
            QFAIL("a line went onto a deleted document");
        } catch (const data::Refused& e) {
            QCOMPARE(e.message(), stock::kDocumentGone);
        }
        QVERIFY(!stock::deleteDocument(a.dm(), true));
        QVERIFY(!a.dm().documentNotSaved());
        // the workstation sells on, the product too
        QCOMPARE(a.add(16, 2).outcome, tables::AddResult::Outcome::Added);
        QCOMPARE(a.add(16, kola).outcome, tables::AddResult::Outcome::Added);
        QCOMPARE(a.scalar(stock).toDouble(), before - 1);
        QCOMPARE(a.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE FATURA_ID IS NOT NULL AND SILME_ID = 1").toInt(), 0);

        // a document being edited holds its row: another workstation cannot delete it under it
        receiveOne();
        stock::addProductLine(a.dm(), kola);  // a second unit, not saved
        stock::openDocumentList(b.dm(), stock::kReceipt);
        QVERIFY(!b.dm().Q_Fatura->isEmpty());
        bool deleted = true;
        try {
            deleted = stock::deleteDocument(b.dm(), true);
        } catch (const fb::Error& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
            deleted = false;
        }
        QVERIFY(!deleted);
        const auto again = a.add(16, kola).outcome;  // sales are never held up by a document
        QVERIFY(again == tables::AddResult::Outcome::Added || again == tables::AddResult::Outcome::Raised);
        QCOMPARE(a.scalar(stock).toDouble(), before - 1);  // received one, sold two
        // the program ends with the second unit not saved: it never reaches stock
        a.dm().disconnectMain();
        QCOMPARE(b.scalar(stock).toDouble(), before - 1);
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

QTEST_MAIN(TestSharedTable)
#include "tst_shared_table.moc"
