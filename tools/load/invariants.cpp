/*
 * Compares the database after a load run with what the terminals' journals say they were told, and
 * returns each mismatch as a numbered invariant with a readable message. readRunStart must be
 * called before the run: it records the highest key of each table the run writes, and the checks
 * and lines open then, so checkInvariants can tell the run's rows from older ones. checkInvariants
 * reads everything in one transaction and folds the journal into summaries per check, per line and
 * per tag. It then checks check totals and payments, line quantities and kitchen marks, the change
 * counter and stock sums, movements and documents, and table totals. Actions that a killed
 * terminal left unfinished relax the exact checks on the checks, tables and tags they touched.
 */
#include "invariants.h"

#include <algorithm>
#include <cmath>

namespace sv::load {

namespace {

// Half of the smallest two-decimal step, so amounts stored with cents compare equal despite
// floating-point sums.
constexpr double kTolerance = 0.005;

// Absolute difference within kTolerance: 10.004 and 10.00 are the same, 10.006 and 10.00 are not.
bool same(double a, double b)
{
    return std::abs(a - b) <= kTolerance;
}

QString num(double v)
{
    // Two fixed decimals, matching the tolerance, for the messages.
    return QString::number(v, 'f', 2);
}

// Runs sql in tr and calls fn on the statement once per fetched row. An invalid QVariant, as
// passed with {}, binds nothing, so the query must then have no :P; any other value is bound to
// :P.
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
    // How many journal entries said they created the line; a new line must have exactly one.
    int created = 0;
    // Sum of every told quantity change, to be added to the quantity the line had at run start.
    double delta = 0;
    bool cancelled = false;
    // Units the kitchen was told it printed, summed over the journal.
    double printed = 0;
    double sent = 0;    // the sent mark moved with split units (out negative, in positive)
    double sentIn = 0;  // of it, what came in with units
    // Kept in journal order; highest() sorts them by time.
    std::vector<QuantityChange> changes;

    // The most the kitchen can have been asked for on the line at any moment, starting from
    // `base`: each rise counts from when it was asked for, each fall only from when it was
    // answered. Units a split or sub-check took away with their sent mark leave room for as many
    // new ones (the line's remaining is MIKTAR - YAZDIR_CIKAN, and both fell): an emptied line
    // raised again sends its new units.
    double highest(double base) const
    {
        // Pairs of moment and quantity step.
        std::vector<std::pair<qint64, double>> steps;
        for (const QuantityChange& c : changes) {
            // A change that was not a creation and moved the sent mark out counts as delta minus
            // sent: a split taking 2 units with their 2 sent marks gives -2 - (-2) = 0, so the
            // peak does not fall.
            const double step = !c.created && c.sent < 0 ? c.delta - c.sent : c.delta;
            // Rises take effect when asked and falls when answered, giving the widest window the
            // kitchen could have seen.
            steps.emplace_back(c.delta > 0 ? c.startMs : c.endMs, step);
        }
        std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
            // At equal times the larger step goes first, so a rise and a fall at the same moment
            // still reach the rise's peak.
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        double q = base, top = base;
        for (const auto& [at, delta] : steps)
            top = std::max(top, q += delta);
        return top;
    }
};

struct Check {
    // Defaults match what the query's COALESCE gives for nulls. closed() reads ACIK_KAPALI 1 with
    // IPTAL_ID 1 as closed and not cancelled; open checks elsewhere are ACIK_KAPALI 2.
    int acikKapali = 0, iptal = 0, tahsilat = 0, silme = 1, masa = 0, turu = 1;
    double tutar = 0, araTutar = 0, linesTutar = 0, linesAraTutar = 0;
    double cashPart = 0, cardPart = 0, creditPart = 0;       // K_TUTAR, B_TUTAR, V_TUTAR
    int movements = 0;                                       // live movements of every kind
    double cash = 0, card = 0, credit = 0;                   // their sums
    bool closed() const { return acikKapali == 1 && iptal == 1; }
};

// A check line as stored: its check, MIKTAR, IPTAL_ID, YAZDIR_CIKAN and its check's MASA_ID, which
// is 0 when the check has none or its row is missing.
struct StoredLine {
    int check = 0;
    double quantity = 0;
    int iptal = 0;
    double sent = 0;
    int table = 0;
};

// What a terminal killed in the middle of an action may have left either way.
struct Uncertain {
    std::set<int> checks, tables;
    std::set<QString> tags;
    // Collects the checks, tables and tags of every unfinished action in the journal; zero ids and
    // empty tags are left out.
    explicit Uncertain(const Journal& told)
    {
        for (const Unfinished& u : told.unfinished) {
            if (u.check)
                checks.insert(u.check);
            if (u.table)
                tables.insert(u.table);
            if (!u.tag.isEmpty())
                tags.insert(u.tag);
        }
    }
    // A line is uncertain when its own check, or its check's table, was touched by an unfinished
    // action.
    bool line(const StoredLine& l) const { return checks.count(l.check) || tables.count(l.table); }
};

}  // namespace

RunStart readRunStart(fb::Connection& db)
{
    // All reads are made in one transaction, committed before returning.
    fb::Transaction tr(db);
    tr.start();
    RunStart s;
    // COALESCE makes an empty table give 0, so every key written in the run is above its mark.
    s.lastSn = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_STOK_HAREKET")).toInt();
    s.lastCheck = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(ADISYON_ID), 0) FROM T_ADISYON")).toInt();
    s.lastRegisterMovement = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_KASA_HAREKET")).toInt();
    s.lastBankMovement = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_BANKA_HAREKET")).toInt();
    s.lastVoucher = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(SN), 0) FROM T_DEKONT_HAREKET")).toInt();
    s.lastDocument = tr.selectValue(QStringLiteral("SELECT COALESCE(MAX(FATURA_ID), 0) FROM T_FATURA")).toInt();
    // Checks open (ACIK_KAPALI 2) and not cancelled (IPTAL_ID 1) at the start; the run may close
    // or change them, so they are judged along with the run's own.
    forEachRow(tr, QStringLiteral("SELECT ADISYON_ID FROM T_ADISYON WHERE ACIK_KAPALI = 2 AND IPTAL_ID = 1"), {},
               [&](fb::Statement& st) { s.openChecks.insert(st.value(0).toInt()); });
    forEachRow(tr, QStringLiteral("SELECT H.SN, H.MIKTAR, H.YAZDIR_CIKAN FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                  "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.ACIK_KAPALI = 2 AND A.IPTAL_ID = 1 "
                                  "AND H.IPTAL_ID = 1"),
               {}, [&](fb::Statement& st) {
                   // The valid lines of those checks, by SN, with the quantity and sent mark they
                   // started from; the journal's deltas are later added to these.
                   s.lines[st.value(0).toInt()] = {st.value(1).toDouble(), st.value(2).toDouble()};
               });
    tr.commit();
    return s;
}

std::vector<Violation> checkInvariants(fb::Connection& db, const RunStart& start, const Journal& told)
{
    std::vector<Violation> out;
    // Violations are returned in the order they are found.
    auto violation = [&](int invariant, const QString& what) { out.push_back({invariant, what}); };
    const Uncertain uncertain(told);

    fb::Transaction tr(db);
    tr.start();

    // --- the run's checks
    const int firstCheck = start.openChecks.empty() ? start.lastCheck + 1
                                                    : std::min(*start.openChecks.begin(), start.lastCheck + 1);
    // Reading starts from the lowest open check or the first new one. For example, lastCheck 120
    // with open checks {97, 118} reads from 97, and the callback drops every id up to 120 except
    // 97 and 118.
    std::map<int, Check> checks;
    forEachRow(tr, QStringLiteral(
        "SELECT A.ADISYON_ID, A.ACIK_KAPALI, A.IPTAL_ID, A.TAHSILAT_ID, A.TUTAR, A.ARA_TUTAR, "
        " (SELECT SUM(H.TUTAR) FROM T_STOK_HAREKET H WHERE H.ADISYON_ID = A.ADISYON_ID AND H.IPTAL_ID = 1), "
        " (SELECT SUM(H.ARA_TUTAR) FROM T_STOK_HAREKET H WHERE H.ADISYON_ID = A.ADISYON_ID AND H.IPTAL_ID = 1), "
        " COALESCE(A.K_TUTAR, 0), COALESCE(A.B_TUTAR, 0), COALESCE(A.V_TUTAR, 0), COALESCE(A.SILME_ID, 1), "
        " COALESCE(A.MASA_ID, 0), COALESCE(A.TURU_ID, 1), "
        " (SELECT COUNT(*) FROM T_KASA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1) + "
        " (SELECT COUNT(*) FROM T_BANKA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1) + "
        " (SELECT COUNT(*) FROM T_DEKONT_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1), "
        " (SELECT COALESCE(SUM(K.GIREN), 0) FROM T_KASA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1), "
        " (SELECT COALESCE(SUM(K.GIREN), 0) FROM T_BANKA_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1), "
        " (SELECT COALESCE(SUM(K.GIREN), 0) FROM T_DEKONT_HAREKET K WHERE K.ADISYON_ID = A.ADISYON_ID AND K.SILME_ID = 1) "
        "FROM T_ADISYON A WHERE A.ADISYON_ID >= :P"),
        firstCheck, [&](fb::Statement& st) {
            const int id = st.value(0).toInt();
            // Older checks that were not open at the start are not the run's.
            if (id <= start.lastCheck && !start.openChecks.count(id))
                return;
            Check c;
            c.acikKapali = st.value(1).toInt(), c.iptal = st.value(2).toInt(), c.tahsilat = st.value(3).toInt();
            c.tutar = st.value(4).toDouble(), c.araTutar = st.value(5).toDouble();
            // SUM over no valid lines is NULL, read as 0, so a closed check with no lines must
            // total 0.
            c.linesTutar = st.value(6).toDouble(), c.linesAraTutar = st.value(7).toDouble();
            c.cashPart = st.value(8).toDouble(), c.cardPart = st.value(9).toDouble(), c.creditPart = st.value(10).toDouble();
            c.silme = st.value(11).toInt(), c.masa = st.value(12).toInt(), c.turu = st.value(13).toInt();
            // Live (SILME_ID 1) movements counted across the register, bank and voucher tables;
            // the three sums below are their GIREN.
            c.movements = st.value(14).toInt();
            c.cash = st.value(15).toDouble(), c.card = st.value(16).toDouble(), c.credit = st.value(17).toDouble();
            checks[id] = c;
        });

    for (const auto& [id, c] : checks) {
        const QString name = QStringLiteral("check %1").arg(id);
        // Invariant 1: a closed check's TUTAR and ARA_TUTAR equal the sums over its valid lines.
        if (c.closed() && (!same(c.tutar, c.linesTutar) || !same(c.araTutar, c.linesAraTutar)))
            violation(1, QStringLiteral("%1 closed with TUTAR %2 / ARA_TUTAR %3, its valid lines sum to %4 / %5")
                             .arg(name, num(c.tutar), num(c.araTutar), num(c.linesTutar), num(c.linesAraTutar)));
        // Invariant 2 from here: the payment parts of a closed check add up to its ARA_TUTAR.
        if (c.closed() && !same(c.cashPart + c.cardPart + c.creditPart, c.araTutar))
            violation(2, QStringLiteral("%1 closed at %2 with parts cash %3, card %4, customer %5")
                             .arg(name, num(c.araTutar), num(c.cashPart), num(c.cardPart), num(c.creditPart)));
        // A closed check with SILME_ID 1 must have movements booking exactly its parts; any other
        // check, a closed one with another SILME_ID included, must have none.
        if (c.closed() && c.silme == 1) {
            if (!same(c.cash, c.cashPart) || !same(c.card, c.cardPart) || !same(c.credit, c.creditPart))
                violation(2, QStringLiteral("%1 has parts %2 / %3 / %4, its movements book %5 / %6 / %7")
                                 .arg(name, num(c.cashPart), num(c.cardPart), num(c.creditPart), num(c.cash),
                                      num(c.card), num(c.credit)));
        } else if (c.movements != 0) {
            violation(2, QStringLiteral("%1 is not a closed, kept check (ACIK_KAPALI %2, IPTAL_ID %3, SILME_ID %4) "
                                        "but has %5 live movements")
                             .arg(name).arg(c.acikKapali).arg(c.iptal).arg(c.silme).arg(c.movements));
        }
    }

    // Open lines of closed or cancelled checks: the run's checks, and any check a new line went to.
    forEachRow(tr, QStringLiteral("SELECT H.SN, H.ADISYON_ID, A.IPTAL_ID FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                  "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.ACIK_KAPALI = 1 AND H.ACIK_KAPALI = 2 "
                                  "AND H.IPTAL_ID = 1"),
               {}, [&](fb::Statement& st) {
                   // Invariant 3: no valid open line on a check with ACIK_KAPALI 1. Lines from
                   // before the run count only on the run's checks. A.IPTAL_ID 1 names the check
                   // closed, any other value cancelled.
                   const int sn = st.value(0).toInt(), check = st.value(1).toInt();
                   if (sn > start.lastSn || checks.count(check))
                       violation(3, QStringLiteral("line %1 is open on %2 check %3")
                                        .arg(sn)
                                        .arg(st.value(2).toInt() == 1 ? QStringLiteral("closed")
                                                                      : QStringLiteral("cancelled"))
                                        .arg(check));
               });

    // How many journal closes each check got; a second close is reported once, when the count
    // reaches 2.
    std::map<int, int> closes;
    std::map<int, qint64> endedAt;  // when a check's close or cancel was answered
    for (const CheckClose& close : told.closedChecks) {
        const auto c = checks.find(close.adisyonId);
        if (++closes[close.adisyonId] == 2)
            violation(2, QStringLiteral("check %1 was closed by two terminals").arg(close.adisyonId));
        // A told close must find the check stored closed, and the amount the cashier was told must
        // equal its ARA_TUTAR.
        if (c == checks.end() || !c->second.closed())
            violation(2, QStringLiteral("check %1 was closed (%2) but is not so stored").arg(close.adisyonId).arg(close.how));
        else if (!same(close.amount, c->second.araTutar))
            violation(2, QStringLiteral("check %1: the cashier was told %2 was booked, the check holds %3")
                             .arg(close.adisyonId).arg(num(close.amount), num(c->second.araTutar)));
        // A zero time is not recorded; a later entry for the same check overwrites an earlier one.
        if (close.atMs)
            endedAt[close.adisyonId] = close.atMs;
    }
    // Runs after all closes are counted, so the closed-and-cancelled test sees every close.
    for (const CheckCancel& cancel : told.cancelledChecks) {
        const auto c = checks.find(cancel.adisyonId);
        // IPTAL_ID 2 is the cancelled state here.
        if (c == checks.end() || c->second.iptal != 2)
            violation(2, QStringLiteral("check %1 was cancelled but is not so stored").arg(cancel.adisyonId));
        if (closes.count(cancel.adisyonId))
            violation(2, QStringLiteral("check %1 was both cancelled and closed").arg(cancel.adisyonId));
        if (cancel.atMs)
            endedAt[cancel.adisyonId] = cancel.atMs;
    }

    // --- the run's lines against what the terminals were told
    std::map<int, LineStory> stories;
    // Folds the journal per line SN: counts of creations, sums of delta, sent mark and its
    // incoming part, and each change kept for highest().
    for (const QuantityChange& c : told.changes) {
        LineStory& s = stories[c.sn];
        s.created += c.created ? 1 : 0;
        s.delta += c.delta;
        s.sent += c.sent;
        // Only marks that came in with split units count here; for example, moves of -2 and +3
        // give sent +1 and sentIn 3.
        s.sentIn += std::max(0.0, c.sent);
        s.changes.push_back(c);
    }
    // A line counts as cancelled if any terminal was told it cancelled it.
    for (int sn : told.cancelledLines)
        stories[sn].cancelled = true;
    for (const PrintedUnits& p : told.printed)
        stories[p.sn].printed += p.quantity;

    // Every check line stored during the run, wherever it went, and the lines open at its start.
    std::map<int, StoredLine> lines;
    // Keeps a line only if it is new in the run or was open at the start.
    const auto store = [&](fb::Statement& st) {
        const int sn = st.value(0).toInt();
        if (sn > start.lastSn || start.lines.count(sn))
            lines[sn] = {st.value(1).toInt(), st.value(2).toDouble(), st.value(3).toInt(), st.value(4).toDouble(),
                         st.value(5).toInt()};
    };
    // LEFT JOIN keeps lines whose check row is missing, with table 0; ADISYON_ID IS NOT NULL
    // limits the query to check lines.
    const QString lineSql = QStringLiteral("SELECT H.SN, H.ADISYON_ID, H.MIKTAR, H.IPTAL_ID, H.YAZDIR_CIKAN, "
                                           "COALESCE(A.MASA_ID, 0) FROM T_STOK_HAREKET H LEFT JOIN T_ADISYON A "
                                           "ON A.ADISYON_ID = H.ADISYON_ID WHERE H.ADISYON_ID IS NOT NULL AND ");
    forEachRow(tr, lineSql + QStringLiteral("H.SN > :P"), start.lastSn, store);
    // start.lines is ordered, so begin() is the lowest open SN. The range up to lastSn covers
    // every line open at the start, and store drops the rest.
    if (!start.lines.empty())
        forEachRow(tr, lineSql + QStringLiteral("H.SN >= :P AND H.SN <= %1").arg(start.lastSn),
                   start.lines.begin()->first, store);

    for (const auto& [sn, line] : lines) {
        const auto startLine = start.lines.find(sn);
        // Lines new in the run start from zero quantity and zero sent.
        const RunStart::Line base = startLine == start.lines.end() ? RunStart::Line{} : startLine->second;
        const auto it = stories.find(sn);
        const LineStory story = it == stories.end() ? LineStory{} : it->second;
        const QString name = QStringLiteral("line %1 (check %2)").arg(sn).arg(line.check);
        // Invariants 4 and 5 are skipped for uncertain lines, but the upper bound and the
        // after-end test below still apply to them.
        const bool either = uncertain.line(line);
        if (!either) {
            // Invariant 4: a new line must have been told created exactly once. An existing valid
            // line must hold its start quantity plus every told delta; for example, 2 at the start
            // with +3 and -1 told means 4 is expected.
            if (sn > start.lastSn && story.created != 1) {
                violation(4, QStringLiteral("%1 is stored with MIKTAR %2 but no terminal was told it was added")
                                 .arg(name, num(line.quantity)));
            } else if (line.iptal == 1 && !same(line.quantity, base.quantity + story.delta)) {
                violation(4, QStringLiteral("%1 has MIKTAR %2, the terminals were told %3")
                                 .arg(name, num(line.quantity), num(base.quantity + story.delta)));
            }
            // Cancellation must agree both ways: told cancelled needs IPTAL_ID other than 1, and
            // IPTAL_ID other than 1 needs a told cancel.
            if (line.iptal == 1 && story.cancelled)
                violation(4, QStringLiteral("%1 was cancelled but is still valid").arg(name));
            if (line.iptal != 1 && !story.cancelled)
                violation(4, QStringLiteral("%1 is cancelled but no terminal cancelled it").arg(name));
            // Invariant 5: YAZDIR_CIKAN moved by what the kitchen printed plus the sent marks
            // moved with splits; for example, start 1, printed 2 and 1 moved out means 2 is
            // expected.
            if (!same(line.sent - base.sent, story.printed + story.sent))
                violation(5, QStringLiteral("%1: the kitchen got %2 units and %3 moved with it, YAZDIR_CIKAN moved by %4")
                                 .arg(name, num(story.printed), num(story.sent), num(line.sent - base.sent)));
        }
        // The kitchen can't have printed more than the peak, less what was sent before the run and
        // what came in already sent; for example, peak 5, 1 sent at start and nothing in gives at
        // most 4.
        const double top = story.highest(base.quantity);
        if (story.printed > top - base.sent - story.sentIn + kTolerance)
            violation(5, QStringLiteral("%1: the kitchen got %2 units, the line never had more than %3 to send")
                             .arg(name, num(story.printed), num(top - base.sent - story.sentIn)));

        // nothing changes on a check once its close or cancel was answered
        const auto ended = endedAt.find(line.check);
        // Invariant 8: a change started after its check's close or cancel was answered.
        if (ended != endedAt.end()) {
            for (const QuantityChange& c : story.changes)
                if (c.startMs > ended->second)
                    violation(8, QStringLiteral("%1 changed by %2 at %3, after its check ended at %4")
                                     .arg(name, num(c.delta)).arg(c.startMs).arg(ended->second));
        }
    }
    // Journal lines with no stored row: either a creation was lost, or the kitchen printed for a
    // line that does not exist. A story with only changes is not reported here.
    for (const auto& [sn, story] : stories) {
        if (lines.count(sn))
            continue;
        if (story.created > 0)
            violation(4, QStringLiteral("line %1 was added but is not stored").arg(sn));
        else if (story.printed > 0)
            violation(5, QStringLiteral("line %1: the kitchen got %2 units of a line that is not stored")
                             .arg(sn).arg(num(story.printed)));
    }
    // the kitchen cooks nothing of a check once its cancel was answered
    std::map<int, qint64> cancelledAt;
    // The last told cancel per check sets the limit for kitchen prints.
    for (const CheckCancel& cancel : told.cancelledChecks)
        cancelledAt[cancel.adisyonId] = cancel.atMs;
    for (const PrintedUnits& p : told.printed) {
        const auto line = lines.find(p.sn);
        // Prints for lines that are not stored were reported above.
        if (line == lines.end())
            continue;
        const auto cancelled = cancelledAt.find(line->second.check);
        if (cancelled != cancelledAt.end() && p.atMs > cancelled->second)
            violation(8, QStringLiteral("line %1: the kitchen got %2 units at %3, after check %4 was cancelled at %5")
                             .arg(p.sn).arg(num(p.quantity)).arg(p.atMs).arg(line->second.check).arg(cancelled->second));
    }

    // --- the counter and the stock quantities, over the whole database
    const QVariant counter = tr.selectValue(QStringLiteral("SELECT TT FROM STOK_HAREKET_COUNT"));
    // Invariant 6, over the whole database: the counter TT equals the sum of every line's
    // HABERLESME_ID, and a NULL matches only a NULL.
    const QVariant stamps = tr.selectValue(QStringLiteral("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET"));
    if (counter.isNull() != stamps.isNull() || counter.toLongLong() != stamps.toLongLong())
        violation(6, QStringLiteral("change counter TT is %1, the lines' stamps sum to %2")
                         .arg(counter.isNull() ? QStringLiteral("NULL") : counter.toString(),
                              stamps.isNull() ? QStringLiteral("NULL") : stamps.toString()));
    // Each product's GIREN must equal MIKTAR_2 summed over its valid lines with KAYIT_ID 1 and
    // SILME_ID 1, and its CIKAN the MIKTAR of those with KAYIT_ID 2.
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

    // --- movements and documents of the run
    std::map<QString, Booking> booked;  // by tag: the last thing told of it
    // Keeps, per tag, the latest entry by time, with a later journal entry winning a tie. A
    // deleted flag, once told, stays set, so a delete followed by a later entry still expects
    // SILME_ID 2.
    for (const Booking& b : told.bookings) {
        Booking& last = booked[b.tag];
        // A default Booking has an empty tag, which marks a tag met for the first time.
        if (last.tag.isEmpty() || b.atMs >= last.atMs) {
            const bool deleted = last.deleted || b.deleted;
            last = b;
            last.deleted = deleted;
        }
    }
    std::set<QString> seen;
    // Invariant 7 for one movement table: rows after the start mark, each with ACIKLAMA as its tag
    // and GIREN minus CIKAN as its amount.
    const auto movement = [&](const QString& table, int after) {
        forEachRow(tr, QStringLiteral("SELECT SN, ADISYON_ID, ACIKLAMA, COALESCE(GIREN, 0) - COALESCE(CIKAN, 0), "
                                      "SILME_ID FROM %1 WHERE SN > :P").arg(table),
                   after, [&](fb::Statement& st) {
                       const QString name = QStringLiteral("%1 %2").arg(table).arg(st.value(0).toInt());
                       // Of movements tied to a check, only a live one on a check outside the run
                       // is reported here.
                       if (!st.value(1).isNull()) {
                           const auto c = checks.find(st.value(1).toInt());
                           if (c == checks.end() && st.value(4).toInt() == 1)
                               violation(7, QStringLiteral("%1 books check %2, which is not one of the run")
                                                .arg(name).arg(st.value(1).toInt()));
                           return;  // the check's movements are weighed in 2
                       }
                       const QString tag = st.value(2).toString();
                       const auto b = booked.find(tag);
                       // An unknown tag, or one told as a document, is reported unless an
                       // unfinished action may have stored it.
                       if (b == booked.end() || b->second.what != QLatin1String("movement")) {
                           if (!uncertain.tags.count(tag))
                               violation(7, QStringLiteral("%1 (%2) of %3 is stored but no terminal was told of it")
                                                .arg(name, tag, num(st.value(3).toDouble())));
                           return;
                       }
                       // Marked seen before the uncertain test, so an uncertain tag is never
                       // reported as missing either.
                       seen.insert(tag);
                       if (uncertain.tags.count(tag))
                           return;
                       // Told deleted must match SILME_ID 2; the amount is compared only for kept
                       // rows.
                       if (b->second.deleted != (st.value(4).toInt() == 2))
                           violation(7, QStringLiteral("%1 (%2) was told %3 but is stored with SILME_ID %4")
                                            .arg(name, tag, b->second.deleted ? QStringLiteral("deleted") : QStringLiteral("kept"))
                                            .arg(st.value(4).toInt()));
                       else if (!b->second.deleted && !same(b->second.amount, st.value(3).toDouble()))
                           violation(7, QStringLiteral("%1 (%2) holds %3, the terminal was told %4")
                                            .arg(name, tag, num(st.value(3).toDouble()), num(b->second.amount)));
                   });
    };
    movement(QStringLiteral("T_KASA_HAREKET"), start.lastRegisterMovement);
    movement(QStringLiteral("T_BANKA_HAREKET"), start.lastBankMovement);
    movement(QStringLiteral("T_DEKONT_HAREKET"), start.lastVoucher);
    // Documents after the start mark, tagged by FIS_NO. Their units are the MIKTAR_2 of lines with
    // SILME_ID 1 when the document's KAYIT_ID is 1, and MIKTAR otherwise.
    forEachRow(tr, QStringLiteral(
        "SELECT F.FATURA_ID, F.FIS_NO, F.SILME_ID, F.KAYIT_ID, "
        " (SELECT COALESCE(SUM(CASE WHEN F.KAYIT_ID = 1 THEN H.MIKTAR_2 ELSE H.MIKTAR END), 0) FROM T_STOK_HAREKET H "
        "    WHERE H.FATURA_ID = F.FATURA_ID AND H.SILME_ID = 1) "
        "FROM T_FATURA F WHERE F.FATURA_ID > :P"),
        start.lastDocument, [&](fb::Statement& st) {
            const QString name = QStringLiteral("document %1").arg(st.value(0).toInt());
            const QString tag = st.value(1).toString();
            const auto b = booked.find(tag);
            if (b == booked.end() || b->second.what != QLatin1String("document")) {
                if (!uncertain.tags.count(tag))
                    violation(7, QStringLiteral("%1 (%2) is stored but no terminal was told it was saved").arg(name, tag));
                return;
            }
            seen.insert(tag);
            if (uncertain.tags.count(tag))
                return;
            // Here the unit count is compared whenever the deleted state matches, deleted
            // documents included.
            if (b->second.deleted != (st.value(2).toInt() == 2))
                violation(7, QStringLiteral("%1 (%2) was told %3 but is stored with SILME_ID %4")
                                 .arg(name, tag, b->second.deleted ? QStringLiteral("deleted") : QStringLiteral("saved"))
                                 .arg(st.value(2).toInt()));
            else if (!same(b->second.amount, st.value(4).toDouble()))
                violation(7, QStringLiteral("%1 (%2) holds %3 units, the terminal was told %4")
                                 .arg(name, tag, num(st.value(4).toDouble()), num(b->second.amount)));
        });
    // Every tag the journal was told stored must have turned up in one of the tables above, unless
    // it is uncertain.
    for (const auto& [tag, b] : booked)
        if (!seen.count(tag) && !uncertain.tags.count(tag))
            violation(7, QStringLiteral("%1 %2 was told stored but is not").arg(b.what, tag));

    // --- the tables
    forEachRow(tr, QStringLiteral(
        "SELECT M.MASA_ID, COALESCE(M.TUTAR, 0), "
        " (SELECT COUNT(*) FROM T_ADISYON A WHERE A.MASA_ID = M.MASA_ID AND A.ACIK_KAPALI = 2 AND A.IPTAL_ID = 1 "
        "    AND COALESCE(A.TURU_ID, 1) = 1), "
        " (SELECT COALESCE(SUM(H.ARA_TUTAR), 0) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
        "    WHERE A.MASA_ID = M.MASA_ID AND A.ACIK_KAPALI = 2 AND A.IPTAL_ID = 1 AND COALESCE(A.TURU_ID, 1) = 1 "
        "    AND H.IPTAL_ID = 1), "
        " (SELECT MAX(A.ADISYON_ID) FROM T_ADISYON A WHERE A.MASA_ID = M.MASA_ID AND A.ACIK_KAPALI = 2 "
        "    AND A.IPTAL_ID = 1 AND COALESCE(A.TURU_ID, 1) = 1) "
        "FROM T_MASA M ORDER BY M.MASA_ID"),
        {}, [&](fb::Statement& st) {
            // MAX is NULL, read as 0, for a table with no open main check, so such tables are
            // skipped as well.
            if (st.value(4).toInt() <= start.lastCheck)
                return;  // a check opened before the run: its table's total is not the run's to judge
            // Invariant 9: at most one open main check (TURU_ID 1 or null) per table, and with
            // one, the table's TUTAR equals the ARA_TUTAR of that check's valid lines.
            const int open = st.value(2).toInt();
            if (open > 1)
                violation(9, QStringLiteral("table %1 has %2 open main checks").arg(st.value(0).toInt()).arg(open));
            else if (open == 1 && !same(st.value(1).toDouble(), st.value(3).toDouble()))
                violation(9, QStringLiteral("table %1 shows a total of %2, its open check's lines sum to %3")
                                 .arg(st.value(0).toInt())
                                 .arg(num(st.value(1).toDouble()), num(st.value(3).toDouble())));
        });
    tr.commit();

    // Invariant 10: stale screens the terminals reported are passed through as they stand, after
    // the transaction is committed.
    for (const QString& stale : told.stalePanels)
        violation(10, stale);
    return out;
}

}  // namespace sv::load
