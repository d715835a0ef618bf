/*
 * Implements the customer list's data steps and the whole life of a customer's money movements
 * over the data module's datasets. A movement is started by appending to the source dataset its
 * kind picks (Q_CariKasa, Q_CariBanka or Q_CariDekont), or located by opening that dataset on the
 * ISLEM_ID of the current row of qry_Cari_Hareket. Saving, cancelling and deleting then work on
 * that same dataset, so a card must first be started or located. Saving and deleting commit the
 * main transaction, reset KayitModu in dm.flags to 0, and re-read the current Q_Cari row, whose
 * totals and movement list come from the movements view.
 */
#include "customers.h"

#include "data/numbering.h"

#include <QDateTime>

namespace sv::accounts {

namespace {

// The source dataset opened on the one row with that ISLEM_ID (none for a null id): a movement
// is found by its key, never by reading a whole table of movements.
ds::Dataset& openSourceOn(data::Tdm& dm, MovementSource source, const QVariant& islemId)
{
    // The dataset is closed before the parameter changes, so the next open runs the query again
    // with the new D_ISLEM_ID.
    ds::Dataset& ds = *sourceOf(dm, source);
    ds.close();
    ds.setParam(QStringLiteral("D_ISLEM_ID"), islemId);
    ds.open();
    return ds;
}

// The name of the first account a new movement of the kind is booked on; empty when none.
QString firstAccountName(data::Tdm& dm, MovementSource source, int accountType)
{
    // Cash takes the register with the lowest KASA_ID. Bank takes the account with the lowest
    // BANKA_ID, limited to the kind's HESAP_TIP_ID when that is above 0 and of any type when it is
    // 0. For example, Gelen EFT has account type 2, so it binds D_TIP 2.
    QString sql;
    if (source == MovementSource::Cash)
        sql = QStringLiteral("SELECT FIRST 1 KASA_ADI FROM T_KASA ORDER BY KASA_ID");
    else if (accountType > 0)
        sql = QStringLiteral("SELECT FIRST 1 BANKA_ADI FROM T_BANKA WHERE HESAP_TIP_ID = :D_TIP ORDER BY BANKA_ID");
    else
        sql = QStringLiteral("SELECT FIRST 1 BANKA_ADI FROM T_BANKA ORDER BY BANKA_ID");
    fb::Statement st(dm.IBTransaction1, sql);
    // The parameter is bound under the same condition that chose the SQL holding :D_TIP.
    if (source == MovementSource::Bank && accountType > 0)
        st.setParameter(QStringLiteral("D_TIP"), accountType);
    st.open();
    // When no row is fetched the name is empty, which startCustomerMovement reads as no account to
    // book on.
    const QString name = st.fetch() ? st.value(0).toString() : QString();
    st.close();
    return name;
}

// Only the current customer row is refreshed, and nothing happens when the list is closed or
// empty, so it can follow any store.
void rereadCustomer(data::Tdm& dm)
{
    if (dm.Q_Cari->isActive() && !dm.Q_Cari->isEmpty())
        dm.Q_Cari->refreshCurrent();  // its totals, and its movements with it
}

}  // namespace

Ledger customerLedger(data::Tdm& dm)
{
    Ledger l{dm.Q_Cari,
             dm.qry_Cari_Hareket,
             QStringLiteral("Cari"),
             QStringLiteral("T_CARI_HAREKET"),
             QStringLiteral("CARI_ID"),
             QStringLiteral("CARI_ADI"),
             QStringLiteral("CARI_H"),
             QStringLiteral("CARI_EXTRE_OPSIYON"),
             QStringLiteral("cariextre")};
    l.deletedRowsStored = false;  // the view shows live rows only
    return l;
}

void openCustomerList(data::Tdm& dm)
{
    dm.Q_Cari->close();
    dm.Q_Cari->setParam(QStringLiteral("D_CARI_ADI"), QVariant());
    dm.Q_Cari->open();
    dm.flags.KayitModu = 0;
}

void searchCustomers(data::Tdm& dm, const QString& typed)
{
    dm.Q_Cari->close();
    // A trailing % is added to the typed text, so typing "Ah" binds "Ah%".
    dm.Q_Cari->setParam(QStringLiteral("D_CARI_ADI"), QString(typed + QLatin1Char('%')));
    dm.Q_Cari->open();
}

void closeCustomerList(data::Tdm& dm)
{
    dm.Q_Cari->close();
    // The parameter is cleared after the close, so the next open of Q_Cari starts unfiltered.
    dm.Q_Cari->setParam(QStringLiteral("D_CARI_ADI"), QVariant());
}

void rereadCustomers(data::Tdm& dm)
{
    ds::Dataset& cari = *dm.Q_Cari;
    // The current CARI_ID is taken before the reopen. A closed or empty list keeps a null id, and
    // then no locate is tried.
    const QVariant current = cari.isActive() && !cari.isEmpty() ? cari.field("CARI_ID").value() : QVariant();
    cari.reopen();
    if (!current.isNull())
        cari.locate(QStringLiteral("CARI_ID"), current);
}

// The three tables are asked directly rather than T_CARI_HAREKET, because the view shows live rows
// only and a movement marked SILME_ID 2 must still count. Each EXISTS has its own parameter, so
// the same CARI_ID is bound three times. Selecting FIRST 1 from the one-row RDB$DATABASE gives at
// most one row, so a single fetch answers the question.
bool customerHasMovements(data::Tdm& dm)
{
    // deleted movements too: they keep the customer from being deleted
    fb::Statement st(dm.IBTransaction1, QStringLiteral(
        "SELECT FIRST 1 1 FROM RDB$DATABASE WHERE "
        "EXISTS (SELECT 1 FROM T_DEKONT_HAREKET WHERE CARI_ID = :D_CARI_ID) OR "
        "EXISTS (SELECT 1 FROM T_KASA_HAREKET WHERE CARI_ID = :D_CARI_ID2) OR "
        "EXISTS (SELECT 1 FROM T_BANKA_HAREKET WHERE CARI_ID = :D_CARI_ID3)"));
    st.setParameter(QStringLiteral("D_CARI_ID2"), dm.Q_Cari->field("CARI_ID").value());
    st.setParameter(QStringLiteral("D_CARI_ID3"), dm.Q_Cari->field("CARI_ID").value());
    st.setParameter(QStringLiteral("D_CARI_ID"), dm.Q_Cari->field("CARI_ID").value());
    st.open();
    const bool any = st.fetch();
    st.close();
    return any;
}

bool deleteCustomer(data::Tdm& dm)
{
    // The delete runs in its own unit of work on IBTransaction1, so a refusal can be rolled back
    // before anything is committed.
    data::UnitOfWork unit(dm.IBTransaction1);
    try {
        dm.Q_Cari->remove();
    } catch (const fb::Error& e) {
        // The unit is rolled back first, then the list is re-read so the customer shows as it
        // stands. A reference or lock conflict becomes false; any other database error is passed
        // on to the caller.
        unit.rollback();
        rereadCustomers(dm);
        if (isStillReferenced(e) || e.isLockConflict())
            return false;  // a movement stands on it, committed or being booked right now
        throw;
    }
    unit.commit();
    dm.commitMain();
    return true;
}

CustomerCheck checkCustomer(const QString& code, const QString& name)
{
    // The code is checked before the name, so when both are empty only the code's message comes
    // back, with field Code.
    if (code.isEmpty())
        return {CustomerField::Code, QStringLiteral("Cari Kodunu giriniz!")};
    if (name.isEmpty())
        return {CustomerField::Name, QStringLiteral("Cari Adini giriniz!")};
    // A default CustomerCheck has field None, so ok() is true.
    return {};
}

bool generateCustomerCode(data::Tdm& dm, const QString& shownCode)
{
    if (!shownCode.isEmpty())
        return false;
    const QString code = data::drawCode(dm, data::CodeKind::Cari);
    // edit() is called only when the row is not already being edited, so a card in edit keeps its
    // pending changes.
    if (!dm.Q_Cari->isEditing())
        dm.Q_Cari->edit();
    dm.Q_Cari->field("CARI_KODU").setValue(code);
    return true;
}

const QList<CustomerMovementKind>& customerMovementKinds()
{
    using M = CustomerMovement;
    using S = MovementSource;
    // Each entry holds the movement, button, caption, source, TURU_ID, ISLEM_TIPI, account type
    // and the new and change titles. For example, Kart Tahsilat is a bank movement with TURU_ID 1
    // (amount in GIREN) that offers HESAP_TIP_ID 1 accounts. The static list is built on the first
    // call.
    static const QList<CustomerMovementKind> kinds = {
        {M::CashCollection, "btn_NakitTahsilat", "Nakit Tahsilat", S::Cash, 1, "NAKİT TAHSİLAT", 0,
         "[Yeni]-Nakit Tahsilat", "[Düzelt]-Nakit Tahsilat"},
        {M::CashPayment, "btn_NakitOdeme", "Nakit Ödeme", S::Cash, 2, "NAKİT ÖDEME", 0, "[Yeni]-Nakit Ödeme",
         "[Düzelt]-Nakit Ödeme"},
        {M::TransferIn, "btn_GelenEFT", "Gelen EFT", S::Bank, 1, "GELEN-EFT", 2, "[Yeni]-GELEN EFT",
         "[Düzelt]-Banka Tahsilat"},
        {M::TransferOut, "btn_GidenEFT", "Giden EFT", S::Bank, 2, "GİDEN-EFT", 2, "[Yeni]-GİDEN EFT",
         "[Düzelt]-Banka Ödeme"},
        {M::CardCollection, "btn_KartTahsilat", "Kart Tahsilat", S::Bank, 1, "POS TAHSİLAT", 1,
         "[Yeni]-POS TAHSİLAT", "[Düzelt]-Banka Tahsilat"},
        {M::CardPayment, "btn_KartOdeme", "Kart Ödeme", S::Bank, 2, "KART ÖDEME", 3, "[Yeni]-KART ÖDEME",
         "[Düzelt]-Banka Ödeme"},
        {M::DebitVoucher, "btn_BorcDekont", "Borç Cari Fişi", S::Voucher, 1, "BORÇ DEKONT", 0, "[Yeni]-Borç Dekont",
         "[Düzelt]-Borç Dekont"},
        {M::CreditVoucher, "btn_AlacakDekont", "Alacak Cari Fişi", S::Voucher, 2, "ALACAK DEKONT", 0,
         "[Yeni]-Alacak Dekont", "[Düzelt]-Alacak Dekont"},
    };
    return kinds;
}

const CustomerMovementKind& kindOf(CustomerMovement movement)
{
    // This is a linear search of the eight entries; a movement that is not listed falls back to
    // the first kind, Nakit Tahsilat.
    for (const CustomerMovementKind& k : customerMovementKinds())
        if (k.movement == movement)
            return k;
    return customerMovementKinds().front();
}

ds::Dataset* sourceOf(data::Tdm& dm, MovementSource source)
{
    switch (source) {
    case MovementSource::Voucher: return dm.Q_CariDekont;
    case MovementSource::Cash: return dm.Q_CariKasa;
    case MovementSource::Bank: return dm.Q_CariBanka;
    }
    // This is reached only for a value outside the three enumerators. The locate and delete steps
    // check MODUL_ID 1 to 3 before casting.
    return nullptr;
}

QString amountColumn(int turuId)
{
    // Any TURU_ID other than 1 gives CIKAN, so 2 does, and so would 0 or 3.
    return turuId == 1 ? QStringLiteral("GIREN") : QStringLiteral("CIKAN");
}

void openAccountChoices(ds::Dataset& list, MovementSource source, int accountType)
{
    list.close();
    // A voucher has no account, so the list is left closed and is not opened again.
    if (source == MovementSource::Cash) {
        list.setSql(QStringLiteral("SELECT KASA_ID, KASA_ADI FROM T_KASA ORDER BY KASA_ID"));
    } else if (source == MovementSource::Bank && accountType > 0) {
        list.setSql(QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA WHERE HESAP_TIP_ID = :D_TIP ORDER BY BANKA_ID"));
        list.setParam(QStringLiteral("D_TIP"), accountType);
    } else if (source == MovementSource::Bank) {
        list.setSql(QStringLiteral("SELECT BANKA_ID, BANKA_ADI FROM T_BANKA ORDER BY BANKA_ID"));
    } else {
        return;
    }
    list.open();
}

QString noAccountMessage(const CustomerMovementKind& kind)
{
    if (kind.source == MovementSource::Cash)
        return QStringLiteral("Tanımlı kasa yok!\rÖnce Kasa Listesi'nden bir kasa tanımlayınız.");
    // Account type 1 names POS and 3 names KART; anything else, such as the 2 of the EFT kinds,
    // names CARI.
    const char* type = kind.accountType == 1 ? "POS" : kind.accountType == 3 ? "KART" : "CARI";
    return QStringLiteral("Bu işlem için \"%1\" tipinde tanımlı banka hesabı yok!").arg(QLatin1String(type));
}

bool startCustomerMovement(data::Tdm& dm, CustomerMovement movement)
{
    const CustomerMovementKind& kind = kindOf(movement);
    QString account;
    // Vouchers need no account. For cash and bank an account must exist first, so a kind with none
    // appends nothing.
    if (kind.source != MovementSource::Voucher) {
        account = firstAccountName(dm, kind.source, kind.accountType);
        if (account.isEmpty())
            return false;
    }
    // The dataset is opened on a null id, so it holds no existing movement before the append.
    ds::Dataset& ds = openSourceOn(dm, kind.source, QVariant());
    ds.append();
    ds.field("TURU_ID").setValue(kind.turuId);
    ds.field("ISLEM_TIPI").setValue(QString::fromUtf8(kind.islemTipi));
    ds.field("TARIH").setValue(QDateTime::currentDateTime());
    // The customer is the current row of Q_Cari, so the list should be on a row.
    ds.field("CARI_ID").setValue(dm.Q_Cari->field("CARI_ID").value());
    if (kind.source == MovementSource::Cash)
        ds.field("KASA_ADI").setValue(account);
    else if (kind.source == MovementSource::Bank)
        ds.field("BANKA_ADI").setValue(account);
    return true;
}

std::optional<CustomerMovementKind> locateCustomerMovement(data::Tdm& dm)
{
    ds::Dataset& view = *dm.qry_Cari_Hareket;
    if (!view.isActive() || view.isEmpty())
        return std::nullopt;
    // MODUL_ID 1 to 3 map directly onto MovementSource (1 voucher, 2 cash, 3 bank), and TURU_ID
    // must be 1 or 2; any other row gets no card.
    const int modul = view.field("MODUL_ID").asInteger();
    const int turu = view.field("TURU_ID").asInteger();
    if (modul < 1 || modul > 3 || (turu != 1 && turu != 2))
        return std::nullopt;
    const auto source = MovementSource(modul);
    // An empty source means the movement is gone since the view was read, so no card is offered.
    if (openSourceOn(dm, source, view.field("ISLEM_ID").value()).isEmpty())
        return std::nullopt;
    // the card of a change: cash, bank (every account type) or voucher, by side
    using M = CustomerMovement;
    switch (source) {
    case MovementSource::Cash: return kindOf(turu == 1 ? M::CashCollection : M::CashPayment);
    case MovementSource::Bank: {
        // A bank change reuses the EFT kinds with accountType 0, so the account choices cover
        // every type. For example, a KART ÖDEME row with TURU_ID 2 opens as Giden EFT, titled
        // "[Düzelt]-Banka Ödeme".
        CustomerMovementKind k = kindOf(turu == 1 ? M::TransferIn : M::TransferOut);
        k.accountType = 0;
        return k;
    }
    case MovementSource::Voucher: return kindOf(turu == 1 ? M::DebitVoucher : M::CreditVoucher);
    }
    return std::nullopt;
}

void saveCustomerMovement(data::Tdm& dm, MovementSource source)
{
    ds::Dataset& ds = *sourceOf(dm, source);
    // The row is put into edit when the card left it browsing, so there is always a pending row
    // for postUnchanged.
    if (!ds.isEditing())
        ds.edit();
    postUnchanged(dm, ds, [&] { rereadCustomer(dm); });
    dm.commitMain();
    dm.flags.KayitModu = 0;
    // The customer is re-read after the commit, so its totals and movement list include the stored
    // movement.
    rereadCustomer(dm);
}

void cancelCustomerMovement(data::Tdm& dm, MovementSource source)
{
    ds::Dataset& ds = *sourceOf(dm, source);
    // cancel() is called only while editing; a row never put into edit has nothing to drop.
    if (ds.isEditing())
        ds.cancel();
    dm.flags.KayitModu = 0;
}

MovementDeletion deleteCustomerMovement(data::Tdm& dm)
{
    ds::Dataset& view = *dm.qry_Cari_Hareket;
    // A closed or empty view and an unknown MODUL_ID all report Gone, because there is no movement
    // to act on.
    if (!view.isActive() || view.isEmpty())
        return MovementDeletion::Gone;
    const int modul = view.field("MODUL_ID").asInteger();
    if (modul < 1 || modul > 3)
        return MovementDeletion::Gone;
    const auto source = MovementSource(modul);
    ds::Dataset& ds = openSourceOn(dm, source, view.field("ISLEM_ID").value());
    // The movement vanished after the view was read, so the customer is re-read to drop the stale
    // row from the list.
    if (ds.isEmpty()) {
        rereadCustomer(dm);
        return MovementDeletion::Gone;
    }
    // A voucher with an ADISYON_ID is left untouched, and nothing is edited.
    if (source == MovementSource::Voucher && !ds.field("ADISYON_ID").isNull())
        return MovementDeletion::BelongsToCheck;  // it goes with its check
    // The row is not removed. SILME_ID 2, the user name cut to 20 characters and the time mark it
    // deleted, and the view, which shows live rows only, stops listing it.
    ds.edit();
    ds.field("SILME_ID").setValue(2);
    ds.field("S_KULLANICI").setValue(dm.ayar("KULLANICI_ADI").left(20));
    ds.field("S_TARIH").setValue(QDateTime::currentDateTime());
    postUnchanged(dm, ds, [&] { rereadCustomer(dm); });
    dm.flags.KayitModu = 0;
    dm.commitMain();
    rereadCustomer(dm);
    return MovementDeletion::Deleted;
}

QString deliveryNote(data::Tdm& dm)
{
    ds::Dataset& cari = *dm.Q_Cari;
    // The two address parts are joined without a separator. For example, TELEFON "123", ADRES "X
    // Sk." and ADRES2 "No 4" give "123#X Sk.No 4".
    return cari.field("TELEFON").asString() + QLatin1Char('#') + cari.field("ADRES").asString() +
           cari.field("ADRES2").asString();
}

bool attachDeliveryCustomer(data::Tdm& dm, const QVariant& cariId)
{
    ds::Dataset& check = *dm.Q_Adisyon;
    // With no current check the id stays null, and the update is never executed.
    const QVariant adisyonId = check.isActive() && !check.isEmpty() ? check.field("ADISYON_ID").value() : QVariant();
    const QString note = deliveryNote(dm);
    fb::Transaction& tr = dm.IBTransaction1;
    data::UnitOfWork unit(tr);
    // only a check still open takes the customer
    fb::Statement st(tr, QStringLiteral("UPDATE T_ADISYON SET CARI_ID = :D_CARI_ID, ACIKLAMA = :D_ACIKLAMA "
                                        "WHERE ADISYON_ID = :D_ADISYON_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1"));
    st.setParameter(QStringLiteral("D_CARI_ID"), cariId);
    st.setParameter(QStringLiteral("D_ACIKLAMA"), note);
    st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
    // A null id skips execute() by short-circuit; otherwise exactly one row must change. Zero rows
    // means the check no longer matches, so the unit is rolled back and the table row re-read to
    // show its present state.
    if (adisyonId.isNull() || st.execute() != 1) {
        unit.rollback();
        if (dm.Q_Masa->isActive() && !dm.Q_Masa->isEmpty())
            dm.Q_Masa->refreshCurrent();
        return false;
    }
    unit.commit();
    // The check row is refreshed only after the commit, so it shows the new CARI_ID and note.
    check.refreshCurrent();
    return true;
}

}  // namespace sv::accounts
