#include "actions.h"

#include "platform/report/reporterror.h"
#include "settlement/checkclose.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"

#include <exception>

namespace sv::load {

namespace {

ActionResult refused(const QString& message)
{
    return {Outcome::Refused, message, {}, {}, {}, 0};
}

ActionResult unexpected(const QString& message)
{
    return {Outcome::Error, message, {}, {}, {}, 0};
}

// What the user was shown for an exception: a change refused because another workstation got
// there first, a lock conflict and a check closed meanwhile are told as such (the user tries
// again or moves on); anything else is an error.
ActionResult fromException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::Refused& e) {
        return refused(e.message());
    } catch (const fb::Error& e) {
        // the database's rule, or the program's own check before it writes
        if (e.isLockConflict() || data::isCheckClosed(e) || e.message() == settlement::checkClosedMessage())
            return refused(e.message());
        return unexpected(e.message());
    } catch (const report::ReportError& e) {
        return unexpected(e.message());
    } catch (const std::exception& e) {
        return unexpected(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return unexpected(QStringLiteral("unknown exception"));
    }
}

template <class Fn>
ActionResult guarded(Fn fn)
{
    try {
        return fn();
    } catch (...) {
        return fromException(std::current_exception());
    }
}

int currentLine(data::Tdm& dm)
{
    return dm.Q_Stok_Hareket->isActive() ? dm.Q_Stok_Hareket->field(QStringLiteral("SN")).asInteger() : 0;
}

ActionResult changed(int sn, double delta, bool created = false)
{
    if (sn <= 0)
        return unexpected(QStringLiteral("the line stored is not the one the panel shows"));
    ActionResult r;
    r.changes.push_back({sn, delta, created, 0, 0});
    return r;
}

// The line picked in the grid; false when the grid no longer shows it.
bool pickLine(data::Tdm& dm, int sn)
{
    return dm.Q_Stok_Hareket->isActive() && dm.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
}

std::vector<int> column(ds::Dataset& ds, const QString& name)
{
    std::vector<int> ids;
    if (!ds.isActive())
        return ids;
    ds.fetchAll();
    const int c = ds.fieldIndex(name);
    for (int row = 0; row < ds.recordCount(); ++row)
        ids.push_back(ds.value(row, c).toInt());
    return ids;
}

}  // namespace

Screen screen(data::Tdm& dm)
{
    Screen s;
    if (dm.Q_Masa->isActive() && !dm.Q_Masa->isEmpty())
        s.table = dm.Q_Masa->field(QStringLiteral("MASA_ID")).asInteger();
    if (dm.Q_Adisyon->isActive() && !dm.Q_Adisyon->isEmpty())
        s.check = dm.Q_Adisyon->field(QStringLiteral("ADISYON_ID")).asInteger();
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    if (lines.isActive()) {
        const int sn = lines.fieldIndex(QStringLiteral("SN")), miktar = lines.fieldIndex(QStringLiteral("MIKTAR"));
        for (int row = 0; row < lines.recordCount(); ++row)
            s.lines.push_back({lines.value(row, sn).toInt(), lines.value(row, miktar).toDouble()});
    }
    return s;
}

std::vector<int> tableIds(data::Tdm& dm)
{
    return column(*dm.Q_Masa, QStringLiteral("MASA_ID"));
}

std::vector<int> productIds(data::Tdm& dm)
{
    return column(*dm.Q_Stok, QStringLiteral("STOK_ID"));
}

void openPanel(data::Tdm& dm, data::WorkQueries& work)
{
    dm.Q_Kullanici->open();
    dm.Q_Kullanici->locate(QStringLiteral("KULLANICI_ID"), 1);  // the administrator logged in
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    dm.flags.HareketModu = 1;
}

ActionResult selectTable(data::Tdm& dm, int masaId)
{
    return guarded([&] {
        return dm.Q_Masa->locate(QStringLiteral("MASA_ID"), masaId) ? ActionResult{}
                                                                     : refused(QStringLiteral("Masa yok"));
    });
}

ActionResult addProduct(data::Tdm& dm, data::WorkQueries& work, int stokId)
{
    using Added = tables::AddResult::Outcome;
    return guarded([&] {
        const tables::AddResult r = tables::AddProductLine(dm, work, stokId, tables::AddVariant::Button);
        switch (r.outcome) {
        case Added::Added: return changed(currentLine(dm), 1, true);
        case Added::Raised: return changed(currentLine(dm), 1);
        case Added::NoProduct: return refused(QStringLiteral("Stok Yok"));
        case Added::SeveralChecks: return refused(tables::severalChecksMessage(tables::AddVariant::Button));
        }
        return unexpected(QStringLiteral("adding a product: unknown outcome"));
    });
}

ActionResult raiseLine(data::Tdm& dm, int sn)
{
    return guarded([&] {
        if (!pickLine(dm, sn) || !tables::addOne(dm))
            return refused(QStringLiteral("no line"));
        return changed(sn, 1);
    });
}

ActionResult lowerLine(data::Tdm& dm, int sn)
{
    return guarded([&] {
        if (!pickLine(dm, sn) || !tables::takeOne(dm))
            return refused(QStringLiteral("no line"));
        return changed(sn, -1);
    });
}

ActionResult cancelLine(data::Tdm& dm, int sn)
{
    return guarded([&] {
        if (!pickLine(dm, sn) || !tables::cancelLine(dm))
            return refused(QStringLiteral("no line"));
        ActionResult r;
        r.cancelledLines.push_back(sn);
        return r;
    });
}

ActionResult printKitchenTicket(data::Tdm& dm)
{
    return guarded([&] {
        tables::printKitchenTicket(dm);
        return ActionResult{};
    });
}

ActionResult closeInCash(data::Tdm& dm, data::WorkQueries& work)
{
    using Closed = settlement::CashCloseResult::Outcome;
    return guarded([&] {
        dm.flags.TahsilatModu = 1;
        const QStringList registers = settlement::openRegisterList(work);
        const int kasaId = registers.isEmpty() ? 0 : settlement::registerByName(work, registers.first());
        if (kasaId == 0)
            return unexpected(QStringLiteral("no register to close into"));
        const settlement::CashCloseResult r = settlement::closeCheckInCash(dm, work, kasaId);
        switch (r.outcome) {
        case Closed::Closed: {
            ActionResult done;
            done.closed = CheckClose{r.adisyonId, r.amount};
            if (!r.problems.isEmpty())  // the close stands; what failed after it is an error
                done.outcome = Outcome::Error, done.message = r.problems.join(QStringLiteral("; "));
            return done;
        }
        case Closed::NotOpen: return refused(settlement::checkClosedMessage());
        case Closed::DueChanged: return refused(settlement::dueChangedMessage(r.amount));
        }
        return unexpected(QStringLiteral("cash close: unknown outcome"));
    });
}

ActionResult cancelCheck(data::Tdm& dm)
{
    return guarded([&] {
        const int check = dm.Q_Adisyon->isActive() ? dm.Q_Adisyon->field(QStringLiteral("ADISYON_ID")).asInteger() : 0;
        switch (tables::cancelCheck(dm)) {
        case tables::CheckCancel::Cancelled: {
            ActionResult r;
            r.cancelledCheck = check;
            return r;
        }
        case tables::CheckCancel::NotOpen: return refused(settlement::checkClosedMessage());
        }
        return unexpected(QStringLiteral("cancelling a check: unknown outcome"));
    });
}

ActionResult timerTick(data::Tdm& dm, data::WorkQueries& work)
{
    return guarded([&] {
        data::Tdegiskenler(dm, work).timerTick();
        return ActionResult{};
    });
}

bool panelBusy(data::Tdm& dm)
{
    for (const ds::Dataset* ds : {dm.Q_Masa, dm.Q_Adisyon, dm.Q_Stok_Hareket})
        if (ds->isEditing())
            return true;
    return false;
}

}  // namespace sv::load
