#include "savedchecks.h"

#include "data/rights.h"
#include "tables/orderentry.h"

#include <QDateTime>

namespace sv::settlement {

bool maySeeSavedChecks(data::Tdm& dm)
{
    return data::hasRight(dm, data::Right::KayitliSatislar);
}

QString noSavedChecksRightMessage()
{
    return QStringLiteral("Yetki hatası! Kayıtlı adisyonlar için yetkiniz yok");
}

QString savedCheckGoneMessage()
{
    return QStringLiteral("Adisyon başka bir terminalde silinmiş!\rListe yenilendi.");
}

QString severalChecksCopyMessage()
{
    return QStringLiteral("Masada birden fazla açık adisyon var, adisyon kopyalanmadı!\r"
                          "Önce \"Hata Kontrol\" ile fazla adisyonu siliniz.");
}

namespace {
const QString kSavedChecksWhere = QStringLiteral("WHERE ACIK_KAPALI = 1 AND SILME_ID = 1 ");
}

void openSavedChecks(data::Tdm& dm)
{
    ds::Dataset& list = *dm.qry_Adisyon;
    list.close();
    // Walking the descending date index yields the newest checks first without sorting the whole
    // history; the grid reads further only as it is scrolled.
    list.setSql(QStringLiteral("SELECT * FROM T_ADISYON ") + kSavedChecksWhere +
                QStringLiteral("PLAN (T_ADISYON ORDER IX_ADISYON_TARIH_DESC) ORDER BY TARIH DESC"));
    list.open();
    list.first();
}

SavedCheckTotals savedCheckTotals(data::Tdm& dm)
{
    fb::Statement st(dm.IBTransaction1,
                     QStringLiteral("SELECT SUM(ISKONTO), SUM(TUTAR), SUM(ARA_TUTAR), SUM(K_TUTAR), SUM(B_TUTAR), "
                                    "SUM(V_TUTAR) FROM T_ADISYON ") + kSavedChecksWhere);
    st.open();
    SavedCheckTotals t;
    if (st.fetch()) {
        double* into[] = {&t.iskonto, &t.tutar, &t.araTutar, &t.nakit, &t.kart, &t.veresiye};
        for (int i = 0; i < 6; ++i)
            *into[i] = st.value(i).toDouble();  // no check at all: 0
    }
    st.close();
    return t;
}

SavedCheckKind savedCheckKind(const QVariant& tahsilatId, const QVariant& iptalId)
{
    switch (tahsilatId.isNull() ? 0 : tahsilatId.toInt()) {
    case 1: return SavedCheckKind::Cash;
    case 2: return SavedCheckKind::Card;
    case 3: return SavedCheckKind::Split;
    case 4: return SavedCheckKind::Credit;
    default: break;
    }
    return !iptalId.isNull() && iptalId.toInt() == 2 ? SavedCheckKind::Cancelled : SavedCheckKind::Other;
}

QString deleteQuestion(SavedCheckKind kind)
{
    switch (kind) {
    case SavedCheckKind::Cash: return QStringLiteral("Bağlı olduğu kasa fişide silinecek! Onaylıyor musunuz?");
    case SavedCheckKind::Card: return QStringLiteral("Bağlı olduğu banka fişide silinecek! Onaylıyor musunuz?");
    case SavedCheckKind::Split: return QStringLiteral("Bağlı olduğu banka ve kasa fişide silinecek! Onaylıyor musunuz?");
    case SavedCheckKind::Credit: return QStringLiteral("Bağlı olduğu dekont fişide silinecek! Onaylıyor musunuz?");
    case SavedCheckKind::Cancelled: return QStringLiteral("iptal fişi silinecek! Onaylıyor musunuz?");
    case SavedCheckKind::Other: break;
    }
    return {};
}

SavedCheckOutcome deleteSavedCheck(data::Tdm& dm, int adisyonId)
{
    if (!maySeeSavedChecks(dm))
        return SavedCheckOutcome::NoRight;
    if (adisyonId <= 0)
        return SavedCheckOutcome::NotChosen;
    fb::Transaction& tr = dm.IBTransaction1;
    const QVariant user = dm.Q_Kullanici->field("KULLANICI_ADI").value();
    const QDateTime now = QDateTime::currentDateTime();
    auto mark = [&](const char* table) {
        fb::Statement st(tr, QStringLiteral("UPDATE %1 SET SILME_ID = 2, S_KULLANICI = :D_KULLANICI_ADI, S_TARIH = :D_S_TARIH "
                                            "WHERE ADISYON_ID = :D_ADISYON_ID AND SILME_ID = 1")
                                 .arg(QLatin1String(table)));
        st.setParameter(QStringLiteral("D_KULLANICI_ADI"), user);
        st.setParameter(QStringLiteral("D_S_TARIH"), now);
        st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
        return st.execute();
    };
    SavedCheckOutcome outcome = SavedCheckOutcome::Done;
    {
        data::UnitOfWork unit(tr);
        // Only a check still closed and not deleted; a second workstation deleting it too
        // waits here and then finds nothing to delete.
        if (mark("T_ADISYON") != 1) {
            unit.rollback();
            outcome = SavedCheckOutcome::Gone;
        } else {
            fb::Statement kind(tr, QStringLiteral("SELECT TAHSILAT_ID, IPTAL_ID, ACIK_KAPALI FROM T_ADISYON "
                                                  "WHERE ADISYON_ID = :D_ADISYON_ID"));
            kind.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
            kind.open();
            kind.fetch();
            const SavedCheckKind k = savedCheckKind(kind.value(0), kind.value(1));
            const bool closed = kind.value(2).toInt() == 1;
            kind.close();
            if (!closed) {
                unit.rollback();
                outcome = SavedCheckOutcome::Gone;
            } else {
                switch (k) {
                case SavedCheckKind::Cash: mark("T_KASA_HAREKET"); break;
                case SavedCheckKind::Card: mark("T_BANKA_HAREKET"); break;
                case SavedCheckKind::Split:
                    // the customer's part goes too, or the customer would still owe a deleted sale
                    mark("T_BANKA_HAREKET");
                    mark("T_KASA_HAREKET");
                    mark("T_DEKONT_HAREKET");
                    break;
                case SavedCheckKind::Credit: mark("T_DEKONT_HAREKET"); break;
                case SavedCheckKind::Cancelled:
                case SavedCheckKind::Other: break;
                }
                unit.commit();
            }
        }
    }
    openSavedChecks(dm);
    return outcome;
}

SavedCheckOutcome copySavedCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId)
{
    if (!maySeeSavedChecks(dm))
        return SavedCheckOutcome::NoRight;
    if (adisyonId <= 0)
        return SavedCheckOutcome::NotChosen;
    QList<tables::LineToAdd> lines;
    {
        fb::Statement st(dm.IBTransaction1, QStringLiteral(
            "SELECT H.STOK_ID, H.MIKTAR FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
            "WHERE H.ADISYON_ID = :D_ADISYON_ID AND H.IPTAL_ID = 1 AND A.SILME_ID = 1 ORDER BY H.SN"));
        st.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
        st.open();
        while (st.fetch())
            lines.append({st.value(0).toInt(), st.value(1).toDouble()});
        st.close();
    }
    if (lines.isEmpty()) {
        // deleted elsewhere, or nothing valid on it
        openSavedChecks(dm);
        return SavedCheckOutcome::Gone;
    }
    if (tables::AddLines(dm, work, lines).outcome == tables::AddResult::Outcome::SeveralChecks)
        return SavedCheckOutcome::SeveralChecks;
    return SavedCheckOutcome::Done;
}

}  // namespace sv::settlement
