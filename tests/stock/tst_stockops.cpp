// Products, groups, button order, code drawing and the menu list, through their operations.
#include "data/cardrules.h"
#include "data/numbering.h"
#include "stock/documents.h"
#include "stock/groups.h"
#include "stock/menulist.h"
#include "stock/products.h"
#include "platform/report/reporterror.h"
#include "workstation.h"

#include <QImage>
#include <QtTest>

using namespace sv;
using data::Tdm;
using test::Workstation;
using test::committed;
using test::execCommitted;

namespace {

// Closes and reopens Q_Kullanici so that users inserted with execCommitted since it was last
// opened can be found. It then leaves the dataset on the named user's row. The rights checks in
// these tests, such as mayEditProducts, follow that row.
void logIn(Tdm& dm, const QString& user)
{
    dm.Q_Kullanici->close();
    dm.Q_Kullanici->open();
    QVERIFY(dm.Q_Kullanici->locate("KULLANICI_ADI", user));
}

// Collects STOK_ADI from every row in dataset order, fetching all rows before walking from the
// first. QStringList comparisons are order-sensitive, so the expected lists must follow the
// dataset's order.
QStringList names(ds::Dataset* ds)
{
    QStringList out;
    ds->fetchAll();
    for (ds->first(); !ds->eof(); ds->next())
        out << ds->field("STOK_ADI").asString();
    return out;
}

}  // namespace

// init gives each test a new Workstation and cleanup drops it. The assertions count on the seeded
// data: 40 products, the stock counter N_STOK_KODU at 40, and the prefix drawn codes start with,
// STK.
class TestStockOps : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    Tdm& dm() { return w->dm(); }

private slots:
    void init()
    {
        // Logging in as admin gives the right the product, group and order changes check for.
        w = std::make_unique<Workstation>();
        logIn(dm(), "admin");
    }
    void cleanup() { w.reset(); }

    // Typed text is matched as a prefix of the name, and quote characters count as plain
    // characters. "PİDE" finds nothing, although KIYMALI PİDE contains it, because it does not
    // start the name.
    void searchTakesTypedTextLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("prefix") << "KIY" << QStringList{"KIYMALI PİDE"};
        QTest::newRow("apostrophe") << "ANNE'" << QStringList{"ANNE'NİN KEKİ"};
        QTest::newRow("lone quote") << "'" << QStringList{"'ÖZEL' ÇORBA"};
        QTest::newRow("injection attempt") << "X' OR '1'='1" << QStringList{};
        QTest::newRow("not a prefix") << "PİDE" << QStringList{};
    }
    void searchTakesTypedTextLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // The doubled quotes in the SQL literals store ANNE'NİN KEKİ and 'ÖZEL' ÇORBA, so the
        // apostrophe and lone-quote rows have names to match.
        execCommitted(w->mainDb(), "INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI) VALUES ('ANNE''NİN KEKİ', 1)");
        execCommitted(w->mainDb(), "INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI) VALUES ('''ÖZEL'' ÇORBA', 1)");
        stock::openProductList(dm());
        stock::searchProducts(dm(), typed);
        QCOMPARE(names(dm().Q_Stok), expected);
        stock::closeProductList(dm());
        // Closing the product list also deactivates Q_Stok.
        QVERIFY(!dm().Q_Stok->isActive());
    }

    // Whatever narrowed Q_Stok (a search, the physical stock, a group's button order), the list
    // that closes leaves it on every product: a window that only opens it (a document line's
    // "Düzenle", the sales datasets) finds any product.
    void closedListLeavesEveryProduct_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("product search") << 0;
        QTest::newRow("physical stock search") << 1;
        QTest::newRow("a group's button order") << 2;
    }
    void closedListLeavesEveryProduct()
    {
        QFETCH(int, list);
        const int all = committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK").toInt();
        // Guards that some products have STOK_TIPI_ID 1, so the physical stock branch has rows to
        // narrow.
        QVERIFY(committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK WHERE STOK_TIPI_ID = 1").toInt() > 0);
        if (list == 0) {
            stock::openProductList(dm());
            stock::searchProducts(dm(), "KIY");
            stock::closeProductList(dm());
        } else if (list == 1) {
            stock::openPhysicalStock(dm());
            stock::searchPhysicalStock(dm(), "K");
            stock::closePhysicalStock(dm());
        } else {
            // Uses the lowest group id present. While the ProductOrder object lives, Q_Stok shows
            // only that group's products, which recordCount below all proves. The object is
            // destroyed when this branch ends.
            const int grubuId = committed(w->mainDb(), "SELECT MIN(GRUBU_ID) FROM T_STOK").toInt();
            stock::ProductOrder order(dm(), grubuId);
            QVERIFY(dm().Q_Stok->recordCount() < all);
        }
        // Reopening without any search is what a window that only opens Q_Stok does.
        dm().Q_Stok->open();
        QCOMPARE(names(dm().Q_Stok).size(), all);
    }

    void emptySearchListsEveryNamedProduct()
    {
        // A 41st product with a NULL name is added. The expected 40 shows that an empty search
        // lists only the named products.
        execCommitted(w->mainDb(), "INSERT INTO T_STOK (STOK_ADI) VALUES (NULL)");
        stock::openProductList(dm());
        stock::searchProducts(dm(), "");
        QCOMPARE(names(dm().Q_Stok).size(), 40);
    }

    // The checks run in order: code, then name, then price. The first failing field is reported
    // with its message, so an all-empty card reports Code. The price must parse as a number: "abc"
    // is refused like an empty price, while "0" and "12,50" pass.
    void productValidation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        using F = stock::ProductField;
        QTest::newRow("all empty: code first") << "" << "" << "" << int(F::Code) << "Kodunu giriniz!";
        QTest::newRow("no name") << "S1" << "" << "5" << int(F::Name) << "Adını giriniz!";
        QTest::newRow("no price") << "S1" << "ÇAY" << "" << int(F::Price) << "fiyatı giriniz!";
        QTest::newRow("price not a number") << "S1" << "ÇAY" << "abc" << int(F::Price) << "fiyatı giriniz!";
        QTest::newRow("zero price accepted") << "S1" << "ÇAY" << "0" << int(F::None) << "";
        QTest::newRow("decimal price") << "S1" << "ÇAY" << "12,50" << int(F::None) << "";
    }
    void productValidation()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(int, field);
        QFETCH(QString, message);
        // In the Turkish locale the comma is the decimal separator, which "12,50" relies on.
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        const auto check = stock::checkProduct(code, name, price);
        QCOMPARE(int(check.field), field);
        QCOMPARE(check.message, message);
    }

    // Both workstations draw from the one T_NUMARATOR row, taking turns. Ten rounds give 20
    // distinct codes, STK41 through STK60, and leave the committed counter at 60.
    void twoWorkstationsNeverDrawTheSameCode()
    {
        Workstation other(w->mainDb());
        logIn(other.dm(), "admin");
        // The other workstation reads the numbering row, as its numbering window would.
        other->T_Numarator->open();
        QSet<QString> codes;
        for (int i = 0; i < 10; ++i) {
            codes << data::drawCode(dm(), data::CodeKind::Stok);
            codes << data::drawCode(other.dm(), data::CodeKind::Stok);
        }
        QCOMPARE(codes.size(), 20);
        for (int n = 41; n <= 60; ++n)
            QVERIFY2(codes.contains("STK" + QString::number(n)), qPrintable(QString::number(n)));
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), 60);
        // The final draw of the loop is made by the other workstation, so its 60 shows that its
        // own draw re-reads the row.
        QCOMPARE(other->T_Numarator->field("N_STOK_KODU").asInteger(), 60);  // re-read after its own draw
    }

    // The other workstation posts 100 without committing, so the row stays locked. A draw here
    // must fail with a lock conflict rather than read past the lock. After the commit the next
    // draw takes 100 + 1, giving STK101.
    void drawWaitsOutAPendingCounterEditThenReportsIt()
    {
        Workstation other(w->mainDb());
        other->T_Numarator->open();
        other->T_Numarator->edit();
        other->T_Numarator->field("N_STOK_KODU").setValue(100);
        other->T_Numarator->post();  // posted, not committed: the row is locked
        try {
            data::drawCode(dm(), data::CodeKind::Stok);
            QFAIL("a locked counter was drawn");
        } catch (const fb::Error& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
        }
        other->commitMain();
        QCOMPARE(data::drawCode(dm(), data::CodeKind::Stok), QString("STK101"));
    }

    // When the card shows no code, generateProductCode sets STOK_KODU to the prefix followed by
    // the counter plus one, commits the counter and returns true. For example, "S" and 40 give
    // S41, and an empty prefix gives just 41. When a code is already shown, it returns false and
    // the field and counter stay as they were (40).
    void generateCode_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("counter");
        QTest::newRow("prefix and next number") << "S" << "" << "S41" << 41;
        QTest::newRow("empty prefix") << "" << "" << "41" << 41;
        QTest::newRow("code already shown") << "S" << "X9" << "" << 40;
    }
    void generateCode()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        QFETCH(QString, code);
        QFETCH(int, counter);
        // Writes the prefix for this data row straight into the numbering row.
        execCommitted(w->mainDb(), "UPDATE T_NUMARATOR SET M_STOK_KODU = '" + prefix + "'");
        stock::openProductList(dm());
        stock::appendProduct(dm());
        QCOMPARE(stock::generateProductCode(dm(), shown), !code.isEmpty());
        QCOMPARE(dm().Q_Stok->field("STOK_KODU").asString(), code);
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), counter);
    }

    // The first card draws STK41 and its counter is committed, so abandoning the card does not
    // give the number back. The next card gets STK42.
    void cancelledCardStillUsesItsNumber()
    {
        stock::openProductList(dm());
        QVERIFY(stock::newProductCard(dm()));
        QVERIFY(stock::generateProductCode(dm(), ""));
        data::abandonCardRow(dm(), *dm().Q_Stok);
        QVERIFY(stock::newProductCard(dm()));
        QVERIFY(stock::generateProductCode(dm(), ""));
        QCOMPARE(dm().Q_Stok->field("STOK_KODU").asString(), QString("STK42"));
    }

    void productChangesNeedTheRight()
    {
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('kasa')");
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, MODUL_STOK) "
                                   "SELECT KULLANICI_ID, 'true' FROM T_KULLANICI WHERE KULLANICI_ADI = 'kasa'");
        logIn(dm(), "kasa");  // "true" is not "True": no right
        QVERIFY(!stock::mayEditProducts(dm()));
        stock::openProductList(dm());
        // Each change is wrapped in a lambda so that the call is made inside
        // QVERIFY_THROWS_EXCEPTION. For the last entry, merely constructing a ProductOrder counts
        // as a change.
        const std::function<void()> changes[] = {
            [&] { stock::appendProduct(dm()); },
            [&] { stock::newProductCard(dm()); },
            [&] { stock::generateProductCode(dm(), ""); },
            [&] { stock::saveProduct(dm()); },
            [&] { stock::deleteProduct(dm()); },
            [&] { stock::ProductOrder order(dm(), 1); },
        };
        for (const auto& change : changes)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, change());
        // The counter still at 40 and 40 products show that none of the refused changes reached
        // the database.
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), 40);
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK").toInt(), 40);
    }

    // Neither deletion is followed by commitMain here. The committed counts show that
    // deleteProduct and deleteGroup commit on their own.
    void confirmedDeletionsAreCommitted()
    {
        stock::openProductList(dm());
        QVERIFY(dm().Q_Stok->locate("STOK_ADI", "SU"));
        stock::deleteProduct(dm());
        stock::openGroupList(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "TATLILAR"));
        stock::deleteGroup(dm());
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK WHERE STOK_ADI = 'SU'").toInt(), 0);
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GRUBU WHERE GRUBU = 'TATLILAR'").toInt(), 0);
    }

    // TATLILAR holds 6 products. Clearing and saving sets their SIRA_NO to NULL. Because the
    // table-wide NULL count is also 6, no other group's positions were cleared.
    void buttonOrderResetTouchesOnlyTheShownGroup()
    {
        stock::openGroupList(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "TATLILAR"));
        const int tatlilar = dm().Q_Grubu->field("GRUBU_ID").asInteger();
        {
            stock::ProductOrder order(dm(), tatlilar);
            QCOMPARE(dm().Q_Stok->recordCount(), 6);
            order.clear();
            order.save();
        }
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK WHERE SIRA_NO IS NULL").toInt(), 6);
        QCOMPARE(committed(w->mainDb(), QString("SELECT COUNT(*) FROM T_STOK WHERE SIRA_NO IS NULL AND GRUBU_ID = %1")
                                            .arg(tatlilar))
                     .toInt(),
                 6);
    }

    // The group's position 9 is posted but not committed when the button order opens. Clearing
    // puts KayitModu at 2, and abandoning returns it to 0 and shows the stored positions again.
    // The committed 9 and the zero NULL positions together show that abandoning dropped only the
    // order's changes, and the group list's edit still reached the database.
    void abandoningTheButtonOrderKeepsTheGroupListsWork()
    {
        stock::openGroupList(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "ÇORBALAR"));
        QVERIFY(stock::setPosition(*dm().Q_Grubu, "9"));
        dm().Q_Grubu->post();  // posted in the group list, committed with the next commit
        const int corbalar = dm().Q_Grubu->field("GRUBU_ID").asInteger();
        {
            stock::ProductOrder order(dm(), corbalar);
            order.clear();
            QCOMPARE(dm().flags.KayitModu, 2);
            order.abandon();
            QCOMPARE(dm().flags.KayitModu, 0);
            dm().Q_Stok->first();
            QVERIFY(!dm().Q_Stok->field("SIRA_NO").isNull());  // shown again as stored
        }
        QCOMPARE(committed(w->mainDb(), "SELECT SIRA_NO FROM T_GRUBU WHERE GRUBU = 'ÇORBALAR'").toInt(), 9);
        QCOMPARE(committed(w->mainDb(), QString("SELECT COUNT(*) FROM T_STOK WHERE SIRA_NO IS NULL")).toInt(), 0);
    }

    void groupListReset()
    {
        stock::openGroupList(dm());
        // clearGroupOrder does not commit by itself, so the test commits before counting.
        stock::clearGroupOrder(dm());
        dm().commitMain();
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GRUBU WHERE SIRA_NO IS NOT NULL").toInt(), 0);
    }

    // Typed text is trimmed, so " 7 " stores 7, and empty text stores NULL. "7a" is refused and
    // leaves the field at the 1 that ÇORBALAR already holds.
    void positions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("number") << " 7 " << true << QVariant(7);
        QTest::newRow("empty clears") << "" << true << QVariant();
        QTest::newRow("not a number") << "7a" << false << QVariant(1);
    }
    void positions()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        stock::openGroupList(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "ÇORBALAR"));
        QCOMPARE(stock::setPosition(*dm().Q_Grubu, typed), accepted);
        QCOMPARE(dm().Q_Grubu->field("SIRA_NO").value(), stored);
    }

    // A file inside the program folder is referenced by its relative path. A file outside it is
    // copied into resim/ and referenced there. Picking the same file again reuses that copy, while
    // a different file with the same name gets the _2 suffix.
    void pictureReferences()
    {
        const QString program = w->folder();
        QTemporaryDir outside;
        auto picture = [](const QString& path, Qt::GlobalColor colour) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(colour);
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(img.save(path, "BMP"));
        };
        picture(program + "/resimler/cay.bmp", Qt::red);
        picture(outside.path() + "/kola.bmp", Qt::blue);
        picture(outside.path() + "/b/kola.bmp", Qt::green);

        QCOMPARE(stock::pictureReference(program, program + "/resimler/cay.bmp"), QString("resimler/cay.bmp"));
        QCOMPARE(stock::pictureReference(program, outside.path() + "/kola.bmp"), QString("resim/kola.bmp"));
        QVERIFY(QFile::exists(program + "/resim/kola.bmp"));
        // the same file again reuses its copy; another file of that name gets a name of its own
        QCOMPARE(stock::pictureReference(program, outside.path() + "/kola.bmp"), QString("resim/kola.bmp"));
        QCOMPARE(stock::pictureReference(program, outside.path() + "/b/kola.bmp"), QString("resim/kola_2.bmp"));

        QString error;
        // The relative path of this file is 30 + 1 + 30 + 4 = 65 characters. It is refused with an
        // error text, while the 16-character resimler/cay.bmp passes.
        const QString deep = program + "/" + QString(30, 'a') + "/" + QString(30, 'b') + ".bmp";
        picture(deep, Qt::black);
        QCOMPARE(stock::pictureReference(program, deep, &error), QString());
        QVERIFY(!error.isEmpty());
        // A file that does not exist also yields an empty reference.
        QCOMPARE(stock::pictureReference(program, program + "/yok.bmp", &error), QString());

        // picturePath turns the stored backslashes into slashes and joins the result to the
        // program folder. A blank reference gives an empty path.
        QCOMPARE(stock::picturePath(program, "resimler\\cay.bmp"), program + "/resimler/cay.bmp");
        QCOMPARE(stock::picturePath(program, "  "), QString());
    }

    void menuListPrintsEveryProductByGroup()
    {
        QDir().mkpath(w->folder() + "/rapor");
        // The template must be in the program's rapor folder; the test at 360 shows that leaving
        // it out throws ReportError.
        QVERIFY(QFile::copy(SV_RAPOR_DIR "/menulistesi.xml", w->folder() + "/rapor/menulistesi.xml"));
        data::WorkQueries work(dm());
        // prepareMenuList fills work[8] with all 40 products and makes it the report's dataset.
        // Group names print in order, with ÇORBALAR ahead of TATLILAR.
        const QString text = stock::prepareMenuList(dm(), work[8]).plainText();
        QCOMPARE(work[8].recordCount(), 40);
        QCOMPARE(dm().Report.dt_Dataset1, &work[8]);
        for (const char* expected : {"ÇORBALAR", "MERCİMEK ÇORBASI", "SOĞUK İÇECEKLER", "ŞEFTALİ SUYU"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(text.indexOf("ÇORBALAR") < text.indexOf("TATLILAR"));
    }

    void missingMenuListTemplateIsAnError()
    {
        data::WorkQueries work(dm());
        QVERIFY_THROWS_EXCEPTION(report::ReportError, stock::prepareMenuList(dm(), work[8]));
    }
};

QTEST_MAIN(TestStockOps)
#include "tst_stockops.moc"
