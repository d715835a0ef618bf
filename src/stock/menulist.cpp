/*
 * Runs the menu-list statement on WorkQuery8 and hands it to the data module's report frame, and
 * prepareMenuList then lays out the template.
 */
#include "menulist.h"

namespace sv::stock {

void bindMenuList(data::Tdm& dm, ds::Dataset& workQuery8)
{
    // The query is closed before setSql so the new statement is the one opened.
    workQuery8.close();
    workQuery8.setSql(kMenuListSql);
    workQuery8.open();
    dm.Report.bind(&workQuery8);
}

report::PreparedReport prepareMenuList(data::Tdm& dm, ds::Dataset& workQuery8)
{
    bindMenuList(dm, workQuery8);
    return dm.Report.prepare(kMenuListTemplate);
}

}  // namespace sv::stock
