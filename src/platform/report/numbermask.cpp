#include "platform/report/numbermask.h"

#include <charconv>
#include <cmath>
#include <string>

namespace sv::report {

namespace {

struct MaskToken {
    enum Kind { Zero, Hash, Comma, Point, Literal } kind;
    QString text;  // literal text
};

std::vector<MaskToken> tokenize(const QString& mask)
{
    std::vector<MaskToken> out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out.push_back({MaskToken::Literal, mask.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0')) {
            out.push_back({MaskToken::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({MaskToken::Hash, {}});
        } else if (c == QLatin1Char(',')) {
            out.push_back({MaskToken::Comma, {}});
        } else if (c == QLatin1Char('.')) {
            out.push_back({MaskToken::Point, {}});
        } else {
            out.push_back({MaskToken::Literal, QString(c)});
        }
    }
    return out;
}

// |value| rounded half away from zero to `decimals` places, as integer and fraction digits.
// Works on the shortest decimal form of the double, so 2.675 rounds to 2.68 as written.
void roundedDigits(double value, int decimals, std::string& intDigits, std::string& fracDigits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string mant = s.substr(0, e);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    // value = 0.mant * 10^(exponent+1)
    int pointPos = exponent + 1;  // digits before the decimal point
    std::string digits = mant;
    if (pointPos <= 0) {
        digits.insert(0, size_t(-pointPos), '0');
        pointPos = 0;
    } else if (int(digits.size()) < pointPos) {
        digits.append(size_t(pointPos) - digits.size(), '0');
    }
    const int keep = pointPos + decimals;
    if (int(digits.size()) < keep)
        digits.append(size_t(keep - int(digits.size())), '0');
    const bool roundUp = int(digits.size()) > keep && digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            digits = std::string(1, '1') + digits;
            ++pointPos;
        }
    }
    intDigits = digits.substr(0, size_t(pointPos));
    fracDigits = digits.substr(size_t(pointPos));
    const size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

}  // namespace

QString formatNumber(double value, const QString& mask, const QLocale& locale)
{
    if (!std::isfinite(value))
        return locale.toString(value);
    if (mask.isEmpty()) {
        if (value == std::floor(value) && std::fabs(value) < 1e15)
            return locale.toString(qlonglong(value));
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(value, 'g', 15);
    }
    const std::vector<MaskToken> tokens = tokenize(mask);
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == MaskToken::Point) {
            point = i;
            break;
        }
    int minInt = 0, minDec = 0, maxDec = 0;
    bool grouping = false;
    size_t firstDigit = tokens.size(), lastIntDigit = 0;
    bool anyIntDigit = false;
    for (size_t i = 0; i < point; ++i) {
        const auto k = tokens[i].kind;
        if (k == MaskToken::Zero || k == MaskToken::Hash) {
            if (!anyIntDigit)
                firstDigit = i;
            anyIntDigit = true;
            lastIntDigit = i;
            if (k == MaskToken::Zero)
                ++minInt;
        } else if (k == MaskToken::Comma) {
            grouping = true;
        }
    }
    for (size_t i = point + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == MaskToken::Zero) {
            ++maxDec;
            minDec = maxDec;
        } else if (tokens[i].kind == MaskToken::Hash) {
            ++maxDec;
        }
    }

    std::string intDigits, fracDigits;
    roundedDigits(value, maxDec, intDigits, fracDigits);
    while (int(fracDigits.size()) > minDec && fracDigits.back() == '0')
        fracDigits.pop_back();
    const bool negative = value < 0 && (!intDigits.empty() || fracDigits.find_first_not_of('0') != std::string::npos);
    if (int(intDigits.size()) < minInt)
        intDigits.insert(0, size_t(minInt - int(intDigits.size())), '0');

    QString intText;
    const QString group = locale.groupSeparator();
    for (size_t i = 0; i < intDigits.size(); ++i) {
        if (grouping && i > 0 && (intDigits.size() - i) % 3 == 0)
            intText += group;
        intText += QLatin1Char(intDigits[i]);
    }

    QString out;
    if (negative)
        out += locale.negativeSign();
    // Integer part: literals before the first digit lead, the digits stand at the first digit
    // placeholder, later literals follow them.
    QString after;
    for (size_t i = 0; i < point; ++i) {
        const auto& t = tokens[i];
        if (t.kind != MaskToken::Literal)
            continue;
        if (!anyIntDigit || i < firstDigit)
            out += t.text;
        else
            after += t.text;
    }
    (void)lastIntDigit;
    out += intText;
    out += after;
    if (point < tokens.size()) {
        size_t d = 0;
        if (!fracDigits.empty())
            out += locale.decimalPoint();
        for (size_t i = point + 1; i < tokens.size(); ++i) {
            const auto& t = tokens[i];
            if (t.kind == MaskToken::Zero || t.kind == MaskToken::Hash) {
                if (d < fracDigits.size())
                    out += QLatin1Char(fracDigits[d]);
                ++d;
            } else if (t.kind == MaskToken::Literal) {
                out += t.text;
            } else if (t.kind == MaskToken::Point || t.kind == MaskToken::Comma) {
                out += t.kind == MaskToken::Point ? QStringLiteral(".") : QStringLiteral(",");
            }
        }
    }
    return out;
}

QString spreadsheetFormat(const QString& mask)
{
    if (mask.isEmpty())
        return QStringLiteral("General");
    QString out;
    bool pointSeen = false;
    const std::vector<MaskToken> tokens = tokenize(mask);
    // A decimal point with no digit after it shows nothing.
    bool decimalDigits = false;
    bool afterPoint = false;
    for (const MaskToken& t : tokens) {
        if (t.kind == MaskToken::Point)
            afterPoint = true;
        else if (afterPoint && (t.kind == MaskToken::Zero || t.kind == MaskToken::Hash))
            decimalDigits = true;
    }
    for (const MaskToken& t : tokens) {
        switch (t.kind) {
        case MaskToken::Zero: out += QLatin1Char('0'); break;
        case MaskToken::Hash: out += QLatin1Char('#'); break;
        case MaskToken::Comma: out += pointSeen ? QStringLiteral("\",\"") : QStringLiteral(","); break;
        case MaskToken::Point:
            if (pointSeen)
                out += QStringLiteral("\".\"");
            else if (decimalDigits)
                out += QLatin1Char('.');
            pointSeen = true;
            break;
        case MaskToken::Literal: {
            QString lit = t.text;
            lit.replace(QLatin1Char('"'), QString());
            if (!lit.isEmpty())
                out += QLatin1Char('"') + lit + QLatin1Char('"');
            break;
        }
        }
    }
    return out;
}

}  // namespace sv::report
