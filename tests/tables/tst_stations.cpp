// Kitchen stations: each claim keeps one ticket per station that gets any of its lines, each unit
// on one station's ticket once; a line cancelled after it was sent stays on its ticket, marked.
#include "platform/report/printing.h"
#include "platform/text/workstation.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QDir>

#include <map>
#include <QtTest>

using namespace sv;

namespace {

class Sink : public report::PrintSink {
public:
    QStringList printers() const override { return {"KASA", "MUTFAK", "BARYAZICI"}; }
    void submit(const report::PreparedReport& report, const QString& printer, int) override
    {
        jobs.push_back({printer, report.plainText()});
    }
    std::vector<std::pair<QString, QString>> jobs;
};

}  // namespace

class TestStations : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<data::WorkQueries> work;
    Sink sink;

    data::Tdm& dm() { return w->dm(); }
    QVariant committed(const QString& sql) { return test::committed(w->mainDb(), sql); }
    void exec(const QString& sql) { test::execCommitted(w->mainDb(), sql); }
    // "station:product x quantity" of every ticket line, in the order stored.
    QString tickets()
    {
        return committed("SELECT LIST(TRIM(t), ' ') FROM (SELECT f.ISTASYON_ID || ':' || s.STOK_ADI || 'x' || CAST(s.MIKTAR AS INTEGER) "
                         "|| IIF(s.IPTAL_ID = 2, '(İPTAL)', '') AS t FROM T_MUTFAK_FIS_SATIR s "
                         "JOIN T_MUTFAK_FIS f ON f.FIS_ID = s.FIS_ID ORDER BY f.FIS_ID, s.SN)")
            .toString();
    }
    int add(const char* product)
    {
        const int id = committed(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'").arg(QString::fromUtf8(product))).toInt();
        tables::AddProductLine(dm(), *work, id);
        return dm().Q_Stok_Hareket->field("SN").asInteger();
    }

private slots:
    void init()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<test::Workstation>();
        QDir().mkpath(w->folder() + "/rapor");
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, w->folder() + "/rapor/" + f));
        sink.jobs.clear();
        report::setDefaultPrintSink(&sink);
        w->setAyar("KULLANICI_ADI", "admin");
        w->setAyar("YAZICI_2", "MUTFAK");
        w->setAyar("STOK_GRUPLAMA", "False");
        exec("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, EKRAN) VALUES (2, 'BAR', 'True')");
        exec("UPDATE T_GRUBU SET ISTASYON_ID = 2 WHERE GRUBU = 'SICAK İÇECEKLER'");
        work = std::make_unique<data::WorkQueries>(dm());
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        dm().flags.HareketModu = 1;
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 1));
    }
    void cleanup()
    {
        report::setDefaultPrintSink(nullptr);
        work.reset();
        w.reset();
    }

    void eachUnitToItsStationOnce()
    {
        const int tea = add("ÇAY");
        add("MERCİMEK ÇORBASI");
        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        QCOMPARE(tickets(), QStringLiteral("1:MERCİMEK ÇORBASIx1 2:ÇAYx1"));
        QCOMPARE(committed("SELECT LIST(DISTINCT MASA_ADI || '/' || E_KULLANICI) FROM T_MUTFAK_FIS").toString(),
                 QStringLiteral("MASA 1/admin"));

        // a second claim sends nothing and keeps no ticket
        QCOMPARE(tables::printKitchenTicket(dm()), 0);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_MUTFAK_FIS").toInt(), 2);

        // a raised tea sends the one unit to the bar alone
        QVERIFY(dm().Q_Stok_Hareket->locate("SN", tea));
        QVERIFY(tables::addOne(dm()));
        QCOMPARE(tables::printKitchenTicket(dm()), 1);
        QCOMPARE(tickets(), QStringLiteral("1:MERCİMEK ÇORBASIx1 2:ÇAYx1 2:ÇAYx1"));
    }

    void groupWithoutAStationGoesToTheKitchen()
    {
        exec("UPDATE T_GRUBU SET ISTASYON_ID = 9 WHERE GRUBU = 'ÇORBALAR'");  // a station that is gone
        add("MERCİMEK ÇORBASI");
        add("ADANA KEBAP");
        tables::printKitchenTicket(dm());
        QCOMPARE(committed("SELECT COUNT(*) FROM T_MUTFAK_FIS").toInt(), 1);
        QCOMPARE(tickets(), QStringLiteral("1:MERCİMEK ÇORBASIx1 1:ADANA KEBAPx1"));
    }

    void cancelledAfterSendingIsMarked()
    {
        add("ÇAY");
        const int soup = add("MERCİMEK ÇORBASI");
        tables::printKitchenTicket(dm());
        QVERIFY(dm().Q_Stok_Hareket->locate("SN", soup));
        QVERIFY(tables::cancelLine(dm()));
        QCOMPARE(tickets(), QStringLiteral("1:MERCİMEK ÇORBASIx1(İPTAL) 2:ÇAYx1"));
    }

    // A station's share prints on its own printer only; a station with a display and no printer
    // shows it; the rest prints on the kitchen printer as before.
    void eachShareOnItsStation()
    {
        add("ÇAY");
        add("MERCİMEK ÇORBASI");
        tables::printKitchenTicket(dm());
        QCOMPARE(sink.jobs.size(), size_t(1));  // the bar shows its tea on its screen
        QCOMPARE(sink.jobs[0].first, QStringLiteral("MUTFAK"));
        QVERIFY(sink.jobs[0].second.contains("MERCİMEK ÇORBASI"));
        QVERIFY(!sink.jobs[0].second.contains("ÇAY"));

        exec("UPDATE T_ISTASYON SET YAZICI = 'BARYAZICI' WHERE ISTASYON_ID = 2");
        add("FİNCAN ÇAY");
        add("ADANA KEBAP");
        tables::printKitchenTicket(dm());
        QCOMPARE(sink.jobs.size(), size_t(3));
        std::map<QString, QString> byPrinter{sink.jobs[1], sink.jobs[2]};
        QVERIFY(byPrinter["BARYAZICI"].contains("FİNCAN ÇAY"));
        QVERIFY(!byPrinter["BARYAZICI"].contains("ADANA KEBAP"));
        QVERIFY(byPrinter["MUTFAK"].contains("ADANA KEBAP"));
        QVERIFY(!byPrinter["MUTFAK"].contains("FİNCAN ÇAY"));
        QVERIFY(!byPrinter["MUTFAK"].contains("MERCİMEK"));  // sent once
    }

    void failedPrintKeepsNoTicket()
    {
        w->setAyar("YAZICI_2", "YOK");  // a printer the system does not have
        add("ÇAY");
        add("MERCİMEK ÇORBASI");
        QVERIFY_THROWS_EXCEPTION(std::exception, tables::printKitchenTicket(dm()));
        QCOMPARE(committed("SELECT COUNT(*) FROM T_MUTFAK_FIS").toInt(), 0);
    }
};

QTEST_MAIN(TestStations)
#include "tst_stations.moc"
