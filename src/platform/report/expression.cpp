/*
 * Compiles template texts and conditions into trees of Term and evaluates them against an
 * EvalContext. A Lexer hands out one token at a time to a recursive-descent Parser: + and - bind
 * loosest, then * and /, then unary minus and parentheses, then single operands. compileText cuts
 * a text at its brackets into literal and expression segments and parses each expression with
 * parseTerm; compileCondition parses an OR of AND groups. At run time, evaluate walks a tree and
 * asks the context for fields, aggregates and variables; evaluateText formats each segment, and
 * evaluateCondition compares values through compareValues.
 */
#include "platform/report/expression.h"

#include "platform/report/datasource.h"
#include "platform/report/numbermask.h"
#include "platform/text/numbermask.h"
#include "platform/report/reporterror.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace sv::report {

namespace {

bool isNumber(const QVariant& v);

// Quoted is a double-quoted name (a field) and String a single-quoted literal; `text` carries
// their contents, identifiers and operators, while `number` is set only for Number.
struct Token {
    enum Kind { Ident, Quoted, String, Number, Dot, LParen, RParen, Op, Arith, End } kind = End;
    QString text;
    double number = 0;
};

// Produces tokens on demand. lastWasOperatorLike_ decides whether a '-' before a digit starts a
// negative number or is the minus operator; it starts true so a leading "-5" is one number.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    Token next()
    {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
        if (pos_ >= s_.size())
            return {Token::End, {}, 0};
        const QChar c = s_.at(pos_);
        // '#' is allowed after the first character so Page#, TotalPages# and Line# each lex as one
        // identifier.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_') ||
                                        s_.at(pos_) == QLatin1Char('#')))
                ++pos_;
            return {Token::Ident, s_.mid(start, pos_ - start), 0};
        }
        // '-' joins the number only after an operator, an arithmetic sign or '(' (or at the
        // start): "A-1" gives A, Arith '-', 1, while "A*-1" gives A, '*', Number -1.
        if (c.isDigit() || (c == QLatin1Char('-') && pos_ + 1 < s_.size() && s_.at(pos_ + 1).isDigit() && lastWasOperatorLike_)) {
            const qsizetype start = pos_++;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            bool ok = false;
            const double v = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok)
                throw ReportError(QStringLiteral("geçersiz sayı: %1").arg(s_.mid(start, pos_ - start)));
            return {Token::Number, {}, v};
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // There is no escaping: the string ends at the next quote of the same kind, so the
            // other kind may appear inside it.
            const qsizetype end = s_.indexOf(c, pos_ + 1);
            if (end < 0)
                throw ReportError(QStringLiteral("kapanmayan tırnak: %1").arg(s_.mid(pos_)));
            Token t{c == QLatin1Char('"') ? Token::Quoted : Token::String, s_.mid(pos_ + 1, end - pos_ - 1), 0};
            pos_ = end + 1;
            return t;
        }
        // pos_ moves past the character first, so the two-character cases below peek at pos_ for
        // their second character.
        ++pos_;
        switch (c.unicode()) {
        case '.': return {Token::Dot, QStringLiteral("."), 0};
        case '(': return {Token::LParen, QStringLiteral("("), 0};
        case ')': return {Token::RParen, QStringLiteral(")"), 0};
        case '=': return {Token::Op, QStringLiteral("="), 0};
        case '+': return {Token::Arith, QStringLiteral("+"), 0};
        case '-': return {Token::Arith, QStringLiteral("-"), 0};
        case '*': return {Token::Arith, QStringLiteral("*"), 0};
        case '/': return {Token::Arith, QStringLiteral("/"), 0};
        // "!=" is normalised to "<>" so the parser knows one spelling; a lone '!' falls through to
        // the unexpected-character error.
        case '!':
            if (pos_ < s_.size() && s_.at(pos_) == QLatin1Char('=')) {
                ++pos_;
                return {Token::Op, QStringLiteral("<>"), 0};
            }
            break;
        case '<':
        case '>': {
            QString op(c);
            // Accepts "<=", ">=" and "<>"; any other following character is left for the next
            // token.
            if (pos_ < s_.size() && (s_.at(pos_) == QLatin1Char('=') || (c == QLatin1Char('<') && s_.at(pos_) == QLatin1Char('>'))))
                op += s_.at(pos_++);
            return {Token::Op, op, 0};
        }
        default: break;
        }
        throw ReportError(QStringLiteral("beklenmeyen karakter '%1'").arg(c));
    }

    // Set by Parser::advance after every token it reads.
    void setOperatorContext(bool v) { lastWasOperatorLike_ = v; }

private:
    QString s_;
    qsizetype pos_ = 0;
    bool lastWasOperatorLike_ = true;
};

// Keeps one token of lookahead in tok_; the constructor reads the first token so every parsing
// method can inspect tok_ at once.
class Parser {
public:
    explicit Parser(const QString& s) : lex_(s) { advance(); }

    Term expr()
    {
        Term left = product();
        // Left-associative: "10-3-2" becomes (10-3)-2 = 5, not 10-(3-2) = 9.
        while (tok_.kind == Token::Arith && (tok_.text == QLatin1String("+") || tok_.text == QLatin1String("-"))) {
            const char op = tok_.text.at(0).toLatin1();
            advance();
            left = arithmetic(op, std::move(left), product());
        }
        return left;
    }

    Term product()
    {
        Term left = unary();
        while (tok_.kind == Token::Arith && (tok_.text == QLatin1String("*") || tok_.text == QLatin1String("/"))) {
            const char op = tok_.text.at(0).toLatin1();
            advance();
            left = arithmetic(op, std::move(left), unary());
        }
        return left;
    }

    // Unary minus becomes 0 minus the operand, so "-A" evaluates as Arithmetic('-', 0, A) and an
    // empty A gives 0. A literal "-5" never gets here; the lexer already made it a Number.
    Term unary()
    {
        if (tok_.kind == Token::Arith && tok_.text == QLatin1String("-")) {
            advance();
            Term zero;
            zero.literal = 0.0;
            return arithmetic('-', std::move(zero), unary());
        }
        if (tok_.kind == Token::LParen) {
            advance();
            Term inner = expr();
            expect(Token::RParen, QStringLiteral(")"));
            return inner;
        }
        return term();
    }

    // evaluate reads args[0] and args[1] of such a node, so exactly two operands are pushed.
    static Term arithmetic(char op, Term a, Term b)
    {
        Term t;
        t.kind = Term::Kind::Arithmetic;
        t.op = op;
        t.args.push_back(std::move(a));
        t.args.push_back(std::move(b));
        return t;
    }

    Term term()
    {
        if (tok_.kind == Token::Number) {
            Term t;
            t.kind = Term::Kind::Literal;
            t.literal = tok_.number;
            advance();
            return t;
        }
        if (tok_.kind == Token::String) {
            Term t;
            t.kind = Term::Kind::Literal;
            t.literal = tok_.text;
            advance();
            return t;
        }
        // A double-quoted name keeps slot -1, meaning the slot of the band's own data section.
        if (tok_.kind == Token::Quoted) {  // "FIELD" of the band's own slot
            Term t;
            t.kind = Term::Kind::Field;
            t.field.column = tok_.text;
            advance();
            return t;
        }
        if (tok_.kind != Token::Ident)
            throw ReportError(QStringLiteral("alan, değer ya da değişken bekleniyordu"));
        const QString id = tok_.text;
        const QString up = id.toUpper();
        advance();
        // An identifier followed by '(' can only be an aggregate; the name is matched upper-cased,
        // so "sum(" works too.
        if (tok_.kind == Token::LParen) {
            static const std::pair<const char*, Aggregate> aggs[] = {
                {"SUM", Aggregate::Sum}, {"AVG", Aggregate::Avg}, {"MIN", Aggregate::Min},
                {"MAX", Aggregate::Max}, {"COUNT", Aggregate::Count}};
            Term t;
            t.kind = Term::Kind::Aggregate;
            bool known = false;
            for (const auto& [name, a] : aggs)
                if (up == QLatin1String(name)) {
                    t.aggregate = a;
                    known = true;
                }
            if (!known)
                throw ReportError(QStringLiteral("bilinmeyen işlev %1 (SUM, AVG, MIN, MAX, COUNT olabilir)").arg(id));
            advance();
            // Empty parentheses are accepted only for COUNT, which then keeps slot -1 and an empty
            // column.
            if (tok_.kind == Token::RParen) {
                if (t.aggregate != Aggregate::Count)
                    throw ReportError(QStringLiteral("%1 bir alan ister").arg(up));
            } else {
                // slotAlone_ lets COUNT(ds_X) name a slot without ".column"; it is cleared after
                // the argument so later operands need a column again.
                slotAlone_ = t.aggregate == Aggregate::Count;
                Term arg = expr();
                slotAlone_ = false;
                // A plain field goes into the aggregate's own FieldRef. A calculation stays in
                // args[0] and takes the leftmost slot named in it: SUM(ds_Dataset1.A * B) uses
                // ds_Dataset1's slot, SUM(A * B) keeps -1. Literals, variables and nested
                // aggregates are rejected.
                if (arg.kind == Term::Kind::Field) {
                    t.field = arg.field;
                } else if (arg.kind == Term::Kind::Arithmetic) {
                    // SUM(A * B): the expression is worked out row by row.
                    t.field.slot = firstSlot(arg);
                    t.args.push_back(std::move(arg));
                } else {
                    throw ReportError(QStringLiteral("%1 bir alan ya da alanlarla bir hesap ister").arg(up));
                }
            }
            expect(Token::RParen, QStringLiteral(")"));
            return t;
        }
        // A dataset name must be followed by ".column", except in the COUNT(ds_X) case just below.
        if (ReportData::slotIndex(id) >= 0) {
            Term t;
            t.kind = Term::Kind::Field;
            t.field.slot = ReportData::slotIndex(id);
            if (slotAlone_ && tok_.kind == Token::RParen)
                return t;  // COUNT(ds_Dataset2)
            expect(Token::Dot, QStringLiteral("."));
            t.field.column = columnName();
            return t;
        }
        // Compared upper-cased, so "page#" and "Page#" are the same variable.
        static const std::pair<const char*, Variable> vars[] = {
            {"DATE", Variable::Date}, {"TIME", Variable::Time}, {"PAGE#", Variable::Page},
            {"TOTALPAGES#", Variable::TotalPages}, {"LINE#", Variable::Line}};
        for (const auto& [name, v] : vars)
            if (up == QLatin1String(name)) {
                Term t;
                t.kind = Term::Kind::Variable;
                t.variable = v;
                return t;
            }
        // NULL becomes a Literal holding an invalid QVariant, which isEmptyValue treats as empty.
        if (up == QLatin1String("NULL")) {
            Term t;
            t.kind = Term::Kind::Literal;
            return t;
        }
        // An unknown name containing '#' is an error rather than a field; any other bare name is a
        // field of the band's slot.
        if (id.contains(QLatin1Char('#')))
            throw ReportError(QStringLiteral("bilinmeyen değişken %1").arg(id));
        Term t;  // bare FIELD of the band's own slot
        t.kind = Term::Kind::Field;
        t.field.column = id;
        return t;
    }

    // "and" keeps adding to the current group and "or" closes it: "A=1 and B=2 or C" gives [[A=1,
    // B=2], [C]], which is why "and" binds tighter.
    Condition condition()
    {
        Condition c;
        std::vector<Comparison> group;
        for (;;) {
            group.push_back(comparison());
            if (tok_.kind == Token::Ident && tok_.text.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) {
                advance();
                continue;
            }
            c.anyOf.push_back(std::move(group));
            group.clear();
            if (tok_.kind == Token::Ident && tok_.text.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0) {
                advance();
                continue;
            }
            break;
        }
        return c;
    }

    bool atEnd() const { return tok_.kind == Token::End; }
    QString current() const { return tok_.text; }

private:
    // Without a comparison operator the Comparison stays Truthy and `right` is left as its default
    // Term.
    Comparison comparison()
    {
        Comparison cmp;
        cmp.left = expr();
        if (tok_.kind == Token::Op) {
            static const std::pair<const char*, CompareOp> ops[] = {
                {"=", CompareOp::Eq}, {"<>", CompareOp::Ne}, {"<", CompareOp::Lt},
                {"<=", CompareOp::Le}, {">", CompareOp::Gt}, {">=", CompareOp::Ge}};
            // Every operator text the lexer emits appears in this table, because "!=" already
            // arrives as "<>".
            for (const auto& [name, op] : ops)
                if (tok_.text == QLatin1String(name))
                    cmp.op = op;
            advance();
            cmp.right = expr();
        }
        return cmp;
    }

    // The column may be bare or double-quoted; "" is refused because an empty column means COUNT
    // over a slot.
    QString columnName()
    {
        if (tok_.kind != Token::Quoted && tok_.kind != Token::Ident)
            throw ReportError(QStringLiteral("alan adı bekleniyordu"));
        const QString name = tok_.text;
        if (name.isEmpty())
            throw ReportError(QStringLiteral("boş alan adı"));
        advance();
        return name;
    }

    void expect(Token::Kind kind, const QString& what)
    {
        if (tok_.kind != kind)
            throw ReportError(QStringLiteral("'%1' bekleniyordu").arg(what));
        advance();
    }

    // After every token the lexer is told whether a following '-' could begin a negative number.
    void advance()
    {
        tok_ = lex_.next();
        lex_.setOperatorContext(tok_.kind == Token::Op || tok_.kind == Token::Arith || tok_.kind == Token::LParen);
    }

    // Depth-first and left to right; -1 when no operand names an explicit slot.
    static int firstSlot(const Term& t)
    {
        if (t.kind == Term::Kind::Field && t.field.slot >= 0)
            return t.field.slot;
        for (const Term& a : t.args) {
            const int s = firstSlot(a);
            if (s >= 0)
                return s;
        }
        return -1;
    }

    Lexer lex_;
    Token tok_;
    bool slotAlone_ = false;
};

// The whole string must be consumed, so "A B" fails here rather than silently dropping B.
Term parseTerm(const QString& expr)
{
    Parser p(expr);
    Term t = p.expr();
    if (!p.atEnd())
        throw ReportError(QStringLiteral("ifadenin sonunda fazlalık: %1").arg(p.current()));
    return t;
}

bool isNumber(const QVariant& v)
{
    // (declared above)
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}


// -1, 0, 1; `comparable` false when the order is undefined (a null against a value).
int compareValues(const QVariant& a, const QVariant& b, bool& comparable, const QCollator* collator = nullptr)
{
    // An empty value against anything but another empty one is not comparable, yet returns -1 or 1
    // so sorting puts empty values first.
    comparable = true;
    const bool ea = isEmptyValue(a), eb = isEmptyValue(b);
    if (ea || eb) {
        if (ea && eb)
            return 0;
        comparable = false;
        return ea ? -1 : 1;
    }
    auto asNumber = [](const QVariant& v, bool& ok) -> double {
        if (isNumber(v)) {
            ok = true;
            return v.toDouble();
        }
        if (v.typeId() == QMetaType::Bool) {
            ok = true;
            return v.toBool() ? 1 : 0;
        }
        return v.toString().trimmed().toDouble(&ok);
    };
    // If either side is a number, both are tried as numbers: 10 against the text "9" gives 1,
    // where comparing text would give -1. A text that is not numeric falls through to the date and
    // text comparisons.
    if (isNumber(a) || isNumber(b)) {
        bool oa = false, ob = false;
        const double x = asNumber(a, oa), y = asNumber(b, ob);
        if (oa && ob)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Without a collator, text order is by code unit and case-sensitive.
    const int c = collator ? collator->compare(a.toString(), b.toString())
                           : QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The text "0" is truthy; only the text "False" in any case, empty values, zero numbers and false
// booleans count as false.
bool truthy(const QVariant& v)
{
    if (isEmptyValue(v))
        return false;
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    return true;
}

}  // namespace

// A string of spaces is not empty; only an invalid or null value or a zero-length string is.
bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumericValue(const QVariant& v)
{
    return isNumber(v);
}

// The comparable flag is dropped, so empty values simply order before all others.
int compareForSort(const QVariant& a, const QVariant& b, const QCollator* collator)
{
    bool comparable = true;
    return compareValues(a, b, comparable, collator);
}

// Only Literal terms count as constant; an Arithmetic node such as [2*3] makes the text
// non-constant even with literal operands.
bool CompiledText::constant() const
{
    for (const auto& s : segments)
        if (s.hasTerm && s.term.kind != Term::Kind::Literal)
            return false;
    return true;
}

// Each bracketed expression becomes a segment carrying the literal text before it. "[[" and "]]"
// add one bracket to the literal, while a single ']' outside an expression is kept as plain text.
CompiledText compileText(const QString& text)
{
    CompiledText out;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
                literal += c;
                ++i;
                continue;
            }
            // The closing bracket is the first one outside quotes.
            qsizetype j = i + 1;
            QChar quote;
            for (; j < text.size(); ++j) {
                const QChar d = text.at(j);
                if (!quote.isNull()) {
                    if (d == quote)
                        quote = QChar();
                } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                    quote = d;
                } else if (d == QLatin1Char(']')) {
                    break;
                }
            }
            if (j >= text.size())
                throw ReportError(QStringLiteral("kapanmayan köşeli parantez: %1").arg(text.mid(i)));
            QString inner = text.mid(i + 1, j - i - 1);
            TextSegment seg;
            seg.literal = literal;
            literal.clear();
            seg.hasTerm = true;
            // The format follows the first '|' outside quotes.
            qsizetype bar = -1;
            quote = QChar();
            // [SUM(A)|#,##0.00] gives the format "#,##0.00"; a '|' inside quotes stays part of the
            // expression.
            for (qsizetype k = 0; k < inner.size(); ++k) {
                const QChar d = inner.at(k);
                if (!quote.isNull()) {
                    if (d == quote)
                        quote = QChar();
                } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                    quote = d;
                } else if (d == QLatin1Char('|')) {
                    bar = k;
                    break;
                }
            }
            if (bar >= 0) {
                seg.format = inner.mid(bar + 1).trimmed();
                inner = inner.left(bar);
            }
            try {
                seg.term = parseTerm(inner);
            } catch (const ReportError& e) {
                // The bracket's contents are prefixed to the parser's message so the failing
                // expression can be located.
                throw ReportError(QStringLiteral("[%1]: %2").arg(inner, e.message()));
            }
            out.segments.push_back(std::move(seg));
            // Together with the loop's ++i this steps past the closing bracket.
            i = j;
        } else if (c == QLatin1Char(']') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(']')) {
            literal += c;
            ++i;
        } else {
            literal += c;
        }
    }
    // A trailing literal gets its own segment without a term; an empty text still yields one empty
    // segment, so segments is never empty.
    if (!literal.isEmpty() || out.segments.empty()) {
        TextSegment seg;
        seg.literal = literal;
        out.segments.push_back(std::move(seg));
    }
    return out;
}

Condition compileCondition(const QString& text)
{
    // A blank condition gives an empty anyOf, which evaluateCondition treats as true.
    if (text.trimmed().isEmpty())
        return {};
    try {
        Parser p(text);
        Condition c = p.condition();
        if (!p.atEnd())
            throw ReportError(QStringLiteral("koşulun sonunda fazlalık: %1").arg(p.current()));
        return c;
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("koşul \"%1\": %2").arg(text, e.message()));
    }
}

namespace {
// Collects leaf operands; Arithmetic nodes themselves are left out, but an aggregate is kept and
// its calculated argument is walked too, so the fields of SUM(A*B) are listed. The pointers point
// into `t` and stay valid only while that tree is unchanged.
void collect(const Term& t, std::vector<const Term*>& out)
{
    if (t.kind != Term::Kind::Arithmetic)
        out.push_back(&t);
    for (const Term& a : t.args)
        collect(a, out);
}
}  // namespace

std::vector<const Term*> terms(const CompiledText& text)
{
    std::vector<const Term*> out;
    for (const auto& s : text.segments)
        if (s.hasTerm)
            collect(s.term, out);
    return out;
}

std::vector<const Term*> terms(const Condition& condition)
{
    std::vector<const Term*> out;
    for (const auto& group : condition.anyOf)
        for (const auto& c : group) {
            collect(c.left, out);
            // A Truthy comparison has no real right operand, so its default Term is skipped.
            if (c.op != CompareOp::Truthy)
                collect(c.right, out);
        }
    return out;
}

QString formatValue(const QVariant& value, const QString& format, const ValueFormat& defaults)
{
    // Empty values print as nothing, whatever the format.
    if (isEmptyValue(value))
        return {};
    if (isNumber(value))
        return text::formatNumber(value.toDouble(), format.isEmpty() ? defaults.mask : format, defaults.locale);
    if (isDate(value)) {
        const QDateTime dt = value.toDateTime();
        QString f = format.isEmpty() ? defaults.dateFormat : format;
        // A QDate converts to midnight, so a plain date prints as dd.MM.yyyy without a time.
        if (f.isEmpty())
            f = dt.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm");
        return defaults.locale.toString(dt, f);
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QVariant evaluate(const Term& term, const EvalContext& ctx)
{
    switch (term.kind) {
    case Term::Kind::Literal: return term.literal;
    case Term::Kind::Field: return ctx.field(term.field);
    case Term::Kind::Aggregate: return ctx.aggregate(term.aggregate, term.field, term.args.empty() ? nullptr : &term.args[0]);
    case Term::Kind::Variable: return ctx.variable(term.variable);
    case Term::Kind::Arithmetic: {
        auto number = [](const QVariant& v) {
            if (isEmptyValue(v))
                return 0.0;
            if (v.typeId() == QMetaType::Bool)
                return v.toBool() ? 1.0 : 0.0;
            return v.toDouble();
        };
        const double a = number(evaluate(term.args[0], ctx));
        const double b = number(evaluate(term.args[1], ctx));
        switch (term.op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        // Division by zero gives an empty value: [A/B] prints nothing when B is 0, and inside
        // (A/B)+1 it counts as 0, giving 1.
        case '/': return b == 0 ? QVariant() : QVariant(a / b);
        default: return {};
        }
    }
    }
    return {};
}

QString evaluateText(const CompiledText& text, const EvalContext& ctx, const ValueFormat& fmt, QVariant* singleValue)
{
    QString out;
    for (const auto& s : text.segments) {
        out += s.literal;
        if (!s.hasTerm)
            continue;
        const QVariant v = evaluate(s.term, ctx);
        // The raw value is handed out only when the text is one expression with no literal text.
        if (singleValue && text.singleTerm())
            *singleValue = v;
        // Time prints as HH:mm unless the bracket gives its own format.
        const bool isTime = s.term.kind == Term::Kind::Variable && s.term.variable == Variable::Time;
        out += formatValue(v, s.format.isEmpty() && isTime ? QStringLiteral("HH:mm") : s.format, fmt);
    }
    return out;
}

bool evaluateCondition(const Condition& cond, const EvalContext& ctx)
{
    // Groups are tried in order and the first group whose comparisons all hold returns true; a
    // group stops at its first failing comparison.
    if (cond.anyOf.empty())
        return true;
    for (const auto& group : cond.anyOf) {
        bool all = true;
        for (const auto& c : group) {
            const QVariant a = evaluate(c.left, ctx);
            bool ok = false;
            if (c.op == CompareOp::Truthy) {
                ok = truthy(a);
            } else {
                const QVariant b = evaluate(c.right, ctx);
                bool comparable = true;
                const int r = compareValues(a, b, comparable);
                switch (c.op) {
                case CompareOp::Eq: ok = comparable && r == 0; break;
                // Ne holds whenever Eq does not, so an empty value <> 5 is true, while an empty
                // value = 5 and an empty value < 5 are both false.
                case CompareOp::Ne: ok = !(comparable && r == 0); break;
                case CompareOp::Lt: ok = comparable && r < 0; break;
                case CompareOp::Le: ok = comparable && r <= 0; break;
                case CompareOp::Gt: ok = comparable && r > 0; break;
                case CompareOp::Ge: ok = comparable && r >= 0; break;
                case CompareOp::Truthy: break;
                }
            }
            if (!ok) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

}  // namespace sv::report
