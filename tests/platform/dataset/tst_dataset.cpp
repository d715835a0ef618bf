// The dataset layer on a real database: events, keys, re-reading, master/detail, fetching,
// and writing back only what the program changed.
#include "platform/dataset/dataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/text/workstation.h"
#include "testdb.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace sv;
using ds::Dataset;
using ds::Kind;
using ds::KeyGeneration;
using ds::State;

namespace {

// Holds one connection with one transaction on it. The connection is declared first so that it is
// constructed before the transaction that is built on it. Tests create a second Db on the same
// path to act as another workstation.
struct Db {
    fb::Connection db;
    fb::Transaction tr{db};
    // The connection is opened before the transaction is started, so the object is ready for
    // statements once construction returns.
    explicit Db(const QString& path)
    {
        db.open(path, test::credentials());
        tr.start();
    }
};

// Records every event of a dataset by name.
void record(Dataset& ds, QStringList& log)
{
    // Builds a handler that appends its own event name to the log. The log is captured by
    // reference, so it must outlive every event the dataset fires. Assigning these handlers
    // replaces any handler set on the dataset before.
    auto on = [&log](const char* name) { return [&log, name](Dataset&) { log << QString::fromLatin1(name); }; };
    ds.events.beforeOpen = on("beforeOpen");
    ds.events.afterOpen = on("afterOpen");
    ds.events.beforeClose = on("beforeClose");
    ds.events.afterClose = on("afterClose");
    ds.events.beforeInsert = on("beforeInsert");
    ds.events.onNewRecord = on("onNewRecord");
    ds.events.afterInsert = on("afterInsert");
    ds.events.beforeEdit = on("beforeEdit");
    ds.events.afterEdit = on("afterEdit");
    ds.events.beforePost = on("beforePost");
    ds.events.afterPost = on("afterPost");
    ds.events.beforeCancel = on("beforeCancel");
    ds.events.afterCancel = on("afterCancel");
    ds.events.beforeDelete = on("beforeDelete");
    ds.events.afterDelete = on("afterDelete");
    ds.events.beforeScroll = on("beforeScroll");
    ds.events.afterScroll = on("afterScroll");
}

}  // namespace

// Every test function gets a fresh copy of the Demo database and an open transaction in s. Keys,
// counts and stored values expected by one test are therefore not disturbed by rows another test
// wrote or committed.
class TestDataset : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Kept so that tests can open further connections on the same file, or read committed data
    // through the test helpers.
    QString path;
    // Recreated by init for every test and destroyed by cleanup, so no connection is open while
    // the next database copy is made.
    std::unique_ptr<Db> s;

private slots:
    void init()
    {
        // Set before any dataset exists. The display-format test expects Turkish separators, with
        // a dot for grouping and a comma for decimals.
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        path = test::freshMainDatabase(tmp.path(), test::Fixture::Demo);
        s = std::make_unique<Db>(path);
    }
    // Releases the shared connection and transaction before the next init replaces the database.
    void cleanup() { s.reset(); }

    void eventsFireInOrder_data()
    {
        // A comma-separated list of steps, run in order by the test function below.
        QTest::addColumn<QString>("action");
        // The event log expected after the steps; events fired while the dataset was opened for
        // setup are not part of it.
        QTest::addColumn<QStringList>("expected");
        // Opening positions the dataset on its first row, so afterScroll follows afterOpen.
        QTest::newRow("open") << "open" << QStringList{"beforeOpen", "afterOpen", "afterScroll"};
        QTest::newRow("close") << "close" << QStringList{"beforeClose", "afterClose"};
        // Append moves to a new row, so the insert events enclose a scroll; onNewRecord fires
        // between beforeScroll and afterInsert.
        QTest::newRow("append+post") << "append,set,post"
            << QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll", "beforePost", "afterPost"};
        QTest::newRow("edit+cancel") << "edit,set,cancel" << QStringList{"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"};
        // A second edit on a row that is already in edit state fires no events.
        QTest::newRow("edit twice") << "edit,edit" << QStringList{"beforeEdit", "afterEdit"};
        // Moving while editing posts the pending change first, so both post events come before the
        // scroll events.
        QTest::newRow("move posts first") << "edit,set,next"
            << QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"};
        // The row removed is replaced by a neighbour, so afterDelete is fired between the two
        // scroll events.
        QTest::newRow("delete") << "delete" << QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"};
    }
    void eventsFireInOrder()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        Dataset ds("Q_Garson", Kind::Editable, s->tr);
        ds.setSql("select * from T_GARSON order by GARSON_ID");
        ds.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        QStringList log;
        record(ds, log);
        // The "open" case starts from a closed dataset so that its own open is logged; every other
        // case needs the dataset open first. The log is then cleared to drop the setup events.
        if (action != "open")
            ds.open();
        log.clear();
        // Each step name maps to one dataset call; a name that matches none is skipped.
        for (const QString& a : action.split(',')) {
            if (a == "open") ds.open();
            else if (a == "close") ds.close();
            else if (a == "append") ds.append();
            else if (a == "edit") ds.edit();
            else if (a == "set") ds.field("GARSON").setValue("ZEYNEP");
            else if (a == "post") ds.post();
            else if (a == "cancel") ds.cancel();
            else if (a == "next") ds.next();
            else if (a == "delete") ds.remove();
        }
        QCOMPARE(log, expected);
    }

    void keysOnPostAndOnNew()
    {
        Dataset onPost("a", Kind::Editable, s->tr);
        onPost.setSql("select * from T_GARSON");
        onPost.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        onPost.open();
        onPost.append();
        // With OnPost the key column stays null while the row is only appended.
        QVERIFY(onPost.field("GARSON_ID").isNull());
        onPost.field("GARSON").setValue("ALİ");
        onPost.post();
        // The key is drawn from the generator when the row is posted; 4 is the next value the Demo
        // database's generator hands out.
        QCOMPARE(onPost.field("GARSON_ID").asInteger(), 4);

        Dataset onNew("b", Kind::Editable, s->tr);
        onNew.setSql("select * from T_CARI");
        onNew.setKeyGenerator("T_CARI_CARI_ID_GEN", KeyGeneration::OnNew);
        onNew.open();
        onNew.append();
        // With OnNew the key is drawn as soon as the row is appended.
        QCOMPARE(onNew.field("CARI_ID").asInteger(), 3);
        onNew.cancel();  // the number is gone
        onNew.append();
        // The cancelled row's 3 is not returned to the generator, so the next append draws 4.
        QCOMPARE(onNew.field("CARI_ID").asInteger(), 4);
        onNew.field("CARI_ADI").setValue("YENİ");
        onNew.post();
        // The row is stored under the key drawn at append time, not under a new one drawn at post.
        QCOMPARE(s->tr.selectValue("SELECT CARI_ADI FROM T_CARI WHERE CARI_ID = 4").toString(), QString("YENİ"));
    }

    // Columns the database fills are visible right after the post.
    void postedRowIsReadBack()
    {
        // Puts a row with ADISYON_ID 1 in T_ADISYON before a line is posted against that value.
        s->tr.execute("INSERT INTO T_ADISYON (ADISYON_ID, MASA_ID, TURU_ID) VALUES (1, 1, 1)");
        Dataset lines("Q_Stok_Hareket", Kind::Editable, s->tr);
        // The program sets only ADISYON_ID and STOK_ID. The checks after the post expect SN,
        // STOK_ADI, MIKTAR, ACIK_KAPALI and HABERLESME_ID to hold values, so the posted row must
        // be read back from the database and not kept as it was entered.
        lines.setSql("select * from T_STOK_HAREKET where ADISYON_ID = :ADISYON_ID AND IPTAL_ID = 1");
        lines.setKeyGenerator("T_STOK_HAREKET_SN_GEN", KeyGeneration::OnPost);
        lines.setParam("ADISYON_ID", 1);
        lines.open();
        QVERIFY(lines.isEmpty());
        lines.append();
        lines.field("ADISYON_ID").setValue(1);
        lines.field("STOK_ID").setValue(1);
        lines.post();
        QCOMPARE(lines.state(), State::Browse);
        QVERIFY(!lines.field("SN").isNull());
        QVERIFY(!lines.field("STOK_ADI").asString().isEmpty());
        QCOMPARE(lines.field("MIKTAR").asFloat(), 1.0);
        QCOMPARE(lines.field("ACIK_KAPALI").asInteger(), 2);
        QVERIFY(!lines.field("HABERLESME_ID").isNull());
    }

    // An empty result still answers field reads. The value is null, asString gives an empty string
    // and asInteger gives 0. An edit with no current row turns into an insert, and cancelling it
    // leaves the dataset empty again.
    void emptyDatasetReadsNullAndEditStartsAnInsert()
    {
        Dataset ds("x", Kind::Editable, s->tr);
        ds.setSql("select * from T_GARSON where GARSON_ID < 0");
        ds.open();
        QVERIFY(ds.isEmpty());
        QVERIFY(ds.field("GARSON").isNull());
        QCOMPARE(ds.field("GARSON").asString(), QString());
        QCOMPARE(ds.field("GARSON_ID").asInteger(), 0);
        ds.edit();
        QCOMPARE(ds.state(), State::Insert);
        ds.cancel();
        QVERIFY(ds.isEmpty());
    }

    // Locate matches whole values with case: neither the lower-case name nor a prefix is found. A
    // failed locate leaves the current row where it was. A string value is accepted for an integer
    // column, as "7" finds STOK_ID 7.
    void locateIsExact()
    {
        Dataset ds("Q_Stok", Kind::Editable, s->tr);
        ds.setSql("select * from T_STOK order by STOK_ID");
        ds.open();
        QVERIFY(ds.locate("STOK_ADI", "AYRAN"));
        QCOMPARE(ds.field("STOK_ADI").asString(), QString("AYRAN"));
        const int row = ds.currentRow();
        QVERIFY(!ds.locate("STOK_ADI", "ayran"));
        QVERIFY(!ds.locate("STOK_ADI", "AYRA"));
        QCOMPARE(ds.currentRow(), row);  // stays put
        QVERIFY(ds.locate("STOK_ID", QString("7")));
        QCOMPARE(ds.field("STOK_ID").asInteger(), 7);
    }

    void detailFollowsMasterAndPostsPendingRowFirst()
    {
        Dataset groups("g", Kind::Editable, s->tr);
        groups.setSql("select * from T_GRUBU order by GRUBU_ID");
        Dataset products("p", Kind::Editable, s->tr);
        products.setSql("select * from T_STOK where GRUBU_ID = :GRUBU_ID order by STOK_ID");
        // The detail's :GRUBU_ID parameter is taken from the master's current GRUBU_ID, so the
        // detail is re-read whenever the master moves.
        products.setMaster(&groups, {"GRUBU_ID"});
        groups.open();
        products.open();
        // On opening, the detail follows the master's first row, the group with GRUBU_ID 1.
        QCOMPARE(products.field("GRUBU_ID").asInteger(), 1);
        const int firstId = products.field("STOK_ID").asInteger();
        products.edit();
        products.field("STOK_ADI").setValue("DEĞİŞTİ");
        groups.next();  // the pending change is stored before the detail follows
        QCOMPARE(products.state(), State::Browse);
        QCOMPARE(products.field("GRUBU_ID").asInteger(), 2);
        // Read through the same transaction, which shows that the edit was posted and not dropped
        // when the detail was re-read.
        QCOMPARE(s->tr.selectValue(QStringLiteral("SELECT STOK_ADI FROM T_STOK WHERE STOK_ID = %1").arg(firstId)).toString(),
                 QString("DEĞİŞTİ"));
        // an empty master gives an empty detail
        groups.close();
        // Closing the master does not close the detail; it stays active with no rows.
        QVERIFY(products.isActive());
        QVERIFY(products.isEmpty());
    }

    // A pending detail row whose before-post rule copies the master's key is stored under the
    // master row it was entered for, whatever moves the master; closing the master drops it.
    void pendingDetailRowStaysWithItsMaster_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("editing");   // the pending row edits a stored movement
        QTest::addColumn<int>("stored");     // register the row lands in, 0 when dropped
        // Every move of the master stores the pending row under register 1, the row it was entered
        // for. Only closing the master drops it.
        QTest::newRow("next") << "next" << false << 1;
        QTest::newRow("locate") << "locate" << false << 1;
        QTest::newRow("last") << "last" << false << 1;
        QTest::newRow("append") << "append" << false << 1;
        QTest::newRow("delete") << "delete" << false << 1;
        QTest::newRow("close") << "close" << false << 0;
        QTest::newRow("next, edited") << "next" << true << 1;
        QTest::newRow("close, edited") << "close" << true << 0;  // the change is dropped
    }
    void pendingDetailRowStaysWithItsMaster()
    {
        QFETCH(QString, action);
        QFETCH(bool, editing);
        QFETCH(int, stored);
        // Register 2 gives next, locate and last a row to move to. Movement SN 1000 on register 1
        // is the stored row that the "edited" cases change.
        s->tr.execute("INSERT INTO T_KASA (KASA_ID, KASA_ADI) VALUES (2, 'İKİNCİ')");
        s->tr.execute("INSERT INTO T_KASA_HAREKET (SN, KASA_ID, GIREN, TURU_ID) VALUES (1000, 1, 100, 1)");
        Dataset kasa("Q_Kasa", Kind::Editable, s->tr);
        kasa.setSql("select * from T_KASA order by KASA_ID");
        Dataset moves("Q_Kasa_Hareket", Kind::Editable, s->tr);
        moves.setSql("SELECT * FROM T_KASA_HAREKET WHERE KASA_ID = :KASA_ID AND SILME_ID = 1");
        moves.setKeyGenerator("T_KASA_HAREKET_SN_GEN", KeyGeneration::OnPost);
        moves.setMaster(&kasa, {"KASA_ID"});
        // The key is copied from whatever master row is current when the post runs. Finding the
        // row stored under register 1 therefore shows that the post happened before the master
        // moved; a post after the move would have copied 2.
        moves.events.beforePost = [&kasa](Dataset& ds) { ds.field("KASA_ID").setValue(kasa.field("KASA_ID").value()); };
        kasa.open();
        moves.open();
        QCOMPARE(kasa.field("KASA_ID").asInteger(), 1);
        if (editing) {
            QVERIFY(moves.locate("SN", 1000));
            moves.edit();
        } else {
            moves.append();
        }
        // The value 7.5 marks the pending row, so the query below can find which register it
        // landed in.
        moves.field("GIREN").setValue(7.5);

        if (action == "next") kasa.next();
        else if (action == "locate") QVERIFY(kasa.locate("KASA_ID", 2));
        else if (action == "last") kasa.last();
        else if (action == "append") { kasa.append(); kasa.cancel(); }
        else if (action == "delete") {
            // the pending movement is posted onto its register first, which then keeps it
            QVERIFY_THROWS_EXCEPTION(sv::fb::Error, kasa.remove());
        }
        else if (action == "close") kasa.close();

        QCOMPARE(moves.state(), State::Browse);
        // A null result means no row holds 7.5. This is either a dropped new row, or an edit of SN
        // 1000 whose change was discarded so it keeps its GIREN of 100.
        const QVariant where = s->tr.selectValue("SELECT KASA_ID FROM T_KASA_HAREKET WHERE GIREN = 7.5");
        QCOMPARE(where.isNull() ? 0 : where.toInt(), stored);
        // No movement may be stored without a register, whichever way the master moved.
        QCOMPARE(s->tr.selectValue("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE KASA_ID IS NULL").toInt(), 0);
    }

    // A row stored by a post whose after-post rule fails is undone with it: nothing of it is
    // left in the transaction for a later commit, and the dataset is usable again.
    void failedAfterPostRuleUndoesTheRow()
    {
        Dataset ds("Q_Garson", Kind::Editable, s->tr);
        ds.setSql("select * from T_GARSON order by GARSON_ID");
        ds.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        bool refuse = true;
        // While refuse is true, the handler writes to T_MASA and then throws. Both the posted row
        // and the handler's own write must be undone.
        ds.events.afterPost = [&refuse, this](Dataset&) {
            s->tr.execute("UPDATE T_MASA SET TUTAR = 1 WHERE MASA_ID = 1");  // a write of the rule's own
            if (refuse)
                throw fb::Error("refused");
        };
        ds.open();
        const int rows = ds.recordCount();
        ds.append();
        ds.field("GARSON").setValue("YENİ");
        // The failed post leaves the dataset browsing, with the same row count as before the
        // append.
        QVERIFY_THROWS_EXCEPTION(fb::Error, ds.post());
        QCOMPARE(ds.state(), State::Browse);
        QCOMPARE(ds.recordCount(), rows);
        ds.first();
        ds.edit();  // an edit whose rule fails leaves the stored row as it was
        const QString name = ds.field("GARSON").asString();
        ds.field("GARSON").setValue("DEĞİŞTİ");
        QVERIFY_THROWS_EXCEPTION(fb::Error, ds.post());
        // The field shows the stored value again, not the refused one.
        QCOMPARE(ds.field("GARSON").asString(), name);
        // Commits whatever the transaction still holds. The two checks after it prove that neither
        // refused row nor the handler's update reached the database.
        s->tr.commitRetaining();
        QCOMPARE(s->tr.selectValue("SELECT COUNT(*) FROM T_GARSON WHERE GARSON IN ('YENİ', 'DEĞİŞTİ')").toInt(), 0);
        // Null because the handler's TUTAR of 1 was undone along with the row it ran for.
        QVERIFY(s->tr.selectValue("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 1").isNull());

        refuse = false;  // once the rule passes, exactly one row is stored
        ds.append();
        ds.field("GARSON").setValue("YENİ");
        ds.post();
        // Exactly one more row. Neither of the earlier refused posts left a row behind to be
        // counted as well.
        QCOMPARE(ds.recordCount(), rows + 1);
        QCOMPARE(s->tr.selectValue("SELECT COUNT(*) FROM T_GARSON WHERE GARSON = 'YENİ'").toInt(), 1);
    }

    // A key drawn for a new row is no change: leaving the untouched row drops it. A row with
    // a real change is stored with its drawn key.
    void drawnKeyDoesNotMakeARowModified()
    {
        Dataset ds("Q_Cari", Kind::Editable, s->tr);
        ds.setSql("select * from T_CARI order by CARI_ID");
        ds.setKeyGenerator("T_CARI_CARI_ID_GEN", KeyGeneration::OnNew);
        ds.open();
        const int rows = ds.recordCount();
        ds.append();
        QVERIFY(!ds.field("CARI_ID").isNull());
        // The key drawn at append is not counted as a change.
        QVERIFY(!ds.isModified());
        ds.first();
        // Leaving the untouched new row drops it instead of storing a row that holds only a key.
        QCOMPARE(ds.recordCount(), rows);
        ds.append();
        const int key = ds.field("CARI_ID").asInteger();
        ds.field("CARI_ADI").setValue("YENİ");
        // Moving away from a row with a real change posts it first, under the key read before the
        // move.
        ds.first();
        QCOMPARE(s->tr.selectValue(QStringLiteral("SELECT CARI_ADI FROM T_CARI WHERE CARI_ID = %1").arg(key)).toString(),
                 QString("YENİ"));
    }

    // Appending does not read the rest of a long result; the stored row still shows once.
    void appendReadsNoMoreRows()
    {
        // Fills the table with far more rows than one fetch batch of 10.
        s->tr.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300) DO BEGIN "
                      "INSERT INTO T_GARSON (GARSON) VALUES ('G' || :I); I = I + 1; END END");
        Dataset ds("w", Kind::Editable, s->tr);
        ds.setSql("select * from T_GARSON order by GARSON_ID");
        ds.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        ds.setFetchBatch(10);
        ds.open();
        ds.append();
        // 10 rows from the first batch plus the appended one. Appending did not read the remaining
        // rows.
        QCOMPARE(ds.recordCount(), 11);
        ds.field("GARSON").setValue("SON");
        ds.post();
        QCOMPARE(ds.field("GARSON").asString(), QString("SON"));
        ds.fetchAll();
        // 304 is the 300 block rows, the posted row and the rows the Demo database already held.
        // If the posted row were also counted when it came back from the cursor, the count would
        // be 305.
        QCOMPARE(ds.recordCount(), 304);
    }

    // An assigned column is written even when it equals what this connection read: another
    // connection may have stored something else since.
    void assignedColumnIsWrittenOverAStaleBuffer()
    {
        // Committed so that the later change from another connection starts from 10.
        s->tr.execute("UPDATE T_MASA SET TUTAR = 10 WHERE MASA_ID = 1");
        s->tr.commitRetaining();
        Dataset masa("Q_Masa", Kind::Editable, s->tr);
        masa.setSql("select * from T_MASA order by MASA_ID");
        masa.open();
        QCOMPARE(masa.field("TUTAR").asFloat(), 10.0);
        // Another connection stores 25, while this dataset's buffer still holds 10.
        test::execCommitted(path, "UPDATE T_MASA SET TUTAR = 25 WHERE MASA_ID = 1");
        masa.edit();
        // The same value as the buffer, yet it has to be written.
        masa.field("TUTAR").setValue(10.0);
        masa.post();
        s->tr.commitRetaining();
        // Reading the committed value gives 10, so the assignment was written over the other
        // connection's 25.
        QCOMPARE(test::committed(path, "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 1").toDouble(), 10.0);
    }

    // Only what the program changed is written: columns others keep stay as they are.
    void modifyWritesOnlyChangedColumns()
    {
        s->tr.execute("INSERT INTO T_ADISYON (ADISYON_ID, MASA_ID, TURU_ID) VALUES (1, 1, 1)");
        // A line for the kitchen update below to act on.
        s->tr.execute("INSERT INTO T_STOK_HAREKET (SN, ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (1, 1, 1, 2)");
        // A movement of 100 on register 1, which the balance check relies on.
        s->tr.execute("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID) VALUES (1, 100, 1)");
        s->tr.commitRetaining();
        Dataset lines("l", Kind::Editable, s->tr);
        lines.setSql("select * from T_STOK_HAREKET where ADISYON_ID = 1");
        lines.open();
        Dataset kasa("k", Kind::Editable, s->tr);
        kasa.setSql("select * from T_KASA");
        kasa.open();

        Db kitchen(path);  // another workstation prints the ticket meanwhile
        // Committed by a separate connection after the dataset read the line, so the buffer of
        // lines holds the older YAZDIR_CIKAN.
        kitchen.tr.execute("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = MIKTAR WHERE SN = 1");
        kitchen.tr.commit();

        lines.edit();
        lines.field("MIKTAR").setValue(3.0);
        lines.post();
        // The kitchen copied MIKTAR when it was still 1.0. Only MIKTAR was written, so the
        // database's 1.0 is kept and read back.
        QCOMPARE(lines.field("YAZDIR_CIKAN").asFloat(), 1.0);  // not written back from the stale buffer
        // 2.0 matches the new MIKTAR of 3.0 less the 1.0 printed; both are read back after the
        // post.
        QCOMPARE(lines.field("YAZDIR_KALAN").asFloat(), 2.0);

        kasa.edit();  // renaming a register leaves its balance to the database
        kasa.field("KASA_ADI").setValue("ANA KASA");
        kasa.post();
        QCOMPARE(kasa.field("KASA_ADI").asString(), QString("ANA KASA"));
        // 100 is the GIREN of the movement inserted above. Only KASA_ADI is written, so the
        // balance stays as the database holds it.
        QCOMPARE(kasa.field("BAKIYE").asFloat(), 100.0);

        // an edit that changed nothing writes nothing
        kasa.edit();
        kasa.field("KASA_ADI").setValue("ANA KASA");
        kasa.post();
        // The post with nothing to write still ends the edit.
        QCOMPARE(kasa.state(), State::Browse);
    }

    void largeResultsArriveLazily()
    {
        // 1000 open checks one minute apart, starting at 10:00. Under the descending order, the
        // first one inserted comes last.
        s->tr.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
                      "INSERT INTO T_ADISYON (MASA_ID, TURU_ID, ACIK_KAPALI, TARIH) VALUES (1, 1, 1, DATEADD(:I MINUTE TO TIMESTAMP '2026-01-01 10:00')); "
                      "I = I + 1; END END");
        // A read-only query dataset; it still fetches in batches.
        Dataset checks("qry_Adisyon", Kind::Query, s->tr);
        checks.setSql("SELECT * FROM T_ADISYON WHERE ACIK_KAPALI = 1 AND SILME_ID = 1 ORDER BY TARIH DESC");
        checks.setFetchBatch(50);
        checks.open();
        // Only the first batch of 50 is read when the dataset opens.
        QCOMPARE(checks.recordCount(), 50);
        QVERIFY(checks.canFetchMore());
        // The item model reports the same state, so a view would ask for more as it scrolls.
        QVERIFY(checks.model()->canFetchMore({}));
        QCOMPARE(checks.model()->rowCount(), 50);
        // The oldest row is the last one under the order, so locate keeps fetching until all 1000
        // rows are read.
        QVERIFY(checks.locate("TARIH", QDateTime(QDate(2026, 1, 1), QTime(10, 0))));  // the oldest, last
        QCOMPARE(checks.recordCount(), 1000);
        // Nothing remains to fetch, so fetchMore returns 0.
        QCOMPARE(checks.fetchMore(50), 0);
        QVERIFY(!checks.canFetchMore());
        QCOMPARE(checks.model()->rowCount(), 1000);
    }

    // The item models of a master and its detail keep Qt's model contract through all a grid
    // sees: opening, fetching in batches, appending, inserting, editing, cancelling, deleting,
    // the detail re-opened as the master moves, closing and re-opening.
    void itemModelsKeepTheirContract()
    {
        // Adds 40 products to group 1, so its detail needs several batches of 10.
        s->tr.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 40) DO BEGIN "
                      "INSERT INTO T_STOK (STOK_ADI, GRUBU_ID, GRUBU) SELECT 'URUN ' || :I, GRUBU_ID, GRUBU FROM T_GRUBU "
                      "WHERE GRUBU_ID = 1; I = I + 1; END END");
        Dataset groups("g", Kind::Editable, s->tr);
        groups.setSql("select * from T_GRUBU order by GRUBU_ID");
        groups.setKeyGenerator("T_GRUBU_GRUBU_ID_GEN", KeyGeneration::OnPost);
        Dataset products("p", Kind::Editable, s->tr);
        products.setSql("select * from T_STOK where GRUBU_ID = :GRUBU_ID order by STOK_ID");
        products.setMaster(&groups, {"GRUBU_ID"});
        products.setFetchBatch(10);
        // Attached before opening so the testers check every model signal from the start. QtTest
        // reporting makes any breach of the contract fail this test.
        QAbstractItemModelTester groupsTester(groups.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester productsTester(products.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        groups.open();
        products.open();
        // the testers themselves fetch more, as a view does when it scrolls
        while (products.model()->canFetchMore({}))
            products.model()->fetchMore({});
        QCOMPARE(products.model()->rowCount(), products.recordCount());
        // The 40 added products plus any products group 1 already had.
        QVERIFY(products.recordCount() > 40);

        products.edit();
        products.field("STOK_ADI").setValue("DEĞİŞTİ");
        products.post();
        products.edit();
        products.field("STOK_ADI").setValue("VAZGEÇİLDİ");
        products.cancel();
        products.last();
        products.remove();
        // An appended master row that is cancelled must also leave both models consistent.
        groups.append();
        groups.field("GRUBU").setValue("YENİ");
        groups.cancel();
        groups.first();
        // Inserts at the current position, unlike append, so row indices shift inside the model.
        groups.insert();
        groups.field("GRUBU").setValue("YENİ");
        groups.post();
        QCOMPARE(groups.model()->rowCount(), groups.recordCount());
        QVERIFY(products.isEmpty());  // the new group has no products
        groups.last();
        groups.prior();
        groups.close();
        // Closing the master empties the detail's model as well.
        QCOMPARE(products.model()->rowCount(), 0);
        groups.open();
        QCOMPARE(groups.model()->rowCount(), groups.recordCount());
        // Re-opening the master re-opens the detail, and both models report the counts the
        // datasets hold.
        QCOMPARE(products.model()->rowCount(), products.recordCount());
    }

    void rowInsertedWhileCursorRunsIsNotDuplicated()
    {
        s->tr.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300) DO BEGIN "
                      "INSERT INTO T_GARSON (GARSON) VALUES ('G' || :I); I = I + 1; END END");
        Dataset ds("w", Kind::Editable, s->tr);
        // With no ORDER BY, the row posted below may also be returned by the still-open cursor.
        ds.setSql("select * from T_GARSON");
        ds.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        ds.setFetchBatch(10);
        ds.open();
        ds.append();
        ds.field("GARSON").setValue("SON");
        ds.post();
        ds.fetchAll();
        // 304 is the same total as with ordering: the posted row appears once although it was
        // stored while only 10 rows had been fetched.
        QCOMPARE(ds.recordCount(), 304);
    }

    void displayFormatsUseTheWorkstationSeparators()
    {
        Dataset ds("s", Kind::Editable, s->tr);
        ds.setSql("select * from T_STOK where STOK_ADI = 'ADANA KEBAP'");
        // Grouping and two decimals. Under the Turkish locale, 1234.5 is shown as "1.234,50".
        ds.setDisplayFormat("SATIS_FIYATI", "###,###,##0.00");
        ds.open();
        ds.edit();
        ds.field("SATIS_FIYATI").setValue(1234.5);
        QCOMPARE(ds.field("SATIS_FIYATI").displayText(), QString("1.234,50"));
        // The model's display data for the cell uses the same formatted text as the field.
        QCOMPARE(ds.model()->data(ds.model()->index(0, ds.fieldIndex("SATIS_FIYATI"))).toString(), QString("1.234,50"));
        ds.cancel();
        // After the cancel, the stored price of 320 is shown again with the same separators.
        QCOMPARE(ds.field("SATIS_FIYATI").displayText(), QString("320,00"));
    }

    void otherConnectionSeesOnlyCommittedWork()
    {
        Db other(path);
        Dataset ds("g", Kind::Editable, s->tr);
        ds.setSql("select * from T_GARSON");
        ds.setKeyGenerator("T_GARSON_GARSON_ID_GEN", KeyGeneration::OnPost);
        ds.open();
        ds.append();
        ds.field("GARSON").setValue("YENİ");
        ds.post();
        const QString count = "SELECT COUNT(*) FROM T_GARSON WHERE GARSON = 'YENİ'";
        // A post alone is not visible to another connection.
        QCOMPARE(other.tr.selectValue(count).toInt(), 0);
        s->tr.commitRetaining();
        // Visible to the other connection after the commit.
        QCOMPARE(other.tr.selectValue(count).toInt(), 1);
        QVERIFY(ds.isActive());  // retaining keeps the dataset usable
        // The same dataset can still edit and post on the retained transaction.
        ds.edit();
        ds.field("GARSON").setValue("YENİ 2");
        ds.post();
    }
};

// Runs without a GUI; the item models and their testers need only a core application.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
