/*
 * Turns a number display mask into a spreadsheet number-format string. Each mask character becomes
 * one token. spreadsheetFormat then scans the tokens twice. The first pass learns whether any
 * digit placeholder follows a point. The second emits the format: 0 and # stay as they are, the
 * first point becomes the format's decimal point only when digits follow it, and every other
 * character is quoted so the spreadsheet shows it as literal text.
 */
#include "platform/report/numbermask.h"

#include "platform/text/numbermask.h"

#include <vector>

namespace sv::report {

namespace {

// One classified mask character; text is filled only for Literal and holds that single character.
struct MaskToken {
    enum Kind { Zero, Hash, Comma, Point, Literal } kind;
    QString text;  // literal text
};

std::vector<MaskToken> tokenize(const QString& mask)
{
    std::vector<MaskToken> out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('0')) {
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

}  // namespace

// An empty mask gives "General". Example: "#,##0.00" passes through unchanged, while "0." gives
// 0"." because no digit follows the point. A comma or point after the first point always comes out
// quoted.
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
            else
                out += QStringLiteral("\".\"");
            pointSeen = true;
            break;
        case MaskToken::Literal: {
            // A double quote is escaped with a backslash; any other literal character is wrapped
            // in quotes, so k becomes "k".
            out += t.text == QLatin1String("\"") ? QStringLiteral("\\\"") : QLatin1Char('"') + t.text + QLatin1Char('"');
            break;
        }
        }
    }
    return out;
}

}  // namespace sv::report
