// Expressions inside templates, compiled once per report run.
//
// Text:       literal text with [expressions]; "[[" and "]]" stand for literal brackets.
// Expression: operands joined by + - * / with parentheses, optionally followed by "|format"
//             (number mask or date format). Operands: ds_Dataset1."FIELD" | FIELD (the data
//             band's own slot) | SUM(x) | AVG(x) | MIN(x) | MAX(x) (x a field or a calculation
//             on the fields of one row) | COUNT()
//             | COUNT(ds_Dataset2) | Date | Time | Page# | TotalPages# | Line# | numbers.
//             In arithmetic an empty value counts as 0; a division by 0 gives an empty value.
// Condition:  comparisons (= <> != < <= > >=) of fields, aggregates, numbers and 'text',
//             joined by "and" / "or" ("and" binds tighter); a lone operand tests for a value
//             that is not empty, not zero and not "False".
// Nothing here can call out of the engine: the grammar has no functions beyond the aggregates.
#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <vector>

namespace sv::report {

struct FieldRef {
    int slot = -1;  // 0..2; -1 = the slot of the data section the band belongs to
    QString column; // empty for COUNT over a slot
};

enum class Aggregate { Sum, Avg, Min, Max, Count };
enum class Variable { Date, Time, Page, TotalPages, Line };

struct Term {
    enum class Kind { Field, Aggregate, Variable, Literal, Arithmetic };
    Kind kind = Kind::Literal;
    FieldRef field;
    Aggregate aggregate = Aggregate::Sum;
    Variable variable = Variable::Date;
    QVariant literal;
    char op = 0;             // arithmetic: '+', '-', '*', '/'
    std::vector<Term> args;  // arithmetic: the two operands; aggregate: a calculated argument
};

struct TextSegment {
    QString literal;      // text before the expression (or the whole segment)
    bool hasTerm = false;
    Term term;
    QString format;       // after '|'; empty = the object's mask / date format
};

struct CompiledText {
    std::vector<TextSegment> segments;
    bool constant() const;
    // One expression and no literal text: its raw value can be kept (numbers for spreadsheets).
    bool singleTerm() const { return segments.size() == 1 && segments[0].hasTerm && segments[0].literal.isEmpty(); }
};

enum class CompareOp { Truthy, Eq, Ne, Lt, Le, Gt, Ge };

struct Comparison {
    Term left;
    CompareOp op = CompareOp::Truthy;
    Term right;
};

// OR of AND-groups; empty means always true.
struct Condition {
    std::vector<std::vector<Comparison>> anyOf;
    bool alwaysTrue() const { return anyOf.empty(); }
};

// Throw ReportError with a message naming the fault.
CompiledText compileText(const QString& text);
// A bare expression (an attribute such as a bar's length) as a text holding only it.
inline QString bracketed(const QString& expression) { return QLatin1Char('[') + expression + QLatin1Char(']'); }
Condition compileCondition(const QString& text);
// Every operand of a text or condition (inside arithmetic too), for checks against the data.
std::vector<const Term*> terms(const CompiledText& text);
std::vector<const Term*> terms(const Condition& condition);

class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant field(const FieldRef& ref) const = 0;
    // `expression` (may be null) is worked out for every row instead of reading ref.column.
    virtual QVariant aggregate(Aggregate func, const FieldRef& ref, const Term* expression) const = 0;
    virtual QVariant variable(Variable v) const = 0;
};

struct ValueFormat {
    QString mask;        // numbers
    QString dateFormat;  // dates; empty = dd.MM.yyyy HH:mm, or dd.MM.yyyy at midnight
    QLocale locale;
};

QString formatValue(const QVariant& value, const QString& format, const ValueFormat& defaults);
QVariant evaluate(const Term& term, const EvalContext& ctx);
// singleValue (optional) receives the raw value when the text is a single expression.
QString evaluateText(const CompiledText& text, const EvalContext& ctx, const ValueFormat& fmt,
                     QVariant* singleValue = nullptr);
bool evaluateCondition(const Condition& cond, const EvalContext& ctx);
// Order of values for sorting and MIN/MAX: empty values first, numbers by value, dates by time,
// other values by text (in the collator's order when one is given).
int compareForSort(const QVariant& a, const QVariant& b, const QCollator* collator = nullptr);
bool isEmptyValue(const QVariant& v);
bool isNumericValue(const QVariant& v);

// Placeholder that stands for the page count until the layout knows it.
inline QChar totalPagesMark() { return QChar(0xE000); }

}  // namespace sv::report
