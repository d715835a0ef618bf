#include "journal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace sv::load {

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

Outcome outcomeFromName(const QString& name)
{
    if (name == QLatin1String("refused"))
        return Outcome::Refused;
    if (name == QLatin1String("error"))
        return Outcome::Error;
    return Outcome::Ok;
}

template <class T, class Fn>
QJsonArray array(const std::vector<T>& items, Fn toJson)
{
    QJsonArray a;
    for (const T& item : items)
        a.append(toJson(item));
    return a;
}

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
        return j;
    });
    o["changes"] = array(changes, [](const QuantityChange& c) {
        return QJsonObject{{"sn", c.sn}, {"delta", c.delta}, {"created", c.created},
                           {"start", c.startMs}, {"end", c.endMs}};
    });
    o["cancelledLines"] = array(cancelledLines, [](int sn) { return QJsonValue(sn); });
    o["closedChecks"] = array(closedChecks, [](const CheckClose& c) {
        return QJsonObject{{"check", c.adisyonId}, {"amount", c.amount}};
    });
    o["cancelledChecks"] = array(cancelledChecks, [](int id) { return QJsonValue(id); });
    o["printed"] = array(printed, [](const PrintedUnits& p) {
        return QJsonObject{{"sn", p.sn}, {"quantity", p.quantity}, {"at", p.atMs}, {"printer", p.printer}};
    });
    return o;
}

Journal Journal::fromJson(const QJsonObject& o)
{
    Journal j;
    j.terminal = o["terminal"].toInt();
    j.fatal = o["fatal"].toString();
    j.actions = items<ActionRecord>(o["actions"], [](const QJsonValue& v) {
        return ActionRecord{v["kind"].toString(), v["ms"].toDouble(), outcomeFromName(v["outcome"].toString()),
                            v["message"].toString()};
    });
    j.changes = items<QuantityChange>(o["changes"], [](const QJsonValue& v) {
        return QuantityChange{v["sn"].toInt(), v["delta"].toDouble(), v["created"].toBool(),
                              qint64(v["start"].toDouble()), qint64(v["end"].toDouble())};
    });
    j.cancelledLines = items<int>(o["cancelledLines"], [](const QJsonValue& v) { return v.toInt(); });
    j.closedChecks = items<CheckClose>(o["closedChecks"], [](const QJsonValue& v) {
        return CheckClose{v["check"].toInt(), v["amount"].toDouble()};
    });
    j.cancelledChecks = items<int>(o["cancelledChecks"], [](const QJsonValue& v) { return v.toInt(); });
    j.printed = items<PrintedUnits>(o["printed"], [](const QJsonValue& v) {
        return PrintedUnits{v["sn"].toInt(), v["quantity"].toDouble(), qint64(v["at"].toDouble()),
                            v["printer"].toString()};
    });
    return j;
}

void Journal::merge(const Journal& other)
{
    append(actions, other.actions);
    append(changes, other.changes);
    append(cancelledLines, other.cancelledLines);
    append(closedChecks, other.closedChecks);
    append(cancelledChecks, other.cancelledChecks);
    append(printed, other.printed);
}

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
        const QJsonObject job = QJsonDocument::fromJson(line).object();
        const int copies = job["copies"].toInt();
        for (const QJsonValue& l : job["lines"].toArray())
            out.push_back({l["sn"].toInt(), l["quantity"].toDouble() * copies, qint64(job["at"].toDouble()),
                           job["printer"].toString()});
    }
    return out;
}

}  // namespace sv::load
