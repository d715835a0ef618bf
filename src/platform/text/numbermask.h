// Number display masks, e.g. "###,###,##0.00", "###,###,##0.00TL", "###,###dk.":
//   "0"  a digit that is always shown,
//   "#"  a digit that is shown only when significant,
//   ","  anywhere before the decimal point switches on thousands grouping (it is not shown itself),
//   "."  the first one is the decimal point; when no digit placeholder follows it, it is copied as it
//        stands ("###,###dk." has no decimals and ends in "."),
//   every other character is copied unchanged, in its place.
// The value is rounded half away from zero to the mask's number of decimal places; a value that
// rounds to zero carries no sign. Separators come from the locale (Turkish: "1.234,50").
//
// Our choices where the convention is silent:
//   - the integer part shows at least one digit, so 0 with "###,###" is "0" and 0.5 with "#.##" is
//     "0,5" (a total never vanishes from a button or a receipt); only a mask with decimal but no
//     integer placeholders (".00") leaves the integer part empty for values below 1;
//   - integer digits beyond the mask's placeholders go to the first placeholder, so 1234567 with
//     "#,##0" is "1.234.567" and 1234 with "00-00" is "12-34";
//   - an empty mask gives the plain number: up to 15 significant digits, no grouping, no trailing
//     zeros ("1234,5").
#pragma once

#include "platform/text/workstation.h"

#include <QLocale>
#include <QString>

namespace sv::text {

// The program's money masks: amounts with two decimals and grouping, and the same with the
// currency after it.
inline const QString kMoneyMask = QStringLiteral("###,###,##0.00");
inline const QString kMoneyMaskTL = QStringLiteral("###,###,##0.00TL");

QString formatNumber(double value, const QString& mask, const QLocale& locale = workstationLocale());

}  // namespace sv::text
