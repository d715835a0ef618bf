#include "orderentry.h"

#include "lineops.h"
#include "data/retry.h"
#include "platform/text/turkishcase.h"

#include <QDateTime>

#include <optional>

namespace sv::tables {

namespace {

struct OpenChecks {
    int count = 0;
    QVariant id;  // the newest of them
};

// The table's running main checks as the database has them now (the order entry's own statement).
OpenChecks openChecks(data::Tdm& dm, const QVariant& masaId)
{
    fb::Statement q(dm.IBTransaction1, QStringLiteral(
        "SELECT COUNT(*) AS I_NUM, MAX(ADISYON_ID) AS I_ID FROM T_ADISYON WHERE MASA_ID = :D_MASA_ID "
        "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 AND TURU_ID = 1"));
    q.setParameter(QStringLiteral("D_MASA_ID"), masaId);
    q.open();
    OpenChecks open;
    if (q.fetch())
        open = {q.value(0).toInt(), q.value(1)};
    q.close();
    return open;
}

// Holds the table's row for this unit: a second workstation opening a check on the same free
// table at the same moment is refused (and told) instead of opening a second check.
void holdTable(data::Tdm& dm, const QVariant& masaId)
{
    fb::Statement st(dm.IBTransaction1, QStringLiteral("SELECT MASA_ID FROM T_MASA WHERE MASA_ID = :D_MASA_ID WITH LOCK"));
    st.setParameter(QStringLiteral("D_MASA_ID"), masaId);
    st.open();
    while (st.fetch()) {
    }
}

// Our view of the table's check must be the database's before a line goes onto it.
void rereadCheck(data::Tdm& dm)
{
    for (ds::Dataset* ds : {dm.Q_Stok_Hareket, dm.Q_Adisyon, dm.Q_Masa})
        if (ds->isEditing())
            ds->cancel();  // the database's state wins; nothing pending is stored on the way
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

// "Garson seçimi zorunlu": who serves a new line is asked before the line's unit starts, so no
// window waits while the unit holds the table's or the check's row.
bool waiterRequired(data::Tdm& dm)
{
    return dm.ayar("GARSON_OPSIYON") == QLatin1String("True") && dm.hooks.pickWaiter;
}

// Thrown inside the unit when a new line turns out to be needed and nobody was asked who serves
// it (a grouped product's line was cancelled elsewhere): the unit is undone, the waiter asked.
struct WaiterNeeded {};

// Whether the check as we hold it has a line of the product (grouping then raises that line).
bool onOurCheck(data::Tdm& dm, int stokId)
{
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    if (!lines.isActive())
        return false;
    lines.fetchAll();
    const int col = lines.fieldIndex(QStringLiteral("STOK_ID"));
    for (int row = 0; row < lines.recordCount(); ++row)
        if (lines.value(row, col).toInt() == stokId)
            return true;
    return false;
}

// Runs `add` (one attempt in its own unit) with the waiter asked first when the new line needs
// one; `add` throws WaiterNeeded when it finds it needs one after all, then the waiter is asked and
// the attempt made again.
template <class Add>
AddResult withWaiter(data::Tdm& dm, bool mayNeedWaiter, Add add)
{
    std::optional<QString> waiter;
    if (mayNeedWaiter && waiterRequired(dm))
        waiter = dm.hooks.pickWaiter(dm);
    try {
        return add(waiter);
    } catch (const WaiterNeeded&) {
        waiter = dm.hooks.pickWaiter(dm);
        return add(waiter);
    }
}

void setWaiter(data::Tdm& dm, const std::optional<QString>& waiter)
{
    if (waiter)
        dm.Q_Stok_Hareket->field("GARSON").setValue(*waiter);
    else if (waiterRequired(dm))
        throw WaiterNeeded{};
}

void newLine(data::Tdm& dm, int stokId, AddResult& result, const std::optional<QString>& waiter)
{
    dm.Q_Stok_Hareket->append();
    try {
        setWaiter(dm, waiter);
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

namespace {

// Runs `store` (which adds to Q_Stok_Hareket) in one unit on the check the selected table has
// open in the database at that moment; a free table gets a new check first. `store` is told
// whether the check was opened for it.
template <class Store>
void onTablesCheck(data::Tdm& dm, AddResult& result, Store store)
{
    if (!dm.Q_Masa->isActive() || dm.Q_Masa->isEmpty())
        throw fb::Error(QStringLiteral("Masa seçilmemiş"));
    const QVariant masaId = dm.Q_Masa->field("MASA_ID").value();
    // The check is read in the unit that stores the line: the line goes onto the check the
    // database has open now, never onto a copy another workstation may have closed since.
    data::UnitOfWork unit(dm.IBTransaction1);
    try {
        OpenChecks open = openChecks(dm, masaId);
        if (open.count == 0) {
            holdTable(dm, masaId);
            open = openChecks(dm, masaId);  // one may have been committed just before we held the table
        }
        if (open.count > 1) {
            result.outcome = AddResult::Outcome::SeveralChecks;
            return;
        }
        const QVariant ours = dm.Q_Adisyon->isEmpty() ? QVariant() : dm.Q_Adisyon->field("ADISYON_ID").value();
        if (open.count == 1 ? ours.isNull() || ours.toInt() != open.id.toInt() : !ours.isNull())
            rereadCheck(dm);  // opened, closed or replaced by another terminal since we last read
        if (open.count == 0) {
            dm.Q_Adisyon->append();
            postOrCancel(*dm.Q_Adisyon);
            dm.Q_Masa->refreshCurrent();
            const data::OwnRowWork own(dm.flags);
            dm.Q_Masa->edit();
            dm.Q_Masa->field("ACILIS_TARIHI").setValue(QDateTime::currentDateTime());
            postOrCancel(*dm.Q_Masa);
            result.openedCheck = true;
        } else if (dm.Q_Adisyon->isEmpty() || dm.Q_Adisyon->field("ADISYON_ID").value().toInt() != open.id.toInt()) {
            throw data::Refused(data::checkClosedText());
        }
        store(result.openedCheck);
        unit.commit();
    } catch (...) {
        // Nothing of it was stored: show what the database has.
        if (unit.isOutermost()) {
            unit.rollback();
            try {
                rereadCheck(dm);
            } catch (...) {
            }
        }
        throw;
    }
}

// Whether the add was refused because the check it was going onto is no longer open: the
// database's rule on the line, or our own check before the post.
bool checkWentAway(const fb::Error& e)
{
    return data::isCheckClosed(e) ||
           (dynamic_cast<const data::Refused*>(&e) && e.message() == data::checkClosedText());
}

// Runs one add (a unit of onTablesCheck). Another workstation may close the table's check
// between our read of it and our line's insert: the add is then made again on the check the
// table has open by now, or on a new one, as when the close came before our read. A lock is
// waited out a moment. Only when the table keeps changing under us is the add refused, in our
// words, with the panel re-read by the failed unit.
template <class Unit>
AddResult onCurrentCheck(data::Tdm& dm, Unit unit)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return data::retryOnLockConflict(dm.IBTransaction1, unit);
        } catch (const fb::Error& e) {
            if (!checkWentAway(e))
                throw;
            if (data::UnitOfWork::isOpen(dm.IBTransaction1) || attempt == 3)
                throw data::Refused(data::checkClosedText());
        }
    }
}

}  // namespace

AddResult AddProductLine(data::Tdm& dm, data::WorkQueries& /*work*/, int stokId, AddVariant variant)
{
    if (variant == AddVariant::Search && stokId <= 0) {
        AddResult result;
        result.outcome = AddResult::Outcome::NoProduct;
        return result;
    }
    const bool grouping = dm.ayar("STOK_GRUPLAMA") == QLatin1String("True");
    const AddResult added = withWaiter(dm, !grouping || !onOurCheck(dm, stokId), [&](const std::optional<QString>& waiter) {
        // a lock met on the table, the check or the counter is waited out a moment, then told
        return onCurrentCheck(dm, [&] {
            AddResult result;
            onTablesCheck(dm, result, [&](bool opened) {
                if (!opened && grouping && dm.Q_Stok_Hareket->locate("STOK_ID", stokId) && raiseCurrentLine(dm))
                    result.outcome = AddResult::Outcome::Raised;
                else
                    newLine(dm, stokId, result, waiter);
                result.sn = dm.Q_Stok_Hareket->field("SN").asInteger();
            });
            return result;
        });
    });
    // a re-read after the unit (another workstation's change seen meanwhile) may have moved the
    // lines' grid: it stands on the line this add stored or raised
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    if (added.sn > 0 && lines.isActive() && lines.field("SN").asInteger() != added.sn)
        lines.locate("SN", added.sn);
    return added;
}

AddResult AddLines(data::Tdm& dm, data::WorkQueries& /*work*/, const QList<LineToAdd>& lines)
{
    // one waiter, asked once, serves the lines added together
    return withWaiter(dm, !lines.isEmpty(), [&](const std::optional<QString>& waiter) {
    return onCurrentCheck(dm, [&] {
    AddResult result;
    onTablesCheck(dm, result, [&](bool) {
        for (const LineToAdd& line : lines) {
            dm.Q_Stok_Hareket->append();
            try {
                setWaiter(dm, waiter);
                dm.Q_Stok_Hareket->field("STOK_ID").setValue(line.stokId);
                dm.Q_Stok_Hareket->field("MIKTAR").setValue(line.miktar);
            } catch (...) {
                dm.Q_Stok_Hareket->cancel();
                throw;
            }
            postOrCancel(*dm.Q_Stok_Hareket);
        }
    });
    return result;
    });
    });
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
