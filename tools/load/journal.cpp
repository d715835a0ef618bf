/*
 * Converts a terminal's journal to and from JSON, reads back the journal a terminal writes one
 * line at a time as it works, and writes and reads the print logs. toJson and fromJson mirror each
 * other key by key, and readLines feeds every completed record line through fromJson and merges it
 * into one journal. A begin line is held until the next record line ends it, so only a begin with
 * nothing after it becomes an unfinished action. printJobLine writes the job lines that
 * readPrintLog reads back, where a job's copies multiply its units.
 */
#include "journal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace sv::load {

// These names are the keys outcomeFromName maps back; the return after the switch only covers a
// value outside the enum.
QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ok: return QStringLiteral("ok");
    case Outcome::Refused: return QStringLiteral("refused");
    case Outcome::Error: return QStringLiteral("error");
    }
    return {};
}

namespace {

// Any name other than "refused" or "error", including an empty or missing one, reads as Ok, so a
// record without an outcome counts as done.
Outcome outcomeFromName(const QString& name)
{
    if (name == QLatin1String("refused"))
        return Outcome::Refused;
    if (name == QLatin1String("error"))
        return Outcome::Error;
    return Outcome::Ok;
}

// Maps each item to a JSON value in order; an empty vector gives an empty array, which toJson
// still writes under its key.
template <class T, class Fn>
QJsonArray array(const std::vector<T>& items, Fn toJson)
{
    QJsonArray a;
    for (const T& item : items)
        a.append(toJson(item));
    return a;
}

// A missing or non-array value yields an empty vector, because toArray gives an empty array then;
// elements are converted in their stored order.
template <class T, class Fn>
std::vector<T> items(const QJsonValue& value, Fn fromJson)
{
    std::vector<T> out;
    for (const QJsonValue& v : value.toArray())
        out.push_back(fromJson(v));
    return out;
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The optional keys (fatal, message, retries, finished) are written only when set; fromJson reads
// an absent key as the same empty string, zero or false, so a round trip keeps them.
QJsonObject Journal::toJson() const
{
    QJsonObject o;
    o["terminal"] = terminal;
    if (!fatal.isEmpty())
        o["fatal"] = fatal;
    o["actions"] = array(actions, [](const ActionRecord& a) {
        QJsonObject j{{"kind", a.kind}, {"ms", a.ms}, {"outcome", outcomeName(a.outcome)}};
        if (!a.message.isEmpty())
            j["message"] = a.message;
        if (a.retries)
            j["retries"] = a.retries;
        j["at"] = a.atMs;
        return j;
    });
    o["changes"] = array(changes, [](const QuantityChange& c) {
        return QJsonObject{{"sn", c.sn}, {"delta", c.delta}, {"created", c.created},
                           {"start", c.startMs}, {"end", c.endMs}, {"sent", c.sent}};
    });
    o["cancelledLines"] = array(cancelledLines, [](int sn) { return QJsonValue(sn); });
    o["closedChecks"] = array(closedChecks, [](const CheckClose& c) {
        return QJsonObject{{"check", c.adisyonId}, {"amount", c.amount}, {"how", c.how}, {"at", c.atMs}};
    });
    o["cancelledChecks"] = array(cancelledChecks, [](const CheckCancel& c) {
        return QJsonObject{{"check", c.adisyonId}, {"at", c.atMs}};
    });
    o["bookings"] = array(bookings, [](const Booking& b) {
        return QJsonObject{{"tag", b.tag}, {"what", b.what}, {"amount", b.amount}, {"deleted", b.deleted}, {"at", b.atMs}};
    });
    o["unfinished"] = array(unfinished, [](const Unfinished& u) {
        return QJsonObject{{"terminal", u.terminal}, {"kind", u.kind}, {"table", u.table}, {"check", u.check}, {"tag", u.tag}};
    });
    o["skipped"] = array(skipped, [](const QString& s) { return QJsonValue(s); });
    o["stalePanels"] = array(stalePanels, [](const QString& s) { return QJsonValue(s); });
    if (finished)
        o["finished"] = true;
    o["printed"] = array(printed, [](const PrintedUnits& p) {
        return QJsonObject{{"sn", p.sn}, {"quantity", p.quantity}, {"at", p.atMs}, {"printer", p.printer}};
    });
    return o;
}

// A missing key reads as an empty string, 0 or false, so a partial journal line carries only the
// lists it names and leaves the rest empty.
Journal Journal::fromJson(const QJsonObject& o)
{
    Journal j;
    j.terminal = o["terminal"].toInt();
    j.fatal = o["fatal"].toString();
    j.actions = items<ActionRecord>(o["actions"], [](const QJsonValue& v) {
        return ActionRecord{v["kind"].toString(), v["ms"].toDouble(), outcomeFromName(v["outcome"].toString()),
                            v["message"].toString(), qint64(v["retries"].toDouble()), qint64(v["at"].toDouble())};
    });
    j.changes = items<QuantityChange>(o["changes"], [](const QJsonValue& v) {
        return QuantityChange{v["sn"].toInt(), v["delta"].toDouble(), v["created"].toBool(),
                              qint64(v["start"].toDouble()), qint64(v["end"].toDouble()), v["sent"].toDouble()};
    });
    j.cancelledLines = items<int>(o["cancelledLines"], [](const QJsonValue& v) { return v.toInt(); });
    j.closedChecks = items<CheckClose>(o["closedChecks"], [](const QJsonValue& v) {
        return CheckClose{v["check"].toInt(), v["amount"].toDouble(), v["how"].toString(), qint64(v["at"].toDouble())};
    });
    j.cancelledChecks = items<CheckCancel>(o["cancelledChecks"], [](const QJsonValue& v) {
        return CheckCancel{v["check"].toInt(), qint64(v["at"].toDouble())};
    });
    j.bookings = items<Booking>(o["bookings"], [](const QJsonValue& v) {
        return Booking{v["tag"].toString(), v["what"].toString(), v["amount"].toDouble(), v["deleted"].toBool(),
                       qint64(v["at"].toDouble())};
    });
    j.unfinished = items<Unfinished>(o["unfinished"], [](const QJsonValue& v) {
        return Unfinished{v["terminal"].toInt(), v["kind"].toString(), v["table"].toInt(), v["check"].toInt(),
                          v["tag"].toString()};
    });
    j.skipped = items<QString>(o["skipped"], [](const QJsonValue& v) { return v.toString(); });
    j.stalePanels = items<QString>(o["stalePanels"], [](const QJsonValue& v) { return v.toString(); });
    j.finished = o["finished"].toBool();
    j.printed = items<PrintedUnits>(o["printed"], [](const QJsonValue& v) {
        return PrintedUnits{v["sn"].toInt(), v["quantity"].toDouble(), qint64(v["at"].toDouble()),
                            v["printer"].toString()};
    });
    return j;
}

// Lists are concatenated, so records keep each terminal's order and duplicates stay. Only skipped
// is kept free of repeats, each name at its first place. terminal, fatal and finished stay this
// journal's.
void Journal::merge(const Journal& other)
{
    append(actions, other.actions);
    append(changes, other.changes);
    append(cancelledLines, other.cancelledLines);
    append(closedChecks, other.closedChecks);
    append(cancelledChecks, other.cancelledChecks);
    append(bookings, other.bookings);
    append(printed, other.printed);
    append(unfinished, other.unfinished);
    append(stalePanels, other.stalePanels);
    for (const QString& s : other.skipped)
        if (std::find(skipped.begin(), skipped.end(), s) == skipped.end())
            skipped.push_back(s);
}

// A file that cannot be opened gives a journal with only its terminal set, not finished and with
// no records.
Journal Journal::readLines(const QString& path, int terminal)
{
    Journal j;
    j.terminal = terminal;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return j;
    // The latest begin that no record line has ended yet.
    std::optional<Unfinished> open;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // Reading stops at the first line that is not a JSON object. Later lines are ignored, and
        // a begin still held becomes unfinished.
        if (!doc.isObject())
            break;  // the last line, cut off by a kill
        const QJsonObject o = doc.object();
        // A begin replaces any begin still held, so of two begins in a row only the second can end
        // up unfinished.
        if (o.contains("begin")) {
            open = Unfinished{terminal, o["begin"].toString(), o["table"].toInt(), o["check"].toInt(), o["tag"].toString()};
            continue;
        }
        // Any non-begin object ends the open action, the finished line included.
        open.reset();
        const Journal part = fromJson(o);
        j.merge(part);
        // The fatal text is taken here because merge keeps this journal's fatal and would drop the
        // part's.
        if (part.finished) {
            j.finished = true;
            j.fatal = part.fatal;
        }
    }
    // Example: lines begin, record, begin, then a cut-off line leave one unfinished entry, the
    // second begin.
    if (open)
        j.unfinished.push_back(*open);
    return j;
}

// Each job is one compact JSON object ending in a newline, so readPrintLog can read the log line
// by line; lines keep the order given.
QByteArray printJobLine(qint64 atMs, const QString& printer, int copies, const std::vector<std::pair<int, double>>& lines)
{
    QJsonArray a;
    for (const auto& [sn, quantity] : lines)
        a.append(QJsonObject{{"sn", sn}, {"quantity", quantity}});
    const QJsonObject job{{"at", atMs}, {"printer", printer}, {"copies", copies}, {"lines", a}};
    return QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n';
}

std::vector<PrintedUnits> readPrintLog(const QString& path)
{
    std::vector<PrintedUnits> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;  // nothing was printed
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // A line that does not parse gives an empty object with no lines and adds nothing. Unlike
        // readLines, reading goes on after it.
        const QJsonObject job = QJsonDocument::fromJson(line).object();
        // Example: a job with copies 2 and a line {sn 7, quantity 1.5} gives one entry of 3 units
        // for SN 7. A job without copies reads as 0 and gives zero units.
        const int copies = job["copies"].toInt();
        for (const QJsonValue& l : job["lines"].toArray())
            out.push_back({l["sn"].toInt(), l["quantity"].toDouble() * copies, qint64(job["at"].toDouble()),
                           job["printer"].toString()});
    }
    return out;
}

}  // namespace sv::load
