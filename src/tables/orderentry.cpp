#include "orderentry.h"

#include "platform/text/turkishcase.h"

#include <QDateTime>

namespace sv::tables {

namespace {

int countOpenChecks(data::Tdm& dm, data::WorkQueries& work)
{
    ds::Dataset& q = work[3];
    q.close();
    q.setSql(QStringLiteral("SELECT COUNT(*) AS I_NUM FROM T_ADISYON WHERE MASA_ID = :D_MASA_ID AND ACIK_KAPALI = 2 "
                            "AND IPTAL_ID = 1 AND TURU_ID = 1"));
    q.setParam(QStringLiteral("D_MASA_ID"), dm.Q_Masa->field("MASA_ID").value());
    q.open();
    const int n = q.field("I_NUM").asInteger();
    q.close();
    return n;
}

// Our view of the table's check must be the database's before a line goes onto it.
void rereadCheck(data::Tdm& dm)
{
    dm.Q_Masa->refreshCurrent();  // re-reads the table row; the check and its lines follow
}

// Posts the row being added or edited; a refused post leaves the dataset in browse mode with
// nothing pending, so the next table never inherits a half row.
void postOrCancel(ds::Dataset& ds)
{
    try {
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
}

void newLine(data::Tdm& dm, int stokId, AddResult& result)
{
    dm.Q_Stok_Hareket->append();
    try {
        dm.Q_Stok_Hareket->field("STOK_ID").setValue(stokId);
    } catch (...) {
        dm.Q_Stok_Hareket->cancel();
        throw;
    }
    postOrCancel(*dm.Q_Stok_Hareket);
    result.openExtras = dm.Q_Stok_Hareket->field("EK_MENU").asString() == QLatin1String("True");
    result.openQuantityPad = dm.ayar("NUMARATOR_AC") == QLatin1String("True");
}

}  // namespace

QString severalChecksMessage(AddVariant variant)
{
    return variant == AddVariant::Button ? QStringLiteral("Sanırım bir şeyler ters gitti")
                                         : QStringLiteral("sanırım bişeyler ters gitti!");
}

AddResult AddProductLine(data::Tdm& dm, data::WorkQueries& work, int stokId, AddVariant variant)
{
    AddResult result;
    if (variant == AddVariant::Search && stokId <= 0) {
        result.outcome = AddResult::Outcome::NoProduct;
        return result;
    }
    if (!dm.Q_Masa->isActive() || dm.Q_Masa->isEmpty())
        throw fb::Error(QStringLiteral("Masa seçilmemiş"));

    const int open = countOpenChecks(dm, work);
    if (open > 1) {
        result.outcome = AddResult::Outcome::SeveralChecks;
        return result;
    }
    if (open == 1 && dm.Q_Adisyon->isEmpty())
        rereadCheck(dm);  // opened by another terminal since we last read
    if (open == 0 && !dm.Q_Adisyon->isEmpty())
        rereadCheck(dm);  // closed elsewhere: our row is stale

    if (open == 0) {
        dm.Q_Adisyon->append();
        dm.Q_Adisyon->post();
        dm.Q_Masa->refreshCurrent();
        dm.Q_Masa->edit();
        dm.Q_Masa->field("ACILIS_TARIHI").setValue(QDateTime::currentDateTime());
        dm.Q_Masa->post();
        result.openedCheck = true;
        newLine(dm, stokId, result);
        return result;
    }
    if (dm.Q_Adisyon->isEmpty())
        throw fb::Error(QStringLiteral("Adisyon Kapalı"));

    if (dm.ayar("STOK_GRUPLAMA") == QLatin1String("True") && dm.Q_Stok_Hareket->locate("STOK_ID", stokId)) {
        dm.Q_Stok_Hareket->edit();
        dm.Q_Stok_Hareket->field("MIKTAR").setValue(dm.Q_Stok_Hareket->field("MIKTAR").asFloat() + 1);
        dm.Q_Stok_Hareket->post();
        result.outcome = AddResult::Outcome::Raised;
        return result;
    }
    newLine(dm, stokId, result);
    return result;
}

QString searchCase(data::Tdm& dm, const QString& typed)
{
    return dm.ayar("STOK_CASE") == QLatin1String("True") ? text::turkishUpper(typed) : typed;
}

void searchProducts(data::Tdm& dm, data::WorkQueries& work, const QString& typed)
{
    ds::Dataset& q = work[10];
    q.close();
    if (typed.isEmpty())
        return;
    // a to z are raised here; other letters are left to the database's upper case
    QString pattern;
    for (QChar c : typed)
        pattern += (c >= u'a' && c <= u'z') ? c.toUpper() : c;
    const bool contains = dm.ayar("STOK_ARAMA_OPSIYON") == QLatin1String("True");
    pattern = (contains ? QStringLiteral("%") : QString()) + pattern + QStringLiteral("%");
    q.setSql(QStringLiteral("SELECT UPPER(STOK_ADI), STOK_ID FROM T_STOK WHERE UPPER(STOK_ADI) LIKE :D_ARA"));
    q.setParam(QStringLiteral("D_ARA"), pattern);
    q.open();
}

}  // namespace sv::tables
