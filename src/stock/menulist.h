// The menu list printout ("Yazdır" of the product list): every product, ordered by group, through
// WorkQuery8 into the template menulistesi.
#pragma once

#include "data/datamodule.h"

namespace sv::stock {

inline const QString kMenuListSql = QStringLiteral("SELECT * FROM T_STOK ORDER BY GRUBU ");
inline const QString kMenuListTemplate = QStringLiteral("menulistesi");

// Re-runs WorkQuery8 with every product ordered by group and binds it to ds_Dataset1 of the data
// module's report frame (the other slots unbound), as "Yazdır" and "Dizayn" both start.
void bindMenuList(data::Tdm& dm, ds::Dataset& workQuery8);

// "Yazdır": bound as above, the template laid out for the preview. A missing template throws
// report::ReportError, which the window shows.
report::PreparedReport prepareMenuList(data::Tdm& dm, ds::Dataset& workQuery8);

}  // namespace sv::stock
