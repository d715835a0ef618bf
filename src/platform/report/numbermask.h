// Number display masks in spreadsheet exports. Reports format numbers with the program-wide
// text::formatNumber (platform/text); this is the same mask as a spreadsheet's number format.
#pragma once

#include <QLocale>
#include <QString>

namespace sv::report {

// The same mask as a spreadsheet number format (grouping and decimal characters are the
// spreadsheet's own; literal text is quoted).
QString spreadsheetFormat(const QString& mask);

}  // namespace sv::report
