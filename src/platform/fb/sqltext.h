// Lexical helpers over SQL text: :NAME parameters and isql-style scripts.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace sv::fb::detail {

// SQL with every :NAME (outside literals, quoted identifiers and comments) replaced by '?'.
struct ParsedSql {
    QString sql;
    QStringList names;                  // distinct, upper case, first-appearance order
    std::vector<QString> positionNames;  // one per '?', upper case; empty for a plain '?'
};
ParsedSql parseParameters(const QString& sql);

struct ScriptStatement {
    QString sql;   // without terminator and leading comments
    int line = 0;  // 1-based line where the statement starts
};
// Splits on the current terminator (";" until "SET TERM x ;" changes it); the SET TERM
// commands themselves are consumed. Statements holding only comments are dropped.
std::vector<ScriptStatement> splitScript(const QString& script);

}  // namespace sv::fb::detail
