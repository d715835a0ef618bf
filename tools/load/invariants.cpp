#include "invariants.h"

#include <algorithm>
#include <cmath>

namespace sv::load {

namespace {

constexpr double kTolerance = 0.005;

bool same(double a, double b)
{
    return std::abs(a - b) <= kTolerance;
}

QString num(double v)
{
    return QString::number(v, 'f', 2);
}

template <class Fn>
void forEachRow(fb::Transaction& tr, const QString& sql, const QVariant& param, Fn fn)
{
    fb::Statement st(tr, sql);
    if (param.isValid())
        st.setParameter(QStringLiteral("P"), param);
    st.open();
    while (st.fetch())
        fn(st);
}

// What the terminals were told about one line.
struct LineStory {
    int created = 0;
    double delta = 0;
    bool cancelled = false;
    double printed = 0;
    std::vector<QuantityChange> changes;

    // The most the quantity can have been at any moment, starting from `base`: each rise counts
    // from when it was asked for, each fall only from when it was answered.
    double highest(double base) const
    {
        std::vector<std::pair<qint64, double>> steps;
        for (const QuantityChange& c : changes)
            steps.emplace_back(c.delta > 0 ? c.startMs : c.endMs, c.delta);
        std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        double q = base, top = base;
        for (const auto& [at, delta] : steps)
            top = std::max(top, q += delta);
        return top;
    }
};

struct Check {
    int acikKapali = 0, iptal = 0, tahsilat = 0;
    double tutar = 0, araTutar = 0, linesTutar = 0, linesAraTutar = 0;
    int movements = 0;
    double booked = 0;
    bool cashClosed() const { return acikKapali == 1 && iptal == 1 && tahsilat == 1; }
};

struct StoredLine {
    int check = 0;
    double quantity = 0;
    int iptal = 0;
    double sent = 0;
};

}  // namespace

RunStart readRunStart(fb::Connection& db)
{
    fb::Transaction tr(db);
    tr.start();
    RunStart s;
    s.lastSn = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_STOK_HAREKET")).toInt();
    s.lastCheck = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(ADISYON_ID), 0) FROM T_ADISYON")).toInt();
    forEachRow(tr, QStringLiteral("SELECT ADISYON_ID FROM T_ADISYON WHERE ACIK_KAPALI = 2 AND IPTAL_ID = 1"), {},
               [&](fb::Statement& st) { s.openChecks.insert(st.value(0).toInt()); });
    forEachRow(tr, QStringLiteral("SELECT H.SN, H.MIKTAR, H.YAZDIR_CIKAN FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                  "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.ACIK_KAPALI = 2 AND A.IPTAL_ID = 1 "
                                  "AND H.IPTAL_ID = 1"),
               {}, [&](fb::Statement& st) {
                   s.lines[st.value(0).toInt()] = {st.value(1).toDouble(), st.value(2).toDouble()};
               });
    tr.commit();
    return s;
}

std::vector<Violation> checkInvariants(fb::Connection& db, const RunStart& start, const Journal& told)
{
    std::vector<Violation> out;
    auto violation = [&](int invariant, const QString& what) { out.push_back({invariant, what}); };

    fb::Transaction tr(db);
    tr.start();

    // --- the run's checks
    const int firstCheck = start.openChecks.empty() ? start.lastCheck + 1
                                                    : std::min(*start.openChecks.begin(), start.lastCheck + 1);
    std::map<int, Check> checks;
    forEachRow(tr, QStringLiteral(
        "SELECT A.ADISYON_ID, A.ACIK_KAPALI, A.IPTAL_ID, A.TAHSILAT_ID, A.TUTAR, A.ARA_TUTAR, "
        " (SELECT SUM(H.TUTAR) FROM T_STOK_HAREKET H WHERE H.ADISYON_ID = A.ADISYON_ID AND H.IPTAL_ID = 1), "
        " (SELECT SUM(H.ARA_TUTAR) FROM T_STOK_HAREKET H WHERE H.ADISYON_ID = A.ADISYON_ID AND H.IPTAL_ID = 1), "
        " (SELECT COUNT(*) FROM T_KASA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1), "
        " (SELECT SUM(K.GIREN) FROM T_KASA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1) "
        "FROM T_ADISYON A WHERE A.ADISYON_ID >= :P"),
        firstCheck, [&](fb::Statement& st) {
            const int id = st.value(0).toInt();
            if (id <= start.lastCheck && !start.openChecks.count(id))
                return;
            checks[id] = {st.value(1).toInt(), st.value(2).toInt(), st.value(3).toInt(),
                          st.value(4).toDouble(), st.value(5).toDouble(), st.value(6).toDouble(),
                          st.value(7).toDouble(), st.value(8).toInt(), st.value(9).toDouble()};
        });

    for (const auto& [id, c] : checks) {
        const QString name = QStringLiteral("check %1").arg(id);
        if (c.acikKapali == 1 && c.iptal == 1 &&
            (!same(c.tutar, c.linesTutar) || !same(c.araTutar, c.linesAraTutar)))
            violation(1, QStringLiteral("%1 closed with TUTAR %2 / ARA_TUTAR %3, its valid lines sum to %4 / %5")
                             .arg(name, num(c.tutar), num(c.araTutar), num(c.linesTutar), num(c.linesAraTutar)));
        if (c.cashClosed() && c.movements != 1)
            violation(2, QStringLiteral("%1 closed in cash has %2 register movements").arg(name).arg(c.movements));
        else if (c.cashClosed() && !same(c.booked, c.araTutar))
            violation(2, QStringLiteral("%1 closed in cash at %2 booked %3").arg(name, num(c.araTutar), num(c.booked)));
        else if (!c.cashClosed() && c.movements != 0)
            violation(2, QStringLiteral("%1 is not closed in cash (ACIK_KAPALI %2, IPTAL_ID %3) but has %4 movements")
                             .arg(name).arg(c.acikKapali).arg(c.iptal).arg(c.movements));
    }

    // Open lines of closed or cancelled checks: the run's checks, and any check a new line went to.
    forEachRow(tr, QStringLiteral("SELECT H.SN, H.ADISYON_ID, A.IPTAL_ID FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                  "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.ACIK_KAPALI = 1 AND H.ACIK_KAPALI = 2 "
                                  "AND H.IPTAL_ID = 1"),
               {}, [&](fb::Statement& st) {
                   const int sn = st.value(0).toInt(), check = st.value(1).toInt();
                   if (sn > start.lastSn || checks.count(check))
                       violation(3, QStringLiteral("line %1 is open on %2 check %3")
                                        .arg(sn)
                                        .arg(st.value(2).toInt() == 1 ? QStringLiteral("closed")
                                                                      : QStringLiteral("cancelled"))
                                        .arg(check));
               });

    std::map<int, int> closes;
    for (const CheckClose& close : told.closedChecks) {
        const auto c = checks.find(close.adisyonId);
        if (++closes[close.adisyonId] == 2)
            violation(2, QStringLiteral("check %1 was closed by two terminals").arg(close.adisyonId));
        if (c == checks.end() || !c->second.cashClosed())
            violation(2, QStringLiteral("check %1 was closed in cash but is not so stored").arg(close.adisyonId));
        else if (!same(close.amount, c->second.booked))
            violation(2, QStringLiteral("check %1: the cashier was told %2 was booked, the register holds %3")
                             .arg(close.adisyonId).arg(num(close.amount), num(c->second.booked)));
    }
    for (int id : told.cancelledChecks) {
        const auto c = checks.find(id);
        if (c == checks.end() || c->second.iptal != 2)
            violation(2, QStringLiteral("check %1 was cancelled but is not so stored").arg(id));
        if (closes.count(id))
            violation(2, QStringLiteral("check %1 was both cancelled and closed in cash").arg(id));
    }

    // --- the run's lines against what the terminals were told
    std::map<int, LineStory> stories;
    for (const QuantityChange& c : told.changes) {
        LineStory& s = stories[c.sn];
        s.created += c.created ? 1 : 0;
        s.delta += c.delta;
        s.changes.push_back(c);
    }
    for (int sn : told.cancelledLines)
        stories[sn].cancelled = true;
    for (const PrintedUnits& p : told.printed)
        stories[p.sn].printed += p.quantity;

    // Every check line stored during the run, wherever it went, and the lines open at its start.
    std::map<int, StoredLine> lines;
    const auto store = [&](fb::Statement& st) {
        const int sn = st.value(0).toInt();
        if (sn > start.lastSn || start.lines.count(sn))
            lines[sn] = {st.value(1).toInt(), st.value(2).toDouble(), st.value(3).toInt(), st.value(4).toDouble()};
    };
    forEachRow(tr, QStringLiteral("SELECT SN, ADISYON_ID, MIKTAR, IPTAL_ID, YAZDIR_CIKAN FROM T_STOK_HAREKET "
                                  "WHERE SN > :P AND ADISYON_ID IS NOT NULL"),
               start.lastSn, store);
    if (!start.lines.empty())
        forEachRow(tr, QStringLiteral("SELECT SN, ADISYON_ID, MIKTAR, IPTAL_ID, YAZDIR_CIKAN FROM T_STOK_HAREKET "
                                      "WHERE SN >= :P AND SN <= %1").arg(start.lastSn),
                   start.lines.begin()->first, store);

    for (const auto& [sn, line] : lines) {
        const auto startLine = start.lines.find(sn);
        const RunStart::Line base = startLine == start.lines.end() ? RunStart::Line{} : startLine->second;
        const auto it = stories.find(sn);
        const LineStory story = it == stories.end() ? LineStory{} : it->second;
        const QString name = QStringLiteral("line %1 (check %2)").arg(sn).arg(line.check);
        if (sn > start.lastSn && story.created != 1) {
            violation(4, QStringLiteral("%1 is stored with MIKTAR %2 but no terminal was told it was added")
                             .arg(name, num(line.quantity)));
        } else if (line.iptal == 1 && !same(line.quantity, base.quantity + story.delta)) {
            violation(4, QStringLiteral("%1 has MIKTAR %2, the terminals were told %3")
                             .arg(name, num(line.quantity), num(base.quantity + story.delta)));
        }
        if (line.iptal == 1 && story.cancelled)
            violation(4, QStringLiteral("%1 was cancelled but is still valid").arg(name));
        if (line.iptal != 1 && !story.cancelled)
            violation(4, QStringLiteral("%1 is cancelled but no terminal cancelled it").arg(name));

        const double top = story.highest(base.quantity);
        if (story.printed > top - base.sent + kTolerance)
            violation(5, QStringLiteral("%1: the kitchen got %2 units, the line never had more than %3 to send")
                             .arg(name, num(story.printed), num(top - base.sent)));
        if (!same(line.sent - base.sent, story.printed))
            violation(5, QStringLiteral("%1: the kitchen got %2 units, YAZDIR_CIKAN moved by %3")
                             .arg(name, num(story.printed), num(line.sent - base.sent)));
    }
    for (const auto& [sn, story] : stories) {
        if (lines.count(sn))
            continue;
        if (story.created > 0)
            violation(4, QStringLiteral("line %1 was added but is not stored").arg(sn));
        else if (story.printed > 0)
            violation(5, QStringLiteral("line %1: the kitchen got %2 units of a line that is not stored")
                             .arg(sn).arg(num(story.printed)));
    }

    // --- the counter and the stock quantities, over the whole database
    const QVariant counter = tr.selectValue(QStringLiteral("SELECT TT FROM STOK_HAREKET_COUNT"));
    const QVariant stamps = tr.selectValue(QStringLiteral("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET"));
    if (counter.isNull() != stamps.isNull() || counter.toLongLong() != stamps.toLongLong())
        violation(6, QStringLiteral("change counter TT is %1, the lines' stamps sum to %2")
                         .arg(counter.isNull() ? QStringLiteral("NULL") : counter.toString(),
                              stamps.isNull() ? QStringLiteral("NULL") : stamps.toString()));
    forEachRow(tr, QStringLiteral(
        "SELECT S.STOK_ID, S.GIREN, S.CIKAN, "
        " (SELECT COALESCE(SUM(H.MIKTAR_2), 0) FROM T_STOK_HAREKET H WHERE H.STOK_ID = S.STOK_ID "
        "    AND H.KAYIT_ID = 1 AND H.IPTAL_ID = 1 AND H.SILME_ID = 1), "
        " (SELECT COALESCE(SUM(H.MIKTAR), 0) FROM T_STOK_HAREKET H WHERE H.STOK_ID = S.STOK_ID "
        "    AND H.KAYIT_ID = 2 AND H.IPTAL_ID = 1 AND H.SILME_ID = 1) "
        "FROM T_STOK S ORDER BY S.STOK_ID"),
        {}, [&](fb::Statement& st) {
            const double giren = st.value(1).toDouble(), cikan = st.value(2).toDouble();
            const double linesIn = st.value(3).toDouble(), linesOut = st.value(4).toDouble();
            if (!same(giren, linesIn) || !same(cikan, linesOut))
                violation(6, QStringLiteral("product %1 has GIREN %2 / CIKAN %3, its lines say %4 / %5")
                                 .arg(st.value(0).toInt())
                                 .arg(num(giren), num(cikan), num(linesIn), num(linesOut)));
        });
    tr.commit();
    return out;
}

}  // namespace sv::load
