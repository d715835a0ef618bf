#include "platform/text/amount.h"

#include <algorithm>
#include <cmath>

namespace sv::text {

namespace {

// Returns true for an empty view, which is what lets "5," through with an empty fraction.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Integer digits, either plain or grouped by `group` at every third digit; "" is accepted (",5").
std::optional<QString> integerDigits(QStringView s, const QString& group)
{
    if (group.isEmpty() || !s.contains(group))
        return allDigits(s) ? std::optional<QString>(s.toString()) : std::nullopt;
    const QList<QStringView> parts = s.split(group);
    QString digits;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView p = parts[i];
        // The first group has 1 to 3 digits and every later group exactly 3: "12.345.678" passes,
        // while "12.34.567" fails at "34" and ".234" fails on its empty first group.
        const bool sizeOk = i == 0 ? (p.size() >= 1 && p.size() <= 3) : p.size() == 3;
        if (!sizeOk || !allDigits(p))
            return std::nullopt;
        digits += p;
    }
    return digits;
}

}  // namespace

std::optional<double> parseAmount(const QString& text, const QLocale& locale)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(locale.negativeSign())) {
        negative = true;
        s = s.mid(s.startsWith(u'-') ? 1 : locale.negativeSign().size()).trimmed();
    }

    QString decimal = locale.decimalPoint();
    QString group = locale.groupSeparator();
    // Taken only when the decimal separator is not ".", the text lacks it and holds exactly one
    // dot: in Turkish "2.5" makes the dot the decimal point, while "1.234" keeps it as grouping.
    if (decimal != QLatin1String(".") && !s.contains(decimal) && s.count(u'.') == 1) {
        const qsizetype dot = s.indexOf(u'.');
        const bool groupingDot = group == QLatin1String(".") && s.size() - dot - 1 == 3;
        if (!groupingDot) {
            decimal = QStringLiteral(".");
            group.clear();
        }
    }

    QStringView intPart = s;
    QStringView fracPart;
    const qsizetype at = s.indexOf(decimal);
    if (at >= 0) {
        intPart = QStringView(s).left(at);
        fracPart = QStringView(s).mid(at + decimal.size());
        if (!allDigits(fracPart))
            return std::nullopt;
    }
    const std::optional<QString> digits = integerDigits(intPart, group);
    // Rejects text with neither integer nor fraction digits, such as "," alone or an empty string.
    if (!digits || (digits->isEmpty() && fracPart.isEmpty()))
        return std::nullopt;

    // QString::toDouble reads the C locale's form whatever the process's C library locale is.
    bool ok = false;
    const double value = (*digits + QLatin1Char('.') + fracPart.toString()).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> parseMoney(const QString& text, const QLocale& locale)
{
    const std::optional<double> value = parseAmount(text, locale);
    if (!value)
        return std::nullopt;
    const double kurus = roundToKurus(*value);
    // The relative tolerance lets 12.5 pass, but 12.345 rounds to 12.35 and is refused.
    if (std::abs(kurus - *value) > 1e-9 * std::max(1.0, std::abs(*value)))
        return std::nullopt;  // a fraction of a kuruş
    return kurus;
}

QString invalidAmountMessage(const QString& typed)
{
    return QStringLiteral("'%1' geçerli bir tutar değil.\rTutarı 1.250,50 ya da 1250,5 biçiminde giriniz.").arg(typed);
}

double roundToKurus(double amount)
{
    // Through millionths first: the decimal value the double stands for (1,235 is stored as
    // 1,23499999…), then half away from zero on that.
    const qint64 micro = std::llround(amount * 1e6);
    // Adds half a kuruş (5000 millionths) away from zero, then truncating division: 1.235 gives
    // 1235000, then 1240000 / 10000 = 124, which is 1.24.
    const qint64 kurus = (micro >= 0 ? micro + 5000 : micro - 5000) / 10000;
    return double(kurus) / 100.0;
}

QString plainAmount(double amount, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Format 'g' with 15 significant digits drops trailing zeros, so 12.50 is written as "12,5" in
    // a comma locale.
    return plain.toString(roundToKurus(amount), 'g', 15);
}

}  // namespace sv::text
