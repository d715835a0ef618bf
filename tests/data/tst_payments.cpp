// The payment table against the schema it names: every column, table and right a row gives
// exists, the account types are the ones the database derives, and the ids are unique.
#include "data/payments.h"
#include "testdb.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace sv;

// Checks the payment tables in data/payments.h against a new main database's system tables. One
// transaction, opened in initTestCase and rolled back in cleanupTestCase, serves every slot, so
// the bank rows inserted while checking account types never persist. columnsOf lists a table's
// columns from RDB$RELATION_FIELDS, and requireColumns turns an empty list into a "no table"
// failure and each absent name into its own failure, labelled with the part or kind being checked.
// The slots walk paymentParts(), paymentKinds() and accountTypes(), checking that ids, amount
// columns and panel commands are unique and that the lookup functions return the same table
// entries.
class TestPayments : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Opened once for the whole case on the database made in the temporary directory.
    fb::Connection db;
    // Started in initTestCase and shared by every slot. Nothing it writes is committed.
    std::unique_ptr<fb::Transaction> trans;

    // The columns of a table as the database lists them (upper case, trimmed).
    QSet<QString> columnsOf(const QString& table)
    {
        // Names in RDB$RELATION_FIELDS are padded, hence TRIM. The table name must be given in the
        // stored upper case, or the set comes back empty.
        fb::Statement st(*trans, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                             "WHERE RDB$RELATION_NAME = :T"));
        st.setParameter(QStringLiteral("T"), table);
        st.open();
        QSet<QString> columns;
        while (st.fetch())
            columns.insert(st.value(0).toString());
        st.close();
        return columns;
    }
    void requireColumns(const QString& table, const QStringList& columns, const QString& why)
    {
        const QSet<QString> has = columnsOf(table);
        // An empty column set is taken to mean the table does not exist.
        QVERIFY2(!has.isEmpty(), qPrintable(QStringLiteral("%1: no table %2").arg(why, table)));
        for (const QString& c : columns)
            QVERIFY2(has.contains(c), qPrintable(QStringLiteral("%1: %2 has no column %3").arg(why, table, c)));
    }

private slots:
    void initTestCase()
    {
        db.open(test::freshMainDatabase(tmp.path()), test::credentials());
        trans = std::make_unique<fb::Transaction>(db);
        trans->start();
    }
    void cleanupTestCase()
    {
        // The rollback drops every row the slots inserted before the connection closes.
        trans->rollback();
        trans.reset();
        db.close();
    }

    void everyPartNamesColumnsTheSchemaHas()
    {
        QSet<QString> amounts, endOfDay;
        for (const data::PaymentPartRow& part : data::paymentParts()) {
            const QString why = QLatin1String(part.amountColumn);
            // No two payment parts may book onto the same T_ADISYON amount column.
            QVERIFY2(!amounts.contains(why), "two parts on one amount column");
            amounts.insert(why);
            // endOfDay is a set, so the size compare after the loop fails if two parts share an
            // end-of-day column.
            endOfDay.insert(QLatin1String(part.endOfDayColumn));
            requireColumns(QStringLiteral("T_ADISYON"), {why}, why);
            // what the close books and what deleting a saved check marks
            QStringList booked{QStringLiteral("GIREN"), QStringLiteral("TARIH"), QStringLiteral("TURU_ID"),
                               QLatin1String(part.accountColumn), QStringLiteral("ISLEM_TIPI"),
                               QStringLiteral("ADISYON_ID"), QStringLiteral("SILME_ID"),
                               QStringLiteral("S_KULLANICI"), QStringLiteral("S_TARIH")};
            // E_KULLANICI and TURU are required only for parts whose withUser or turu flags are
            // set.
            if (part.withUser)
                booked << QStringLiteral("E_KULLANICI");
            if (part.turu)
                booked << QStringLiteral("TURU");
            requireColumns(QLatin1String(part.bookingTable), booked, why);
            requireColumns(QLatin1String(part.accountTable),
                           {QLatin1String(part.accountColumn), QLatin1String(part.accountName)}, why);
            // Only parts marked with accountType need HESAP_TIP_ID on their account table.
            if (part.accountType)
                requireColumns(QLatin1String(part.accountTable), {QStringLiteral("HESAP_TIP_ID")}, why);
        }
        QCOMPARE(endOfDay.size(), amounts.size());
    }

    void everyKindIsOneTahsilatIdWithItsRightAndParts()
    {
        QSet<int> ids;
        QSet<QString> commands;
        const QSet<QString> rights = columnsOf(QStringLiteral("T_KULLANICI_HAREKET"));
        for (const data::PaymentKind& kind : data::paymentKinds()) {
            QVERIFY2(!ids.contains(kind.tahsilatId), "two kinds on one TAHSILAT_ID");
            ids.insert(kind.tahsilatId);
            // The lookup by TAHSILAT_ID must return the same table entry, compared by address, not
            // a copy.
            QCOMPARE(data::paymentKind(kind.tahsilatId), &kind);
            // Each kind's right must be a column of T_KULLANICI_HAREKET, where the user's rights
            // are stored.
            QVERIFY2(rights.contains(QLatin1String(data::rightInfo(kind.right).column)), kind.name);
            // Panel commands must be distinct across kinds.
            QVERIFY(!commands.contains(QLatin1String(kind.panelCommand)));
            commands.insert(QLatin1String(kind.panelCommand));
            QVERIFY(!kind.parts.isEmpty());
            QVERIFY(!QString::fromUtf8(kind.deleteQuestion).isEmpty());
            // a kind that takes the customer books the check's FIS_NO with each part
            if (kind.customer)
                for (const data::PaymentPart part : kind.parts)
                    requireColumns(QLatin1String(data::paymentPart(part).bookingTable), {QStringLiteral("FIS_NO")},
                                   QLatin1String(kind.name));
        }
        // An empty QVariant and an id with no kind both give nullptr.
        QCOMPARE(data::paymentKind(QVariant()), nullptr);
        QCOMPARE(data::paymentKind(99), nullptr);
        requireColumns(QStringLiteral("T_ADISYON"), {QStringLiteral("TAHSILAT_ID"), QStringLiteral("CARI_ID")},
                       QStringLiteral("close"));
    }

    // The database derives HESAP_TIP_ID from HESAP_TIPI; the table's numbers are the same.
    void accountTypesAreTheOnesTheDatabaseDerives()
    {
        // For each account type a bank named after its id is inserted with that HESAP_TIPI. The
        // database's derived HESAP_TIP_ID must equal the table's id, and hesapTipiOf must map back
        // to the same text.
        for (const data::AccountTypeRow& type : data::accountTypes()) {
            const QString name = QStringLiteral("HESAP %1").arg(int(type.id));
            trans->execute(QStringLiteral("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('%1', '%2')")
                            .arg(name, QLatin1String(type.hesapTipi)));
            QCOMPARE(trans->selectValue(QStringLiteral("SELECT HESAP_TIP_ID FROM T_BANKA WHERE BANKA_ADI = '%1'").arg(name))
                         .toInt(),
                     int(type.id));
            QCOMPARE(data::hesapTipiOf(type.id), QLatin1String(type.hesapTipi));
        }
        // The two check modes map to TURU_ID 1 and 2.
        QCOMPARE(data::checkMode(data::CheckMode::Main).turuId, 1);
        QCOMPARE(data::checkMode(data::CheckMode::Sub).turuId, 2);
    }
};

QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
