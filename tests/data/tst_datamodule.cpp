// The data module's datasets and rules, as the windows use them.
#include "data/datamodule.h"
#include "platform/text/workstation.h"
#include "workstation.h"

#include <QtTest>

using namespace sv;
using test::committed;
using data::Tdm;
using ds::Dataset;
using ds::State;
using test::Workstation;

namespace {

// Exercises the data module's datasets and hooks the way the sales, settings, rights, invoice and
// backup windows drive them. Each slot starts from init(), which builds a new Workstation, wraps
// its Tdm in WorkQueries and installs a paintTableButton hook that overwrites one Painted record
// with the table id, colour and caption of the latest paint and bumps its count. Slots drive
// datasets through locate, append, edit and post, then check field values and what committed()
// reads back from the database files. Sales slots must call openSales() before
// openTableWithLine(), because the helper expects Q_Masa, Q_Adisyon, Q_Stok and Q_Stok_Hareket to
// be open already. Painted keeps only the last paint, so asserts see the state after the final
// post.
struct Painted {
    int masa = 0, colour = 0;
    QString caption;
    int count = 0;
};

// Selects a table and opens its first check with one product, as order entry does.
void openTableWithLine(Tdm& dm, int masaId, const QString& product)
{
    // The order matters: the check is posted while the wanted Q_Masa row is current, the table row
    // is edited after that, and the line is appended last so it goes onto that check. Callers pass
    // an id and a product name that exist in the test data; the locate results are not checked
    // here.
    dm.Q_Masa->locate("MASA_ID", masaId);
    dm.Q_Adisyon->append();
    dm.Q_Adisyon->post();
    dm.Q_Masa->edit();
    // The opening time is what minutesJoinTheCaptionWhenShown expects to see as "0dk." when
    // MASA_ZAMANLAYICI is on.
    dm.Q_Masa->field("ACILIS_TARIHI").setValue(QDateTime::currentDateTime());
    dm.Q_Masa->post();
    dm.Q_Stok->locate("STOK_ADI", product);
    dm.Q_Stok_Hareket->append();
    // Only STOK_ID is given. The product name, price and amounts that later asserts read, such as
    // STOK_ADI "ÇAY" and a table total of 15,00, are filled in by the post and not by this helper.
    dm.Q_Stok_Hareket->field("STOK_ID").setValue(dm.Q_Stok->field("STOK_ID").value());
    dm.Q_Stok_Hareket->post();
}

}  // namespace

// QtTest runs init() before and cleanup() after every private slot, so no slot sees another's
// Workstation, flags or Painted state.
class TestDataModule : public QObject {
    Q_OBJECT

    std::unique_ptr<Workstation> w;
    // Built on w's data module in init(). cleanup() resets it before w so it never outlives that
    // module.
    std::unique_ptr<data::WorkQueries> work;
    // Cleared in init(), so count starts at 0 and masa, colour and caption stay empty until the
    // first paint.
    Painted painted;

    Tdm& dm() { return w->dm(); }
    void openSales()
    {
        // The Tdegiskenler object is temporary. The sales datasets it opens belong to dm() and
        // stay open for the rest of the slot.
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
    }

private slots:
    void init()
    {
        // The Turkish locale gives captions a comma for decimals and a dot for thousands: 15 shows
        // as "15,00" and 1234 minutes as "1.234dk.".
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<Workstation>();
        // This user name is stamped into E_KULLANICI of checks, lines and invoices, where the
        // slots compare it with "admin".
        w->setAyar("KULLANICI_ADI", "admin");
        // This is the amount pattern the caption asserts expect: with the Turkish locale a total
        // of 15 renders as "15,00".
        w->setDokunmatik("MASA_STRING", "###,###,##0.00");
        // Off by default, so captions carry no minutes part. Only minutesJoinTheCaptionWhenShown
        // turns it on.
        w->setDokunmatik("MASA_ZAMANLAYICI", "False");
        work = std::make_unique<data::WorkQueries>(dm());
        painted = {};
        // The lambda captures this and adds one to the previous count on every call, so several
        // paints in one slot show up as a count above 1.
        dm().hooks.paintTableButton = [this](int masa, int colour, const QString& caption) {
            painted = {masa, colour, caption, painted.count + 1};
        };
        // rightsFollowTheCurrentUser closes and reopens this dataset after inserting rows directly
        // through IBTransaction1.
        dm().Q_Kullanici->open();
    }
    void cleanup()
    {
        // Reset in reverse order of creation: the queries go first, then the Workstation whose
        // data module they were built on.
        work.reset();
        w.reset();
    }

    void firstLineOfANewCheckPaintsTheTableAndCommits()
    {
        openSales();
        openTableWithLine(dm(), 1, "ÇAY");
        QCOMPARE(dm().Q_Adisyon->field("E_KULLANICI").asString(), QString("admin"));
        QCOMPARE(dm().Q_Adisyon->field("TURU_ID").asInteger(), 1);
        QCOMPARE(dm().Q_Adisyon->field("MASA_ID").asInteger(), 1);
        QCOMPARE(dm().Q_Stok_Hareket->field("E_KULLANICI").asString(), QString("admin"));
        // Sales lines carry KAYIT_ID 2 here. In editFlagsFollowTheDatasets, invoice lines carry
        // the invoice's 1.
        QCOMPARE(dm().Q_Stok_Hareket->field("KAYIT_ID").asInteger(), 2);
        QCOMPARE(dm().Q_Stok_Hareket->field("STOK_ADI").asString(), QString("ÇAY"));
        QCOMPARE(painted.masa, 1);
        // The colour is read from the T_Dokunmatik setting, not fixed, so the assert follows
        // whatever value the settings row holds.
        QCOMPARE(painted.colour, dm().T_Dokunmatik->field("MASA_KAPALI_RENK").asInteger());
        // The caption is the table name, " |", then the total in the MASA_STRING pattern. One ÇAY
        // line gives "MASA 1 |15,00", matching the TUTAR of 15 asserted next.
        QCOMPARE(painted.caption, QString("MASA 1 |15,00"));
        QCOMPARE(dm().Q_Masa->field("TUTAR").asFloat(), 15.0);
        QCOMPARE(dm().Q_Masa->field("ACIK_KAPALI").asInteger(), 2);
        // the workstation's counter records its own change
        QCOMPARE(dm().IBQuery1->field("TT").asLargeInt(),
                 dm().IBTransaction1.selectValue("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET").toLongLong());
        // The table total and the single line must already be in the main database after the
        // line's post, with no explicit commit call in between.
        QCOMPARE(committed(w->mainDb(), "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 1").toDouble(), 15.0);
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK_HAREKET").toInt(), 1);
    }

    void minutesJoinTheCaptionWhenShown()
    {
        w->setDokunmatik("MASA_ZAMANLAYICI", "True");
        openSales();
        openTableWithLine(dm(), 2, "ÇAY");
        // With MASA_ZAMANLAYICI on, a third part "| <minutes>dk." is added. The table was opened
        // moments ago, so it reads 0.
        QCOMPARE(painted.caption, QString("MASA 2 |15,00| 0dk."));
        Tdm::TableLook look;
        // Worked example: an opening time 1234 minutes back and an amount of 12.5 give "MASA 9
        // |12,50| 1.234dk.".
        QVERIFY(dm().tableLook(2, "MASA 9", 12.5, QDateTime::currentDateTime().addSecs(-1234 * 60), look));
        QCOMPARE(look.caption, QString("MASA 9 |12,50| 1.234dk."));
        // With 1 as the first argument and no opening time, the caption is the bare name. With 3,
        // tableLook returns false.
        QVERIFY(dm().tableLook(1, "MASA 9", 12.5, {}, look));
        QCOMPARE(look.caption, QString("MASA 9"));
        QVERIFY(!dm().tableLook(3, "MASA 9", 12.5, {}, look));
    }

    void cancellingTheLastLineLeavesNullTotals()
    {
        openSales();
        openTableWithLine(dm(), 1, "AYRAN");
        Dataset* lines = dm().Q_Stok_Hareket;
        lines->edit();
        // Cancelling the only line makes the dataset drop it on post, so Q_Stok_Hareket ends up
        // empty.
        lines->field("IPTAL_ID").setValue(2);
        lines->post();
        QVERIFY(lines->isEmpty());
        // The record count reads 0 while the sum field is NULL, as SUM over no rows is in SQL. The
        // table's TUTAR follows as NULL, but the painted caption still shows 0,00.
        QCOMPARE(dm().qry_Sum->field("T_KAYIT").asInteger(), 0);
        QVERIFY(dm().qry_Sum->field("T_ARA_TUTAR").isNull());
        QVERIFY(dm().Q_Masa->field("TUTAR").isNull());
        QCOMPARE(painted.caption, QString("MASA 1 |0,00"));
        QVERIFY(committed(w->mainDb(), "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 1").isNull());
    }

    void holdingCommitsUntilALineIsInserted()
    {
        openSales();
        openTableWithLine(dm(), 1, "ÇAY");
        // With HareketModu at 2, posting an edited line does not commit: the main database still
        // holds MIKTAR 1 after the edit to 4.
        dm().flags.HareketModu = 2;
        dm().Q_Stok_Hareket->edit();
        dm().Q_Stok_Hareket->field("MIKTAR").setValue(4);
        dm().Q_Stok_Hareket->post();
        QCOMPARE(committed(w->mainDb(), "SELECT MIKTAR FROM T_STOK_HAREKET").toDouble(), 1.0);
        // Appending a line sets HareketModu back to 1. The inserting post then commits the held
        // edit as well, so the committed sum is 4 + 1 = 5.
        dm().Q_Stok_Hareket->append();
        QCOMPARE(dm().flags.HareketModu, 1);
        dm().Q_Stok_Hareket->field("STOK_ID").setValue(1);
        dm().Q_Stok_Hareket->post();
        QCOMPARE(committed(w->mainDb(), "SELECT SUM(MIKTAR) FROM T_STOK_HAREKET").toDouble(), 5.0);
    }

    void editFlagsFollowTheDatasets()
    {
        // Each dataset must raise KayitModu to 2 on append and again on edit. The flag is reset to
        // 0 before each step, so a value left over from an earlier dataset cannot pass the check.
        for (Dataset* ds : {dm().Q_Masa, dm().Q_Stok, dm().Q_Grubu, dm().Q_Cari, dm().Q_Banka, dm().Q_CariKasa,
                            dm().Q_CariBanka, dm().Q_CariDekont, dm().Q_Kullanici}) {
            dm().flags.KayitModu = 0;
            ds->open();
            ds->append();
            QVERIFY2(dm().flags.KayitModu == 2, qPrintable(ds->name()));
            ds->cancel();
            dm().flags.KayitModu = 0;
            // edit is only tried when first() lands on a row, so a dataset with no rows is checked
            // on append alone.
            ds->first();
            if (!ds->isEmpty()) {
                ds->edit();
                QVERIFY2(dm().flags.KayitModu == 2, qPrintable(ds->name()));
                ds->cancel();
            }
        }
        // Q_Kasa is opened first because the posted register movement takes its KASA_ID from
        // Q_Kasa's current row, as the committed KASA_ID compare shows.
        dm().Q_Kasa->open();
        dm().flags.KayitModu = 0;
        dm().Q_Kasa_Hareket->append();
        QCOMPARE(dm().flags.KayitModu, 2);
        QCOMPARE(dm().Q_Kasa_Hareket->state(), State::Insert);
        dm().Q_Kasa_Hareket->field("GIREN").setValue(10.0);
        dm().Q_Kasa_Hareket->post();  // takes its register and commits
        QCOMPARE(committed(w->mainDb(), "SELECT KASA_ID FROM T_KASA_HAREKET").toInt(), dm().Q_Kasa->field("KASA_ID").asInteger());
        QCOMPARE(dm().Q_Kasa_Hareket->recordCount(), 1);

        // documentNotSaved turns true with the invoice's append alone, before any post.
        QVERIFY(!dm().documentNotSaved());
        dm().Q_Fatura->open();
        dm().Q_Fatura->append();
        QVERIFY(dm().documentNotSaved());
        // The append already fills TARIH with a valid time and E_KULLANICI with the logged-in
        // user.
        QVERIFY(dm().Q_Fatura->field("TARIH").asDateTime().isValid());
        QCOMPARE(dm().Q_Fatura->field("E_KULLANICI").asString(), QString("admin"));
        dm().Q_Fatura->field("KAYIT_ID").setValue(1);
        dm().Q_Fatura->post();
        // The invoice line gets the posted invoice's FATURA_ID and a KAYIT_ID of 1, the value
        // given to the invoice.
        dm().Q_FaturaHareket->append();
        dm().Q_FaturaHareket->field("STOK_ID").setValue(1);
        dm().Q_FaturaHareket->field("MIKTAR_2").setValue(12);
        dm().Q_FaturaHareket->post();
        QCOMPARE(dm().Q_FaturaHareket->field("FATURA_ID").value(), dm().Q_Fatura->field("FATURA_ID").value());
        QCOMPARE(dm().Q_FaturaHareket->field("KAYIT_ID").asInteger(), 1);

        QCOMPARE(dm().flags.AyarModu, 2);  // set by the settings edits in init()
    }

    void newCustomerTakesItsNumberAtOnce()
    {
        dm().Q_Cari->open();
        dm().Q_Cari->append();
        // CARI_ID is assigned at append, before any post. A cancel does not give the number back:
        // the next append gets first + 1.
        const int first = dm().Q_Cari->field("CARI_ID").asInteger();
        QVERIFY(first > 0);
        dm().Q_Cari->cancel();
        dm().Q_Cari->append();
        QCOMPARE(dm().Q_Cari->field("CARI_ID").asInteger(), first + 1);
        dm().Q_Cari->cancel();
    }

    void secondCheckDatasetStartsEmpty()
    {
        openSales();
        // ParcaModu is set before Q_Adisyon_2 is opened on table 3. The second check dataset then
        // starts empty, with its lines and sum datasets already active.
        dm().flags.ParcaModu = 1;
        dm().Q_Masa->locate("MASA_ID", 3);
        dm().Q_Adisyon_2->open();
        QVERIFY(dm().Q_Adisyon_2->isEmpty());
        QVERIFY(dm().Q_Stok_Hareket_2->isActive());
        QVERIFY(dm().qry_Sum_2->isActive());
        // A posted second check takes MASA_ID 3 from the current Q_Masa row. A line appended under
        // it takes its ADISYON_ID, and qry_Sum_2 counts that line.
        dm().Q_Adisyon_2->append();
        dm().Q_Adisyon_2->field("TURU_ID").setValue(2);
        dm().Q_Adisyon_2->post();
        QCOMPARE(dm().Q_Adisyon_2->recordCount(), 1);
        QCOMPARE(dm().Q_Adisyon_2->field("MASA_ID").asInteger(), 3);
        dm().Q_Stok_Hareket_2->append();
        dm().Q_Stok_Hareket_2->field("STOK_ID").setValue(1);
        dm().Q_Stok_Hareket_2->post();
        QCOMPARE(dm().Q_Stok_Hareket_2->field("ADISYON_ID").value(), dm().Q_Adisyon_2->field("ADISYON_ID").value());
        QCOMPARE(dm().qry_Sum_2->field("T_KAYIT").asInteger(), 1);
    }

    void closedChecksBringTheirLines()
    {
        openSales();
        openTableWithLine(dm(), 1, "ÇAY");
        dm().Q_Adisyon->edit();
        // With ACIK_KAPALI set to 1 on the check, qry_Adisyon lists it and qry_StokHareket brings
        // its one line. Closing qry_Adisyon closes the lines query too.
        dm().Q_Adisyon->field("ACIK_KAPALI").setValue(1);
        dm().Q_Adisyon->post();
        dm().qry_Adisyon->open();
        QCOMPARE(dm().qry_Adisyon->recordCount(), 1);
        QVERIFY(dm().qry_StokHareket->isActive());
        QCOMPARE(dm().qry_StokHareket->recordCount(), 1);
        dm().qry_Adisyon->close();
        QVERIFY(!dm().qry_StokHareket->isActive());
    }

    // Bound controls leave the settings row in edit mode; the next post by anyone stores it.
    void pendingSettingsEditIsStoredByTheNextPost()
    {
        Dataset* ayar = dm().T_Ayar;
        ayar->edit();
        ayar->field("YAZICI_1").setValue("KASA_YAZICI");  // a window's bound control
        ayar->edit();                                      // another writer: no-op, keeps it
        // A second edit on a row already in edit mode leaves the pending YAZICI_1 value in place
        // instead of dropping it.
        QCOMPARE(ayar->state(), State::Edit);
        QCOMPARE(ayar->field("YAZICI_1").asString(), QString("KASA_YAZICI"));
        ayar->field("NAKIT_FIS_FT").setValue("True");
        // post stores both pending values in the row. commitSettings then makes them visible in
        // DB_AYAR.GDB in the workstation folder, which is read back below.
        ayar->post();
        dm().commitSettings();
        QCOMPARE(committed(w->folder() + "/DB_AYAR.GDB", "SELECT YAZICI_1 FROM T_AYAR").toString(), QString("KASA_YAZICI"));
        QCOMPARE(committed(w->folder() + "/DB_AYAR.GDB", "SELECT NAKIT_FIS_FT FROM T_AYAR").toString(), QString("True"));
    }

    void rightsFollowTheCurrentUser()
    {
        // The rows go in directly through IBTransaction1, so Q_Kullanici is closed and reopened to
        // see them. The new user gets KULLANICI_ID 2, after admin's 1.
        dm().IBTransaction1.execute("INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('kasa')");
        dm().IBTransaction1.execute("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, MODUL_KASA) VALUES (2, 'true')");
        dm().Q_Kullanici->close();
        dm().Q_Kullanici->open();
        // Q_KullaniciHareket follows the current Q_Kullanici row: admin's MODUL_KASA reads "True",
        // and kasa's keeps the lower-case "true" it was inserted with.
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ADI", "admin"));
        QCOMPARE(dm().Q_KullaniciHareket->field("MODUL_KASA").asString(), QString("True"));
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ADI", "kasa"));
        QCOMPARE(dm().Q_KullaniciHareket->field("MODUL_KASA").asString(), QString("true"));
        // a rights row added for the user takes the user's number
        dm().IBTransaction1.execute("DELETE FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = 2");
        // Reopened so the rows deleted behind its back are gone. An append then takes KULLANICI_ID
        // 2 from the current user, kasa.
        dm().Q_KullaniciHareket->reopen();
        QVERIFY(dm().Q_KullaniciHareket->isEmpty());
        dm().Q_KullaniciHareket->append();
        dm().Q_KullaniciHareket->field("PANEL_NAKIT").setValue("True");
        dm().Q_KullaniciHareket->post();
        QCOMPARE(dm().Q_KullaniciHareket->field("KULLANICI_ID").asInteger(), 2);
    }

    void groupAndProductQueriesFollowTheChosenOrder()
    {
        // TATLILAR has no SIRA_NO, which only changes its place once SIRALAMA_OZELLESTIR is on.
        dm().IBTransaction1.execute("UPDATE T_GRUBU SET SIRA_NO = NULL WHERE GRUBU = 'TATLILAR'");
        data::Tdegiskenler vars(dm(), *work);
        // Reads GRUBU from every row of work query 4, starting from its first row.
        auto groupNames = [&] {
            QStringList names;
            for ((*work)[4].first(); !(*work)[4].eof(); (*work)[4].next())
                names << (*work)[4].field("GRUBU").asString();
            return names;
        };
        // With the default order the groups come in Turkish alphabetical order, TATLILAR last.
        vars.GrupStokAc();
        QCOMPARE(groupNames(), QStringList({"ÇORBALAR", "IZGARALAR", "PİDE VE LAHMACUN", "SICAK İÇECEKLER",
                                            "SOĞUK İÇECEKLER", "TATLILAR"}));
        w->setDokunmatik("SIRALAMA_OZELLESTIR", "True");
        // GrupStokAc is called again after the setting changes. TATLILAR, the group with no
        // SIRA_NO, now comes first and the others keep their order.
        vars.GrupStokAc();
        QCOMPARE(groupNames(), QStringList({"TATLILAR", "ÇORBALAR", "IZGARALAR", "PİDE VE LAHMACUN",
                                            "SICAK İÇECEKLER", "SOĞUK İÇECEKLER"}));
        // products follow the current group
        (*work)[4].locate("GRUBU", "SICAK İÇECEKLER");
        QCOMPARE((*work)[5].field("STOK_ADI").asString(), QString("ÇAY"));
        QCOMPARE((*work)[5].recordCount(), 7);
    }

    void secondWorkstationSeesCommittedLinesOnly()
    {
        // The second workstation opens the same main database file, so it sees only what this
        // workstation has committed.
        Workstation other(w->mainDb());
        openSales();
        openTableWithLine(dm(), 1, "ÇAY");
        // The edit to 9 is held. The other workstation still sees the check's table row and the
        // line with MIKTAR 1, which the first post committed.
        dm().flags.HareketModu = 2;
        dm().Q_Stok_Hareket->edit();
        dm().Q_Stok_Hareket->field("MIKTAR").setValue(9);
        dm().Q_Stok_Hareket->post();
        data::WorkQueries otherWork(other.dm());
        data::Tdegiskenler(other.dm(), otherWork).SatisTablolariAc();
        QVERIFY(other->Q_Masa->locate("MASA_ID", 1));
        QCOMPARE(other->Q_Masa->field("ACIK_KAPALI").asInteger(), 2);
        QCOMPARE(other->Q_Stok_Hareket->recordCount(), 1);
        QCOMPARE(other->Q_Stok_Hareket->field("MIKTAR").asFloat(), 1.0);
        // Only after commitMain, and once the other side has reopened its lines, does it read 9.
        dm().commitMain();
        other->Q_Stok_Hareket->reopen();
        QCOMPARE(other->Q_Stok_Hareket->field("MIKTAR").asFloat(), 9.0);
    }

    void backupCopyIsRecursiveAndRefusesBadTargets()
    {
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/kok";
        // An empty directory, bos, is created as well, to check that empty directories are copied.
        QDir().mkpath(src + "/rapor/alt");
        QDir().mkpath(src + "/bos");
        for (const char* f : {"/a.txt", "/rapor/b.xml", "/rapor/alt/c.bin"}) {
            QFile file(src + QLatin1String(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file holds its own relative path, so a copied file's bytes show which source it
            // came from.
            file.write(f);
        }
        QStringList seen;
        QString error;
        // The progress callback returns true on every step. seen keeps each file name once,
        // ignoring steps with no file, so the count of 3 holds even if a file is reported more
        // than once.
        QVERIFY(data::Tdegiskenler::YedekKopyala(src, tmp.path() + "/yedek1", {},
                                                 [&](const data::BackupStep& s) { if (!s.file.isEmpty() && !seen.contains(s.file)) seen << s.file; return true; }, &error));
        QCOMPARE(seen.size(), 3);
        QFile copied(tmp.path() + "/yedek1/rapor/alt/c.bin");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("/rapor/alt/c.bin"));
        QVERIFY(QFileInfo(tmp.path() + "/yedek1/bos").isDir());

        // A missing source is refused, and the target is not created.
        QVERIFY(!data::Tdegiskenler::YedekKopyala(tmp.path() + "/yok", tmp.path() + "/y2", {}, {}, &error));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/y2"));
        // A target inside the source is refused, and nothing is created there.
        QVERIFY(!data::Tdegiskenler::YedekKopyala(src, src + "/icinde", {}, {}, &error));
        QVERIFY(!QFileInfo::exists(src + "/icinde"));
        QVERIFY(!data::Tdegiskenler::YedekKopyala(src, tmp.path() + "/yedek1", {}, {}, &error));  // exists
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
