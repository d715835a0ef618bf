// The main database's own rules, seen through plain SQL as any client would write it.
#include "data/databases.h"
#include "data/passwords.h"
#include "data/rights.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using sv::fb::Connection;
using sv::fb::Error;
using sv::fb::Statement;
using sv::fb::Transaction;

namespace {

// One connection with its transaction, as a workstation holds them.
struct Session {
    // Tests the main database's own triggers, generators, views and procedures through plain SQL,
    // with no data module in between. init() makes a fresh main database in the object's temporary
    // directory, opens a Session on it and seeds a group, two products, two tables, a register, a
    // bank and a customer. Session runs statements and reads the first value of a query through
    // its one started transaction, so reads see that session's uncommitted writes. Slots that need
    // a second writer open another Session on the same file after committing s->tr, and use the
    // seeded ids (product 1 ÇAY at 12.5, product 2 KAHVE at 40, table 1, register 1, bank 1,
    // customer 1) directly.
    Connection db;
    // Declared after db, so it is built on the connection first. The constructor starts it only
    // after db.open.
    Transaction tr{db};
    explicit Session(const QString& path)
    {
        db.open(path, sv::test::credentials());
        tr.start();
    }
    void exec(const QString& sql) { tr.execute(sql); }
    QVariant value(const QString& sql) { return tr.selectValue(sql); }
    // A NULL result reads as 0 here, so slots that must tell NULL apart use value().isNull().
    double number(const QString& sql) { return value(sql).toDouble(); }
    qint64 integer(const QString& sql) { return value(sql).toLongLong(); }
};

}  // namespace

class TestSchema : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // The file path is kept so that more sessions can be opened on the same database.
    QString db;
    std::unique_ptr<Session> s;

    // Products, a group, a table with a running check, a register, a customer.
    void seed()
    {
        // The generators start these rows at id 1 in insert order. Later slots rely on ÇAY being
        // STOK_ID 1 and KAHVE 2, MASA 1 and MASA 2 being ids 1 and 2, and MERKEZ, POS 1 and AHMET
        // each being id 1.
        s->exec("INSERT INTO T_GRUBU (GRUBU) VALUES ('İÇECEKLER')");
        s->exec("INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI, GRUBU, STOK_TIPI, EK_MENU, STOK_KODU, BIRIM) "
                "VALUES ('ÇAY', 12.5, 'İÇECEKLER', 'STOK', 'True', 'STK1', 'BARDAK')");
        s->exec("INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI, GRUBU, STOK_TIPI) VALUES ('KAHVE', 40, 'İÇECEKLER', 'MAMUL')");
        s->exec("INSERT INTO T_MASA (MASA_ADI) VALUES ('MASA 1')");
        s->exec("INSERT INTO T_MASA (MASA_ADI) VALUES ('MASA 2')");
        s->exec("INSERT INTO T_KASA (KASA_ADI) VALUES ('MERKEZ')");
        s->exec("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('POS 1', 'POS')");
        s->exec("INSERT INTO T_CARI (CARI_ADI) VALUES ('AHMET')");
    }

    // The data module inserts every column, so defaults must hold for explicit NULLs too.
    void openCheck(int masa)
    {
        // Passing NULL explicitly for ACIK_KAPALI, IPTAL_ID and SILME_ID checks that the database
        // still fills them, with 2, 1 and 1 as the next slot shows.
        s->exec(QStringLiteral("INSERT INTO T_ADISYON (MASA_ID, TURU_ID, ACIK_KAPALI, IPTAL_ID, SILME_ID) "
                               "VALUES (%1, 1, NULL, NULL, NULL)").arg(masa));
    }
    qint64 lastCheck() { return s->integer("SELECT MAX(ADISYON_ID) FROM T_ADISYON"); }
    void addLine(qint64 adisyon, int stok)
    {
        // Only the check, product and KAYIT_ID are given. Price, quantity, name and amounts are
        // left for the database to fill from the product.
        s->exec(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (%1, %2, 2)")
                    .arg(adisyon).arg(stok));
    }
    // counter reads TT from the STOK_HAREKET_COUNT view, and lineSum adds up every line's
    // HABERLESME_ID. Several slots require the two to be equal after inserts, updates, deletes and
    // folds.
    qint64 counter() { return s->value("SELECT TT FROM STOK_HAREKET_COUNT").toLongLong(); }
    qint64 lineSum() { return s->value("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET").toLongLong(); }

private slots:
    void init()
    {
        // A directory that failed to be created stops the slot before any database is made.
        QVERIFY(tmp.isValid());
        db = sv::test::freshMainDatabase(tmp.path());
        s = std::make_unique<Session>(db);
        seed();
    }
    void cleanup() { s.reset(); }

    void keysComeFromGenerators_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("key");
        // Each row pairs an insert that gives no key with a query for the largest key. A
        // generator-filled key reads 1 or more, while a NULL key would read as 0 through
        // integer().
        QTest::newRow("T_FATURA") << "INSERT INTO T_FATURA (TURU_ID) VALUES (3)" << "SELECT MAX(FATURA_ID) FROM T_FATURA";
        QTest::newRow("T_EK_STOK") << "INSERT INTO T_EK_STOK (ACIKLAMA) VALUES ('ACILI')" << "SELECT MAX(SN) FROM T_EK_STOK";
        QTest::newRow("T_GARSON") << "INSERT INTO T_GARSON (GARSON) VALUES ('ALİ')" << "SELECT MAX(GARSON_ID) FROM T_GARSON";
        QTest::newRow("T_BIRIM") << "INSERT INTO T_BIRIM (BIRIM) VALUES ('ADET')" << "SELECT MAX(SN) FROM T_BIRIM";
        QTest::newRow("T_GELIR_GIDER") << "INSERT INTO T_GELIR_GIDER (TIPI, TIPI_ID) VALUES ('KİRA', 2)" << "SELECT MAX(SN) FROM T_GELIR_GIDER";
        QTest::newRow("T_KASA_HAREKET") << "INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN) VALUES (1, 5)" << "SELECT MAX(SN) FROM T_KASA_HAREKET";
        QTest::newRow("T_BANKA_HAREKET") << "INSERT INTO T_BANKA_HAREKET (BANKA_ID, GIREN) VALUES (1, 5)" << "SELECT MAX(SN) FROM T_BANKA_HAREKET";
        QTest::newRow("T_DEKONT_HAREKET") << "INSERT INTO T_DEKONT_HAREKET (CARI_ID, GIREN) VALUES (1, 5)" << "SELECT MAX(SN) FROM T_DEKONT_HAREKET";
        QTest::newRow("T_KULLANICI_HAREKET") << "INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID) VALUES (7)" << "SELECT MAX(SN) FROM T_KULLANICI_HAREKET";
    }
    void keysComeFromGenerators()
    {
        QFETCH(QString, insert);
        QFETCH(QString, key);
        s->exec(insert);
        QVERIFY(s->integer(key) >= 1);
    }

    void newCheckIsRunningAtOnceAndOccupiesItsTable()
    {
        // The table's ACIK_KAPALI is 1 before and 2 after a check goes onto it. The check itself
        // gets 2, IPTAL_ID 1, SILME_ID 1 and the table's name, and table 2 stays at 1.
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 1"), 1);
        openCheck(1);
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 1 AND ACIK_KAPALI = 2 "
                            "AND IPTAL_ID = 1 AND TURU_ID = 1 AND SILME_ID = 1"), 1);
        QCOMPARE(s->value("SELECT MASA_ADI FROM T_ADISYON").toString(), QString("MASA 1"));
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 1"), 2);
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 2"), 1);
        // moving the check moves the occupancy and the table name
        s->exec("UPDATE T_ADISYON SET MASA_ID = 2");
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 1"), 1);
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 2"), 2);
        QCOMPARE(s->value("SELECT MASA_ADI FROM T_ADISYON").toString(), QString("MASA 2"));
        // cancelling closes it too
        s->exec("UPDATE T_ADISYON SET IPTAL_ID = 2, ACIK_KAPALI = 1");
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 2"), 1);
    }

    void lineIsCompletedFromItsProduct()
    {
        openCheck(1);
        addLine(lastCheck(), 1);
        Statement q(s->tr, "SELECT STOK_ADI, STOK_KODU, BIRIM, GRUBU, GRUBU_ID, EK_MENU, SATIS_FIYATI, MIKTAR, "
                           "TUTAR, ISKONTO_TUTAR, ARA_TUTAR, YAZDIR_KALAN, ACIK_KAPALI, IPTAL_ID, SILME_ID "
                           "FROM T_STOK_HAREKET");
        q.open();
        QVERIFY(q.fetch());
        QCOMPARE(q.value("STOK_ADI").toString(), QString("ÇAY"));
        QCOMPARE(q.value("STOK_KODU").toString(), QString("STK1"));
        QCOMPARE(q.value("BIRIM").toString(), QString("BARDAK"));
        QCOMPARE(q.value("GRUBU").toString(), QString("İÇECEKLER"));
        // GRUBU_ID 1 is İÇECEKLER's key, copied with the group name from the product row.
        QCOMPARE(q.value("GRUBU_ID").toInt(), 1);
        QCOMPARE(q.value("EK_MENU").toString(), QString("True"));
        QCOMPARE(q.value("SATIS_FIYATI").toDouble(), 12.5);
        QCOMPARE(q.value("MIKTAR").toDouble(), 1.0);
        // TUTAR = 12.5 × 1 with no discount, so ARA_TUTAR equals it. YAZDIR_KALAN starts at the
        // full quantity of 1.
        QCOMPARE(q.value("TUTAR").toDouble(), 12.5);
        QCOMPARE(q.value("ISKONTO_TUTAR").toDouble(), 0.0);
        QCOMPARE(q.value("ARA_TUTAR").toDouble(), 12.5);
        QCOMPARE(q.value("YAZDIR_KALAN").toDouble(), 1.0);
        QCOMPARE(q.value("ACIK_KAPALI").toInt(), 2);
        QCOMPARE(q.value("IPTAL_ID").toInt(), 1);
        QCOMPARE(q.value("SILME_ID").toInt(), 1);
        q.close();
        // a price given with the line (a copied line) is kept
        s->exec(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, MIKTAR, SATIS_FIYATI, KAYIT_ID) "
                               "VALUES (%1, 1, 2, 10, 2)").arg(lastCheck()));
        QCOMPARE(s->number("SELECT TUTAR FROM T_STOK_HAREKET WHERE SATIS_FIYATI = 10"), 20.0);
    }

    void amountsFollowQuantityPriceAndDiscount()
    {
        openCheck(1);
        const qint64 a = lastCheck();
        addLine(a, 2);  // 40
        addLine(a, 2);
        // KAHVE at 40: 2.5 × 40 + 1 × 40 = 140.
        s->exec("UPDATE T_STOK_HAREKET SET MIKTAR = 2.5 WHERE SN = (SELECT MIN(SN) FROM T_STOK_HAREKET)");
        QCOMPARE(s->number("SELECT SUM(TUTAR) FROM T_STOK_HAREKET"), 140.0);
        // A 5 percent discount on 140 gives ISKONTO_TUTAR 7 and ARA_TUTAR 133 across the two
        // lines.
        s->exec("UPDATE T_STOK_HAREKET SET ISKONTO = 5");
        QCOMPARE(s->number("SELECT SUM(ISKONTO_TUTAR) FROM T_STOK_HAREKET"), 7.0);
        QCOMPARE(s->number("SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET"), 133.0);
        // kitchen: what was sent is no longer to send, a raised quantity sends the difference
        s->exec("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = MIKTAR");
        QCOMPARE(s->number("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET"), 0.0);
        s->exec("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + 1");
        QCOMPARE(s->number("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET"), 2.0);
        // totals of the check count valid lines only
        s->exec("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE SN = (SELECT MAX(SN) FROM T_STOK_HAREKET)");
        QCOMPARE(s->number("SELECT SUM(TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = " + QString::number(a) +
                           " AND IPTAL_ID = 1"), 140.0);
    }

    void closingACheckClosesItsLinesAndFreesTheTable()
    {
        openCheck(1);
        const qint64 a = lastCheck();
        addLine(a, 1);
        addLine(a, 2);
        // Closing the check with a TAHSILAT_ID sets both lines' ACIK_KAPALI to 1 and frees table
        // 1.
        s->exec("UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1 WHERE ADISYON_ID = " + QString::number(a));
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ACIK_KAPALI = 1"), 2);
        QCOMPARE(s->integer("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 1"), 1);
    }

    void changeCounterEqualsTheSumOfStamps()
    {
        QVERIFY(s->value("SELECT TT FROM STOK_HAREKET_COUNT").isNull());  // as SUM over no rows
        openCheck(1);
        const qint64 a = lastCheck();
        // The counter must change on an insert, on an update of a column that holds no amount, and
        // on a delete, and must equal lineSum after each.
        qint64 before = counter();
        addLine(a, 1);
        QVERIFY(counter() != before);
        QCOMPARE(counter(), lineSum());
        before = counter();
        s->exec("UPDATE T_STOK_HAREKET SET MUTFAK_ACIKLAMA = 'ACILI'");
        QVERIFY(counter() != before);
        QCOMPARE(counter(), lineSum());
        addLine(a, 2);
        before = counter();
        s->exec("DELETE FROM T_STOK_HAREKET WHERE STOK_ID = 2");
        QVERIFY(counter() != before);
        QCOMPARE(counter(), lineSum());
    }

    void productKeysAndTypesAreDerived()
    {
        // STOK_TIPI_ID follows the STOK_TIPI text as listed: MAMUL 1, STOK 2, HAMMADDE 3.
        QCOMPARE(s->integer("SELECT GRUBU_ID FROM T_STOK WHERE STOK_ID = 1"), 1);
        const QList<std::pair<QString, int>> types = {{"MAMUL", 1}, {"STOK", 2}, {"HAMMADDE", 3}};
        for (const auto& [name, id] : types) {
            s->exec("UPDATE T_STOK SET STOK_TIPI = '" + name + "' WHERE STOK_ID = 1");
            QCOMPARE(s->integer("SELECT STOK_TIPI_ID FROM T_STOK WHERE STOK_ID = 1"), id);
        }
        // The new group gets GRUBU_ID 2, and a product moved to it by name takes that id.
        s->exec("INSERT INTO T_GRUBU (GRUBU) VALUES ('TATLILAR')");
        s->exec("UPDATE T_STOK SET GRUBU = 'TATLILAR' WHERE STOK_ID = 1");
        QCOMPARE(s->integer("SELECT GRUBU_ID FROM T_STOK WHERE STOK_ID = 1"), 2);
        // renaming a group keeps its products in it
        s->exec("UPDATE T_GRUBU SET GRUBU = 'İÇECEK' WHERE GRUBU_ID = 1");
        // KAHVE keeps GRUBU_ID 1 and now shows the new name, İÇECEK.
        QCOMPARE(s->value("SELECT GRUBU FROM T_STOK WHERE STOK_ID = 2").toString(), QString("İÇECEK"));
        QCOMPARE(s->integer("SELECT GRUBU_ID FROM T_STOK WHERE STOK_ID = 2"), 1);
    }

    void stockFollowsValidUndeletedMovements()
    {
        // Reads one column of product 1's T_STOK row as a number.
        auto stock = [&](const char* col) { return s->number(QStringLiteral("SELECT %1 FROM T_STOK WHERE STOK_ID = 1").arg(QLatin1String(col))); };
        s->exec("INSERT INTO T_FATURA (FATURA_ID, KAYIT_ID, TURU_ID) VALUES (1, 1, 3)");
        // A line under invoice 1, whose TURU_ID is 3, with MIKTAR_2 100 at price 2 gives TUTAR 200
        // and adds 100 to GIREN.
        s->exec("INSERT INTO T_STOK_HAREKET (FATURA_ID, STOK_ID, KAYIT_ID, MIKTAR_2, SATIS_FIYATI) VALUES (1, 1, 1, 100, 2)");
        QCOMPARE(s->number("SELECT TUTAR FROM T_STOK_HAREKET WHERE FATURA_ID = 1"), 200.0);
        openCheck(1);
        addLine(lastCheck(), 1);
        // A sale of 3 and a line of 10 under invoice 2, whose TURU_ID is 4, give CIKAN 3 + 10 = 13
        // and ENVANTER 100 − 13 = 87.
        s->exec("UPDATE T_STOK_HAREKET SET MIKTAR = 3 WHERE ADISYON_ID IS NOT NULL");
        s->exec("INSERT INTO T_FATURA (FATURA_ID, KAYIT_ID, TURU_ID) VALUES (2, 2, 4)");
        s->exec("INSERT INTO T_STOK_HAREKET (FATURA_ID, STOK_ID, KAYIT_ID, MIKTAR) VALUES (2, 1, 2, 10)");
        QCOMPARE(stock("GIREN"), 100.0);
        QCOMPARE(stock("CIKAN"), 13.0);
        QCOMPARE(stock("ENVANTER"), 87.0);
        s->exec("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE ADISYON_ID IS NOT NULL");  // cancelled sale
        s->exec("UPDATE T_STOK_HAREKET SET SILME_ID = 2 WHERE FATURA_ID = 2");           // deleted issue line
        // With the sale cancelled and the invoice 2 line deleted, neither counts: CIKAN 0 and
        // ENVANTER 100.
        QCOMPARE(stock("CIKAN"), 0.0);
        QCOMPARE(stock("ENVANTER"), 100.0);
        s->exec("UPDATE T_STOK_HAREKET SET STOK_ID = 2 WHERE FATURA_ID = 1");            // line moved to another product
        // Moving invoice 1's line to product 2 takes its 100 off product 1's GIREN and puts it in
        // product 2's ENVANTER.
        QCOMPARE(stock("GIREN"), 0.0);
        QCOMPARE(s->number("SELECT ENVANTER FROM T_STOK WHERE STOK_ID = 2"), 100.0);
    }

    void balancesFollowUndeletedMovements()
    {
        // a check closed by cash for 150, the way the closing windows write it
        Statement ins(s->tr, "INSERT INTO T_KASA_HAREKET (GIREN, TARIH, TURU_ID, KASA_ID, ISLEM_TIPI, ADISYON_ID, E_KULLANICI) "
                             "VALUES (:D_GIREN, :D_TARIH, 1, :D_KASA_ID, :D_ISLEM_TIPI, :D_ADISYON_ID, :D_E_KULLANICI)");
        // Parameters are bound by name, in the same way the closing windows write a close.
        ins.setParameter("D_GIREN", 150.0);
        ins.setParameter("D_TARIH", QDateTime::currentDateTime());
        ins.setParameter("D_KASA_ID", 1);
        ins.setParameter("D_ISLEM_TIPI", "ADISYON");
        ins.setParameter("D_ADISYON_ID", 9);
        ins.setParameter("D_E_KULLANICI", "admin");
        ins.execute();
        // SILME_ID was not given and reads 1 on the stored movement.
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE KASA_ID = 1 AND SILME_ID = 1"), 1);
        QCOMPARE(s->number("SELECT GIREN FROM T_KASA"), 150.0);
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA"), 150.0);
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ID, CIKAN, TURU_ID) VALUES (1, 20, 2)");
        // 150 in, 20 out: 130. Once the 150 is marked deleted, only the 20 out remains, so BAKIYE
        // is −20.
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA"), 130.0);
        s->exec("UPDATE T_KASA_HAREKET SET SILME_ID = 2 WHERE GIREN = 150");
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA"), -20.0);

        s->exec("INSERT INTO T_BANKA_HAREKET (BANKA_ID, GIREN, TURU_ID) VALUES (1, 75, 1)");
        QCOMPARE(s->number("SELECT BAKIYE FROM T_BANKA"), 75.0);
        // HESAP_TIPI POS gives HESAP_TIP_ID 1; changing it to KART gives 3.
        QCOMPARE(s->integer("SELECT HESAP_TIP_ID FROM T_BANKA"), 1);
        s->exec("UPDATE T_BANKA SET HESAP_TIPI = 'KART'");
        QCOMPARE(s->integer("SELECT HESAP_TIP_ID FROM T_BANKA"), 3);
    }

    void customerAccountGathersItsMovements()
    {
        // a credit sale of 80 and a cash collection of 50 written by name only
        s->exec("INSERT INTO T_DEKONT_HAREKET (CARI_ID, TURU_ID, GIREN, ISLEM_TIPI, TURU) VALUES (1, 1, 80, 'ADISYON', 'Adisyon')");
        // Only the register and bank names are given. The database resolves KASA_ID and BANKA_ID
        // to 1 from MERKEZ and POS 1.
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ADI, CARI_ID, GIREN, TURU_ID, ISLEM_TIPI) VALUES ('MERKEZ', 1, 50, 1, 'CARİ TAHSİLAT')");
        s->exec("INSERT INTO T_BANKA_HAREKET (BANKA_ADI, CARI_ID, CIKAN, TURU_ID, ISLEM_TIPI) VALUES ('POS 1', 1, 5, 2, 'KART ÖDEME')");
        QCOMPARE(s->integer("SELECT KASA_ID FROM T_KASA_HAREKET"), 1);
        QCOMPARE(s->integer("SELECT BANKA_ID FROM T_BANKA_HAREKET"), 1);
        // BORC 80 + 5 = 85, ALACAK 50, BAKIYE 85 − 50 = 35.
        QCOMPARE(s->number("SELECT BORC FROM T_CARI"), 85.0);
        QCOMPARE(s->number("SELECT ALACAK FROM T_CARI"), 50.0);
        QCOMPARE(s->number("SELECT BAKIYE FROM T_CARI"), 35.0);
        // each movement is found again by its kind and identifier
        Statement v(s->tr, "SELECT MODUL_ID, ISLEM_ID FROM T_CARI_HAREKET WHERE CARI_ID = 1 ORDER BY MODUL_ID");
        v.open();
        QList<int> modules;
        QSet<qint64> ids;
        while (v.fetch()) {
            modules << v.value(0).toInt();
            ids << v.value(1).toLongLong();
        }
        QCOMPARE(modules, (QList<int>{1, 2, 3}));
        QCOMPARE(ids.size(), 3);
        // The register movement's ISLEM_ID is the one the view shows for MODUL_ID 2.
        QCOMPARE(s->integer("SELECT ISLEM_ID FROM T_KASA_HAREKET WHERE MODUL_ID = 2"),
                 s->integer("SELECT ISLEM_ID FROM T_CARI_HAREKET WHERE MODUL_ID = 2"));
        // a deleted voucher leaves the account
        s->exec("UPDATE T_DEKONT_HAREKET SET SILME_ID = 2");
        // With the voucher's 80 marked deleted, BAKIYE becomes 5 − 50 = −45.
        QCOMPARE(s->number("SELECT BAKIYE FROM T_CARI"), -45.0);
    }

    // A movement whose register or bank name is changed takes its money to the account of the
    // new name; an unchanged name leaves the account as it is.
    void movementFollowsItsAccountNameOnUpdate()
    {
        // BAR and POS 2 are the second register and bank, the targets of the renames below.
        s->exec("INSERT INTO T_KASA (KASA_ADI) VALUES ('BAR')");
        s->exec("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('POS 2', 'POS')");
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ADI, GIREN, TURU_ID) VALUES ('MERKEZ', 40, 1)");
        s->exec("INSERT INTO T_BANKA_HAREKET (BANKA_ADI, GIREN, TURU_ID) VALUES ('POS 1', 30, 1)");
        s->exec("UPDATE T_KASA_HAREKET SET KASA_ADI = 'BAR'");
        s->exec("UPDATE T_BANKA_HAREKET SET BANKA_ADI = 'POS 2'");
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA WHERE KASA_ADI = 'MERKEZ'"), 0.0);
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA WHERE KASA_ADI = 'BAR'"), 40.0);
        QCOMPARE(s->number("SELECT BAKIYE FROM T_BANKA WHERE BANKA_ADI = 'POS 1'"), 0.0);
        QCOMPARE(s->number("SELECT BAKIYE FROM T_BANKA WHERE BANKA_ADI = 'POS 2'"), 30.0);
        // Changing only the amount, with the name left as BAR, moves BAR's balance from 40 to 45.
        s->exec("UPDATE T_KASA_HAREKET SET GIREN = 45");
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA WHERE KASA_ADI = 'BAR'"), 45.0);
    }

    void summaryViewListsEveryMoneyMovement()
    {
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ISLEM_TIPI) VALUES (1, 10, 1, 'BAHŞİŞ')");
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ID, CIKAN, TURU_ID, ISLEM_TIPI) VALUES (1, 4, 2, 'KİRA')");
        s->exec("INSERT INTO T_BANKA_HAREKET (BANKA_ID, GIREN, TURU_ID, ISLEM_TIPI) VALUES (1, 7, 1, 'ADISYON')");
        s->exec("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ISLEM_TIPI, SILME_ID) VALUES (1, 99, 1, 'X', 2)");
        // The row with SILME_ID 2 is left out: 3 rows, with 10 + 7 − 4 = 13 as their net.
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_GELIRGIDER"), 3);
        QCOMPARE(s->number("SELECT SUM(GIREN) - SUM(CIKAN) FROM T_GELIRGIDER"), 13.0);
        QCOMPARE(s->value("SELECT TURU FROM T_GELIRGIDER WHERE ISLEM_TIPI = 'KİRA'").toString(), QString("GİDER"));
    }

    void quantityChangesReachTheChangeLog()
    {
        openCheck(1);
        addLine(lastCheck(), 1);
        s->exec("UPDATE T_STOK_HAREKET SET MUTFAK_ACIKLAMA = 'AZ ŞEKERLİ'");  // not a quantity change
        // No log row is written for the kitchen note change.
        QCOMPARE(s->integer("SELECT COUNT(*) FROM W_STOKHAREKETLOG"), 0);
        s->exec("UPDATE T_STOK_HAREKET SET MIKTAR = 4");
        // Changing MIKTAR from 1 to 4 writes exactly one log row, carrying the time, the table and
        // product names, and the old and new quantity.
        Statement q(s->tr, "SELECT TARIH, MASA_ADI, STOK_ADI, ESKI_MIKTAR, YENI_MIKTAR FROM W_STOKHAREKETLOG");
        q.open();
        QVERIFY(q.fetch());
        QVERIFY(q.value("TARIH").toDateTime().isValid());
        QCOMPARE(q.value("MASA_ADI").toString(), QString("MASA 1"));
        QCOMPARE(q.value("STOK_ADI").toString(), QString("ÇAY"));
        QCOMPARE(q.value("ESKI_MIKTAR").toDouble(), 1.0);
        QCOMPARE(q.value("YENI_MIKTAR").toDouble(), 4.0);
        QVERIFY(!q.fetch());
    }

    void turkishOrderAndUpperCase()
    {
        // These products get STOK_ID above 2, which the query below uses to skip the seeded ones.
        for (const char* n : {"ÇORBA", "CACIK", "İSKENDER", "IZGARA", "ŞİŞ", "SALATA", "ÖZEL", "OMLET"})
            s->exec(QStringLiteral("INSERT INTO T_STOK (STOK_ADI) VALUES ('%1')").arg(QString::fromUtf8(n)));
        Statement q(s->tr, "SELECT STOK_ADI FROM T_STOK WHERE STOK_ID > 2 ORDER BY (STOK_ADI collate pxw_Turk)");
        q.open();
        QStringList names;
        while (q.fetch())
            names << q.value(0).toString();
        QCOMPARE(names, QStringList({"CACIK", "ÇORBA", "IZGARA", "İSKENDER", "OMLET", "ÖZEL", "SALATA", "ŞİŞ"}));
        s->exec("INSERT INTO T_GARSON (GARSON) VALUES ('istanbul ırmak')");
        // UPPER maps the dotted i to İ and the dotless ı to I.
        QCOMPARE(s->value("SELECT UPPER(GARSON) FROM T_GARSON").toString(), QString("İSTANBUL IRMAK"));
    }

    void settingsAndNumberingRowsExist()
    {
        // The main database has one numbering row. Settings live in a separate database whose one
        // T_AYAR and one T_DOKUNMATIK row carry the defaults asserted below.
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_NUMARATOR"), 1);
        QTemporaryDir d;
        Session settings(sv::test::freshSettingsDatabase(d.path()));
        QCOMPARE(settings.integer("SELECT COUNT(*) FROM T_AYAR"), 1);
        QCOMPARE(settings.integer("SELECT COUNT(*) FROM T_DOKUNMATIK"), 1);
        QCOMPARE(settings.value("SELECT TCP_ID FROM T_AYAR").toString(), QString("True"));
        QCOMPARE(settings.integer("SELECT TCP_ID_SURE FROM T_AYAR"), 5);
        QCOMPARE(settings.value("SELECT YAZICI_1 FROM T_AYAR").toString(), QString());
        QCOMPARE(settings.value("SELECT MASA_STRING FROM T_DOKUNMATIK").toString(), QString("###,###,##0.00"));
    }

    void administratorHasHashedPasswordAndEveryRight()
    {
        // SIFRE holds a hash that isPasswordHash recognises. Only the test administrator password
        // verifies against it.
        const QString stored = s->value("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = 1").toString();
        QVERIFY(sv::data::isPasswordHash(stored));
        QVERIFY(sv::data::verifyPassword(sv::test::adminPassword(), stored));
        QVERIFY(!sv::data::verifyPassword("wrong", stored));
        QCOMPARE(s->value("SELECT KULLANICI_ADI FROM T_KULLANICI WHERE KULLANICI_ID = 1").toString(), QString("admin"));
        // Every right listed by administratorRights for the schema must read "True" on user 1's
        // rights row.
        for (const QString& right : sv::test::administratorRights(sv::test::schemaOrigin()))
            QCOMPARE(s->value("SELECT " + right + " FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = 1").toString(), QString("True"));
        // new users continue after the administrator; numbers are not reused; rights go with the user
        s->exec("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('kasiyer')");
        // Deleting user 2 removes their rights row. The next user gets 3, not a reused 2.
        QCOMPARE(s->integer("SELECT KULLANICI_ID FROM T_KULLANICI WHERE KULLANICI_ADI = 'kasiyer'"), 2);
        s->exec("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, MODUL_KASA) VALUES (2, 'True')");
        s->exec("DELETE FROM T_KULLANICI WHERE KULLANICI_ID = 2");
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = 2"), 0);
        s->exec("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('garson')");
        QCOMPARE(s->integer("SELECT KULLANICI_ID FROM T_KULLANICI WHERE KULLANICI_ADI = 'garson'"), 3);
    }

    // The program's rights table and the rights columns of T_KULLANICI_HAREKET are the same
    // rights: a right added to one and not the other is found here.
    void rightsTableAgreesWithTheSchema()
    {
        // Every column except SN and KULLANICI_ID is a right, joined into one comma-separated
        // string and split back.
        QStringList inSchema = s->value("SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM RDB$RELATION_FIELDS "
                                        "WHERE RDB$RELATION_NAME = 'T_KULLANICI_HAREKET' "
                                        "AND RDB$FIELD_NAME NOT IN ('SN', 'KULLANICI_ID')")
                                       .toString()
                                       .split(',');
        QStringList inTable;
        for (const sv::data::RightInfo& r : sv::data::rightsTable()) {
            inTable << QLatin1String(r.column);
            // Looking a right up must return this same row, compared by address.
            QCOMPARE(&sv::data::rightInfo(r.right), &r);  // one row per right
        }
        // Both lists are sorted so the compare does not depend on the order LIST or rightsTable
        // gives.
        inSchema.sort();
        inTable.sort();
        QCOMPARE(inTable, inSchema);
    }

    // Two workstations selling the same product at different tables and closing into the same
    // register must not conflict; a real conflict on one row fails at once and says so.
    void ordinaryWorkOfTwoWorkstationsDoesNotConflict()
    {
        openCheck(1);
        openCheck(2);
        // The two checks are committed so the second session can see and use them.
        s->tr.commit();
        s->tr.start();
        Session other(db);
        const qint64 a1 = s->integer("SELECT ADISYON_ID FROM T_ADISYON WHERE MASA_ID = 1");
        const qint64 a2 = s->integer("SELECT ADISYON_ID FROM T_ADISYON WHERE MASA_ID = 2");

        // The sessions interleave writes on different rows that touch the same product and the
        // same register, and each expects no error.
        addLine(a1, 1);
        other.exec(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (%1, 1, 2)").arg(a2));
        s->exec("UPDATE T_MASA SET TUTAR = 12.5 WHERE MASA_ID = 1");
        other.exec("UPDATE T_MASA SET TUTAR = 12.5 WHERE MASA_ID = 2");
        s->exec(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1 WHERE ADISYON_ID = %1").arg(a1));
        other.exec(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1 WHERE ADISYON_ID = %1").arg(a2));
        s->exec(QStringLiteral("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ADISYON_ID) VALUES (1, 12.5, 1, %1)").arg(a1));
        other.exec(QStringLiteral("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ADISYON_ID) VALUES (1, 12.5, 1, %1)").arg(a2));
        s->tr.commit();
        other.tr.commit();

        s->tr.start();
        // Both closes reached the register: 12.5 + 12.5 = 25. Both lines count in the product's
        // CIKAN.
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA WHERE KASA_ID = 1"), 25.0);
        QCOMPARE(s->number("SELECT CIKAN FROM T_STOK WHERE STOK_ID = 1"), 2.0);
        QCOMPARE(counter(), lineSum());

        // the same row from both: the second writer fails at once, recognisably
        other.tr.start();
        // s holds this row uncommitted. The other session's update must throw a lock conflict at
        // once instead of waiting.
        s->exec("UPDATE T_MASA SET TUTAR = 1 WHERE MASA_ID = 1");
        try {
            other.exec("UPDATE T_MASA SET TUTAR = 2 WHERE MASA_ID = 1");
            QFAIL("the second writer was not refused");
        } catch (const Error& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
        }
    }

    // Partial sums of finished connections are folded together without changing the totals.
    void partialSumsFoldWhenConnectionsEnd()
    {
        openCheck(1);
        const qint64 a = lastCheck();
        s->tr.commit();
        // Each of three short connections adds one line, commits and ends, leaving its partial
        // sums behind.
        for (int i = 0; i < 3; ++i) {
            Session w(db);
            w.exec(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (%1, 1, 2)").arg(a));
            w.tr.commit();
        }
        s.reset();
        // A new connection folds the ended ones before the first statement below reads.
        s = std::make_unique<Session>(db);  // a new connection folds the finished ones
        {
            // a row another transaction holds is left for a later fold, without waiting for it
            Session holder(db);
            // A no-op update locks product 1's T_STOK_MIKTAR row in a transaction left open until
            // the block ends.
            holder.exec("UPDATE T_STOK_MIKTAR SET GIREN = GIREN WHERE STOK_ID = 1");
            // The fold finishes without waiting for holder: no T_HABERLESME_SAYAC rows with ATT_ID
            // other than 0 remain, the held product still has several T_STOK_MIKTAR rows, and its
            // totals read 3.
            s->exec("EXECUTE PROCEDURE P_SAYAC_TOPLA");
            QCOMPARE(s->integer("SELECT COUNT(*) FROM T_HABERLESME_SAYAC WHERE ATT_ID <> 0"), 0);
            QVERIFY(s->integer("SELECT COUNT(*) FROM T_STOK_MIKTAR WHERE STOK_ID = 1") > 1);
            QCOMPARE(counter(), lineSum());
            QCOMPARE(s->number("SELECT CIKAN FROM T_STOK WHERE STOK_ID = 1"), 3.0);
        }
        // With holder gone, a second fold collapses product 1 to a single T_STOK_MIKTAR row, with
        // the totals unchanged.
        s->exec("EXECUTE PROCEDURE P_SAYAC_TOPLA");
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_HABERLESME_SAYAC WHERE ATT_ID <> 0"), 0);
        QCOMPARE(counter(), lineSum());
        QCOMPARE(s->number("SELECT CIKAN FROM T_STOK WHERE STOK_ID = 1"), 3.0);
        QCOMPARE(s->integer("SELECT COUNT(*) FROM T_STOK_MIKTAR WHERE STOK_ID = 1"), 1);
    }

    // Closed means closed for every writer: a line of a paid or a cancelled check is neither
    // changed in what it bills, nor cancelled, deleted or moved off; no line moves onto it.
    // The kitchen's marks and the saved check's deletion stamp stay free.
    void closedCheckLinesRefuseEveryChange_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("change");
        // {A} and {B} are placeholders filled with the two check ids in the slot.
        const QString paid = "UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1 WHERE ADISYON_ID = {A}";
        const QString cancelled = "UPDATE T_ADISYON SET ACIK_KAPALI = 1, IPTAL_ID = 2 WHERE ADISYON_ID = {A}";
        const QList<QPair<const char*, QString>> changes = {
            {"cancel", "UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE ADISYON_ID = {A}"},
            {"quantity", "UPDATE T_STOK_HAREKET SET MIKTAR = 5 WHERE ADISYON_ID = {A}"},
            {"discount", "UPDATE T_STOK_HAREKET SET ISKONTO = 100 WHERE ADISYON_ID = {A}"},
            {"move off", "UPDATE T_STOK_HAREKET SET ADISYON_ID = {B} WHERE ADISYON_ID = {A}"},
            {"move on", "UPDATE T_STOK_HAREKET SET ADISYON_ID = {A} WHERE ADISYON_ID = {B}"},
            {"detach", "UPDATE T_STOK_HAREKET SET ADISYON_ID = NULL WHERE ADISYON_ID = {A}"},
            {"delete", "DELETE FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}"},
            {"new line", "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES ({A}, 1, 2)"},
        };
        // Each of the 8 changes is tried once after a paid close and once after a cancelling
        // close: 16 rows.
        for (const auto& [name, sql] : changes) {
            QTest::newRow(qPrintable(QStringLiteral("paid, ") + QLatin1String(name))) << paid << sql;
            QTest::newRow(qPrintable(QStringLiteral("cancelled, ") + QLatin1String(name))) << cancelled << sql;
        }
    }
    void closedCheckLinesRefuseEveryChange()
    {
        QFETCH(QString, close);
        QFETCH(QString, change);
        openCheck(1);
        const qint64 a = lastCheck();
        addLine(a, 1);
        // The second check, b, with a KAHVE line, is the other end for the "move off" and "move
        // on" rows.
        openCheck(2);
        const qint64 b = lastCheck();
        addLine(b, 2);
        auto fill = [&](QString sql) {
            return sql.replace("{A}", QString::number(a)).replace("{B}", QString::number(b));
        };
        s->exec(fill(close));
        // A snapshot of every line's SN, check, quantity, IPTAL_ID and ARA_TUTAR, compared after
        // the refused change to show nothing moved.
        const QString before = s->value("SELECT LIST(SN || ':' || ADISYON_ID || ':' || MIKTAR || ':' || IPTAL_ID || ':' || "
                                        "ARA_TUTAR) FROM T_STOK_HAREKET").toString();
        try {
            s->exec(fill(change));
            QFAIL("a closed check's line was changed");
        } catch (const Error& e) {
            // The error must name E_ADISYON_KAPALI, so a failure for any other reason does not
            // pass.
            QVERIFY2(e.message().contains("E_ADISYON_KAPALI"), qPrintable(e.message()));
        }
        QCOMPARE(s->value("SELECT LIST(SN || ':' || ADISYON_ID || ':' || MIKTAR || ':' || IPTAL_ID || ':' || "
                          "ARA_TUTAR) FROM T_STOK_HAREKET").toString(), before);
        // what the program does after a close keeps working: a paid check's units still go to the
        // kitchen, a cancelled check's never do; a saved check is deleted
        const QString claim = fill("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = MIKTAR WHERE ADISYON_ID = {A}");
        // Only the paid close has TAHSILAT_ID. Its claim succeeds and leaves YAZDIR_KALAN at 0,
        // while the cancelled close refuses it.
        if (close.contains("TAHSILAT_ID")) {
            s->exec(claim);
            QCOMPARE(s->number(fill("SELECT YAZDIR_KALAN FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}")), 0.0);
        } else {
            QVERIFY_THROWS_EXCEPTION(Error, s->exec(claim));
        }
        // Setting SILME_ID 2 on the closed check and clearing YAZDIR_CIKAN both go through. After
        // that, the claim is refused for either close.
        s->exec(fill("UPDATE T_ADISYON SET SILME_ID = 2, S_KULLANICI = 'admin' WHERE ADISYON_ID = {A}"));
        s->exec(fill("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = NULL WHERE ADISYON_ID = {A}"));
        QVERIFY_THROWS_EXCEPTION(Error, s->exec(claim));  // nor a deleted one's
    }

    // Money never lands on a deleted account: the delete is refused while any movement refers
    // to the account, even one another workstation has not committed yet; and a movement names
    // an existing account or is refused.
    void movementsKeepTheirAccounts()
    {
        // BAR becomes KASA_ID 2 and VELİ becomes CARI_ID 2, committed so the booking session can
        // use them.
        s->exec("INSERT INTO T_KASA (KASA_ADI) VALUES ('BAR')");
        s->exec("INSERT INTO T_CARI (CARI_ADI) VALUES ('VELİ')");
        s->tr.commit();
        s->tr.start();
        {
            Session booking(db);  // a close being booked elsewhere, not committed yet
            booking.exec("INSERT INTO T_KASA_HAREKET (KASA_ADI, GIREN, TURU_ID) VALUES ('BAR', 320, 1)");
            booking.exec("INSERT INTO T_DEKONT_HAREKET (CARI_ID, GIREN, TURU_ID) VALUES (2, 50, 1)");
            // Each delete must throw while booking's movements on BAR and VELİ are still
            // uncommitted.
            for (const char* sql : {"DELETE FROM T_KASA WHERE KASA_ADI = 'BAR'", "DELETE FROM T_CARI WHERE CARI_ID = 2"}) {
                try {
                    s->exec(QString::fromUtf8(sql));
                    QFAIL(sql);
                } catch (const Error&) {
                }
            }
            booking.tr.commit();
        }
        // After booking commits, BAR's balance holds its 320.
        QCOMPARE(s->number("SELECT BAKIYE FROM T_KASA WHERE KASA_ADI = 'BAR'"), 320.0);
        s->exec("UPDATE T_KASA_HAREKET SET SILME_ID = 2");  // a deleted movement keeps it too
        for (const char* sql : {"DELETE FROM T_KASA WHERE KASA_ADI = 'BAR'", "DELETE FROM T_CARI WHERE CARI_ID = 2"}) {
            try {
                s->exec(QString::fromUtf8(sql));
                QFAIL(sql);
            } catch (const Error& e) {
                // The deletes are refused with this error code even though the one register
                // movement is marked deleted.
                QVERIFY2(e.hasCode(335544466), qPrintable(e.message()));  // foreign key
            }
        }
        s->exec("DELETE FROM T_KASA WHERE KASA_ID = 1");  // no movement: goes
        // Each statement gives an account name that does not exist, or none at all. The error text
        // must carry the message paired with it.
        const QList<QPair<const char*, const char*>> orphans = {
            {"INSERT INTO T_KASA_HAREKET (KASA_ADI, GIREN, TURU_ID) VALUES ('YOK', 5, 1)", "Kasa bulunamadı"},
            {"INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID) VALUES (5, 1)", "Kasa bulunamadı"},
            {"UPDATE T_KASA_HAREKET SET KASA_ADI = 'YOK'", "Kasa bulunamadı"},
            {"INSERT INTO T_BANKA_HAREKET (BANKA_ADI, GIREN, TURU_ID) VALUES ('YOK', 5, 1)", "Banka hesabı bulunamadı"},
            {"INSERT INTO T_DEKONT_HAREKET (GIREN, TURU_ID) VALUES (5, 1)", "Cari bulunamadı"},
        };
        for (const auto& [sql, text] : orphans) {
            try {
                s->exec(QString::fromUtf8(sql));
                QFAIL(sql);
            } catch (const Error& e) {
                QVERIFY2(e.message().contains(QString::fromUtf8(text)), qPrintable(e.message()));
            }
        }
    }

    // Two administrators creating the same user name at once: the second is refused.
    void userNamesAreUnique()
    {
        s->exec("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('ayse')");
        // The second session tries the same name while s has not committed its insert, and must be
        // refused.
        Session other(db);
        try {
            other.exec("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('ayse')");
            QFAIL("a second user of the same name");
        } catch (const Error&) {
        }
        s->tr.commit();
        // The second session rolls back and restarts, then tries again after s has committed, and
        // must get the unique key error.
        other.tr.rollback();
        other.tr.start();
        try {
            other.exec("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('ayse')");
            QFAIL("a second user of the same name");
        } catch (const Error& e) {
            QVERIFY2(e.hasCode(335544665), qPrintable(e.message()));  // unique key
        }
    }

    // A move, a merge or a cancel changes no line; the others' part of the counter moves anyway.
    void checkAndTableChangesReachTheOthersCounter()
    {
        openCheck(1);
        addLine(lastCheck(), 1);
        s->tr.commit();
        s->tr.start();
        Session other(db);
        // Read from the second session, so the value seen is the part of the counter for the other
        // connection's changes.
        const qint64 before = other.integer("SELECT DIGER FROM STOK_HAREKET_COUNT");
        // Moving the check changes no line, yet the second session's reading of DIGER changes
        // after both commit and restart.
        s->exec("UPDATE T_ADISYON SET MASA_ID = 2");
        s->tr.commit();
        s->tr.start();
        // Committing and restarting gives the second session a fresh snapshot, so it sees s's
        // committed change.
        other.tr.commit();
        other.tr.start();
        const qint64 moved = other.integer("SELECT DIGER FROM STOK_HAREKET_COUNT");
        QVERIFY(moved != before);
        // Renaming the table changes the second session's DIGER again.
        s->exec("UPDATE T_MASA SET MASA_ADI = 'BAHÇE' WHERE MASA_ID = 2");
        s->tr.commit();
        other.tr.commit();
        other.tr.start();
        QVERIFY(other.integer("SELECT DIGER FROM STOK_HAREKET_COUNT") != moved);
        // and the line counter still equals the lines' stamps
        s->tr.start();
        QCOMPARE(counter(), lineSum());
    }

    // Whole kuruş: a line's amount and discount are rounded half away from zero on their
    // decimal value, and the subtotal is their difference.
    void lineAmountsAreWholeKurus_data()
    {
        // Worked rows: 10 percent of 12.35 is 1.235, kept as 1.24 with 11.11 left; 12.5 percent of
        // 75 is 9.375, kept as 9.38 with 65.62 left; 0.5 × 2.25 = 1.125 becomes 1.13; 33.333
        // percent of 100 becomes 33.33 with 66.67 left.
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("amounts");  // TUTAR / ISKONTO_TUTAR / ARA_TUTAR
        QTest::newRow("10 % off 12,35") << 12.35 << 1.0 << 10.0 << "12.35/1.24/11.11";
        QTest::newRow("12,5 % off 75") << 75.0 << 1.0 << 12.5 << "75.00/9.38/65.62";
        QTest::newRow("1,235 a unit") << 1.235 << 1.0 << 0.0 << "1.24/0.00/1.24";
        QTest::newRow("half of 2,25") << 2.25 << 0.5 << 0.0 << "1.13/0.00/1.13";
        QTest::newRow("a third off") << 100.0 << 1.0 << 33.333 << "100.00/33.33/66.67";
    }
    void lineAmountsAreWholeKurus()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, discount);
        QFETCH(QString, amounts);
        openCheck(1);
        // The price, quantity and discount are bound as parameters, so they reach the database as
        // double values, not SQL text.
        Statement ins(s->tr, "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID, SATIS_FIYATI, MIKTAR, ISKONTO) "
                             "VALUES (:A, 1, 2, :F, :M, :I)");
        ins.setParameter("A", lastCheck());
        ins.setParameter("F", price);
        ins.setParameter("M", quantity);
        ins.setParameter("I", discount);
        ins.execute();
        Statement q(s->tr, "SELECT TUTAR, ISKONTO_TUTAR, ARA_TUTAR FROM T_STOK_HAREKET");
        q.open();
        QVERIFY(q.fetch());
        // %1 without L formats with a dot and two decimals, the form used in the amounts column.
        const QString got = QStringLiteral("%1/%2/%3").arg(q.value(0).toDouble(), 0, 'f', 2)
                                .arg(q.value(1).toDouble(), 0, 'f', 2).arg(q.value(2).toDouble(), 0, 'f', 2);
        QCOMPARE(got, amounts);
        // stored exactly as the kuruş they print as
        for (int c = 0; c < 3; ++c)
            QCOMPARE(q.value(c).toDouble(), QString::number(q.value(c).toDouble(), 'f', 2).toDouble());
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
