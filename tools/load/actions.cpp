/*
 * Turns each panel action of a load run into calls on the program's table, settlement, stock and
 * ledger code, and reports what happened as an ActionResult. Every action that returns an
 * ActionResult runs its work inside guarded, which turns anything thrown into a Refused or Error
 * result through fromException. The actions share the Tdm datasets the panel shows (Q_Masa,
 * Q_Adisyon, Q_Stok_Hareket): selectTable and openPanel set what later actions pick from, and
 * several helpers locate a row before the operation acts on the current one. Results name what
 * changed by line SN, check id or booking tag, with times from now(). Reads through IBTransaction1
 * end with commitRetaining, and panelDifference compares the grid with what is committed.
 */
#include "actions.h"

#include "platform/report/reporterror.h"
#include "accounts/ledger.h"
#include "settlement/checkclose.h"
#include "settlement/discount.h"
#include "settlement/savedchecks.h"
#include "stock/documents.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/moveunits.h"
#include "tables/orderentry.h"
#include "tables/subcheck.h"
#include "tables/tablemoves.h"

#include <QDateTime>

#include <cmath>
#include <exception>
#include <optional>

namespace sv::load {

namespace {

// A refusal is an outcome the user was shown, such as a rule or a conflict, as opposed to a
// failure of the action itself.
ActionResult refused(const QString& message)
{
    ActionResult r;
    r.outcome = Outcome::Refused;
    r.message = message;
    return r;
}

ActionResult unexpected(const QString& message)
{
    ActionResult r;
    r.outcome = Outcome::Error;
    r.message = message;
    return r;
}

// What the user was shown for an exception: a change refused because another workstation got
// there first, a lock conflict and a check closed meanwhile are told as such (the user tries
// again or moves on); anything else is an error.
ActionResult fromException(const std::exception_ptr& error)
{
    try {
        // Rethrowing the stored exception lets the catch clauses below sort it by type; they are
        // tried in order, so the specific types are matched before std::exception and the
        // catch-all.
        std::rethrow_exception(error);
    } catch (const data::Refused& e) {
        return refused(e.message());
    } catch (const fb::Error& e) {
        // Reported as a refusal rather than an error, with connectionLost set so the caller can
        // tell it apart from other refusals.
        if (e.isConnectionLost()) {  // told to the user; the terminal attaches again
            ActionResult r = refused(e.message());
            r.connectionLost = true;
            return r;
        }
        // the database's rule, or the program's own check before it writes
        if (e.isLockConflict() || data::isCheckClosed(e) || e.message() == settlement::checkClosedMessage())
            return refused(e.message());
        return unexpected(e.message());
    } catch (const report::ReportError& e) {
        return unexpected(e.message());
    } catch (const std::exception& e) {
        // what() is read as text in the local 8-bit encoding.
        return unexpected(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return unexpected(QStringLiteral("unknown exception"));
    }
}

// Runs fn, which must return an ActionResult, and converts anything it throws, so every outcome
// reaches the caller as a result.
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
    // The SN of the grid's current row, or 0 when the line dataset is closed; changed treats 0 as
    // an unknown line.
    return dm.Q_Stok_Hareket->isActive() ? dm.Q_Stok_Hareket->field(QStringLiteral("SN")).asInteger() : 0;
}

// Builds a result holding one quantity change for line sn. An sn of 0 or less means something was
// stored but the grid could not say which line, so the result is an Error marked uncertain rather
// than a change.
ActionResult changed(int sn, double delta, bool created = false)
{
    if (sn <= 0) {
        ActionResult r = unexpected(QStringLiteral("the line stored is not the one the panel shows"));
        r.uncertain = true;  // stored, but which line is not known
        return r;
    }
    ActionResult r;
    r.changes.push_back({sn, delta, created, 0, 0});
    return r;
}

// The line picked in the grid; false when the grid no longer shows it.
bool pickLine(data::Tdm& dm, int sn)
{
    // locate makes the line the grid's current row; the table operations called after it act on
    // that row, so it has to come first.
    return dm.Q_Stok_Hareket->isActive() && dm.Q_Stok_Hareket->locate(QStringLiteral("SN"), sn);
}

// Collects one integer column over the whole result: fetchAll runs before recordCount is read, and
// an inactive dataset gives an empty list.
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


// Milliseconds since the epoch, stamped on closes, cancels and bookings.
qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int selectedTable(data::Tdm& dm)
{
    // The selected table's MASA_ID, or 0 when the table list is closed or empty.
    return dm.Q_Masa->isActive() && !dm.Q_Masa->isEmpty() ? dm.Q_Masa->field(QStringLiteral("MASA_ID")).asInteger() : 0;
}

// A payment's outcome as the windows tell it.
ActionResult closed(const settlement::CashCloseResult& r, const QString& how)
{
    using Closed = settlement::CashCloseResult::Outcome;
    // Maps a close's outcome onto a result; a DueChanged outcome passes r.amount into its message.
    switch (r.outcome) {
    case Closed::Closed: {
        // r.connectionLost holds the exception, so the result is a connection-lost refusal and
        // carries no CheckClose even though the close was committed.
        if (r.connectionLost)  // committed, then the server went: the terminal attaches again
            return fromException(r.connectionLost);
        ActionResult done;
        done.closed = CheckClose{r.adisyonId, r.amount, how, now()};
        if (!r.problems.isEmpty())  // the close stands; what failed after it is an error
            done.outcome = Outcome::Error, done.message = r.problems.join(QStringLiteral("; "));
        return done;
    }
    case Closed::NotOpen: return refused(settlement::checkClosedMessage());
    case Closed::DueChanged: return refused(settlement::dueChangedMessage(r.amount));
    case Closed::NegativePart: return refused(settlement::negativePartMessage());
    }
    // Reached only when the outcome matches none of the cases above.
    return unexpected(QStringLiteral("closing a check: unknown outcome"));
}

// The lines a committed split or sub-check put on `check`: each a new line of the units moved,
// its source line lowered by as many, the kitchen's sent mark moving along.
void movedLines(data::Tdm& dm, int check, ActionResult& r)
{
    fb::Statement st(dm.IBTransaction1, QStringLiteral("SELECT SN, SN_TUT, MIKTAR, COALESCE(YAZDIR_CIKAN, 0) "
                                                       "FROM T_STOK_HAREKET WHERE ADISYON_ID = :D_ADISYON_ID"));
    st.setParameter(QStringLiteral("D_ADISYON_ID"), check);
    st.open();
    while (st.fetch()) {
        const double q = st.value(2).toDouble(), sent = st.value(3).toDouble();
        QuantityChange created{st.value(0).toInt(), q, true, 0, 0, sent};
        r.changes.push_back(created);
        if (!st.value(1).isNull() && q > 0)
            r.changes.push_back({st.value(1).toInt(), -q, false, 0, 0, -sent});
    }
    st.close();
    // Ends the read while keeping the transaction usable for the next action.
    dm.IBTransaction1.commitRetaining();
}

// The served tables among the names a target list offers (WorkQuery7).
std::vector<int> servedTargets(data::WorkQueries& work, const QStringList& names, const std::vector<int>& served)
{
    // Keeps only ids that are in served, once each, in the order the names come; for names A, B, A
    // resolving to 3, 7, 3 and served {3}, the result is {3}.
    std::vector<int> ids;
    for (const QString& name : names) {
        const int id = tables::tableByName(work, name);
        if (std::find(served.begin(), served.end(), id) != served.end() &&
            std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

ActionResult moved(const tables::TableMoveResult& r)
{
    // Done gives an empty Ok result; any other outcome is refused with the message
    // tableMoveMessage gives for it.
    if (r.outcome == tables::TableMoveResult::Outcome::Done)
        return ActionResult{};
    return refused(tables::tableMoveMessage(r.outcome));
}

// Picks a line of the selected check in the grid; false when it shows none.
bool pickAnyLine(data::Tdm& dm, quint64 pick)
{
    // Chooses the row as pick modulo the row count, so the same pick gives the same row on the
    // same grid; with pick 10 and 4 rows, row 2 is chosen.
    ds::Dataset& lines = *dm.Q_Stok_Hareket;
    if (!lines.isActive() || lines.recordCount() == 0)
        return false;
    lines.moveTo(int(pick % quint64(lines.recordCount())));
    return true;
}

}  // namespace

Screen screen(data::Tdm& dm)
{
    // A snapshot of what the panel shows: the selected table and check (0 when none) and each grid
    // line's SN and MIKTAR in grid order.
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
    // The user list is opened and the administrator located before the sales tables are opened,
    // and HareketModu is set only after that.
    dm.Q_Kullanici->open();
    dm.Q_Kullanici->locate(QStringLiteral("KULLANICI_ID"), 1);  // the administrator logged in
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    dm.flags.HareketModu = 1;
}

ActionResult selectTable(data::Tdm& dm, int masaId)
{
    // A table id not in the list is refused with "Masa yok".
    return guarded([&] {
        return dm.Q_Masa->locate(QStringLiteral("MASA_ID"), masaId) ? ActionResult{}
                                                                     : refused(QStringLiteral("Masa yok"));
    });
}

ActionResult addProduct(data::Tdm& dm, data::WorkQueries& work, int stokId)
{
    using Added = tables::AddResult::Outcome;
    return guarded([&] {
        // Both Added and Raised take the SN from the grid's current row after the call, so they
        // rely on AddProductLine leaving the affected line current; Added reports a new line of 1,
        // Raised one more unit on an existing line.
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
        // addOne runs only when the line was found; a missing line and a refused addOne both give
        // "no line".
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
    // A cancelled line is reported in cancelledLines rather than as a quantity change.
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
    return guarded([&] {
        // The first open register by name is used; with none, or a name that resolves to 0, the
        // result is an Error rather than a refusal.
        const QStringList registers = settlement::openRegisterList(work);
        const int kasaId = registers.isEmpty() ? 0 : settlement::registerByName(work, registers.first());
        if (kasaId == 0)
            return unexpected(QStringLiteral("no register to close into"));
        return closed(settlement::closeCheckInCash(dm, work, kasaId), QStringLiteral("cash"));
    });
}

ActionResult cancelCheck(data::Tdm& dm)
{
    return guarded([&] {
        // The check id is read before the cancel, so the result names the check that was current
        // when the action began (0 when Q_Adisyon is closed).
        const int check = dm.Q_Adisyon->isActive() ? dm.Q_Adisyon->field(QStringLiteral("ADISYON_ID")).asInteger() : 0;
        switch (tables::cancelCheck(dm)) {
        case tables::CheckCancel::Cancelled: {
            ActionResult r;
            r.cancelledCheck = check;
            r.cancelledAt = now();
            return r;
        }
        // A check no longer open gets the same message a close would give.
        case tables::CheckCancel::NotOpen: return refused(settlement::checkClosedMessage());
        }
        return unexpected(QStringLiteral("cancelling a check: unknown outcome"));
    });
}

Means readMeans(data::Tdm& dm, data::WorkQueries& work)
{
    // Collects ids for later actions to use: the first open register, the first open POS account,
    // the lowest customer id and the physical-stock products in STOK_ID order; a register or POS
    // account stays 0 when its list is empty.
    Means m;
    const QStringList registers = settlement::openRegisterList(work);
    m.registerId = registers.isEmpty() ? 0 : settlement::registerByName(work, registers.first());
    const QStringList pos = settlement::openPosAccountList(work);
    m.posAccountId = pos.isEmpty() ? 0 : settlement::posAccountByName(work, pos.first());
    fb::Transaction& tr = dm.IBTransaction1;
    m.customerId = tr.selectValue(QStringLiteral("SELECT MIN(CARI_ID) FROM T_CARI")).toInt();
    fb::Statement st(tr, stock::kPhysicalStockSql + QStringLiteral(" ORDER BY STOK_ID"));
    st.open();
    while (st.fetch())
        m.stockProducts.push_back(st.value(QStringLiteral("STOK_ID")).toInt());
    st.close();
    tr.commitRetaining();
    return m;
}

ActionResult closeByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId)
{
    return guarded([&] {
        return closed(settlement::closeCheckByCard(dm, work, bankaId), QStringLiteral("card"));
    });
}

ActionResult closeOnAccount(data::Tdm& dm, data::WorkQueries& work, int cariId)
{
    return guarded([&] {
        return closed(settlement::closeCheck(dm, work, settlement::Payment::onAccount(cariId)), QStringLiteral("credit"));
    });
}

ActionResult closeSplit(data::Tdm& dm, data::WorkQueries& work, int kasaId, int bankaId)
{
    return guarded([&] {
        // The due is half in cash, rounded down, with the rest left to cardRemainder: a due of
        // 25.5 gives cash text "12", and the card entry is what cardRemainder derives from it,
        // empty when it gives nothing. A closed qry_Sum makes the due 0.
        const double due = dm.qry_Sum->isActive() ? dm.qry_Sum->field(QStringLiteral("T_ARA_TUTAR")).asFloat() : 0;
        settlement::SplitEntries entries;
        entries.cash = QString::number(std::floor(due / 2));
        entries.card = settlement::cardRemainder(entries.cash, due).value_or(QString());
        entries.kasaId = kasaId;
        entries.bankaId = bankaId;
        const settlement::SplitRequest request = settlement::splitPayment(entries);
        // splitPayment returns no payment when the entries do not make one, and its refusal text
        // is then the result.
        if (!request.payment)
            return refused(request.refusal);
        return closed(settlement::closeCheck(dm, work, *request.payment), QStringLiteral("split"));
    });
}

ActionResult discount(data::Tdm& dm, int percent)
{
    using Applied = settlement::DiscountResult::Outcome;
    return guarded([&] {
        // The percent is passed as text, the way an entry field would supply it.
        const settlement::DiscountResult r =
            settlement::applyDiscount(dm, QString::number(percent), settlement::DiscountKind::Percent);
        if (r.outcome == Applied::Applied)
            return ActionResult{};
        return refused(settlement::discountMessage(r.outcome));
    });
}

ActionResult moveTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick)
{
    return guarded([&] {
        // Targets are the free tables the move offers, narrowed to the caller's tables; pick
        // modulo their count chooses one, so 3 targets and pick 7 give index 1.
        const std::vector<int> free = servedTargets(work, tables::openFreeTables(work), tables);
        if (free.empty())
            return refused(tables::chooseTableMessage());
        return moved(tables::moveCheck(dm, work, free[pick % free.size()]));
    });
}

ActionResult mergeTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick)
{
    return guarded([&] {
        // Targets are the other occupied tables, the selected table excluded, narrowed the same
        // way as in moveTable.
        const std::vector<int> others =
            servedTargets(work, tables::openOtherOccupiedTables(work, selectedTable(dm)), tables);
        if (others.empty())
            return refused(tables::chooseTableMessage());
        return moved(tables::mergeCheck(dm, work, others[pick % others.size()]));
    });
}

// The first steps of a split and of a sub-check: the second check prepared (a lost connection is
// thrown as one) and one unit of a picked line taken over to it. What stops on the way is the
// action's result.
template <class PartCheck>
static std::optional<ActionResult> takeOneUnit(PartCheck& part, data::Tdm& dm, quint64 pick)
{
    // When preparation failed, throwPreparationFailure throws if the failure was a lost
    // connection; otherwise its error text is returned as an Error.
    if (!part.isOpen()) {
        part.throwPreparationFailure();
        return unexpected(part.preparationError());
    }
    // The grids are set up before a line is picked, and takeUnit then moves one unit of the picked
    // line; std::nullopt means the unit moved and the caller goes on.
    tables::MoveUnitsGrids units(dm);
    if (!pickAnyLine(dm, pick))
        return refused(QStringLiteral("no line"));
    const tables::MoveUnitsGrids::Step step = units.takeUnit();
    if (step != tables::MoveUnitsGrids::Step::Moved)
        return refused(tables::MoveUnitsGrids::message(step));
    return std::nullopt;
}

ActionResult splitTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick)
{
    return guarded([&] {
        // The steps run in order: one unit taken, a free target chosen, the new check's id read,
        // the split confirmed, then cancelled whatever the outcome.
        tables::TableSplit split(dm);
        if (std::optional<ActionResult> stopped = takeOneUnit(split, dm, pick))
            return *stopped;
        const std::vector<int> free = servedTargets(work, tables::openFreeTables(work), tables);
        if (free.empty())
            return refused(tables::chooseTableMessage());
        // Read before confirm and cancel, so movedLines can still find the new check's lines.
        const int created = split.newCheckId();
        ActionResult r = moved(split.confirm(work, free[pick % free.size()]));
        split.cancel();  // whatever way the wizard went, nothing of the split stays open
        // Moved lines are reported only when the move was done, read from the committed check.
        if (r.outcome == Outcome::Ok)
            movedLines(dm, created, r);
        return r;
    });
}

ActionResult paySubCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId, quint64 pick)
{
    return guarded([&] {
        // Same first steps as a split; the sub-check's id is read before it is paid and cancelled.
        tables::SubCheck sub(dm);
        if (std::optional<ActionResult> stopped = takeOneUnit(sub, dm, pick))
            return *stopped;
        const int subCheck = sub.subCheckId();
        ActionResult r =
            closed(settlement::paySubCheck(dm, work, sub, settlement::Payment::inCash(kasaId)), QStringLiteral("sub"));
        sub.cancel();  // unpaid, nothing of it stays
        // Tested on r.closed rather than the outcome, so moved lines are still reported when the
        // close stood but a later step failed.
        if (r.closed)
            movedLines(dm, subCheck, r);
        return r;
    });
}

ActionResult deleteSavedCheck(data::Tdm& dm, int adisyonId)
{
    using Saved = settlement::SavedCheckOutcome;
    return guarded([&] {
        // The saved-check list is opened before deleting; outcomes not listed are refused as "not
        // deleted".
        settlement::openSavedChecks(dm);
        switch (settlement::deleteSavedCheck(dm, adisyonId)) {
        case Saved::Done: {
            ActionResult r;
            r.deletedCheck = adisyonId;
            return r;
        }
        case Saved::Gone: return refused(settlement::savedCheckGoneMessage());
        case Saved::NoRight: return refused(settlement::noSavedChecksRightMessage());
        default: return refused(QStringLiteral("not deleted"));
        }
    });
}

ActionResult copySavedCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId)
{
    using Saved = settlement::SavedCheckOutcome;
    return guarded([&] {
        fb::Transaction& tr = dm.IBTransaction1;
        const int before = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_STOK_HAREKET")).toInt();
        settlement::openSavedChecks(dm);
        switch (settlement::copySavedCheck(dm, work, adisyonId)) {
        case Saved::Done: break;
        case Saved::Gone: return refused(settlement::savedCheckGoneMessage());
        case Saved::NoRight: return refused(settlement::noSavedChecksRightMessage());
        case Saved::SeveralChecks: return refused(settlement::severalChecksCopyMessage());
        default: return refused(QStringLiteral("not copied"));
        }
        // The lines this workstation stored since: the copy's own (a terminal does one thing at
        // a time, and its products are never grouped onto a line already there).
        ActionResult r;
        fb::Statement st(tr, QStringLiteral("SELECT SN, MIKTAR FROM T_STOK_HAREKET WHERE SN > :D_SN "
                                            "AND E_KULLANICI = :D_KULLANICI AND ADISYON_ID IS NOT NULL"));
        st.setParameter(QStringLiteral("D_SN"), before);
        st.setParameter(QStringLiteral("D_KULLANICI"), dm.ayar("KULLANICI_ADI"));
        st.open();
        while (st.fetch())
            r.changes.push_back({st.value(0).toInt(), st.value(1).toDouble(), true, 0, 0, 0});
        st.close();
        tr.commitRetaining();
        return r;
    });
}

ActionResult stockDocument(data::Tdm& dm, bool receipt, int stokId, int quantity, const QString& tag)
{
    return guarded([&] {
        // The destructor runs on every exit, a throw included, and undoes a document left unsaved;
        // anything it throws is swallowed, since a throw from a destructor during unwinding would
        // end the program.
        struct Abandon {  // a document not saved is undone, as closing its card does
            data::Tdm& dm;
            ~Abandon()
            {
                if (dm.documentNotSaved())
                    try {
                        stock::abandonDocument(dm);
                    } catch (...) {
                    }
            }
        } abandon{dm};
        // The list is opened and a document started before the header can take its tag in FIS_NO;
        // deleteStockDocument later finds the document by that tag.
        stock::openDocumentList(dm, receipt ? stock::kReceipt : stock::kIssue);
        stock::startDocument(dm, receipt ? stock::DocumentKind::Purchase : stock::DocumentKind::Issue);
        ds::Dataset& header = *dm.Q_Fatura;
        header.edit();
        header.field(QStringLiteral("FIS_NO")).setValue(tag);
        header.post();
        stock::addProductLine(dm, stokId);
        ds::Dataset& lines = *dm.Q_FaturaHareket;
        // The line is put into edit only when it is browsing; one left in edit by addProductLine
        // is used as it is.
        if (lines.state() == ds::State::Browse)
            lines.edit();
        lines.field(stock::quantityColumn(dm)).setValue(quantity);
        stock::storeLineEdit(dm);
        stock::saveDocument(dm);
        ActionResult r;
        r.bookings.push_back({tag, QStringLiteral("document"), double(quantity), false, now()});
        return r;
    });
}

ActionResult deleteStockDocument(data::Tdm& dm, bool receipt, const QString& tag)
{
    return guarded([&] {
        stock::openDocumentList(dm, receipt ? stock::kReceipt : stock::kIssue);
        // A tag not in the list and a delete that returns false both count as the document being
        // gone.
        if (!dm.Q_Fatura->locate(QStringLiteral("FIS_NO"), tag))
            return refused(stock::kDocumentGone);
        if (!stock::deleteDocument(dm, true))
            return refused(stock::kDocumentGone);
        ActionResult r;
        r.bookings.push_back({tag, QStringLiteral("document"), 0, true, now()});
        return r;
    });
}

namespace {

// The register list on the register, its movements read with it.
accounts::Ledger registerList(data::Tdm& dm, int kasaId)
{
    // Opens the register list if needed, makes the register current and refreshes it so its
    // movements are read with it; a register not in the list throws fb::Error, which guarded turns
    // into an Error.
    const accounts::Ledger ledger = accounts::cashLedger(dm);
    if (!ledger.accounts->isActive())
        ledger.accounts->open();
    if (!ledger.accounts->locate(ledger.key, kasaId))
        throw fb::Error(QStringLiteral("register %1 is not in the list").arg(kasaId));
    ledger.accounts->refreshCurrent();
    return ledger;
}

}  // namespace

ActionResult saveRegisterMovement(data::Tdm& dm, int kasaId, const QString& tag, double amount, bool isNew)
{
    return guarded([&] {
        const accounts::Ledger ledger = registerList(dm, kasaId);
        ds::Dataset& h = *ledger.movements;
        // A new movement is started as income and tagged; an existing one is found by its tag and
        // put into edit, and a tag not found is refused.
        if (isNew) {
            accounts::startMovement(dm, ledger, accounts::Income);
            h.field(QStringLiteral("ACIKLAMA")).setValue(tag);
        } else {
            if (!h.locate(QStringLiteral("ACIKLAMA"), tag))
                return refused(accounts::movementChangedText());
            h.edit();
        }
        h.field(QStringLiteral("GIREN")).setValue(amount);  // the card's amount
        // When saving throws, an edit left open is cancelled so the ledger is not left in edit,
        // and the exception goes on to guarded.
        try {
            accounts::saveMovement(dm, ledger);
        } catch (...) {
            if (h.isEditing())
                accounts::cancelMovement(dm, ledger);
            throw;
        }
        ActionResult r;
        r.bookings.push_back({tag, QStringLiteral("movement"), amount, false, now()});
        return r;
    });
}

ActionResult deleteRegisterMovement(data::Tdm& dm, int kasaId, const QString& tag)
{
    return guarded([&] {
        const accounts::Ledger ledger = registerList(dm, kasaId);
        // A movement not found by its tag, or one that belongs to a check, is refused rather than
        // deleted.
        if (!ledger.movements->locate(QStringLiteral("ACIKLAMA"), tag) || accounts::movementBelongsToCheck(ledger))
            return refused(accounts::movementChangedText());
        accounts::deleteMovement(dm, ledger);
        ActionResult r;
        r.bookings.push_back({tag, QStringLiteral("movement"), 0, true, now()});
        return r;
    });
}

QString panelDifference(data::Tdm& dm)
{
    // Returns an empty string when no table is selected or when panel and database agree;
    // otherwise it returns text naming both sides.
    const Screen shown = screen(dm);
    if (shown.table == 0)
        return {};
    fb::Transaction& tr = dm.IBTransaction1;
    tr.commitRetaining();  // a fresh view of what is committed
    // Finds the table's lowest open, non-cancelled check of type 1 (a NULL TURU_ID counts as 1);
    // the table id is an int put into the SQL text.
    const int check = tr.selectValue(QStringLiteral("SELECT MIN(ADISYON_ID) FROM T_ADISYON WHERE MASA_ID = %1 "
                                                    "AND ACIK_KAPALI = 2 AND IPTAL_ID = 1 AND COALESCE(TURU_ID, 1) = 1")
                                         .arg(shown.table)).toInt();
    QString stored, seen;
    if (check) {
        fb::Statement st(tr, QStringLiteral("SELECT SN, MIKTAR FROM T_STOK_HAREKET WHERE ADISYON_ID = :D_ADISYON_ID "
                                            "AND IPTAL_ID = 1 ORDER BY SN"));
        st.setParameter(QStringLiteral("D_ADISYON_ID"), check);
        st.open();
        while (st.fetch())
            stored += QStringLiteral(" %1x%2").arg(st.value(0).toInt()).arg(st.value(1).toDouble());
        st.close();
    }
    std::vector<ScreenLine> lines = shown.lines;
    std::sort(lines.begin(), lines.end(), [](const ScreenLine& a, const ScreenLine& b) { return a.sn < b.sn; });
    for (const ScreenLine& l : lines)
        seen += QStringLiteral(" %1x%2").arg(l.sn).arg(l.quantity);
    // Agreement needs the same check and the same text; only database lines with IPTAL_ID 1 are in
    // stored, while seen holds every grid row.
    if (check == shown.check && stored == seen)
        return {};
    return QStringLiteral("table %1: the panel shows check %2 with lines%3, the database holds check %4 with lines%5")
        .arg(shown.table).arg(shown.check).arg(seen.isEmpty() ? QStringLiteral(" none") : seen)
        .arg(check).arg(stored.isEmpty() ? QStringLiteral(" none") : stored);
}

ActionResult timerTick(data::Tdm& dm, data::WorkQueries& work)
{
    return guarded([&] {
        // Runs the program's timer step once, its exceptions turned into a result like any action.
        data::Tdegiskenler(dm, work).timerTick();
        return ActionResult{};
    });
}

bool panelBusy(data::Tdm& dm)
{
    // True when any of the three panel datasets is being edited.
    for (const ds::Dataset* ds : {dm.Q_Masa, dm.Q_Adisyon, dm.Q_Stok_Hareket})
        if (ds->isEditing())
            return true;
    return false;
}

}  // namespace sv::load
