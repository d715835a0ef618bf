/*
 * Edits the income and expense types in Q_GelirGider through an injected question. askAndStore
 * appends or edits the row, asks for the name, then posts it or cancels it. The public calls pick
 * the captions and whether the row is new, and renaming or deleting on an empty list does nothing.
 */
#include "incometypes.h"

namespace sv::accounts {

namespace {

TypeOutcome askAndStore(data::Tdm& dm, const AskTypeName& ask, const QString& caption, const QString& prompt,
                        std::optional<TypeKind> newKind)
{
    ds::Dataset* t = dm.Q_GelirGider;
    try {
        // A new kind appends a row; without one, the current row is edited and its TIPI is offered
        // as the default.
        if (newKind)
            t->append();
        else
            t->edit();
        const QString name = ask(caption, prompt, t->field("TIPI").asString());
        // On a new row the default is empty, so cancelling the box lands here. On a rename,
        // cancelling returns the old name, which is posted unchanged.
        if (name.isEmpty()) {
            t->cancel();
            return TypeOutcome::Abandoned;
        }
        t->field("TIPI").setValue(name);
        // TIPI_ID is set only on a new row, 1 for income and 2 for expense; a rename keeps the
        // stored one.
        if (newKind)
            t->field("TIPI_ID").setValue(int(*newKind));
        t->post();
        return TypeOutcome::Stored;
    } catch (const std::exception& e) {
        // A row left half-stored would be posted by the next move of the list.
        if (t->isEditing())
            t->cancel();
        if (fb::isConnectionLost(e))
            throw;  // not this row's failure: the connection keeper tells it and reconnects
        return TypeOutcome::Failed;
    }
}

}  // namespace

void openIncomeExpenseTypes(data::Tdm& dm)
{
    dm.Q_GelirGider->close();
    dm.Q_GelirGider->setParam(QStringLiteral("D_TIPI_ID"), QVariant());
    dm.Q_GelirGider->open();
}

TypeOutcome newIncomeExpenseType(data::Tdm& dm, TypeKind kind, const AskTypeName& ask)
{
    return askAndStore(dm, ask, QStringLiteral("Yeni"),
                       kind == TypeKind::Income ? QStringLiteral("Gelir Tipi : ") : QStringLiteral("Gider Tipi : "),
                       kind);
}

TypeOutcome renameIncomeExpenseType(data::Tdm& dm, const AskTypeName& ask)
{
    if (dm.Q_GelirGider->isEmpty())
        return TypeOutcome::Abandoned;
    return askAndStore(dm, ask, QStringLiteral("Düzelt"), QStringLiteral("Tip"), std::nullopt);
}

void deleteIncomeExpenseType(data::Tdm& dm)
{
    if (dm.Q_GelirGider->isEmpty())
        return;
    // The type row is removed outright rather than marked, and the commit makes the removal final.
    dm.Q_GelirGider->remove();
    dm.commitMain();
}

}  // namespace sv::accounts
