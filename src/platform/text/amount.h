// Reading amounts and quantities typed by the user (keyboard or touch keypad).
#pragma once

#include "platform/text/workstation.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace sv::text {

// The number in `text`, or nothing when it is not one. Accepted, around optional spaces:
// an optional leading minus, digits with optional grouping, and the locale's decimal separator
// followed by digits ("1.234,5", "-12,50", "5,", ",5" in Turkish). Grouping must sit at every
// third digit ("1.234.567"; "12.34.567" is refused).
//
// Where the decimal separator is not "." (Turkish), a text holding exactly one "." and no decimal
// separator is read by the digits after the dot, since a keypad or a habit may type "." as the
// decimal point: exactly three digits make the dot a thousands separator ("1.234" is 1234, as the
// locale writes it), any other count makes it the decimal point ("2.5" is 2.5, "1.50" is 1.5).
std::optional<double> parseAmount(const QString& text, const QLocale& locale = workstationLocale());

// An amount of money typed by the user: what parseAmount reads, with no more than two decimals
// (whole kuruş), or nothing. "125,,5", "1,250.50", "abc" and "12,345" are refused.
std::optional<double> parseMoney(const QString& text, const QLocale& locale = workstationLocale());

// What the user is told when a typed amount is refused.
QString invalidAmountMessage(const QString& typed);

// Money rounded to whole kuruş, half away from zero on the decimal value (1,235 is 1,24 whatever
// its binary double says), as the database rounds a line's amounts.
double roundToKurus(double amount);

// An amount as the user would type it back into an entry: no grouping ("1300", "12,5").
QString plainAmount(double amount, const QLocale& locale = workstationLocale());

}  // namespace sv::text
