#include "waiters.h"

namespace sv::admin {

namespace {

WaiterOutcome askAndStore(data::Tdm& dm, const AskName& ask, const QString& caption, bool append)
{
    ds::Dataset* g = dm.Q_Garson;
    try {
        if (append)
            g->append();
        else
            g->edit();
        const QString name = ask(caption, QStringLiteral("Garson"), g->field("GARSON").asString());
        g->field("GARSON").setValue(name);
        if (name.isEmpty()) {
            g->cancel();
            return WaiterOutcome::Abandoned;
        }
        g->post();
        return WaiterOutcome::Stored;
    } catch (const std::exception& e) {
        // A row left half-stored would be posted by the next move of the list.
        if (g->isEditing())
            g->cancel();
        // a lost server is not this row's failure: the connection keeper tells it and reconnects
        if (fb::isConnectionLost(e))
            throw;
        return WaiterOutcome::Failed;
    }
}

}  // namespace

WaiterOutcome newWaiter(data::Tdm& dm, const AskName& ask)
{
    return askAndStore(dm, ask, QStringLiteral("Yeni"), true);
}

WaiterOutcome renameWaiter(data::Tdm& dm, const AskName& ask)
{
    if (dm.Q_Garson->isEmpty())
        return WaiterOutcome::Abandoned;
    return askAndStore(dm, ask, QStringLiteral("Düzelt"), false);
}

void deleteWaiter(data::Tdm& dm)
{
    if (dm.Q_Garson->isEmpty())
        return;
    dm.Q_Garson->remove();
    dm.commitMain();
}

}  // namespace sv::admin
