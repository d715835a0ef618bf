/*
 * Tdm owns three connections and their transactions: IBDatabase1 and IBDatabase3 both open the
 * main database, and IBDatabase2 opens a workstation's settings database. defineMain builds every
 * main dataset and their master/detail links, and defineRules then attaches the event handlers
 * that fill, commit and chain them. Most main datasets live on IBTransaction1 and commit through
 * commitMain, which holds back while a unit of work is open. Documents (Q_Fatura and its lines)
 * live on IBTransaction3 and change only through commitDocument or rollbackDocument. The flags,
 * documentNotSaved_, reopen_ and relisten_ are shared between the rules, reconnect, disconnectMain
 * and shutdown.
 */
#include "datamodule.h"
#include "payments.h"

#include "platform/text/numbermask.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace sv::data {

// The message carried by the Refused that Q_Stok_Hareket's beforePost throws when there is no open
// check to store a line under.
QString checkClosedText()
{
    return QStringLiteral("Adisyon Kapalı");
}

// Both tests must hold, so another user exception raised by a rule is never taken for a closed
// check.
bool isCheckClosed(const fb::Error& error)
{
    constexpr qint64 isc_except = 335544517;  // a user exception raised by a rule
    return error.hasCode(isc_except) && error.message().contains(QLatin1String("E_ADISYON_KAPALI"));
}

// The carriage return splits the text into two lines.
QString lineChangedText()
{
    return QStringLiteral("Bu satır başka bir terminalde değiştirildi.\rGüncel hali gösteriliyor.");
}

using ds::Dataset;
using ds::Kind;
using ds::KeyGeneration;

namespace {

// The mask for the minutes appended to an occupied table's caption in tableLook.
const QString kMinutes = QStringLiteral("###,###dk.");

// Gives every named column the same mask. A later call on the same dataset and column replaces an
// earlier one.
void formats(Dataset* ds, const QStringList& columns, const QString& format)
{
    for (const QString& c : columns)
        ds->setDisplayFormat(c, format);
}

}  // namespace

// The credentials are kept for every later open in connectMain, openSettings and reconnect. Timer1
// drives tick once a second.
Tdm::Tdm(const fb::Credentials& credentials, QObject* parent)
    : QObject(parent), credentials_(credentials)
{
    setObjectName(QStringLiteral("dm"));
    Timer1.setInterval(1000);
    // A notice starts this single-shot timer only when it is idle, so any number of notices within
    // 20 ms yields one salesChanged.
    salesBurst_.setSingleShot(true);
    salesBurst_.setInterval(20);
    connect(&salesBurst_, &QTimer::timeout, this, &Tdm::salesChanged);
    connect(&Timer1, &QTimer::timeout, this, &Tdm::tick);
    defineMain();
    // The two settings datasets live on the settings transaction and are kept out of main_, so
    // disconnectMain leaves them open. reconnect still reaches them through
    // Dataset::allOn(IBTransaction2).
    T_Dokunmatik = new Dataset(QStringLiteral("T_Dokunmatik"), Kind::Table, IBTransaction2, this);
    T_Dokunmatik->setTableName(QStringLiteral("T_DOKUNMATIK"));
    T_Ayar = new Dataset(QStringLiteral("T_Ayar"), Kind::Table, IBTransaction2, this);
    T_Ayar->setTableName(QStringLiteral("T_AYAR"));
    // Must run last: its handlers capture T_Ayar, T_Dokunmatik and the datasets that defineMain
    // creates.
    defineRules();
}

namespace {

// At shutdown nothing may end the program: a rule refusing a pending row or a lost server is
// reported and the rest goes on.
template <class Fn>
void atShutdown(const QString& what, Fn fn) noexcept
{
    // Any exception is logged under the given label. Being noexcept, the call lets the destructor
    // and reconnect go on with their next step.
    try {
        fn();
    } catch (const std::exception& e) {
        qWarning("%s: %s", qPrintable(what), e.what());
    } catch (...) {
        qWarning("%s: unknown error", qPrintable(what));
    }
}

}  // namespace

// Datasets are unprepared before any transaction ends or connection closes. An error while closing
// a connection is swallowed without a warning.
Tdm::~Tdm()
{
    // What the sales side posted but did not commit becomes durable when the connections close,
    // as the end of a run means it to; a document not saved is undone, and a pending (unposted)
    // row is dropped.
    for (Dataset* ds : main_)
        atShutdown(ds->name(), [ds] { ds->unprepare(); });
    atShutdown(T_Ayar->name(), [this] { T_Ayar->unprepare(); });
    atShutdown(T_Dokunmatik->name(), [this] { T_Dokunmatik->unprepare(); });
    // The document transaction is rolled back on its own, before its connection closes, so a
    // document not saved is undone.
    atShutdown(QStringLiteral("IBTransaction3"), [this] { IBTransaction3.rollback(); });
    try {
        IBDatabase3.close();
    } catch (...) {
    }
    try {
        IBDatabase1.close();
    } catch (...) {
    }
    try {
        IBDatabase2.close();
    } catch (...) {
    }
}

// Commits the document's header and lines while keeping the transaction and its datasets open. It
// clears documentNotSaved_, which reconnect reads to report an unsaved document as lost.
void Tdm::commitDocument()
{
    IBTransaction3.commitRetaining();
    documentNotSaved_ = false;
}

// Undoes the document's changes while keeping the transaction running, and clears
// documentNotSaved_ as well.
void Tdm::rollbackDocument()
{
    IBTransaction3.rollbackRetaining();
    documentNotSaved_ = false;
}

// Skipped while a unit of work is open on IBTransaction1, so the posts of a multi-step edit stay
// uncommitted until that unit ends. Otherwise the commit keeps the cursors open. Most afterPost
// rules call this.
void Tdm::commitMain()
{
    if (!UnitOfWork::isOpen(IBTransaction1))
        IBTransaction1.commitRetaining();
}

namespace {

// Edits and posts the dataset's current row; each settings table holds a single row. An unknown
// column or a refused post throws out of here.
void writeRow(Dataset& row, Tdm::SettingValues values)
{
    row.edit();
    for (const auto& [column, value] : values)
        row.field(column).setValue(value);
    row.post();
}

}  // namespace

// Like writeSettings, but commits the settings transaction straight after the post.
void Tdm::storeSettings(SettingValues values)
{
    writeRow(*T_Ayar, values);
    commitSettings();
}

// The touch-screen settings row is written the same way and committed at once.
void Tdm::storeTouchSettings(SettingValues values)
{
    writeRow(*T_Dokunmatik, values);
    commitSettings();
}

// Posts without committing, so several writes can be committed together later.
void Tdm::writeSettings(SettingValues values)
{
    writeRow(*T_Ayar, values);
}

// Each dataset is owned by this object and registered in main_, so the destructor and
// disconnectMain unprepare it.
Dataset* Tdm::make(const QString& name, Kind kind, fb::Transaction& tr, const QString& sql)
{
    auto* ds = new Dataset(name, kind, tr, this);
    ds->setSql(sql);
    main_.push_back(ds);
    return ds;
}

void Tdm::defineMain()
{
    // Every dataset below uses IBTransaction1 except Q_Fatura and Q_FaturaHareket, which use
    // IBTransaction3.
    auto& tr = IBTransaction1;
    const auto E = Kind::Editable, Q = Kind::Query;
    const auto onPost = KeyGeneration::OnPost, onNew = KeyGeneration::OnNew;

    // The optional filters below use "CAST(:P AS type) IS NULL OR …". An unset parameter switches
    // its condition off, and the cast gives the server a type for a parameter it would otherwise
    // meet only in IS NULL. For example, D_STOK_ADI set to 'KÖF%' keeps names beginning KÖF.
    Q_Masa = make("Q_Masa", E, tr, "select * from T_MASA order by MASA_ID");
    Q_Masa->setKeyGenerator("T_MASA_MASA_ID_GEN", onPost);
    // Every list of products reads Q_Stok through this one statement; what it shows is its
    // parameters (none set: every product): physical stock only, a name's beginning, one group.
    Q_Stok = make("Q_Stok", E, tr,
                  "select * from T_STOK "
                  "WHERE (CAST(:D_FIZIKSEL AS INTEGER) IS NULL OR STOK_TIPI_ID IN (2,3)) "
                  "AND (CAST(:D_STOK_ADI AS VARCHAR(51)) IS NULL OR STOK_ADI LIKE :D_STOK_ADI) "
                  "AND (CAST(:D_GRUBU_ID AS INTEGER) IS NULL OR GRUBU_ID = :D_GRUBU_ID)");
    Q_Stok->setKeyGenerator("T_STOK_STOK_ID_GEN", onPost);
    // Holds the lines of the current check that have IPTAL_ID 1. qry_Sum totals exactly these
    // rows, since it uses the same filter.
    Q_Stok_Hareket = make("Q_Stok_Hareket", E, tr,
                          "select * from T_STOK_HAREKET where ADISYON_ID = :ADISYON_ID AND IPTAL_ID = 1");
    Q_Stok_Hareket->setKeyGenerator("T_STOK_HAREKET_SN_GEN", onPost);
    // One row of totals for the check. Its T_ARA_TUTAR becomes the table's TUTAR in
    // afterLineStored.
    qry_Sum = make("qry_Sum", Q, tr,
                   "SELECT SUM(TUTAR) AS T_TUTAR, COUNT(*) AS T_KAYIT, SUM(MIKTAR) AS T_MIKTAR, "
                   "SUM(ISKONTO_TUTAR) AS T_ISK, SUM(ARA_TUTAR) AS T_ARA_TUTAR "
                   "FROM T_STOK_HAREKET WHERE ADISYON_ID = :ADISYON_ID AND IPTAL_ID = 1");
    // The change-counter view. It is closed and reopened after each stored line and each posted
    // check, and readForeignChanges reads its DIGER column.
    IBQuery1 = make("IBQuery1", Q, tr, "SELECT * FROM STOK_HAREKET_COUNT");
    // Q_Adisyon, Q_Adisyon_2 and Q_MasaControl read the same table's check and differ only in
    // TURU_ID (1, 2, 1).
    Q_Adisyon = make("Q_Adisyon", E, tr,
                     "select * from T_ADISYON where MASA_ID = :MASA_ID AND ACIK_KAPALI = 2 "
                     "AND IPTAL_ID = 1 AND TURU_ID = 1");
    Q_Adisyon->setKeyGenerator("T_ADISYON_ADISYON_ID_GEN", onPost);
    Q_Kasa = make("Q_Kasa", E, tr, "select * from T_KASA");
    Q_Kasa->setKeyGenerator("T_KASA_KASA_ID_GEN", onPost);
    Q_Adisyon_2 = make("Q_Adisyon_2", E, tr,
                       "select * from T_ADISYON where MASA_ID = :MASA_ID AND ACIK_KAPALI = 2 "
                       "AND IPTAL_ID = 1 AND TURU_ID = 2");
    Q_Adisyon_2->setKeyGenerator("T_ADISYON_ADISYON_ID_GEN", onPost);
    // The same lines query as Q_Stok_Hareket, but under Q_Adisyon_2, with PARCA_ADISYON_MIKTAR
    // kept out of its statements.
    Q_Stok_Hareket_2 = make("Q_Stok_Hareket_2", E, tr,
                            "select * from T_STOK_HAREKET where ADISYON_ID = :ADISYON_ID AND IPTAL_ID = 1");
    Q_Stok_Hareket_2->setKeyGenerator("T_STOK_HAREKET_SN_GEN", onPost);
    Q_Stok_Hareket_2->excludeFromStatements({"PARCA_ADISYON_MIKTAR"});
    qry_Sum_2 = make("qry_Sum_2", Q, tr,
                     "SELECT SUM(TUTAR) AS T_TUTAR, COUNT(*) AS T_KAYIT, SUM(MIKTAR) AS T_MIKTAR, "
                     "SUM(ISKONTO_TUTAR) AS T_ISK, SUM(ARA_TUTAR) AS T_ARA_TUTAR "
                     "FROM T_STOK_HAREKET WHERE ADISYON_ID = :ADISYON_ID AND IPTAL_ID = 1");
    // Checks with ACIK_KAPALI 1 and SILME_ID 1, newest first. Their detail, qry_StokHareket, reads
    // every line of the check, with no IPTAL_ID filter.
    qry_Adisyon = make("qry_Adisyon", Q, tr,
                       "SELECT * FROM T_ADISYON WHERE ACIK_KAPALI = 1 AND SILME_ID = 1 ORDER BY TARIH DESC");
    qry_StokHareket = make("qry_StokHareket", Q, tr, "SELECT * FROM T_STOK_HAREKET WHERE ADISYON_ID = :ADISYON_ID");
    // The movements of the selected cash box, newest first. ISLEM_ID and KASA_ADI are kept out of
    // its statements.
    Q_Kasa_Hareket = make("Q_Kasa_Hareket", E, tr,
                          "SELECT * FROM T_KASA_HAREKET WHERE KASA_ID = :KASA_ID AND SILME_ID = 1 ORDER BY TARIH DESC");
    Q_Kasa_Hareket->setKeyGenerator("T_KASA_HAREKET_SN_GEN", onPost);
    Q_Kasa_Hareket->excludeFromStatements({"ISLEM_ID", "KASA_ADI"});
    // the customer list and its search (D_CARI_ADI: the name's beginning; none: every customer)
    Q_Cari = make("Q_Cari", E, tr,
                  "select * from T_CARI "
                  "WHERE (CAST(:D_CARI_ADI AS VARCHAR(61)) IS NULL OR CARI_ADI LIKE :D_CARI_ADI)");
    // Q_Cari, Q_Banka and Q_EkMenu use OnNew; the other generated keys use OnPost.
    Q_Cari->setKeyGenerator("T_CARI_CARI_ID_GEN", onNew);
    // A customer's movements, newest first. The dataset is read-only (Kind::Query), so nothing on
    // it is posted.
    qry_Cari_Hareket = make("qry_Cari_Hareket", Q, tr,
                            "SELECT * FROM T_CARI_HAREKET WHERE CARI_ID = :CARI_ID ORDER BY TARIH DESC");
    Q_Banka = make("Q_Banka", E, tr, "select * from T_BANKA");
    Q_Banka->setKeyGenerator("T_BANKA_BANKA_ID_GEN", onNew);
    Q_Banka_Hareket = make("Q_Banka_Hareket", E, tr,
                           "SELECT * FROM T_BANKA_HAREKET WHERE BANKA_ID = :BANKA_ID AND SILME_ID = 1 ORDER BY TARIH DESC");
    Q_Banka_Hareket->setKeyGenerator("T_BANKA_HAREKET_SN_GEN", onPost);
    Q_Banka_Hareket->excludeFromStatements({"ISLEM_ID", "BANKA_ADI"});
    Q_EkMenu = make("Q_EkMenu", E, tr, "select * from T_EK_STOK");
    Q_EkMenu->setKeyGenerator("T_EK_STOK_SN_GEN", onNew);
    Q_Garson = make("Q_Garson", E, tr, "select * from T_GARSON");
    Q_Garson->setKeyGenerator("T_GARSON_GARSON_ID_GEN", onPost);
    Q_Grubu = make("Q_Grubu", E, tr, "select * from T_GRUBU");
    Q_Grubu->setKeyGenerator("T_GRUBU_GRUBU_ID_GEN", onPost);
    // Opened as a whole table by name rather than by SQL, so it is pushed onto main_ here instead
    // of going through make.
    T_Numarator = new Dataset("T_Numarator", Kind::Table, tr, this);
    T_Numarator->setTableName("T_NUMARATOR");
    main_.push_back(T_Numarator);
    // every type, or only incomes (D_TIPI_ID 1) or expenses (2) for a movement card's choice
    Q_GelirGider = make("Q_GelirGider", E, tr,
                        "select * from T_GELIR_GIDER "
                        "WHERE (CAST(:D_TIPI_ID AS INTEGER) IS NULL OR TIPI_ID = :D_TIPI_ID) ORDER BY TIPI_ID");
    Q_GelirGider->setKeyGenerator("T_GELIR_GIDER_SN_GEN", onPost);
    // a customer's money movement, the one row of its ISLEM_ID (none for a new one)
    Q_CariKasa = make("Q_CariKasa", E, tr, "SELECT * FROM T_KASA_HAREKET WHERE ISLEM_ID = :D_ISLEM_ID");
    Q_CariKasa->setKeyGenerator("T_KASA_HAREKET_SN_GEN", onPost);
    Q_CariBanka = make("Q_CariBanka", E, tr, "SELECT * FROM T_BANKA_HAREKET WHERE ISLEM_ID = :D_ISLEM_ID");
    Q_CariBanka->setKeyGenerator("T_BANKA_HAREKET_SN_GEN", onPost);
    Q_CariDekont = make("Q_CariDekont", E, tr, "select * from T_DEKONT_HAREKET WHERE ISLEM_ID = :D_ISLEM_ID");
    Q_CariDekont->setKeyGenerator("T_DEKONT_HAREKET_SN_GEN", onPost);
    Q_Birim = make("Q_Birim", E, tr, "select * from T_BIRIM ORDER BY BIRIM");
    Q_Birim->setKeyGenerator("T_BIRIM_SN_GEN", onPost);
    // A second cursor on the same open check that Q_Adisyon reads, kept beside it. CARI_BAKIYE and
    // CARI_ADI are kept out of its statements.
    Q_MasaControl = make("Q_MasaControl", E, tr,
                         "SELECT * FROM T_ADISYON WHERE MASA_ID = :MASA_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 "
                         "AND TURU_ID = 1");
    Q_MasaControl->excludeFromStatements({"CARI_BAKIYE", "CARI_ADI"});
    // live stock documents, of one direction when D_KAYIT_ID is set (1 receipts, 2 issues)
    Q_Fatura = make("Q_Fatura", E, IBTransaction3,
                    "select * from T_FATURA "
                    "WHERE (CAST(:D_KAYIT_ID AS INTEGER) IS NULL OR KAYIT_ID = :D_KAYIT_ID) AND SILME_ID = 1");
    // Being on IBTransaction3, a document's header and lines are committed or undone together by
    // commitDocument and rollbackDocument, and commitMain never touches them.
    Q_Fatura->setKeyGenerator("T_FATURA_FATURA_ID_GEN", onPost);
    Q_FaturaHareket = make("Q_FaturaHareket", E, IBTransaction3,
                           "SELECT * FROM T_STOK_HAREKET WHERE FATURA_ID = :FATURA_ID AND SILME_ID = 1 ORDER BY SN");
    Q_FaturaHareket->setKeyGenerator("T_STOK_HAREKET_SN_GEN", onPost);
    Q_FaturaHareket->excludeFromStatements({"PARCA_ADISYON_MIKTAR"});
    // A product's live movements by date, following Q_Stok.
    qryStokHareket = make("qryStokHareket", Q, tr,
                          "select * from T_STOK_HAREKET WHERE STOK_ID = :STOK_ID AND SILME_ID = 1 ORDER BY TARIH");
    // every user, or the one the login names (KULLANICI_ADI)
    Q_Kullanici = make("Q_Kullanici", E, tr,
                       "select * from T_KULLANICI "
                       "WHERE (CAST(:KULLANICI_ADI AS VARCHAR(60)) IS NULL OR KULLANICI_ADI = :KULLANICI_ADI) "
                       "ORDER BY KULLANICI_ID");
    Q_Kullanici->setKeyGenerator("T_KULLANICI_KULLANICI_ID_GEN", onPost);  // numbers never reused
    // A user's rights rows. Q_Kullanici's afterOpen opens it and its beforePost ties each row to
    // the current user.
    Q_KullaniciHareket = make("Q_KullaniciHareket", E, tr,
                              "select * from T_KULLANICI_HAREKET where KULLANICI_ID = :KULLANICI_ID");
    Q_KullaniciHareket->setKeyGenerator("T_KULLANICI_HAREKET_SN_GEN", onPost);
    // A money movement is changed or deleted only while it is as it was read: an edit on one
    // workstation never lands on a movement another deleted or changed meanwhile.
    const QStringList cash = {"SILME_ID", "KASA_ID", "GIREN", "CIKAN", "FIS_NO", "ACIKLAMA", "ISLEM_TIPI", "TURU_ID", "CARI_ID"};
    // The bank list matches the cash list except that BANKA_ID takes the place of KASA_ID.
    const QStringList bank = {"SILME_ID", "BANKA_ID", "GIREN", "CIKAN", "FIS_NO", "ACIKLAMA", "ISLEM_TIPI", "TURU_ID", "CARI_ID"};
    // The customer's cash and bank movements write the same tables as the box and bank lists, so
    // they guard the same columns.
    for (Dataset* ds : {Q_Kasa_Hareket, Q_CariKasa})
        ds->setUnchangedColumns(cash);
    for (Dataset* ds : {Q_Banka_Hareket, Q_CariBanka})
        ds->setUnchangedColumns(bank);
    // A voucher has no box or bank, so only the customer and the movement's own columns are
    // guarded.
    Q_CariDekont->setUnchangedColumns({"SILME_ID", "CARI_ID", "GIREN", "CIKAN", "FIS_NO", "ACIKLAMA", "ISLEM_TIPI", "TURU_ID"});
    // Both parameters must hold the same check id. The first part takes the check's live lines.
    // The second takes lines whose SN_TUT points at one of this check's lines, and only when they
    // sit in a TURU_ID 2 check with ACIK_KAPALI 1 and still have YAZDIR_KALAN above zero. UNION
    // ALL keeps duplicates, and ORDER BY 1 sorts on T_STOK_HAREKET's first column.
    qry_MutfakHareket = make("qry_MutfakHareket", Q, tr,
                             "SELECT H.* FROM T_STOK_HAREKET H WHERE H.ADISYON_ID = :D_ADISYON_ID AND H.IPTAL_ID = 1 "
                             "UNION ALL "
                             "SELECT N.* FROM T_STOK_HAREKET M JOIN T_STOK_HAREKET N ON N.SN_TUT = M.SN "
                             "JOIN T_ADISYON A ON A.ADISYON_ID = N.ADISYON_ID "
                             "WHERE M.ADISYON_ID = :D_ADISYON_ID2 AND N.IPTAL_ID = 1 AND N.YAZDIR_KALAN > 0 "
                             "AND A.TURU_ID = 2 AND A.ACIK_KAPALI = 1 AND A.IPTAL_ID = 1 AND A.SILME_ID = 1 "
                             "ORDER BY 1");

    // master / detail
    Q_Stok_Hareket->setMaster(Q_Adisyon, {"ADISYON_ID"});
    // The chain Q_Masa → Q_Adisyon → Q_Stok_Hareket → qry_Sum takes each detail's parameter from
    // its master's column of that name. reconnect reads these links through master() to reopen
    // masters first.
    qry_Sum->setMaster(Q_Stok_Hareket, {"ADISYON_ID"});
    Q_Adisyon->setMaster(Q_Masa, {"MASA_ID"});
    Q_Stok_Hareket_2->setMaster(Q_Adisyon_2, {"ADISYON_ID"});
    qry_Sum_2->setMaster(Q_Stok_Hareket_2, {"ADISYON_ID"});
    qry_StokHareket->setMaster(qry_Adisyon, {"ADISYON_ID"});
    Q_Kasa_Hareket->setMaster(Q_Kasa, {"KASA_ID"});
    qry_Cari_Hareket->setMaster(Q_Cari, {"CARI_ID"});
    Q_Banka_Hareket->setMaster(Q_Banka, {"BANKA_ID"});
    Q_CariKasa->setMaster(Q_Cari);
    Q_MasaControl->setMaster(Q_Masa, {"MASA_ID"});
    Q_FaturaHareket->setMaster(Q_Fatura, {"FATURA_ID"});
    qryStokHareket->setMaster(Q_Stok, {"STOK_ID"});
    Q_KullaniciHareket->setMaster(Q_Kullanici, {"KULLANICI_ID"});

    // display formats
    formats(Q_Masa, {"TUTAR"}, text::kMoneyMask);
    // Q_Stok_Hareket's MIKTAR and SATIS_FIYATI get their masks from the settings each time the
    // dataset opens (lineFormats), not here.
    formats(Q_Stok, {"SATIS_FIYATI", "ALIS_FIYATI"}, text::kMoneyMask);
    formats(Q_Stok_Hareket, {"ISKONTO", "ISKONTO_TUTAR", "ARA_TUTAR"}, text::kMoneyMask);
    // TUTAR on the lines gets its own literal mask, unlike the other amounts.
    formats(Q_Stok_Hareket, {"TUTAR"}, QStringLiteral("###,###,##0.##"));
    formats(qry_Sum, {"T_ARA_TUTAR"}, text::kMoneyMask);
    // On qry_Sum, T_TUTAR and T_ISK get the TL mask and T_ARA_TUTAR the plain one; qry_Sum_2 uses
    // the TL mask for all three.
    formats(qry_Sum, {"T_TUTAR", "T_ISK"}, text::kMoneyMaskTL);
    formats(qry_Sum_2, {"T_TUTAR", "T_ISK", "T_ARA_TUTAR"}, text::kMoneyMaskTL);
    formats(Q_Kasa, {"GIREN", "CIKAN", "BAKIYE"}, text::kMoneyMask);
    formats(qry_StokHareket, {"TUTAR", "ISKONTO", "ISKONTO_TUTAR", "ARA_TUTAR"}, text::kMoneyMask);
    for (Dataset* ds : {Q_Kasa_Hareket, Q_Banka_Hareket, Q_CariKasa, Q_CariBanka, Q_CariDekont, qry_Cari_Hareket})
        formats(ds, {"GIREN", "CIKAN"}, text::kMoneyMask);
    formats(Q_Cari, {"BORC", "ALACAK", "BAKIYE"}, text::kMoneyMask);
    formats(Q_Banka, {"GIREN", "CIKAN", "BAKIYE"}, text::kMoneyMask);
    formats(Q_FaturaHareket, {"SATIS_FIYATI", "MIKTAR", "TUTAR", "ISKONTO", "ISKONTO_TUTAR", "ARA_TUTAR"}, text::kMoneyMask);
    // Each payment part's amount column from paymentParts() is added, so a new part gets the same
    // mask on the closed-checks list.
    QStringList checkAmounts{QStringLiteral("TUTAR"), QStringLiteral("ISKONTO"), QStringLiteral("ARA_TUTAR")};
    for (const PaymentPartRow& part : paymentParts())
        checkAmounts << QLatin1String(part.amountColumn);
    formats(qry_Adisyon, checkAmounts, text::kMoneyMaskTL);
}

void Tdm::defineRules()
{
    // The shared handlers: commit goes through commitMain, editing sets KayitModu to 2 (reconnect
    // puts it back to 0), and document calls documentChanged.
    auto commit = [this](Dataset&) { commitMain(); };
    auto editing = [this](Dataset&) { flags.KayitModu = 2; };
    auto document = [this](Dataset&) { documentChanged(); };
    // Closing and reopening re-runs the counter view so it shows the latest values.
    auto reopenCounter = [this] {
        IBQuery1->close();
        IBQuery1->open();
    };
    // Gives a null value while the settings row is not open. Q_Adisyon_2 and Q_Fatura take the
    // user name from Q_Kullanici instead.
    auto userName = [this] { return T_Ayar->isActive() ? T_Ayar->field("KULLANICI_ADI").value() : QVariant(); };
    // The masks are read from the settings on every open. With settings closed, ayar and
    // dokunmatik return empty strings, and those become the formats.
    auto lineFormats = [this](Dataset& ds) {
        ds.setDisplayFormat("MIKTAR", ayar("MIKTAR_STRING"));
        ds.setDisplayFormat("SATIS_FIYATI", dokunmatik("STOK_STRING"));
    };
    // Assigns the master's afterOpen and afterClose outright, so a later assignment to either
    // event on that master replaces this link.
    auto opensWith = [](Dataset* master, Dataset* detail) {
        master->events.afterOpen = [detail](Dataset&) { detail->open(); };
        master->events.afterClose = [detail](Dataset&) { detail->close(); };
    };

    // Q_Masa commits only after a delete; its inserts and edits only set KayitModu.
    Q_Masa->events.afterInsert = editing;
    Q_Masa->events.afterEdit = editing;
    Q_Masa->events.afterDelete = commit;

    // TURU_ID is set to 1 so the new check matches Q_Adisyon's own filter once it is read again.
    Q_Adisyon->events.afterInsert = [this, userName](Dataset& ds) {
        ds.field("TARIH").setValue(QDateTime::currentDateTime());
        ds.field("TURU_ID").setValue(1);
        ds.field("E_KULLANICI").setValue(userName());
    };
    // A check posted without a table is put on the current Q_Masa row; a MASA_ID already set is
    // kept.
    Q_Adisyon->events.beforePost = [this](Dataset& ds) {
        if (ds.field("MASA_ID").isNull())
            ds.field("MASA_ID").setValue(Q_Masa->field("MASA_ID").value());
    };
    // The commit comes before the counter is re-read, and commitMain still holds back during a
    // unit of work.
    Q_Adisyon->events.afterPost = [this, reopenCounter](Dataset&) {
        commitMain();
        reopenCounter();
    };

    // The table is copied only when ParcaModu is 1; otherwise MASA_ID stays as inserted.
    Q_Adisyon_2->events.afterInsert = [this](Dataset& ds) {
        ds.field("TARIH").setValue(QDateTime::currentDateTime());
        if (flags.ParcaModu == 1)
            ds.field("MASA_ID").setValue(Q_Masa->field("MASA_ID").value());
        ds.field("E_KULLANICI").setValue(Q_Kullanici->field("KULLANICI_ADI").value());
    };
    // Opens the lines and their totals explicitly, since Q_Adisyon_2 has no opensWith link.
    Q_Adisyon_2->events.afterOpen = [this](Dataset&) {
        Q_Stok_Hareket_2->open();
        qry_Sum_2->open();
    };
    Q_Adisyon_2->events.afterPost = [reopenCounter](Dataset&) { reopenCounter(); };

    // Setting HareketModu to 1 here makes afterLineStored commit once a new line is stored.
    Q_Stok_Hareket->events.beforeInsert = [this](Dataset&) { flags.HareketModu = 1; };
    // the waiter of a new line is asked by the order entry before its unit starts
    Q_Stok_Hareket->events.afterInsert = [userName](Dataset& ds) { ds.field("E_KULLANICI").setValue(userName()); };
    // The line's ADISYON_ID and KAYIT_ID are forced on every post, so an edited line stays on the
    // current check.
    Q_Stok_Hareket->events.beforePost = [this](Dataset& ds) {
        // a sale line is never stored without the table's open check
        if (Q_Adisyon->isEmpty() || Q_Adisyon->field("ADISYON_ID").isNull())
            throw Refused(checkClosedText());
        ds.field("ADISYON_ID").setValue(Q_Adisyon->field("ADISYON_ID").value());
        ds.field("KAYIT_ID").setValue(2);
    };
    // Keeping the table's total and the commit after every stored line go through afterLineStored.
    Q_Stok_Hareket->events.afterPost = [this](Dataset&) { afterLineStored(); };
    // Opening the lines also opens their totals and applies the setting-driven masks.
    Q_Stok_Hareket->events.afterOpen = [this, lineFormats](Dataset& ds) {
        qry_Sum->open();
        lineFormats(ds);
    };

    // Unlike Q_Stok_Hareket, no open-check guard is applied here, and TARIH is reset to now on
    // every post, edits included.
    Q_Stok_Hareket_2->events.beforePost = [this, userName](Dataset& ds) {
        ds.field("ADISYON_ID").setValue(Q_Adisyon_2->field("ADISYON_ID").value());
        ds.field("E_KULLANICI").setValue(userName());
        ds.field("KAYIT_ID").setValue(2);
        ds.field("TARIH").setValue(QDateTime::currentDateTime());
    };

    // The closed-check list opens and closes its lines with it, and those lines take the
    // setting-driven masks.
    opensWith(qry_Adisyon, qry_StokHareket);
    qry_StokHareket->events.afterOpen = lineFormats;

    // The cash box and its movements follow the same pattern: movements open with the box, take
    // its KASA_ID when posted, and commit after each post.
    opensWith(Q_Kasa, Q_Kasa_Hareket);
    Q_Kasa->events.afterPost = commit;
    Q_Kasa_Hareket->events.afterInsert = editing;
    Q_Kasa_Hareket->events.afterEdit = editing;
    Q_Kasa_Hareket->events.beforePost = [this](Dataset& ds) {
        ds.field("KASA_ID").setValue(Q_Kasa->field("KASA_ID").value());
    };
    Q_Kasa_Hareket->events.afterPost = commit;

    // The bank and its movements follow the same pattern, with BANKA_ID copied from the current
    // bank.
    opensWith(Q_Banka, Q_Banka_Hareket);
    Q_Banka->events.afterInsert = editing;
    Q_Banka->events.afterEdit = editing;
    Q_Banka->events.afterPost = commit;
    Q_Banka_Hareket->events.afterInsert = editing;
    Q_Banka_Hareket->events.afterEdit = editing;
    Q_Banka_Hareket->events.beforePost = [this](Dataset& ds) {
        ds.field("BANKA_ID").setValue(Q_Banka->field("BANKA_ID").value());
    };
    Q_Banka_Hareket->events.afterPost = commit;

    opensWith(Q_Cari, qry_Cari_Hareket);
    // These datasets only mark editing; none of them commits after a post here.
    for (Dataset* ds : {Q_Cari, Q_CariKasa, Q_CariBanka, Q_CariDekont, Q_Stok, Q_Grubu}) {
        ds->events.afterInsert = editing;
        ds->events.afterEdit = editing;
    }
    // These datasets commit after a post but do not mark editing.
    for (Dataset* ds : {Q_Garson, Q_GelirGider, Q_EkMenu, Q_Birim})
        ds->events.afterPost = commit;

    opensWith(Q_Fatura, Q_FaturaHareket);
    // Calls documentChanged before filling the header. TARIH and E_TARIH take the same instant.
    Q_Fatura->events.afterInsert = [this](Dataset& ds) {
        documentChanged();
        const QDateTime now = QDateTime::currentDateTime();
        ds.field("TARIH").setValue(now);
        ds.field("E_KULLANICI").setValue(Q_Kullanici->field("KULLANICI_ADI").value());
        ds.field("E_TARIH").setValue(now);
    };
    // Any change to the header or its lines is reported through documentChanged.
    Q_Fatura->events.afterEdit = document;
    Q_FaturaHareket->events.afterInsert = document;
    Q_FaturaHareket->events.afterEdit = document;
    // Each line takes the direction and the document id of the header that is current when it is
    // posted.
    Q_FaturaHareket->events.beforePost = [this](Dataset& ds) {
        ds.field("KAYIT_ID").setValue(Q_Fatura->field("KAYIT_ID").value());
        ds.field("FATURA_ID").setValue(Q_Fatura->field("FATURA_ID").value());
    };

    // Opening the users opens their rights too; no afterClose closes them.
    Q_Kullanici->events.afterOpen = [this](Dataset&) { Q_KullaniciHareket->open(); };
    Q_Kullanici->events.afterInsert = editing;
    Q_Kullanici->events.afterEdit = editing;
    Q_Kullanici->events.afterPost = commit;
    Q_Kullanici->events.afterDelete = commit;
    // A rights row is always tied to the current user when posted.
    Q_KullaniciHareket->events.beforePost = [this](Dataset& ds) {
        ds.field("KULLANICI_ID").setValue(Q_Kullanici->field("KULLANICI_ID").value());
    };
    Q_KullaniciHareket->events.afterPost = commit;

    // Editing the settings row sets AyarModu to 2.
    T_Ayar->events.afterEdit = [this](Dataset&) { flags.AyarModu = 2; };
}

// After a check line is stored: paint the table's button, keep the table's total, record the
// change counter as our own, and commit unless a multi-step edit holds commits.
void Tdm::afterLineStored()
{
    // The line's SN is taken first so that the line can be found again with locate after the table
    // row is posted and the counter is re-read.
    const QVariant sn = Q_Stok_Hareket->field("SN").value();
    // Lives until the method returns, including when the table's post throws.
    const OwnRowWork own(flags);
    // The table's total first: when it is refused (another workstation holds the table row),
    // the line's post fails as a whole and the button keeps what it showed.
    Q_Masa->edit();
    // On failure the table row is cancelled so it is not left in edit, and the error is passed on
    // to the line's post.
    try {
        Q_Masa->field("TUTAR").setValue(qry_Sum->field("T_ARA_TUTAR").value());
        Q_Masa->post();
    } catch (...) {
        Q_Masa->cancel();
        throw;
    }
    // The button is painted only when the table's ACIK_KAPALI is 2 and a paint hook is set, using
    // the fresh total from qry_Sum.
    TableLook look;
    if (Q_Masa->field("ACIK_KAPALI").asInteger() == 2 &&
        tableLook(2, Q_Masa->field("MASA_ADI").asString(), qry_Sum->field("T_ARA_TUTAR").value(),
                  Q_Masa->field("ACILIS_TARIHI").asDateTime(), look) &&
        hooks.paintTableButton)
        hooks.paintTableButton(Q_Masa->field("MASA_ID").asInteger(), look.colour, look.caption);
    IBQuery1->close();
    IBQuery1->open();
    // Moves back to the stored line by its SN.
    Q_Stok_Hareket->locate("SN", sn);
    // Commits only when HareketModu is 1, which Q_Stok_Hareket's beforeInsert sets.
    if (flags.HareketModu == 1)
        commitMain();
}

// State 1 shows the name in MASA_ACIK_RENK. State 2 shows MASA_KAPALI_RENK and "name |amount",
// adding "| minutes" when MASA_ZAMANLAYICI is exactly "True" and the opening time is valid. For
// example, 150 seconds open gives 2.5, and std::round makes that 3. Any other state returns false
// and leaves look untouched.
bool Tdm::tableLook(int acikKapali, const QString& masaAdi, const QVariant& tutar, const QDateTime& acilis,
                    TableLook& look) const
{
    if (acikKapali == 1) {
        look.colour = T_Dokunmatik->field("MASA_ACIK_RENK").asInteger();
        look.caption = masaAdi;
        return true;
    }
    if (acikKapali != 2)
        return false;
    look.colour = T_Dokunmatik->field("MASA_KAPALI_RENK").asInteger();
    look.caption = masaAdi + QStringLiteral(" |") + text::formatNumber(tutar.toDouble(), dokunmatik("MASA_STRING"));
    if (dokunmatik("MASA_ZAMANLAYICI") == QLatin1String("True") && acilis.isValid()) {
        const double minutes = std::round(acilis.secsTo(QDateTime::currentDateTime()) / 60.0);
        look.caption += QStringLiteral("| ") + text::formatNumber(minutes, kMinutes);
    }
    return true;
}

// tableLook runs only when a paint hook is set, and a false result paints nothing.
void Tdm::paintTable(int masaId, int acikKapali, const QString& masaAdi, const QVariant& tutar,
                     const QDateTime& acilis)
{
    TableLook look;
    if (hooks.paintTableButton && tableLook(acikKapali, masaAdi, tutar, acilis, look))
        hooks.paintTableButton(masaId, look.colour, look.caption);
}

// Uses the stored TUTAR of the current table row, not a fresh sum. It does nothing when Q_Masa is
// closed or empty.
void Tdm::paintCurrentTable()
{
    if (!Q_Masa->isActive() || Q_Masa->isEmpty())
        return;
    paintTable(Q_Masa->field("MASA_ID").asInteger(), Q_Masa->field("ACIK_KAPALI").asInteger(),
               Q_Masa->field("MASA_ADI").asString(), Q_Masa->field("TUTAR").value(),
               Q_Masa->field("ACILIS_TARIHI").asDateTime());
}

// Read through the main transaction; a null DIGER reads as 0.
qint64 Tdm::readForeignChanges()
{
    return IBTransaction1.selectValue(QStringLiteral("SELECT DIGER FROM STOK_HAREKET_COUNT")).toLongLong();
}

// Returns an empty string while the settings row is not open, just as for an empty column.
QString Tdm::ayar(const char* column) const
{
    return T_Ayar->isActive() ? T_Ayar->field(QLatin1String(column)).asString() : QString();
}

QString Tdm::dokunmatik(const char* column) const
{
    return T_Dokunmatik->isActive() ? T_Dokunmatik->field(QLatin1String(column)).asString() : QString();
}

namespace {
// A database that is not recognised, or one of another kind, reads as version 0 of the expected
// kind. Any error other than UnknownDatabase propagates.
SchemaVersion readVersion(fb::Transaction& tr, DatabaseKind expected)
{
    try {
        SchemaVersion v = readSchemaVersion(tr);
        if (v.kind == expected)
            return v;
    } catch (const UnknownDatabase&) {
    }
    return {expected, 0, false};
}
}  // namespace

// Any previously open settings database is closed first. Only T_Ayar is opened here.
void Tdm::openSettings(const QString& path)
{
    closeSettings();
    IBDatabase2.open(path, credentials_);
    IBTransaction2.start();
    settingsSchema_ = readVersion(IBTransaction2, DatabaseKind::Settings);
    T_Ayar->open();
}

// Both settings datasets are unprepared before their connection closes.
void Tdm::closeSettings()
{
    T_Ayar->unprepare();
    T_Dokunmatik->unprepare();
    if (IBDatabase2.isOpen())
        IBDatabase2.close();
}

// Turning notices off drops the listener and any pending burst. Turning them on does nothing while
// already listening or while the main connection is closed.
void Tdm::listenForSalesChanges(bool on)
{
    if (!on) {
        salesEvents_.reset();
        salesBurst_.stop();
        return;
    }
    if (salesEvents_ || !IBDatabase1.isOpen())
        return;
    try {
        salesEvents_ = std::make_unique<fb::EventListener>(IBDatabase1, QByteArrayLiteral("SV_SATIS"));
        // Only the first notice of a burst starts the timer; later ones in the window fold into
        // it.
        connect(salesEvents_.get(), &fb::EventListener::posted, this, [this] {
            if (!salesBurst_.isActive())
                salesBurst_.start();
        });
        // Queued, so the listener is not destroyed by salesNoticesBroken while it is still
        // emitting.
        connect(salesEvents_.get(), &fb::EventListener::broken, this, &Tdm::salesNoticesBroken,
                Qt::QueuedConnection);
    } catch (const fb::Error& e) {
        // the timed check still finds every change
        qWarning("change notices are off: %s", qPrintable(e.message()));
    }
}

// A test query tells a lost connection from a lost subscription. Only a connection-lost error
// hands over to reconnect; any other error, or a success, subscribes again at once.
void Tdm::salesNoticesBroken(const QString& reason)
{
    if (!salesEvents_)
        return;  // no longer listening (or already handled)
    salesEvents_.reset();
    // Ask the database whether the connection is gone or only the subscription.
    try {
        IBTransaction1.selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    } catch (const fb::Error& e) {
        if (e.isConnectionLost()) {
            relisten_ = true;  // reconnect() subscribes again
            emit connectionLost(e.message());
            return;
        }
    }
    qWarning("change notices ended (%s); subscribing again", qPrintable(reason));
    listenForSalesChanges(true);
}

// May be called repeatedly while the server is away. The first call records every active dataset
// on the three transactions in reopen_, and later calls reuse that record until a call succeeds
// and clears it.
void Tdm::reconnect()
{
    const std::vector<fb::Transaction*> transactions = {&IBTransaction1, &IBTransaction2, &IBTransaction3};
    if (!reopen_) {
        // First attempt after the loss: what was open, what was being entered.
        lostWork_.clear();
        std::vector<Reopen> open;
        for (fb::Transaction* tr : transactions)
            for (Dataset* ds : Dataset::allOn(*tr)) {
                if (!ds->isActive())
                    continue;
                // A dataset counts as lost work when it is editing with changes, or when it is
                // inserting.
                if (ds->isEditing() && (ds->isModified() || ds->state() == ds::State::Insert))
                    lostWork_ << ds->name();
                Reopen r{ds, QString(), QVariant()};
                // The first column's value is recorded so the row can be found again; an empty
                // dataset or a row being inserted records nothing.
                if (ds->fieldCount() > 0 && !ds->isEmpty() && ds->state() != ds::State::Insert) {
                    r.column = ds->fieldNames().value(0);
                    r.value = ds->field(0).value();
                }
                open.push_back(std::move(r));
            }
        if (documentNotSaved_ && !lostWork_.contains(Q_Fatura->name()))
            lostWork_ << Q_Fatura->name();  // a document not saved: its header and lines are gone
        reopen_ = std::move(open);
        // Listening again is needed if it was already asked for or if notices were on at the time
        // of the loss.
        relisten_ = relisten_ || salesEvents_ != nullptr;
    }
    salesEvents_.reset();
    salesBurst_.stop();
    // Every dataset on the three transactions is unprepared, the settings ones included, with each
    // failure only logged.
    for (fb::Transaction* tr : transactions)
        for (Dataset* ds : Dataset::allOn(*tr))
            atShutdown(ds->name(), [ds] { ds->unprepare(); });
    // What the server did not commit is gone with the connection: nothing is committed now.
    atShutdown(QStringLiteral("IBTransaction1"), [this] { IBTransaction1.rollback(); });
    atShutdown(QStringLiteral("IBTransaction3"), [this] { IBTransaction3.rollback(); });
    // The connection strings are read before closing. An empty one marks a connection that was not
    // open, and it stays closed.
    const QString mainString = IBDatabase1.connectionString();
    const QString documentString = IBDatabase3.connectionString();
    const QString settingsString = IBDatabase2.connectionString();
    for (fb::Connection* c : {&IBDatabase3, &IBDatabase1, &IBDatabase2})
        atShutdown(QStringLiteral("close"), [c] { c->close(); });

    // Throws while the server is away; the next attempt starts from here again.
    if (!mainString.isEmpty())
        IBDatabase1.open(mainString, credentials_);
    if (!documentString.isEmpty())
        IBDatabase3.open(documentString, credentials_);
    if (!settingsString.isEmpty())
        IBDatabase2.open(settingsString, credentials_);
    // Each transaction is started only when its connection opened.
    if (IBDatabase1.isOpen())
        IBTransaction1.start();
    if (IBDatabase2.isOpen())
        IBTransaction2.start();

    // Masters first: a detail opened by its master only moves to its row.
    std::vector<Reopen> pending = *reopen_;
    // pending is a copy, so if an open throws on a lost connection, reopen_ still holds the full
    // list for the next attempt.
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            ds::Dataset* ds = it->dataset.data();
            // A dataset waits while its master is still pending. A dataset gone since the snapshot
            // reads as null and is simply dropped.
            const bool masterWaits =
                ds && ds->master() && std::any_of(pending.begin(), pending.end(), [&](const Reopen& r) {
                    return r.dataset.data() == ds->master();
                });
            if (masterWaits) {
                ++it;
                continue;
            }
            if (ds) {
                try {
                    if (!ds->isActive())
                        ds->open();
                    // Locates only when a value was recorded and the first row differs. For
                    // example, if MASA_ID 7 was recorded and the reopened set starts at 3, it
                    // locates MASA_ID 7.
                    if (!it->column.isEmpty() && !it->value.isNull() && ds->field(0).value() != it->value)
                        ds->locate(it->column, it->value);
                } catch (const fb::Error& e) {
                    // Only a lost connection aborts the pass; reopen_ is still set, so the next
                    // call starts from the same record.
                    if (e.isConnectionLost())
                        throw;  // away again: the next attempt opens it
                    // one dataset that cannot be read again must not keep the rest closed
                    qWarning("%s was not opened again: %s", qPrintable(ds->name()), qPrintable(e.message()));
                }
            }
            it = pending.erase(it);
            progress = true;
        }
        // Each pass either removes at least one entry or stops the loop, so it always ends.
        if (!progress)
            break;  // masters of each other: cannot happen with our links
    }
    // Edits that were in progress are gone, so KayitModu is taken back from 2 to 0.
    documentNotSaved_ = false;  // the document not saved is gone
    if (flags.KayitModu == 2)
        flags.KayitModu = 0;
    reopen_.reset();
    // Reads and clears relisten_ in one step, then subscribes again.
    if (std::exchange(relisten_, false))
        listenForSalesChanges(true);
    emit reconnected();
}

// Only the main side closes; the settings datasets and their connection stay open. The document is
// rolled back before its connection closes.
void Tdm::disconnectMain()
{
    salesEvents_.reset();
    for (Dataset* ds : main_)
        ds->unprepare();
    if (IBDatabase3.isOpen()) {
        IBTransaction3.rollback();  // a document not saved is not meant to be kept
        documentNotSaved_ = false;
        IBDatabase3.close();
    }
    if (IBDatabase1.isOpen())
        IBDatabase1.close();
}

// Both main connections open with the same string. Writing stops after reading the version when
// the database is not current.
void Tdm::connectMain(const QString& connectionString)
{
    disconnectMain();
    IBDatabase1.open(connectionString, credentials_);
    IBDatabase3.open(connectionString, credentials_);
    IBTransaction1.start();
    mainSchema_ = readVersion(IBTransaction1, DatabaseKind::Main);
    if (!isCurrent(mainSchema_))
        return;  // nothing is written before the database is upgraded
    // Fold the partial sums of finished connections. It never waits: rows another workstation
    // holds are left for a later fold, and a failure is housekeeping lost, not a login refused.
    try {
        // The savepoint is released and the commit made only after the procedure returns. On an
        // error both are skipped and the failure is only logged.
        fb::Savepoint fold(IBTransaction1);
        IBTransaction1.execute(QStringLiteral("EXECUTE PROCEDURE P_SAYAC_TOPLA"));
        fold.release();
        IBTransaction1.commitRetaining();
    } catch (const fb::Error& e) {
        qWarning("folding the change counter failed: %s", qPrintable(e.message()));
    }
}

}  // namespace sv::data
