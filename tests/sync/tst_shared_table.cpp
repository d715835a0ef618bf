// Several workstations on one table, without windows: what one stores while another holds or
// reads the same rows. Each workstation has its own data module and connection.
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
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
