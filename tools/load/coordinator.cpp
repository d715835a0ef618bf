/*
 * Runs a whole load run from one process: it prepares the database, starts the waiter server when
 * phones take part, and launches terminal and phone processes as copies of this program. It drives
 * them through their standard streams: they print "ready", they are sent "go", and a closed input
 * tells them to end. While they work it can kill terminals and start replacements, or run a server
 * restart command. Afterwards it reads every journal and print log from the work folder, checks
 * the invariants against the state read at the start, and prints one JSON summary whose "passed"
 * sets the exit code.
 */
#include "coordinator.h"

#include "handhelds.h"
#include "invariants.h"
#include "journal.h"
#include "terminal.h"

#include "data/databases.h"
#include "data/passwords.h"
#include "data/workspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <limits>
#include <memory>
#include <optional>

namespace sv::load {

namespace {

// Kept in the report as given; a run may print a few hundred.
constexpr int kViolationsShown = 200;

// Messages differ by transaction numbers and the like; counted by their shape.
QString shape(const QString& message)
{
    // Every run of digits becomes "#" after whitespace is collapsed, so "tx  1234 failed" and "tx
    // 99 failed" both count as "tx # failed"; the result is cut to 200 characters.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return message.simplified().replace(digits, QStringLiteral("#")).left(200);
}

// Nearest-rank percentile over a copy of the values; an empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, p = 99 gives ceil(9.9) = 10, the largest value, and p = 50 gives rank 5, the
    // fifth smallest; the clamp turns rank 0 (p = 0) into 1.
    const size_t rank = size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double rounded(double ms)
{
    // Keeps two decimals: 3.14159 becomes 314.159, rounds to 314 and comes back as 3.14.
    return std::round(ms * 100) / 100;
}

QString tail(const QString& path)
{
    // The last 400 bytes of a log, quoted in failure messages; an unreadable file gives an empty
    // string.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll().right(400)).trimmed();
}

// The launched terminal and phone processes, plus the failures and kill count that runLoad puts
// into the summary.
struct Terminals {
    struct Worker {
        int number = 0;  // its journal's number
        bool phone = false;
        std::unique_ptr<QProcess> process;
        bool going = false;  // told "go"
        bool killed = false;
    };
    std::vector<Worker> workers;
    QStringList failures;
    int killed = 0;
    // With 3 terminals and 2 phones the first replacement is number 6, so its log and journal
    // never overwrite those of a process already started.
    int nextNumber = 0;  // replacements take numbers after every first terminal and phone

    std::unique_ptr<QProcess> launch(const Options& o, const QString& dir, int k, const QStringList& args,
                                     const QString& password = {})
    {
        auto p = std::make_unique<QProcess>();
        // Each process writes its stderr to terminal-<number>.log in the work folder, and tail
        // quotes that file when the process fails.
        p->setStandardErrorFile(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(k));
        if (!password.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The phone password goes only into the child's environment, where the phone's setUp
            // reads it.
            env.insert(QStringLiteral("SERVINOLA_LOAD_PASSWORD"), password);
            p->setProcessEnvironment(env);
        }
        p->start(QCoreApplication::applicationFilePath(), args);
        Q_UNUSED(o);
        return p;
    }

    // Terminals 1..N, then the phones N+1..N+H (their server at port, each its own user).
    void start(const Options& o, const QString& dir, int port, const QStringList& phoneUsers, const QString& password)
    {
        // With 3 terminals and 2 phones, k = 4 is phone 1 and logs in as phoneUsers[0], and k = 5
        // is phone 2 with phoneUsers[1].
        for (int k = 1; k <= o.terminals + int(phoneUsers.size()); ++k) {
            Worker w;
            w.number = k;
            w.phone = k > o.terminals;
            w.process = w.phone ? launch(o, dir, k,
                                         handheldArguments(o, k - o.terminals, dir, port, phoneUsers[k - o.terminals - 1]),
                                         password)
                                : launch(o, dir, k, terminalArguments(o, k, dir));
            workers.push_back(std::move(w));
        }
        nextNumber = o.terminals + int(phoneUsers.size()) + 1;
    }

    // Every terminal set up and waiting; false (and failures told) when one is not.
    bool ready(const QString& dir)
    {
        // One three-minute deadline shared by all workers, waited on in order, so a slow first
        // worker leaves less time for the rest.
        QDeadlineTimer deadline(std::chrono::minutes(3));
        for (Worker& w : workers) {
            // Every worker is checked even after one fails, so each failure is listed.
            if (!waitReady(*w.process, deadline))
                failures << QStringLiteral("terminal %1 did not get ready: %2")
                                .arg(w.number)
                                .arg(tail(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(w.number)));
        }
        return failures.isEmpty();
    }

    // True only when the first line the process prints is exactly "ready". Any other first line,
    // an exit, or the deadline gives false.
    static bool waitReady(QProcess& p, const QDeadlineTimer& deadline)
    {
        while (!deadline.hasExpired()) {
            if (p.canReadLine())
                return p.readLine().trimmed() == "ready";
            if (p.state() == QProcess::NotRunning)
                return false;
            p.waitForReadyRead(100);
        }
        return false;
    }

    void go(bool start)
    {
        // Written out at once for all of them: without an event loop a process's pipe is only
        // served while we wait on that process.
        for (Worker& w : workers) {
            // When start is false nothing is written, and closing the input ends each waiting
            // terminal, so a run that failed to start still reaps its processes.
            if (start) {
                w.process->write("go\n");
                w.process->waitForBytesWritten(5000);
                w.going = true;
            }
            w.process->closeWriteChannel();  // without "go" a waiting terminal ends at once
        }
    }

    // SIGKILL for a random running terminal (never a phone), and another in its place for the
    // seconds left. The new one gets ready while the others work.
    void killOne(const Options& o, const QString& dir, int secondsLeft)
    {
        // Only terminals that were told "go", are still running and were not killed before are
        // candidates; phones never are.
        std::vector<size_t> running;
        for (size_t i = 0; i < workers.size(); ++i)
            if (!workers[i].phone && !workers[i].killed && workers[i].going &&
                workers[i].process->state() == QProcess::Running)
                running.push_back(i);
        // Nothing is killed when there is no candidate or less than a second remains for a
        // replacement.
        if (running.empty() || secondsLeft < 1)
            return;
        Worker& victim = workers[running[QRandomGenerator::global()->bounded(quint32(running.size()))]];
        victim.process->kill();
        victim.process->waitForFinished(5000);
        // The killed worker stays in the list, so its partial journal is still read and merged,
        // and wait skips it.
        victim.killed = true;
        ++killed;
        Worker w;
        w.number = nextNumber++;
        // The replacement works only for the seconds left (rest.seconds), so it ends about when
        // the others do; it is told "go" later by startReplacements.
        Options rest = o;
        rest.seconds = secondsLeft;
        w.process = launch(o, dir, w.number, terminalArguments(rest, w.number, dir));
        workers.push_back(std::move(w));
    }

    // A replacement that has printed "ready" is told to go.
    void startReplacements()
    {
        for (Worker& w : workers) {
            // Only a line already buffered is read, so this never blocks; runLoad calls it every
            // 50 ms during the kill loop.
            if (w.going || w.killed || w.process->state() != QProcess::Running || !w.process->canReadLine())
                continue;
            if (w.process->readLine().trimmed() == "ready") {
                w.process->write("go\n");
                w.process->waitForBytesWritten(5000);
                w.going = true;
                w.process->closeWriteChannel();
            }
        }
    }

    void wait(int seconds)
    {
        // One deadline for all workers: the run's seconds plus two minutes of slack for the last
        // actions and the journal writes.
        QDeadlineTimer deadline(std::chrono::seconds(seconds + 120));
        for (Worker& w : workers) {
            QProcess& p = *w.process;
            if (w.killed)
                continue;
            // A replacement never told "go" ends once its input closes, so it is not counted as a
            // failure.
            if (!w.going) {  // a replacement that never got ready in time
                p.closeWriteChannel();
                p.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
                continue;
            }
            // A worker still running at the deadline is reported, then killed so that runLoad can
            // go on.
            if (!p.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())))) {
                failures << QStringLiteral("terminal %1 did not finish in time").arg(w.number);
                p.kill();
                p.waitForFinished(5000);
            }
        }
    }
};

// A user for each phone of this run, with the right to cancel a line; one password for all of
// them, made for this run and never written down.
QStringList addPhoneUsers(fb::Connection& db, int count, const QString& password)
{
    QStringList users;
    if (count <= 0)
        return users;
    // A random base-36 tag makes the names of this run's users, such as "el1-<tag>", unlikely to
    // match users left by earlier runs.
    const QString tag = QString::number(QRandomGenerator::system()->bounded(1000000), 36);
    // Only the hash is stored; the plain password reaches the phones through their environment.
    const QString hash = data::hashPassword(password);
    // All users and their rights are written in one transaction, committed once at the end.
    fb::Transaction tr(db);
    tr.start();
    for (int k = 1; k <= count; ++k) {
        const int id = tr.selectValue(QStringLiteral("SELECT NEXT VALUE FOR T_KULLANICI_KULLANICI_ID_GEN FROM RDB$DATABASE")).toInt();
        const QString name = QStringLiteral("el%1-%2").arg(k).arg(tag);
        fb::Statement user(tr, QStringLiteral("INSERT INTO T_KULLANICI (KULLANICI_ID, KULLANICI_ADI, SIFRE) VALUES (:ID, :N, :S)"));
        user.setParameter(QStringLiteral("ID"), id);
        user.setParameter(QStringLiteral("N"), name);
        user.setParameter(QStringLiteral("S"), hash);
        user.execute();
        // Each user gets a T_KULLANICI_HAREKET row with PANEL_HAREKETIPTAL set, which the phones
        // need for their line cancels.
        fb::Statement rights(tr, QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, PANEL_HAREKETIPTAL) VALUES (:ID, 'True')"));
        rights.setParameter(QStringLiteral("ID"), id);
        rights.execute();
        users << name;
    }
    tr.commit();
    return users;
}

// The demo restaurant sells only what its kitchen makes; the stock documents need goods kept in
// stock (STOK_TIPI "STOK"), so a demo made for a load run gets a few.
void addStockGoods(fb::Connection& db)
{
    fb::Transaction tr(db);
    tr.start();
    for (const char* name : {"UN", "TOZ ŞEKER", "AYÇİÇEK YAĞI", "PİRİNÇ"}) {
        fb::Statement st(tr, QStringLiteral("INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI, ALIS_FIYATI, BIRIM, STOK_TIPI, "
                                            "EK_MENU) VALUES (:N, 0, 10, 'KG', 'STOK', 'False')"));
        st.setParameter(QStringLiteral("N"), QString::fromUtf8(name));
        st.execute();
    }
    tr.commit();
}

// The port the waiter server prints once it serves; 0 when it does not.
int serverPort(QProcess& server)
{
    // Lines other than "ready <port>" are skipped; the server exiting, or two minutes without that
    // line, gives 0.
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!deadline.hasExpired()) {
        if (server.canReadLine()) {
            const QByteArray line = server.readLine().trimmed();
            if (line.startsWith("ready "))
                return line.mid(6).toInt();
        } else if (server.state() == QProcess::NotRunning) {
            return 0;
        } else {
            server.waitForReadyRead(100);
        }
    }
    return 0;
}

// Fault-injection results for the summary; recoverySeconds is set only when a server restart ran.
struct Faults {
    int terminalsKilled = 0;
    std::optional<double> recoverySeconds;
};

QJsonObject summary(const Options& o, const Journal& all, const QStringList& failures,
                    const std::vector<Violation>& violations, const Faults& faults)
{
    // Counts, retries and latencies per action kind, collected from all merged journals.
    struct Kind {
        int ok = 0, refused = 0, errors = 0;
        qint64 retries = 0;
        std::vector<double> ms;
    };
    std::map<QString, Kind> kinds;
    std::map<QString, std::map<QString, int>> refusals;  // kind, reason
    std::map<std::pair<QString, QString>, int> errors;
    for (const ActionRecord& a : all.actions) {
        Kind& k = kinds[a.kind];
        k.ms.push_back(a.ms);
        k.retries += a.retries;
        switch (a.outcome) {
        case Outcome::Ok: ++k.ok; break;
        // Refusals are kept per kind and message shape; they count in the report but do not fail
        // the run.
        case Outcome::Refused: ++k.refused, ++refusals[a.kind][shape(a.message)]; break;
        // Errors are grouped by kind and message shape, and any error makes "passed" false.
        case Outcome::Error: ++k.errors, ++errors[{a.kind, shape(a.message)}]; break;
        }
    }

    QJsonObject actions;
    for (const auto& [name, k] : kinds)
        actions[name] = QJsonObject{{"ok", k.ok}, {"refused", k.refused}, {"errors", k.errors}, {"retries", k.retries},
                                    {"p50Ms", rounded(percentile(k.ms, 50))}, {"p99Ms", rounded(percentile(k.ms, 99))}};
    QJsonArray skipped;
    for (const QString& kind : all.skipped)
        if (!kinds.count(kind))  // another terminal had its means
            skipped.append(kind);
    QJsonObject refused;
    for (const auto& [kind, reasons] : refusals) {
        QJsonObject byReason;
        for (const auto& [reason, n] : reasons)
            byReason[reason] = n;
        refused[kind] = byReason;
    }
    QJsonArray unexpected;
    for (const auto& [key, n] : errors)
        unexpected.append(QJsonObject{{"kind", key.first}, {"message", key.second}, {"count", n}});
    // Process and setup failures join the errors with kind "terminal", so any failure also makes
    // "passed" false.
    for (const QString& f : failures)
        unexpected.append(QJsonObject{{"kind", "terminal"}, {"message", f}, {"count", 1}});

    QJsonObject counts;
    QJsonArray listed;
    for (const Violation& v : violations) {
        // Violations are counted per invariant number; only the first kViolationsShown are listed
        // in full, and the rest are given as violationsNotListed.
        const QString key = QString::number(v.invariant);
        counts[key] = counts[key].toInt() + 1;
        if (listed.size() < kViolationsShown)
            listed.append(QJsonObject{{"invariant", v.invariant}, {"what", v.what}});
    }

    QJsonObject out{{"database", o.database}, {"terminals", o.terminals}, {"handhelds", o.handhelds}, {"seconds", o.seconds},
                    {"tables", o.tables}, {"paceMs", o.paceMs}, {"seed", QString::number(o.seed)},
                    {"actions", actions}, {"skipped", skipped}, {"refusals", refused}, {"errors", unexpected},
                    {"terminalsKilled", faults.terminalsKilled},
                    {"violationCounts", counts}, {"violations", listed},
                    {"passed", unexpected.isEmpty() && violations.empty()}};
    if (qsizetype(violations.size()) > listed.size())
        out["violationsNotListed"] = qint64(violations.size()) - listed.size();
    if (faults.recoverySeconds)
        out["recoverySeconds"] = std::round(*faults.recoverySeconds * 10) / 10;
    if (!all.unfinished.empty())
        out["unfinishedActions"] = qint64(all.unfinished.size());
    if (!o.workDir.isEmpty())
        out["workDir"] = QDir(o.workDir).absolutePath();
    return out;
}

}  // namespace

int runLoad(const Options& o)
{
    Journal all;
    // The credentials come from the configuration beside the program; they are used for the setup,
    // every terminal's connection and the final check.
    const auto credentials = data::workstationCredentials(QCoreApplication::applicationDirPath());
    QTemporaryDir temporary;
    // Without a workDir, the temporary folder holds the logs and journals and is removed when
    // runLoad returns.
    const QString dir = o.workDir.isEmpty() ? temporary.path() : QDir(o.workDir).absolutePath();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        std::cerr << "servinola-load: cannot create a work folder\n";
        return 1;
    }

    // More than one process on the database (the waiter server counts as one when phones take
    // part) needs a host:path connection string; this returns exit code 2.
    if (o.terminals + (o.handhelds > 0 ? 1 : 0) > 1 && !fb::isServerConnectionString(o.database)) {
        std::cerr << "servinola-load: several terminals share a database only through a server (host:path)\n";
        return 2;
    }

    // Our own connection is closed while the terminals work: a database file opened without a
    // server admits one process at a time.
    fb::Connection db;
    RunStart start;
    QStringList phoneUsers;
    QByteArray random(18, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(random.data()),
                                         reinterpret_cast<quint32*>(random.data() + random.size()));
    // A fresh random password each run, made URL-safe by Base64url, shared by all phone users.
    const QString password = QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding));
    try {
        if (o.createDemo)
            data::createMainDatabase(o.database, credentials, {true, QString()});
        db.open(o.database, credentials);
        if (o.createDemo)
            addStockGoods(db);
        // The state at the start of the run, read before any terminal works; checkInvariants
        // compares the final database against it.
        start = readRunStart(db);
        phoneUsers = addPhoneUsers(db, o.handhelds, password);
        // The connection is closed before the terminals start, as the comment above requires.
        db.close();
    } catch (const fb::Error& e) {
        std::cerr << "servinola-load: " << qPrintable(o.database) << ": " << qPrintable(e.message()) << "\n";
        return 1;
    }

    Terminals terminals;
    std::unique_ptr<QProcess> server;
    int port = 0;
    if (o.handhelds > 0) {
        server = std::make_unique<QProcess>();
        server->setStandardErrorFile(dir + QStringLiteral("/waiter.log"));
        server->start(QCoreApplication::applicationFilePath(), waiterServerArguments(o, dir));
        port = serverPort(*server);
        // Without a port no terminal is started; the failure makes started false, and go(false)
        // has nothing to end.
        if (port == 0)
            terminals.failures << QStringLiteral("the waiter server did not start: %1").arg(tail(dir + QStringLiteral("/waiter.log")));
    }
    if (o.handhelds == 0 || port > 0)
        terminals.start(o, dir, port, phoneUsers, password);
    // ready runs only when nothing has failed yet, so a missing server skips the three-minute
    // wait.
    const bool started = terminals.failures.isEmpty() && terminals.ready(dir);
    terminals.go(started);
    const qint64 goMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 endMs = goMs + qint64(o.seconds) * 1000;
    std::optional<qint64> serverBackMs;
    // The kill and restart loop runs only when both a started run and a fault option are given;
    // otherwise the coordinator just waits.
    if (started && (o.killEvery > 0 || o.restartAt > 0)) {
        qint64 nextKill = o.killEvery > 0 ? goMs + qint64(o.killEvery) * 1000 : std::numeric_limits<qint64>::max();
        // restartAt 0 means no restart, so it counts as already done.
        bool restarted = o.restartAt == 0;
        for (qint64 t = goMs; t < endMs; t = QDateTime::currentMSecsSinceEpoch()) {
            if (t >= nextKill) {
                // The seconds left are rounded down, so a kill in the last second starts no
                // replacement.
                terminals.killOne(o, dir, int((endMs - t) / 1000));
                nextKill += qint64(o.killEvery) * 1000;
            }
            if (!restarted && t >= goMs + qint64(o.restartAt) * 1000) {
                restarted = true;
                // The restart command blocks the loop until it returns, and serverBackMs is taken
                // after that; kills and replacements wait meanwhile.
                const int code = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), o.restartCommand});
                serverBackMs = QDateTime::currentMSecsSinceEpoch();
                if (code != 0)
                    terminals.failures << QStringLiteral("the server restart command failed (%1)").arg(code);
            }
            terminals.startReplacements();
            QThread::msleep(50);
        }
    }
    // Killed workers are already gone, and the others get the run's seconds plus slack to end.
    terminals.wait(o.seconds);
    if (server) {
        server->closeWriteChannel();  // the server ends when its input does
        if (!server->waitForFinished(30000)) {
            terminals.failures << QStringLiteral("the waiter server did not end");
            server->kill();
            server->waitForFinished(5000);
        } else if (server->exitCode() != 0) {
            terminals.failures << QStringLiteral("the waiter server failed: %1").arg(tail(dir + QStringLiteral("/waiter.log")));
        }
        // The server's print log is read only after it has ended, so every line it printed is in
        // the file.
        const std::vector<PrintedUnits> printed = readPrintLog(waiterPrintLogPath(dir));
        all.printed.insert(all.printed.end(), printed.begin(), printed.end());
    }

    std::map<int, std::vector<qint64>> successes;  // per terminal: when its actions succeeded
    for (const Terminals::Worker& w : terminals.workers) {
        const int k = w.number;
        const Journal j = Journal::readLines(journalPath(dir, k), k);
        // A killed worker, or one never told "go", may leave an unfinished journal without failing
        // the run.
        if (!w.killed && w.going && started && !j.finished)
            terminals.failures << QStringLiteral("terminal %1 left no whole journal: %2")
                                      .arg(k)
                                      .arg(tail(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(k)));
        if (!j.fatal.isEmpty() && started && w.going)
            terminals.failures << QStringLiteral("terminal %1: %2").arg(k).arg(j.fatal);
        all.merge(j);
        // Only successful actions with kind other than "table" and "timer" mark a working terminal
        // for the recovery time.
        for (const ActionRecord& a : j.actions)  // what reached the database (a table button or a quiet tick need not)
            if (a.outcome == Outcome::Ok && a.kind != QLatin1String("table") && a.kind != QLatin1String("timer"))
                successes[k].push_back(a.atMs);
        const std::vector<PrintedUnits> printed = readPrintLog(printLogPath(dir, k));
        all.printed.insert(all.printed.end(), printed.begin(), printed.end());
    }
    Faults faults;
    faults.terminalsKilled = terminals.killed;
    if (serverBackMs) {
        // the longest wait, over the terminals that worked on, from the server's return to their
        // next successful action
        double longest = 0;
        // Only terminals with at least one such success are measured. If the server came back at
        // 30 s and a terminal's next success is at 32.4 s, it waited 2.4 s. A terminal with no
        // later success counts up to the end of the run.
        for (const auto& [k, times] : successes) {
            const auto next = std::find_if(times.begin(), times.end(), [&](qint64 at) { return at >= *serverBackMs; });
            const qint64 until = next == times.end() ? std::max(endMs, *serverBackMs) : *next;
            longest = std::max(longest, double(until - *serverBackMs) / 1000.0);
        }
        faults.recoverySeconds = longest;
    }

    std::vector<Violation> violations;
    try {
        // A fresh connection after every process has ended; a database error is reported as a
        // failure, not as a crash.
        db.open(o.database, credentials);
        violations = checkInvariants(db, start, all);
    } catch (const fb::Error& e) {
        terminals.failures << QStringLiteral("checking the database: %1").arg(e.message());
    }
    const QJsonObject out = summary(o, all, terminals.failures, violations, faults);
    std::cout << QJsonDocument(out).toJson(QJsonDocument::Indented).constData() << std::flush;
    // Exit 0 only when the summary passed; every other case gives 1.
    return out["passed"].toBool() ? 0 : 1;
}

}  // namespace sv::load
