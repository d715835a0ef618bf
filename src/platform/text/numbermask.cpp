#include "platform/text/numbermask.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sv::text {

namespace {

// |value| as decimal digits: `digits` with `pointPos` of them before the decimal point
// (pointPos may be negative or beyond digits.size(); missing places are zeros).
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// 15 significant digits, as many as a double carries reliably: binary noise such as
// 2.675 == 2.67499999999999982236431605997495353221893310546875 disappears, so rounding afterwards
// works on the number as it was typed or computed.
Decimal toDecimal(double magnitude)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    const std::string s(buf);
    const size_t e = s.find('e');
    Decimal d;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    d.pointPos = std::stoi(s.substr(e + 1)) + 1;
    return d;
}

// Integer and fraction digits of `d` rounded half away from zero to `decimals` places; the integer
// digits carry no leading zeros ("" for zero).
void roundDecimal(Decimal d, int decimals, std::string& intDigits, std::string& fracDigits)
{
    if (d.pointPos < 0) {
        d.digits.insert(0, size_t(-d.pointPos), '0');
        d.pointPos = 0;
    }
    const size_t keep = size_t(d.pointPos) + size_t(decimals);
    if (d.digits.size() < keep)
        d.digits.append(keep - d.digits.size(), '0');
    const bool up = d.digits.size() > keep && d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0 && d.digits[i - 1] == '9')
            d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    intDigits = d.digits.substr(0, size_t(d.pointPos));
    fracDigits = d.digits.substr(size_t(d.pointPos));
    const size_t first = intDigits.find_first_not_of('0');
    intDigits.erase(0, first == std::string::npos ? intDigits.size() : first);
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

QString plainNumber(double value, const QLocale& locale)
{
    std::string intDigits, fracDigits;
    const Decimal d = toDecimal(std::fabs(value));
    roundDecimal(d, std::max(0, int(d.digits.size()) - d.pointPos), intDigits, fracDigits);
    while (!fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();
    QString out;
    if (value < 0 && (!intDigits.empty() || !fracDigits.empty()))
        out += locale.negativeSign();
    out += intDigits.empty() ? QStringLiteral("0") : QString::fromStdString(intDigits);
    if (!fracDigits.empty())
        out += locale.decimalPoint() + QString::fromStdString(fracDigits);
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& mask, const QLocale& locale)
{
    if (!std::isfinite(value))
        return locale.toString(value);
    if (mask.isEmpty())
        return plainNumber(value, locale);

    // The decimal point: the first ".", if a digit placeholder follows it.
    qsizetype point = mask.indexOf(u'.');
    if (point >= 0) {
        bool placeholderAfter = false;
        for (qsizetype i = point + 1; i < mask.size() && !placeholderAfter; ++i)
            placeholderAfter = isPlaceholder(mask.at(i));
        if (!placeholderAfter)
            point = -1;
    }
    const qsizetype intEnd = point >= 0 ? point : mask.size();

    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool grouping = false, zeroSeen = false;
    for (qsizetype i = 0; i < intEnd; ++i) {
        const QChar c = mask.at(i);
        if (isPlaceholder(c)) {
            ++intPlaces;
            zeroSeen = zeroSeen || c == u'0';
            if (zeroSeen)
                ++minInt;
        } else if (c == u',') {
            grouping = true;
        }
    }
    for (qsizetype i = intEnd + 1; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (isPlaceholder(c)) {
            ++fracPlaces;
            if (c == u'0')
                minFrac = fracPlaces;
        }
    }
    if (intPlaces > 0 || fracPlaces == 0)
        minInt = std::max(minInt, 1);

    std::string intDigits, fracDigits;
    roundDecimal(toDecimal(std::fabs(value)), fracPlaces, intDigits, fracDigits);
    const bool negative =
        value < 0 && (!intDigits.empty() || fracDigits.find_first_not_of('0') != std::string::npos);
    while (int(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (int(intDigits.size()) < minInt)
        intDigits.insert(0, size_t(minInt - int(intDigits.size())), '0');

    // Integer digit i, preceded by a group separator where one belongs.
    const QString group = locale.groupSeparator();
    const int digitCount = int(intDigits.size());
    auto intDigit = [&](int i) {
        QString s;
        if (grouping && i > 0 && (digitCount - i) % 3 == 0)
            s += group;
        s += QLatin1Char(intDigits[size_t(i)]);
        return s;
    };

    QString out;
    if (negative)
        out += locale.negativeSign();

    // Placeholder k of the integer part takes digits [from(k), from(k + 1)); surplus digits go to
    // the first placeholder, missing ones leave leading placeholders empty.
    const int spare = digitCount - intPlaces;
    auto from = [&](int k) { return k == 0 ? 0 : std::clamp(spare + k, 0, digitCount); };
    int k = 0;
    for (qsizetype i = 0; i < intEnd; ++i) {
        const QChar c = mask.at(i);
        if (isPlaceholder(c)) {
            const int end = k + 1 == intPlaces ? digitCount : from(k + 1);
            for (int d = std::max(from(k), 0); d < end; ++d)
                out += intDigit(d);
            ++k;
        } else if (c != u',') {
            out += c;
        }
    }
    if (intPlaces == 0)
        for (int d = 0; d < digitCount; ++d)
            out += intDigit(d);

    if (point >= 0) {
        if (!fracDigits.empty())
            out += locale.decimalPoint();
        size_t f = 0;
        for (qsizetype i = point + 1; i < mask.size(); ++i) {
            const QChar c = mask.at(i);
            if (isPlaceholder(c)) {
                if (f < fracDigits.size())
                    out += QLatin1Char(fracDigits[f]);
                ++f;
            } else {
                out += c;
            }
        }
    }
    return out;
}

}  // namespace sv::text
