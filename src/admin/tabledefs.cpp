/*
 * Works on the table list Q_Masa. Reopening it keeps the cursor on the same MASA_ID when possible.
 * Deleting is refused for a table whose re-read row has ACIK_KAPALI equal to 2.
 */
#include "tabledefs.h"

#include "platform/text/turkishcase.h"

namespace sv::admin {

void openTableList(data::Tdm& dm)
{
    ds::Dataset* masa = dm.Q_Masa;
    const QVariant current = masa->isActive() ? masa->field("MASA_ID").value() : QVariant();
    masa->close();
    masa->open();
    if (current.isValid())
        masa->locate("MASA_ID", current);
    dm.flags.KayitModu = 0;
}

bool currentTableOccupied(data::Tdm& dm)
{
    ds::Dataset* masa = dm.Q_Masa;
    if (!masa->isActive() || masa->isEmpty())
        return false;
    // Only a browsing row is re-read; a row being edited keeps its unsaved values.
    if (masa->state() == ds::State::Browse)
        masa->refreshCurrent();
    return masa->field("ACIK_KAPALI").asInteger() == 2;
}

bool deleteTable(data::Tdm& dm)
{
    if (currentTableOccupied(dm))
        return false;
    dm.Q_Masa->remove();  // the data module commits after the delete
    return true;
}

QString tableName(const QString& typed)
{
    return text::turkishUpper(typed);
}

}  // namespace sv::admin
