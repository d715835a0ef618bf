/*
 * Scans SQL text one character at a time, copying string literals, quoted identifiers and comments
 * unchanged as opaque runs. skipOpaque finds where such a run ends, and both scanners step over
 * each run whole. parseParameters rewrites each :NAME outside those runs into a positional '?' and
 * records which name each position stands for. splitScript cuts an isql-style script on the
 * current terminator, lets SET TERM statements change it, and tracks the line where each kept
 * statement starts.
 */
#include "sqltext.h"

#include <QRegularExpression>

namespace sv::fb::detail {
namespace {

// Names start with a letter or underscore; later characters may also be digits or '$'.
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// If a string literal, quoted identifier or comment starts at i, returns the index just past
// it (an unterminated one runs to the end); otherwise returns i.
qsizetype skipOpaque(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    // Callers only pass i < n.
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == u'\'' || c == u'"') {
        // A doubled quote inside is an escaped quote: closing and reopening at once.
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // In 'it''s' the doubled quote is stepped over as a pair, and the run ends only
                // after the final quote.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype end = s.indexOf(u'\n', i);
        // A line comment ends before its newline, so the newline stays in the following text and
        // splitScript still counts it.
        return end < 0 ? n : end;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        // An unterminated block comment swallows the rest of the text.
        return end < 0 ? n : end + 2;
    }
    return i;
}

bool isComment(const QString& s, qsizetype i)
{
    // Tells a leading comment apart from statement text; blanks are handled by the caller.
    return s.mid(i, 2) == QLatin1String("--") || s.mid(i, 2) == QLatin1String("/*");
}

}  // namespace

ParsedSql parseParameters(const QString& sql)
{
    ParsedSql out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype opaqueEnd = skipOpaque(sql, i);
        if (opaqueEnd > i) {
            out.sql += QStringView(sql).mid(i, opaqueEnd - i);
            i = opaqueEnd;
            continue;
        }
        const QChar c = sql[i];
        // A plain '?' is copied by the fall-through below and gets an empty name, which the
        // statement code binds as NULL.
        if (c == u'?') {
            out.positionNames.emplace_back();
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype end = i + 2;
            while (end < n && isNameChar(sql[end]))
                ++end;
            // Names are case-insensitive: in "a = :id or b = :Id" both become ID and share one
            // entry in names, but each occurrence adds its own position.
            const QString name = sql.mid(i + 1, end - i - 1).toUpper();
            if (!out.names.contains(name))
                out.names << name;
            out.positionNames.push_back(name);
            out.sql += u'?';
            i = end;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

std::vector<ScriptStatement> splitScript(const QString& script)
{
    // Matches a whole statement such as "SET TERM ^", whose old terminator has already been cut
    // off. For example, "SET TERM ^ ;" under ";" switches to "^", and "SET TERM ; ^" then switches
    // back.
    static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptStatement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0;

    // Ends the statement collected so far. Blank text is dropped, and a SET TERM only changes the
    // terminator without being emitted.
    auto finish = [&] {
        const QString sql = current.trimmed();
        current.clear();
        if (sql.isEmpty())
            return;
        const auto m = setTerm.match(sql);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            out.push_back({sql, startLine});
    };

    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        // The terminator is tested only where no opaque run is being consumed, so a terminator
        // inside a literal or comment does not split.
        if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
            continue;
        }
        // Advances by one character when nothing opaque starts here.
        qsizetype end = skipOpaque(script, i);
        if (end == i)
            end = i + 1;
        const QStringView piece = QStringView(script).mid(i, end - i);
        // Leading blanks and comments are not part of the statement.
        const bool leading = current.trimmed().isEmpty() &&
                             (piece.trimmed().isEmpty() || isComment(script, i));
        if (!leading) {
            // current is empty only before the first kept piece, because leading blanks are never
            // appended; that piece's line becomes the statement's line.
            if (current.isEmpty())
                startLine = line;
            current += piece;
        }
        // Newlines are counted in every piece, whether kept or skipped, including those inside
        // comments and literals.
        line += int(piece.count(u'\n'));
        i = end;
    }
    // Text after the last terminator becomes a final statement if it is not blank.
    finish();
    return out;
}

}  // namespace sv::fb::detail
