/*
 * Serves the saved-checks list and its actions without widgets: the right check, the messages, the
 * list query, the footer totals, and deleting or copying one check. The list and the totals share
 * one WHERE clause, so the footer sums exactly the checks the grid can show. Delete and copy both
 * test the right and a positive id before touching the database. Delete marks rows inside one unit
 * of work on IBTransaction1 and then reopens the list, so qry_Adisyon shows the result; copy reads
 * the valid lines and passes them to tables::AddLines.
 */
#include "savedchecks.h"

#include "data/payments.h"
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
// The shared filter (ACIK_KAPALI 1, SILME_ID 1). It ends in a space because more SQL is appended
// straight after it.
const QString kSavedChecksWhere = QStringLiteral("WHERE ACIK_KAPALI = 1 AND SILME_ID = 1 ");
}

void openSavedChecks(data::Tdm& dm)
{
    // Reopening with the same text also refreshes the list after a delete, or after a copy that
    // found nothing.
    ds::Dataset& list = *dm.qry_Adisyon;
    list.close();
    // Walking the descending date index yields the newest checks first without sorting the whole
    // history; the grid reads further only as it is scrolled.
    list.setSql(QStringLiteral("SELECT * FROM T_ADISYON ") + kSavedChecksWhere +
                QStringLiteral("PLAN (T_ADISYON ORDER IX_ADISYON_TARIH_DESC) ORDER BY TARIH DESC"));
    list.open();
    // Puts the cursor on the newest check.
    list.first();
}

SavedCheckTotals savedCheckTotals(data::Tdm& dm)
{
    // Three fixed sums, then one SUM per payment part in paymentParts() order. The reading loop
    // below walks the same list from column 3, so both loops must stay in step: with K_TUTAR,
    // B_TUTAR and V_TUTAR, those are columns 3, 4 and 5.
    QString sql = QStringLiteral("SELECT SUM(ISKONTO), SUM(TUTAR), SUM(ARA_TUTAR)");
    for (const data::PaymentPartRow& part : data::paymentParts())
        sql += QStringLiteral(", SUM(%1)").arg(QLatin1String(part.amountColumn));
    fb::Statement st(dm.IBTransaction1, sql + QStringLiteral(" FROM T_ADISYON ") + kSavedChecksWhere);
    st.open();
    SavedCheckTotals t;
    if (st.fetch()) {
        // no check at all: 0
        t.iskonto = st.value(0).toDouble();
        t.tutar = st.value(1).toDouble();
        t.araTutar = st.value(2).toDouble();
        int i = 3;
        for (const data::PaymentPartRow& part : data::paymentParts())
            t.paid.insert(QLatin1String(part.amountColumn), st.value(i++).toDouble());
    }
    st.close();
    return t;
}

// The payment kind's question wins over the cancel test. A TAHSILAT_ID that names no kind, with
// IPTAL_ID null or not 2, returns an empty string.
QString deleteQuestion(const QVariant& tahsilatId, const QVariant& iptalId)
{
    if (const data::PaymentKind* kind = data::paymentKind(tahsilatId))
        return QString::fromUtf8(kind->deleteQuestion);
    if (!iptalId.isNull() && iptalId.toInt() == 2)
        return QStringLiteral("iptal fişi silinecek! Onaylıyor musunuz?");
    return {};
}

SavedCheckOutcome deleteSavedCheck(data::Tdm& dm, int adisyonId)
{
    // The right is tested here too, so no caller can delete without it.
    if (!maySeeSavedChecks(dm))
        return SavedCheckOutcome::NoRight;
    if (adisyonId <= 0)
        return SavedCheckOutcome::NotChosen;
    fb::Transaction& tr = dm.IBTransaction1;
    // The user and the time are taken once, so every table marked by this delete carries the same
    // who and when.
    const QVariant user = dm.Q_Kullanici->field("KULLANICI_ADI").value();
    const QDateTime now = QDateTime::currentDateTime();
    // Returns the count of rows updated. Because of the SILME_ID = 1 condition, a row that is
    // already deleted counts 0.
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
            // Read inside the same unit after the mark. A check reopened elsewhere (ACIK_KAPALI
            // not 1) has its mark rolled back and comes back as Gone.
            fb::Statement kind(tr, QStringLiteral("SELECT TAHSILAT_ID, IPTAL_ID, ACIK_KAPALI FROM T_ADISYON "
                                                  "WHERE ADISYON_ID = :D_ADISYON_ID"));
            kind.setParameter(QStringLiteral("D_ADISYON_ID"), adisyonId);
            kind.open();
            kind.fetch();
            const data::PaymentKind* paidWith = data::paymentKind(kind.value(0));
            const bool closed = kind.value(2).toInt() == 1;
            kind.close();
            if (!closed) {
                unit.rollback();
                outcome = SavedCheckOutcome::Gone;
            } else {
                // every part the kind may book goes with it (a split's customer part too, or the
                // customer would still owe a deleted sale); a cancelled check booked nothing
                if (paidWith)
                    for (const data::PaymentPart part : paidWith->parts)
                        mark(data::paymentPart(part).bookingTable);
                unit.commit();
            }
        }
    }
    // Runs for Done and Gone alike, after the unit has ended.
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
        // Only lines with IPTAL_ID 1 of a check still undeleted, in SN order, so the copy keeps
        // the original line order. The join makes a deleted check yield no lines.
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
    // Only SeveralChecks is passed back; every other AddLines outcome is reported as Done.
    if (tables::AddLines(dm, work, lines).outcome == tables::AddResult::Outcome::SeveralChecks)
        return SavedCheckOutcome::SeveralChecks;
    return SavedCheckOutcome::Done;
}

}  // namespace sv::settlement
