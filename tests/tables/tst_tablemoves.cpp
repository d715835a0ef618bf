// Moving, merging and splitting checks: the operations on one workstation and with a second one
// working on the same tables, the windows driven through their controls, and the panel's buttons.
#include "data/retry.h"
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/lineops.h"
#include "tables/moveunits.h"
#include "tables/orderentry.h"
#include "tables/registration.h"
#include "tables/tablemoves.h"
#include "tables/u_F_MasaB.h"
#include "tables/u_F_MasaD.h"
#include "tables/u_F_MasaP.h"
#include "tables/u_L_Adisyon.h"
#include "windowkit/commands.h"
#include "windowtest.h"
#include "windowkit/u_F_Wait.h"
#include "terminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace sv;
using tables::MoveUnitsGrids;
using tables::TableMoveResult;
using Outcome = tables::TableMoveResult::Outcome;

namespace {

struct Terminal : test::Terminal {
    explicit Terminal(const QString& db = QString()) : test::Terminal(db, {{{"STOK_GRUPLAMA", "False"}}}) {}
    // A line of the product on the table, with that quantity; its SN.
    int line(int masa, const char* product, double miktar = 1)
    {
        add(masa, product);
        const int sn = dm().Q_Stok_Hareket->field("SN").asInteger();
        if (miktar != 1) {
            dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = %1 WHERE SN = %2").arg(miktar).arg(sn));
            dm().commitMain();
            dm().Q_Masa->refreshCurrent();
        }
        return sn;
    }
    int occupancy(int masa) { return scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = %1").arg(masa)).toInt(); }
};

// Every valid sale line belongs to an open check: nothing a guest ordered is lost.
int unbilledLines(Terminal& t)
{
    return t.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET H WHERE H.IPTAL_ID = 1 AND H.FATURA_ID IS NULL AND NOT EXISTS "
                    "(SELECT 1 FROM T_ADISYON A WHERE A.ADISYON_ID = H.ADISYON_ID AND A.ACIK_KAPALI = 2)").toInt();
}

QStringList items(const QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

void choose(QComboBox* box, const QString& name)
{
    const int i = box->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    box->setCurrentIndex(i);
}

void screenshot(QWidget* w, const char* name)
{
    if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
        return;
    if (!w->isVisible()) {
        w->resize(w->windowState() & Qt::WindowMaximized ? QSize(1024, 700) : w->size());
        w->show();
    }
    QApplication::processEvents();
    w->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + QLatin1Char('/') + QLatin1String(name));
}

QPoint cellCentre(QTableView* view, int row)
{
    return view->visualRect(view->model()->index(row, view->columnAt(5))).center();  // the first shown column
}

}  // namespace

class TestTableMoves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Another workstation holds table 3's check row (storing on it this very moment) longer than
    // a lock is waited out: each operation on the check is refused in our words, still known as
    // a lock conflict, and nothing of it is stored.
    void lockHeldElsewhereIsToldInOurWords()
    {
        const std::vector<std::pair<const char*, std::function<void(Terminal&)>>> operations = {
            {"cancel-check", [](Terminal& t) { tables::cancelCheck(t.dm()); }},
            {"cancel-line", [](Terminal& t) { tables::cancelLine(t.dm()); }},
            {"move", [](Terminal& t) { tables::moveCheck(t.dm(), t.work, 7); }},
            {"merge", [](Terminal& t) { tables::mergeCheck(t.dm(), t.work, 4); }},
        };
        for (const auto& [name, operation] : operations) {
            Terminal a;
            Terminal b(a.w.mainDb());
            a.line(4, "ÇAY");
            const int sn = a.line(3, "ADANA KEBAP");
            const int check = a.check();
            b.dm().IBTransaction1.execute(
                QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = %1").arg(check));
            const qint64 retriesBefore = data::lockRetries();
            try {
                operation(a);
                QFAIL(name);
            } catch (const fb::Error& e) {
                QVERIFY2(e.isLockConflict(), name);
                QCOMPARE(e.message(), data::lockConflictText());
            }
            b.dm().IBTransaction1.rollbackRetaining();
            QVERIFY2(data::lockRetries() > retriesBefore, name);  // each is safe to repeat: it waited first
            QCOMPARE(a.scalar(QStringLiteral("SELECT MASA_ID FROM T_ADISYON WHERE ADISYON_ID = %1 AND ACIK_KAPALI = 2 "
                                             "AND IPTAL_ID = 1").arg(check)).toInt(), 3);
            QCOMPARE(a.scalar(QStringLiteral("SELECT IPTAL_ID FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toInt(), 1);
            QCOMPARE(a.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 4 AND ACIK_KAPALI = 2").toInt(), 1);
        }
    }

    // A split's unit stays open while the user chooses: a lock met by a step is told at once in
    // our words, nothing of the step stays, and the split carries on once the row is free.
    void splitStepsTellALockAtOnce()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        const int sn = a.line(3, "ADANA KEBAP", 2);
        const int check = a.check();
        const auto told = [](const std::function<void()>& step) {
            try {
                step();
                return false;
            } catch (const fb::Error& e) {
                return e.isLockConflict() && e.message() == data::lockConflictText();
            }
        };
        tables::TableSplit split(a.dm());
        QVERIFY(split.isOpen());
        b.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR WHERE SN = %1").arg(sn));
        QVERIFY(told([&] { MoveUnitsGrids(a.dm()).takeUnit(); }));
        QCOMPARE(a.own(QStringLiteral("SELECT COALESCE(PARCA_ADISYON_MIKTAR, 0) FROM T_STOK_HAREKET WHERE SN = %1").arg(sn))
                     .toDouble(), 0.0);
        b.dm().IBTransaction1.rollbackRetaining();
        QCOMPARE(MoveUnitsGrids(a.dm()).takeUnit(), MoveUnitsGrids::Step::Moved);

        b.dm().IBTransaction1.execute(
            QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = %1").arg(check));
        QVERIFY(told([&] { split.confirm(a.work, 9); }));
        QVERIFY(split.isOpen());
        b.dm().IBTransaction1.rollbackRetaining();
        QCOMPARE(split.confirm(a.work, 9).outcome, Outcome::Done);
        QCOMPARE(a.scalar(QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toDouble(), 1.0);
        QCOMPARE(a.scalar("SELECT SUM(MIKTAR) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
                          "WHERE A.MASA_ID = 9 AND A.ACIK_KAPALI = 2").toDouble(), 1.0);
    }

    // Another workstation closes table 3's check after this one read it and before its line is
    // inserted (the database refuses a line on a closed check): the add is made again on the
    // table as it is now, a new check, and the panel stands on the new line.
    void addOntoACheckClosedMeanwhileOpensANewOne()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        const int first = a.line(3, "ADANA KEBAP");
        const int closed = a.check();
        const ds::Event stamp = a.dm().Q_Stok_Hareket->events.afterInsert;
        int inserts = 0;
        a.dm().Q_Stok_Hareket->events.afterInsert = [&](ds::Dataset& ds) {
            stamp(ds);
            if (++inserts == 1) {
                b.dm().IBTransaction1.execute(
                    QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1 WHERE ADISYON_ID = %1").arg(closed));
                b.dm().IBTransaction1.commitRetaining();
            }
        };
        const tables::AddResult r = tables::AddProductLine(a.dm(), a.work, a.stok("ÇAY"));
        QCOMPARE(inserts, 2);
        QVERIFY(r.outcome == tables::AddResult::Outcome::Added);
        QVERIFY(r.openedCheck);
        const int opened = a.check();
        QVERIFY(opened != closed);
        const int sn = a.dm().Q_Stok_Hareket->field("SN").asInteger();
        QCOMPARE(a.scalar(QStringLiteral("SELECT ADISYON_ID FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toInt(), opened);
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(closed)).toInt(), 1);
        QCOMPARE(a.dm().Q_Stok_Hareket->recordCount(), 1);
        QVERIFY(sn != first);
    }

    // The table's row is held elsewhere when the line's total is stored: the add waits, is made
    // again once the row is free, and the panel stands on the line stored.
    void retriedAddLeavesThePanelOnTheNewLine()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.line(3, "ADANA KEBAP");
        const ds::Event stamp = a.dm().Q_Stok_Hareket->events.afterInsert;
        int inserts = 0;
        a.dm().Q_Stok_Hareket->events.afterInsert = [&](ds::Dataset& ds) {
            stamp(ds);
            if (++inserts == 1)
                b.dm().IBTransaction1.execute("UPDATE T_MASA SET TUTAR = TUTAR WHERE MASA_ID = 3");
            else
                b.dm().IBTransaction1.rollbackRetaining();
        };
        const qint64 retriesBefore = data::lockRetries();
        const tables::AddResult r = tables::AddProductLine(a.dm(), a.work, a.stok("ÇAY"));
        QVERIFY(r.outcome == tables::AddResult::Outcome::Added);
        QVERIFY(data::lockRetries() > retriesBefore);
        QCOMPARE(inserts, 2);
        const int sn = a.dm().Q_Stok_Hareket->field("SN").asInteger();
        QCOMPARE(a.scalar(QStringLiteral("SELECT STOK_ID FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toInt(), a.stok("ÇAY"));
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(a.check())).toInt(), 2);
        QCOMPARE(a.dm().Q_Stok_Hareket->recordCount(), 2);
    }

    // Table 3's check moves to free table 7 through the window: 7 is selected and shows the check,
    // 3 turns free, the lines are not touched. Nothing chosen: "Masa Seçiniz!" and no change.
    void moveThreeToSeven()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        t.line(3, "ÇAY", 2);
        t.line(3, "ADANA KEBAP");
        const int check = t.check();
        const QString lines = QStringLiteral("SELECT LIST(SN || ':' || HABERLESME_ID || ':' || COALESCE(MASA_ID, 0), ',') "
                                             "FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(check);
        const QString linesBefore = t.scalar(lines).toString();
        t.select(3);
        p.expectMessage("Masa Seçiniz!");
        TF_MasaD f(t.dm(), t.work);
        QCOMPARE(f.windowTitle(), QString("Masa Değiştitme"));
        QCOMPARE(f.cxDBLabel1->text(), QString("MASA 3"));
        QVERIFY(!items(f.c_Masa).contains("MASA 3"));
        QVERIFY(items(f.c_Masa).contains("MASA 7"));
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(p.shown().at(0).title, QString("hata"));
        QCOMPARE(t.occupancy(3), 2);
        choose(f.c_Masa, "MASA 7");
        screenshot(&f, "masad.png");
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.dm().Q_Masa->field("MASA_ID").asInteger(), 7);
        QCOMPARE(t.check(), check);
        QCOMPARE(t.dm().Q_Stok_Hareket->recordCount(), 2);
        QCOMPARE(t.occupancy(7), 2);
        QCOMPARE(t.occupancy(3), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT MASA_ID || ':' || MASA_D || ':' || MASA_ADI FROM T_ADISYON WHERE ADISYON_ID = %1")
                              .arg(check)).toString(), QString("7:2:MASA 7"));
        QCOMPARE(t.scalar(lines).toString(), linesBefore);  // only the check row moved
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 7").toDouble(), 350.0);  // 2 × 15 + 320
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // B's check merges into A's: A shows both checks' lines (the cancelled one moves too, and stays
    // cancelled), A's total is their sum, B is free and its check row is gone. Another open check
    // of B, such as a sub-check, is not touched.
    void mergeBIntoA()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        t.line(4, "ÇAY");
        t.line(4, "FİNCAN ÇAY");
        const int a = t.check();
        t.line(5, "ADANA KEBAP");
        t.line(5, "LAHMACUN");
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE SN = %1")
                                          .arg(t.dm().Q_Stok_Hareket->field("SN").asInteger()));
        const int b = t.check();
        t.dm().IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (6, 2)");  // a sub-check of 6
        t.dm().commitMain();
        t.line(6, "SÜTLAÇ");
        t.select(4);
        TF_MasaB f(t.dm(), t.work);
        QCOMPARE(f.windowTitle(), QString("F_MasaB"));
        QCOMPARE(items(f.c_Masa), (QStringList{"MASA 5", "MASA 6"}));  // the other occupied tables
        choose(f.c_Masa, "MASA 5");
        screenshot(&f, "masab.png");
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.dm().Q_Masa->field("MASA_ID").asInteger(), 4);
        QCOMPARE(t.dm().Q_Stok_Hareket->recordCount(), 3);
        QCOMPARE(t.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 360.0);
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 4").toDouble(), 360.0);
        QCOMPARE(t.occupancy(5), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM T_ADISYON WHERE ADISYON_ID = %1").arg(b)).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) || ':' || SUM(IIF(IPTAL_ID = 2, 1, 0)) FROM T_STOK_HAREKET "
                                         "WHERE ADISYON_ID = %1").arg(a)).toString(), QString("4:1"));

        // table 6: its main check merges, its sub-check stays open
        t.select(4);
        QCOMPARE(tables::openOtherOccupiedTables(t.work, 4), QStringList{"MASA 6"});
        QCOMPARE(tables::mergeCheck(t.dm(), t.work, tables::tableByName(t.work, "MASA 6")).outcome, Outcome::Done);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 6 AND TURU_ID = 2 AND ACIK_KAPALI = 2").toInt(), 1);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 6 AND TURU_ID = 1").toInt(), 0);
        QCOMPARE(unbilledLines(t), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A target taken by a second workstation after the list was read is refused, the list is read
    // again; a merge whose other check was closed elsewhere changes nothing.
    void targetsTakenElsewhereAreRefused()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        cashier.line(3, "ÇAY");
        const int check = cashier.check();
        cashier.select(3);
        {
            TF_MasaD f(cashier.dm(), cashier.work);
            choose(f.c_Masa, "MASA 7");
            waiter.line(7, "FİNCAN ÇAY");
            p.expectMessage(tables::tableMoveMessage(Outcome::TargetTaken));
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QCOMPARE(f.result(), int(QDialog::Rejected));
            QVERIFY(!items(f.c_Masa).contains("MASA 7"));
            QCOMPARE(f.c_Masa->currentIndex(), -1);
        }
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT MASA_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toInt(), 3);
        QCOMPARE(cashier.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 7").toInt(), 1);

        // the split: refused onto a table taken meanwhile, the choices kept; then onto a free one
        cashier.select(3);
        {
            tables::TableSplit split(cashier.dm());
            QCOMPARE(MoveUnitsGrids(cashier.dm()).takeUnit(), MoveUnitsGrids::Step::Moved);
            waiter.line(8, "ÇAY");
            QCOMPARE(split.confirm(cashier.work, 8).outcome, Outcome::TargetTaken);
            QVERIFY(split.isOpen());
            QCOMPARE(cashier.own("SELECT SUM(PARCA_ADISYON_MIKTAR) FROM T_STOK_HAREKET").toDouble(), 1.0);
            QCOMPARE(split.confirm(cashier.work, 9).outcome, Outcome::Done);
        }
        QCOMPARE(cashier.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 8 AND ACIK_KAPALI = 2").toInt(), 1);
        QCOMPARE(cashier.scalar("SELECT SUM(MIKTAR) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
                                "WHERE A.MASA_ID = 9").toDouble(), 1.0);

        // merge: the other table's check is cancelled elsewhere before "Tamam"
        cashier.line(4, "ÇAY");
        cashier.line(5, "ÇAY");
        cashier.select(4);
        TF_MasaB f(cashier.dm(), cashier.work);
        choose(f.c_Masa, "MASA 5");
        waiter.select(5);
        QCOMPARE(tables::cancelCheck(waiter.dm()), tables::CheckCancel::Cancelled);
        p.expectMessage(tables::tableMoveMessage(Outcome::OtherNotOpen));
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QVERIFY(!items(f.c_Masa).contains("MASA 5"));
        QCOMPARE(cashier.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
                                "WHERE A.MASA_ID = 4").toInt(), 1);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Lines a second workstation adds to the source while a move or merge is under way go with
    // the check, or onto a check of their own table: never lost.
    void linesAddedElsewhereAreNeverLost()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.line(3, "ÇAY");
        const int check = cashier.check();
        cashier.select(3);
        waiter.line(3, "FİNCAN ÇAY");  // committed before the move, not yet seen by the cashier
        QCOMPARE(tables::moveCheck(cashier.dm(), cashier.work, 7).outcome, Outcome::Done);
        QCOMPARE(cashier.dm().Q_Stok_Hareket->recordCount(), 2);
        QCOMPARE(cashier.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 7").toDouble(), 40.0);

        // a line still being stored elsewhere holds the check: the move waits for it...
        waiter.select(7);
        {
            data::UnitOfWork pending(waiter.dm().IBTransaction1);
            tables::AddProductLine(waiter.dm(), waiter.work, waiter.stok("ÇAY"));
            QVERIFY_THROWS_EXCEPTION(fb::Error, tables::moveCheck(cashier.dm(), cashier.work, 8));
            QCOMPARE(cashier.scalar(QStringLiteral("SELECT MASA_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toInt(), 7);
            pending.commit();
        }
        // ...and then takes it along
        QCOMPARE(tables::moveCheck(cashier.dm(), cashier.work, 8).outcome, Outcome::Done);
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(check)).toInt(), 3);

        // the waiter, still looking at table 7, adds there: a check of its own on table 7
        tables::AddProductLine(waiter.dm(), waiter.work, waiter.stok("ÇAY"));
        QCOMPARE(cashier.occupancy(7), 2);
        QVERIFY(waiter.check() != check);

        // merge: B gets a line after the window opened; it goes to A
        cashier.line(1, "ÇAY");
        waiter.line(2, "ÇAY");
        cashier.select(1);
        TF_MasaB f(cashier.dm(), cashier.work);
        waiter.line(2, "SÜTLAÇ");
        choose(f.c_Masa, "MASA 2");
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(cashier.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 120.0);  // 15 + 15 + 90
        tables::AddProductLine(waiter.dm(), waiter.work, waiter.stok("ÇAY"));  // the waiter's table 2 again
        QCOMPARE(cashier.occupancy(2), 2);
        QCOMPARE(unbilledLines(cashier), 0);
    }

    // One click moves one unit and a double click gives one back; the source never goes below 0
    // and nor does a new line. Each case is confirmed onto table 9 at the end.
    void unitMoves_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("takes");
        QTest::addColumn<int>("backs");
        QTest::addColumn<double>("moved");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("three clicks for 3, a fourth refused") << 3.0 << 4 << 0 << 3.0 << QStringList{"Tükenmiş"};
        QTest::newRow("0.4 rounds to nothing") << 0.4 << 1 << 0 << 0.0 << QStringList{"Ürün tükenmiş!"};
        QTest::newRow("0.5 rounds to the even 0") << 0.5 << 1 << 0 << 0.0 << QStringList{"Ürün tükenmiş!"};
        QTest::newRow("1.5: one, then the half") << 1.5 << 3 << 0 << 1.5 << QStringList{"Tükenmiş"};
        QTest::newRow("a double click gives one back") << 2.0 << 1 << 2 << 0.0 << QStringList{"Ürün tükenmiş!"};
        QTest::newRow("0.6 goes back whole") << 0.6 << 1 << 1 << 0.0 << QStringList{};
    }
    void unitMoves()
    {
        QFETCH(double, quantity);
        QFETCH(int, takes);
        QFETCH(int, backs);
        QFETCH(double, moved);
        QFETCH(QStringList, notices);
        Terminal t;
        const int sn = t.line(3, "ÇAY", quantity);
        QStringList shown;
        {
            tables::TableSplit split(t.dm());
            MoveUnitsGrids units(t.dm());
            QVERIFY(t.dm().Q_Stok_Hareket->locate("SN", sn));
            for (int i = 0; i < takes; ++i)
                shown << MoveUnitsGrids::message(units.takeUnit());
            for (int i = 0; i < backs; ++i)
                shown << MoveUnitsGrids::message(units.giveBack());
            shown.removeAll(QString());
            QCOMPARE(shown, notices);
            const QString fresh = QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM T_STOK_HAREKET WHERE %2");
            QCOMPARE(t.own(fresh.arg(QStringLiteral("PARCA_ADISYON_MIKTAR"), QStringLiteral("SN = %1").arg(sn))).toDouble(), moved);
            QCOMPARE(t.own(fresh.arg(QStringLiteral("MIKTAR"), QStringLiteral("SN_TUT = %1").arg(sn))).toDouble(), moved);
            // the grids show what is stored
            QCOMPARE(t.dm().Q_Stok_Hareket->field("PARCA_ADISYON_MIKTAR").asFloat(), moved);
            QCOMPARE(split.confirm(t.work, 9).outcome, Outcome::Done);
        }
        QCOMPARE(t.scalar(QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toDouble(), quantity - moved);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE MIKTAR < 0").toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COALESCE(DEGISEN_KAYIT_ID, 0) FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toInt(),
                 moved > 0 ? 1 : 0);
    }

    // The wizard driven through its grids: clicks above move units down, "Hareket Sil" (after its
    // question) gives a new line back; "Tamam" puts the new check on the chosen table. The source
    // lines lose what moved and are marked changed (a line that gave everything stays at 0); the
    // new lines keep the source's price and what the kitchen already has.
    void confirmedSplit()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int kebab = t.line(3, "ADANA KEBAP", 3);
        const int tea = t.line(3, "ÇAY");
        const int soup = t.line(3, "MERCİMEK ÇORBASI", 2);
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = 300, YAZDIR_CIKAN = 3 WHERE SN = %1").arg(kebab));
        t.dm().commitMain();
        const int source = t.check();
        t.select(3);
        TF_Wait wait;  // the program's wait window
        tables::TableSplit split(t.dm());
        TF_MasaP f(t.dm(), t.work, split);
        f.resize(1024, 700);
        f.show();
        QApplication::processEvents();
        QTableView* upper = f.DBGrid2->view();
        auto clickLine = [&](int sn) {
            QVERIFY(t.dm().Q_Stok_Hareket->locate("SN", sn));
            const int row = f.DBGrid2->viewRow(t.dm().Q_Stok_Hareket->currentRow());
            QTest::mouseClick(upper->viewport(), Qt::LeftButton, {}, cellCentre(upper, row));
        };
        clickLine(kebab);
        clickLine(kebab);
        clickLine(tea);
        clickLine(soup);
        QCOMPARE(f.DBGrid1->view()->model()->rowCount(), 3);
        QCOMPARE(f.cxDBLabel3->text(), QString("690,00TL"));  // 2 × 300 + 15 + 75

        // the soup goes back: No keeps it, Yes removes it
        QVERIFY(t.dm().Q_Stok_Hareket_2->locate("SN_TUT", soup));
        p.answerQuestion(false, MoveUnitsGrids::removeQuestion()).answerQuestion(true, MoveUnitsGrids::removeQuestion());
        QTest::mouseClick(f.btn_HareketSil, Qt::LeftButton);
        QCOMPARE(t.dm().Q_Stok_Hareket_2->recordCount(), 3);
        QTest::mouseClick(f.btn_HareketSil, Qt::LeftButton);
        QCOMPARE(t.dm().Q_Stok_Hareket_2->recordCount(), 2);
        QVERIFY(t.own(QStringLiteral("SELECT PARCA_ADISYON_MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(soup)).isNull());
        QCOMPARE(t.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 1065.0);  // the source's total waits for "Tamam"
        screenshot(&f, "masap.png");

        choose(f.c_Masa, "MASA 9");
        QCOMPARE(wait.caption(), QString("Başka bir kullanıcı güncelleme yapıyor! Lütfen bekleyiniz!"));
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(wait.caption(), QString("Kısmı adisyon oluşturuluyor..."));  // shown while the check was made
        QVERIFY(!wait.isVisible());
        QVERIFY(!split.isOpen());
        QCOMPARE(t.dm().flags.ParcaModu, 1);
        QCOMPARE(t.dm().flags.HareketModu, 1);
        QCOMPARE(t.dm().flags.KayitModu, 0);

        const QString row = QStringLiteral("SELECT CAST(MIKTAR AS NUMERIC(9, 2)) || ':' || COALESCE(DEGISEN_KAYIT_ID, 0) || ':' || "
                                           "CAST(COALESCE(YAZDIR_CIKAN, 0) AS NUMERIC(9, 2)) || ':' || "
                                           "IIF(PARCA_ADISYON_MIKTAR IS NULL, '-', '+') FROM T_STOK_HAREKET WHERE SN = %1");
        QCOMPARE(t.scalar(row.arg(kebab)).toString(), QString("1.00:1:1.00:-"));
        QCOMPARE(t.scalar(row.arg(tea)).toString(), QString("0.00:1:0.00:-"));
        QCOMPARE(t.scalar(row.arg(soup)).toString(), QString("2.00:0:0.00:-"));
        // the new check is table 9's open main check, selected, with the kebabs at their price
        QCOMPARE(t.dm().Q_Masa->field("MASA_ID").asInteger(), 9);
        const int created = t.check();
        QVERIFY(created != source);
        QCOMPARE(t.scalar(QStringLiteral("SELECT TURU_ID || ':' || ACIK_KAPALI || ':' || MASA_ID FROM T_ADISYON "
                                         "WHERE ADISYON_ID = %1").arg(created)).toString(), QString("1:2:9"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT CAST(SATIS_FIYATI * MIKTAR AS NUMERIC(9, 2)) || ':' || CAST(YAZDIR_KALAN AS NUMERIC(9, 2)) FROM T_STOK_HAREKET "
                                         "WHERE SN_TUT = %1").arg(kebab)).toString(),
                 QString("600.00:0.00"));
        QCOMPARE(t.occupancy(9), 2);
        QCOMPARE(t.occupancy(3), 2);
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 9").toDouble(), 615.0);
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 3").toDouble(), 450.0);
        QVERIFY(t.scalar("SELECT ACILIS_TARIHI FROM T_MASA WHERE MASA_ID = 9").toDateTime().isValid());
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The source check closed elsewhere: while a unit of it is chosen the close cannot happen; with
    // none chosen it can, and then "Tamam" refuses and the split is undone.
    void sourceClosedElsewhereDuringSplit()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        cashier.line(3, "ÇAY", 2);
        const int check = cashier.check();
        waiter.select(3);
        cashier.select(3);
        tables::TableSplit split(cashier.dm());
        TF_MasaP f(cashier.dm(), cashier.work, split);
        f.DBGrid2Click(0);
        QVERIFY_THROWS_EXCEPTION(fb::Error, tables::cancelCheck(waiter.dm()));
        f.DBGrid1DblClick(0);  // the unit goes back, but the line stays held by the split
        QVERIFY_THROWS_EXCEPTION(fb::Error, tables::cancelCheck(waiter.dm()));

        split.cancel();
        tables::TableSplit again(cashier.dm());
        TF_MasaP g(cashier.dm(), cashier.work, again);
        waiter.dm().Q_Masa->refreshCurrent();
        QCOMPARE(tables::cancelCheck(waiter.dm()), tables::CheckCancel::Cancelled);
        choose(g.c_Masa, "MASA 9");
        p.expectMessage(data::checkClosedText());
        g.show();
        QTest::mouseClick(g.btn_Tamam, Qt::LeftButton);
        QVERIFY(!g.isVisible());
        QVERIFY(!again.isOpen());
        QCOMPARE(cashier.occupancy(9), 1);
        QCOMPARE(cashier.scalar(QStringLiteral("SELECT IPTAL_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toInt(), 2);
        QCOMPARE(cashier.scalar("SELECT COUNT(*) FROM T_ADISYON").toInt(), 1);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // "Vazgeç": No keeps the wizard and the choices; Yes leaves no new check and no chosen units,
    // and only the split's own work is undone, not what this workstation had pending before it.
    void cancelledSplitLeavesNothing()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int sn = t.line(3, "ÇAY", 2);
        const int checks = t.scalar("SELECT COUNT(*) FROM T_ADISYON").toInt();
        t.dm().IBTransaction1.execute("UPDATE T_MASA SET TUTAR = 99 WHERE MASA_ID = 12");  // pending, not the split's
        t.select(3);
        {
            tables::TableSplit split(t.dm());
            QCOMPARE(t.dm().flags.ParcaModu, 2);
            QCOMPARE(t.dm().flags.HareketModu, 2);
            TF_MasaP f(t.dm(), t.work, split);
            QVERIFY(t.dm().Q_Stok_Hareket->locate("SN", sn));
            f.DBGrid2Click(t.dm().Q_Stok_Hareket->currentRow());
            p.answerQuestion(false, TF_MasaP::cancelQuestion()).answerQuestion(true, TF_MasaP::cancelQuestion());
            f.show();
            QTest::mouseClick(f.btn_Vazgec, Qt::LeftButton);
            QVERIFY(f.isVisible());
            QCOMPARE(t.own(QStringLiteral("SELECT PARCA_ADISYON_MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toDouble(), 1.0);
            QTest::mouseClick(f.btn_Vazgec, Qt::LeftButton);
            QVERIFY(!f.isVisible());
            QCOMPARE(f.result(), int(QDialog::Rejected));
            for (const auto& shown : p.shown())  // asked with the stop icon
                QCOMPARE(int(shown.icon), int(ui::MessageIcon::Critical));
            QVERIFY(!split.isOpen());
        }
        t.dm().commitMain();
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON").toInt(), checks);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE PARCA_ADISYON_MIKTAR IS NOT NULL OR SN_TUT IS NOT NULL").toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toDouble(), 2.0);
        QVERIFY(t.dm().Q_Stok_Hareket->field("PARCA_ADISYON_MIKTAR").isNull());
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 12").toDouble(), 99.0);
        QCOMPARE(t.dm().flags.ParcaModu, 1);
        QCOMPARE(t.dm().flags.KayitModu, 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The panel's three buttons open their windows, refuse a table without a check, and rest the
    // timer while the move and split windows are open (not the merge window).
    void panelButtons()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        t.dm().Q_Kullanici->open();
        QVERIFY(t.dm().Q_Kullanici->locate("KULLANICI_ID", 1));
        windowkit::CommandRegistry commands;
        tables::registerCommands(commands);
        TL_Adisyon panel(t.dm(), t.work, t.w.folder(), nullptr, &commands);
        panel.resize(1280, 900);
        panel.show();
        panel.FormShow();
        auto click = [&](const char* name) {
            QTest::mouseClick(panel.findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton);
        };
        click("b_2");
        p.expectMessage("Adisyon Kapalı").expectMessage("Adisyon Kapalı");
        click("ToolButton24");
        click("ToolButton26");
        QCOMPARE(p.shown().at(0).title, QString("hata"));
        QCOMPARE(p.shown().at(1).title, QString());  // the split's refusal is a plain notice

        t.line(2, "ÇAY");
        t.line(5, "ÇAY");
        click("b_2");
        bool timerRan = true;
        test::whenModal<TF_MasaD>([&](TF_MasaD* f) {
            timerRan = t.dm().Timer1.isActive();
            choose(f->c_Masa, "MASA 6");
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        });
        click("ToolButton24");
        QVERIFY(!timerRan);
        QVERIFY(t.dm().Timer1.isActive());
        QCOMPARE(t.dm().Q_Masa->field("MASA_ID").asInteger(), 6);
        QCOMPARE(panel.cxDBLabel3->text(), QString("MASA 6"));

        test::whenModal<TF_MasaB>([&](TF_MasaB* f) {
            timerRan = t.dm().Timer1.isActive();
            choose(f->c_Masa, "MASA 5");
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        });
        click("ToolButton25");
        QVERIFY(timerRan);
        QCOMPARE(t.occupancy(5), 1);

        QString caption;
        test::whenModal<TF_MasaP>([&](TF_MasaP* f) {
            timerRan = t.dm().Timer1.isActive();
            caption = f->windowTitle();
            f->DBGrid2Click(0);
            choose(f->c_Masa, "MASA 1");
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        });
        click("ToolButton26");
        QVERIFY(!timerRan);
        QCOMPARE(caption, QString("Masa Parçama Sihirbazı"));
        QVERIFY(t.dm().Timer1.isActive());
        QCOMPARE(t.dm().Q_Masa->field("MASA_ID").asInteger(), 1);
        QCOMPARE(t.occupancy(1), 2);
        QCOMPARE(t.dm().flags.ParcaModu, 1);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestTableMoves)
#include "tst_tablemoves.moc"
