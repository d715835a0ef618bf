// Number display masks in reports: "###,###,##0.00", "###,###,##0.00TL", "###,###dk." — the
// program-wide masks of platform/text, plus their translation into spreadsheet number formats.
#pragma once

#include <QLocale>
#include <QString>

namespace sv::report {

QString formatNumber(double value, const QString& mask, const QLocale& locale = QLocale());

// The same mask as a spreadsheet number format (grouping and decimal characters are the
// spreadsheet's own; literal text is quoted).
QString spreadsheetFormat(const QString& mask);

}  // namespace sv::report
