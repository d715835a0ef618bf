/*
 * Removes a surplus open main check from the selected table inside one unit of work. The check's
 * row is first held by an update that changes nothing and matches only while it is still an open
 * main check of that table. Then the oldest other such check is found, the lines move to it, the
 * check row is deleted and the table total is stored. Any other outcome rolls back, and the list
 * query is reopened in every case.
 */
#include "duplicatechecks.h"

#include "tablemoves.h"

namespace sv::tables {

void openDuplicateChecks(data::Tdm& dm)
{
    dm.Q_MasaControl->close();
    dm.Q_MasaControl->open();
}

QString duplicateMessage(DuplicateOutcome outcome)
{
    switch (outcome) {
    case DuplicateOutcome::LastCheck: return QStringLiteral("Masanın tek açık adisyonu silinemez!");
    case DuplicateOutcome::Gone: return QStringLiteral("Adisyon artık açık değil!\rListe yenilendi.");
    case DuplicateOutcome::Deleted: break;
    }
    return {};
}

DuplicateOutcome deleteDuplicateCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId)
{
    const QVariant masaId = dm.Q_Masa->field("MASA_ID").value();
    fb::Transaction& tr = dm.IBTransaction1;
    // single runs a one-row query with the id and the table, returning the first column or a null
    // QVariant when no row comes back.
    auto single = [&](const QString& sql, const QVariant& id) {
        fb::Statement st(tr, sql);
        st.setParameter(QStringLiteral("D_ID"), id);
        st.setParameter(QStringLiteral("D_MASA_ID"), masaId);
        st.open();
        const QVariant v = st.fetch() ? st.value(0) : QVariant();
        st.close();
        return v;
    };
    DuplicateOutcome outcome = DuplicateOutcome::Deleted;
    {
        data::UnitOfWork unit(tr);
        // the surplus check, held: no line arrives on it while its lines move
        fb::Statement hold(tr, QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = :D_ID "
                                              "AND MASA_ID = :D_MASA_ID AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 AND TURU_ID = 1"));
        hold.setParameter(QStringLiteral("D_ID"), adisyonId);
        hold.setParameter(QStringLiteral("D_MASA_ID"), masaId);
        // Anything other than exactly one updated row means the check is no longer an open main
        // check of this table, so the outcome is Gone and nothing is written.
        if (hold.execute() != 1) {
            outcome = DuplicateOutcome::Gone;
        } else {
            const QVariant kept = single(QStringLiteral("SELECT FIRST 1 ADISYON_ID FROM T_ADISYON WHERE MASA_ID = :D_MASA_ID "
                                                        "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 AND TURU_ID = 1 "
                                                        "AND ADISYON_ID <> :D_ID ORDER BY ADISYON_ID"),
                                         adisyonId);
            // No other open main check exists, so deleting this one would leave the table without
            // any: LastCheck.
            if (kept.isNull()) {
                outcome = DuplicateOutcome::LastCheck;
            } else {
                for (const char* sql : {"UPDATE T_STOK_HAREKET SET ADISYON_ID = :D_KEPT WHERE ADISYON_ID = :D_ID",
                                        "DELETE FROM T_ADISYON WHERE ADISYON_ID = :D_ID"}) {
                    fb::Statement st(tr, QLatin1String(sql));
                    // Only the UPDATE uses :D_KEPT, so only it gets that parameter; the lines move
                    // before the check row is deleted.
                    if (QLatin1String(sql).contains(QLatin1String(":D_KEPT")))
                        st.setParameter(QStringLiteral("D_KEPT"), kept);
                    st.setParameter(QStringLiteral("D_ID"), adisyonId);
                    st.execute();
                }
                // The total is stored against the kept check, after the moves.
                storeTableTotal(tr, masaId, kept);
            }
        }
        if (outcome == DuplicateOutcome::Deleted)
            unit.commit();
        else
            unit.rollback();
    }
    // Only a committed deletion refreshes the table, while the list reopens for every outcome.
    if (outcome == DuplicateOutcome::Deleted)
        showCommitted(dm, work, masaId.toInt());
    openDuplicateChecks(dm);
    return outcome;
}

}  // namespace sv::tables
