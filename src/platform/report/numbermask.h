// Number display masks such as "###,###,##0.00", "###,###,##0.00TL" or "###,###dk.":
// "0" a digit always shown, "#" a digit shown only when significant, a "," in the integer part
// switches on thousands grouping, the first "." is the decimal point, text in single or double
// quotes and every other character is copied as it stands. The value is rounded half away from
// zero to the mask's decimal places; separators come from the given locale.
#pragma once

#include <QLocale>
#include <QString>

namespace sv::report {

QString formatNumber(double value, const QString& mask, const QLocale& locale = QLocale());

// The same mask as a spreadsheet number format (grouping and decimal characters are the
// spreadsheet's own; literal text is quoted).
QString spreadsheetFormat(const QString& mask);

}  // namespace sv::report
