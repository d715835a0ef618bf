/*
 * Cash-register operations on the data module's Q_Kasa and Q_Kasa_Hareket datasets. startMovement
 * appends a movement row, a card edits it, and then saveMovement or cancelMovement ends it; both
 * of those reset KayitModu. Movements are never removed: deleting one sets SILME_ID to 2. The
 * count and the extract see only rows with SILME_ID 1. Committing and refreshing Q_Kasa keep the
 * register's totals current.
 */
#include "cashregister.h"

#include <QDateTime>

namespace sv::accounts {

bool isIncoming(int kind)
{
    return kind == Income || kind == CashIn;
}

QString movementCaption(int kind)
{
    switch (kind) {
    case Income: return QStringLiteral("Kasa Gelir[+]");
    case Expense: return QStringLiteral("Kasa Gider[-]");
    case CashIn: return QStringLiteral("Kasa Fişi[+]");
    case CashOut: return QStringLiteral("Kasa Fişi[-]");
    // Any other kind gives an empty caption.
    default: return QString();
    }
}

bool addRegister(data::Tdm& dm, const QString& name)
{
    dm.Q_Kasa->append();
    return ds::storeTextOrCancel(*dm.Q_Kasa, QStringLiteral("KASA_ADI"), name);
}

bool renameRegister(data::Tdm& dm, const QString& name)
{
    dm.Q_Kasa->edit();
    return ds::storeTextOrCancel(*dm.Q_Kasa, QStringLiteral("KASA_ADI"), name);
}

bool registerHasMovements(data::Tdm& dm)
{
    fb::Statement count(dm.IBTransaction1,
                        QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE KASA_ID = :D_KASA_ID AND SILME_ID = 1"));
    count.setParameter(QStringLiteral("D_KASA_ID"), dm.Q_Kasa->field("KASA_ID").value());
    count.open();
    // No row fetched, or a count of 0, gives false.
    const bool any = count.fetch() && count.value(0).toLongLong() > 0;
    count.close();
    return any;
}

void deleteRegister(data::Tdm& dm)
{
    dm.Q_Kasa->remove();
    dm.commitMain();
}

void loadTypes(data::Tdm& dm, int kind)
{
    ds::Dataset& types = *dm.Q_GelirGider;
    types.close();
    // Any kind other than Income loads TIPI_ID 2.
    types.setSql(kind == Income ? QStringLiteral("SELECT * FROM T_GELIR_GIDER WHERE TIPI_ID = 1 ")
                                : QStringLiteral("SELECT * FROM T_GELIR_GIDER WHERE TIPI_ID = 2 "));
    types.open();
}

void startMovement(data::Tdm& dm, int kind)
{
    ds::Dataset& h = *dm.Q_Kasa_Hareket;
    h.append();
    h.field("TARIH").setValue(QDateTime::currentDateTime());
    h.field("TURU_ID").setValue(kind);
    if (kind == Income || kind == Expense)
        loadTypes(dm, kind);
}

void saveMovement(data::Tdm& dm)
{
    ds::Dataset& h = *dm.Q_Kasa_Hareket;
    // A row left in Browse is put into edit, so the post still goes through.
    if (h.state() == ds::State::Browse)
        h.edit();
    h.post();
    dm.flags.KayitModu = 0;
    dm.commitMain();
    // The refresh comes after the commit, so the totals include the stored movement.
    dm.Q_Kasa->refreshCurrent();  // fresh totals; its movements are read again with it
}

void cancelMovement(data::Tdm& dm)
{
    dm.Q_Kasa_Hareket->cancel();
    dm.flags.KayitModu = 0;
}

bool movementBelongsToCheck(data::Tdm& dm)
{
    return !dm.Q_Kasa_Hareket->field("ADISYON_ID").isNull();
}

void deleteMovement(data::Tdm& dm)
{
    ds::Dataset& h = *dm.Q_Kasa_Hareket;
    h.edit();
    h.field("SILME_ID").setValue(2);
    h.post();
    h.reopen();
    // The register is refreshed before the commit, so its totals already leave the deleted
    // movement out.
    dm.Q_Kasa->refreshCurrent();
    dm.commitMain();
}

void prepareExtract(data::Tdm& dm, data::WorkQueries& work, bool byDate, const QDate& start, const QDate& end)
{
    ds::Dataset& q = work[7];
    q.close();
    QString sql = QStringLiteral("SELECT * FROM T_KASA_HAREKET WHERE KASA_ID = :D_KASA_ID AND SILME_ID = 1 ");
    if (byDate) {
        sql += QStringLiteral("AND TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ");
        q.setParam(QStringLiteral("D_TARIH_1"), QDateTime(start, QTime(0, 0)));
        // For start and end on the same day, this runs from that day's 00:00 to the next day's
        // 00:00 inclusive.
        q.setParam(QStringLiteral("D_TARIH_2"), QDateTime(end.addDays(1), QTime(0, 0)));
    }
    sql += QStringLiteral("ORDER BY TARIH  ");
    q.setSql(sql);
    q.setParam(QStringLiteral("D_KASA_ID"), dm.Q_Kasa->field("KASA_ID").value());
    q.open();
    // Binds the register and its movements for the report.
    dm.Report.bind(dm.Q_Kasa, &q);
}

}  // namespace sv::accounts
