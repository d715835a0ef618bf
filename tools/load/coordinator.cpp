#include "coordinator.h"

#include "handhelds.h"
#include "invariants.h"
#include "journal.h"
#include "terminal.h"

#include "data/databases.h"
#include "data/passwords.h"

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

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace sv::load {

namespace {

// Kept in the report as given; a run may print a few hundred.
constexpr int kViolationsShown = 200;

// Messages differ by transaction numbers and the like; counted by their shape.
QString shape(const QString& message)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return message.simplified().replace(digits, QStringLiteral("#")).left(200);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double rounded(double ms)
{
    return std::round(ms * 100) / 100;
}

QString tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll().right(400)).trimmed();
}

struct Terminals {
    std::vector<std::unique_ptr<QProcess>> processes;
    QStringList failures;

    // Terminals 1..N, then the phones N+1..N+H (their server at port, each its own user).
    void start(const Options& o, const QString& dir, int port, const QStringList& phoneUsers, const QString& password)
    {
        for (int k = 1; k <= o.terminals + int(phoneUsers.size()); ++k) {
            auto p = std::make_unique<QProcess>();
            p->setStandardErrorFile(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(k));
            if (k <= o.terminals) {
                p->start(QCoreApplication::applicationFilePath(), terminalArguments(o, k, dir));
            } else {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("SERVINOLA_LOAD_PASSWORD"), password);
                p->setProcessEnvironment(env);
                p->start(QCoreApplication::applicationFilePath(),
                         handheldArguments(o, k - o.terminals, dir, port, phoneUsers[k - o.terminals - 1]));
            }
            processes.push_back(std::move(p));
        }
    }

    // Every terminal set up and waiting; false (and failures told) when one is not.
    bool ready(const QString& dir)
    {
        QDeadlineTimer deadline(std::chrono::minutes(3));
        std::vector<bool> ready(processes.size(), false);
        for (size_t i = 0; i < processes.size(); ++i) {
            QProcess& p = *processes[i];
            while (!ready[i] && !deadline.hasExpired()) {
                if (p.canReadLine())
                    ready[i] = p.readLine().trimmed() == "ready";
                else if (p.state() == QProcess::NotRunning)
                    break;
                else
                    p.waitForReadyRead(100);
            }
            if (!ready[i])
                failures << QStringLiteral("terminal %1 did not get ready: %2")
                                .arg(i + 1)
                                .arg(tail(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(i + 1)));
        }
        return failures.isEmpty();
    }

    void go(bool start)
    {
        // Written out at once for all of them: without an event loop a process's pipe is only
        // served while we wait on that process.
        for (auto& p : processes) {
            if (start) {
                p->write("go\n");
                p->waitForBytesWritten(5000);
            }
            p->closeWriteChannel();  // without "go" a waiting terminal ends at once
        }
    }

    void wait(int seconds)
    {
        QDeadlineTimer deadline(std::chrono::seconds(seconds + 120));
        for (size_t i = 0; i < processes.size(); ++i) {
            QProcess& p = *processes[i];
            if (!p.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())))) {
                failures << QStringLiteral("terminal %1 did not finish in time").arg(i + 1);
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
    const QString tag = QString::number(QRandomGenerator::system()->bounded(1000000), 36);
    const QString hash = data::hashPassword(password);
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
        fb::Statement rights(tr, QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, PANEL_HAREKETIPTAL) VALUES (:ID, 'True')"));
        rights.setParameter(QStringLiteral("ID"), id);
        rights.execute();
        users << name;
    }
    tr.commit();
    return users;
}

// The port the waiter server prints once it serves; 0 when it does not.
int serverPort(QProcess& server)
{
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

QJsonObject summary(const Options& o, const Journal& all, const QStringList& failures,
                    const std::vector<Violation>& violations)
{
    struct Kind {
        int ok = 0, refused = 0, errors = 0;
        std::vector<double> ms;
    };
    std::map<QString, Kind> kinds;
    std::map<QString, std::map<QString, int>> refusals;  // kind, reason
    std::map<std::pair<QString, QString>, int> errors;
    for (const ActionRecord& a : all.actions) {
        Kind& k = kinds[a.kind];
        k.ms.push_back(a.ms);
        switch (a.outcome) {
        case Outcome::Ok: ++k.ok; break;
        case Outcome::Refused: ++k.refused, ++refusals[a.kind][shape(a.message)]; break;
        case Outcome::Error: ++k.errors, ++errors[{a.kind, shape(a.message)}]; break;
        }
    }

    QJsonObject actions;
    for (const auto& [name, k] : kinds)
        actions[name] = QJsonObject{{"ok", k.ok}, {"refused", k.refused}, {"errors", k.errors},
                                    {"p50Ms", rounded(percentile(k.ms, 50))}, {"p99Ms", rounded(percentile(k.ms, 99))}};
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
    for (const QString& f : failures)
        unexpected.append(QJsonObject{{"kind", "terminal"}, {"message", f}, {"count", 1}});

    QJsonObject counts;
    QJsonArray listed;
    for (const Violation& v : violations) {
        const QString key = QString::number(v.invariant);
        counts[key] = counts[key].toInt() + 1;
        if (listed.size() < kViolationsShown)
            listed.append(QJsonObject{{"invariant", v.invariant}, {"what", v.what}});
    }

    QJsonObject out{{"database", o.database}, {"terminals", o.terminals}, {"handhelds", o.handhelds}, {"seconds", o.seconds},
                    {"tables", o.tables}, {"paceMs", o.paceMs}, {"seed", QString::number(o.seed)},
                    {"actions", actions}, {"refusals", refused}, {"errors", unexpected},
                    {"violationCounts", counts}, {"violations", listed},
                    {"passed", unexpected.isEmpty() && violations.empty()}};
    if (qsizetype(violations.size()) > listed.size())
        out["violationsNotListed"] = qint64(violations.size()) - listed.size();
    if (!o.workDir.isEmpty())
        out["workDir"] = QDir(o.workDir).absolutePath();
    return out;
}

}  // namespace

int runLoad(const Options& o)
{
    Journal all;
    const auto credentials = fb::Credentials::fromSettings(QCoreApplication::applicationDirPath() +
                                                           QStringLiteral("/servinola.conf"));
    QTemporaryDir temporary;
    const QString dir = o.workDir.isEmpty() ? temporary.path() : QDir(o.workDir).absolutePath();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        std::cerr << "servinola-load: cannot create a work folder\n";
        return 1;
    }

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
    const QString password = QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding));
    try {
        if (o.createDemo)
            data::createMainDatabase(o.database, credentials, {true, QString()});
        db.open(o.database, credentials);
        start = readRunStart(db);
        phoneUsers = addPhoneUsers(db, o.handhelds, password);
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
        if (port == 0)
            terminals.failures << QStringLiteral("the waiter server did not start: %1").arg(tail(dir + QStringLiteral("/waiter.log")));
    }
    if (o.handhelds == 0 || port > 0)
        terminals.start(o, dir, port, phoneUsers, password);
    const bool started = terminals.failures.isEmpty() && terminals.ready(dir);
    terminals.go(started);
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
        const std::vector<PrintedUnits> printed = readPrintLog(waiterPrintLogPath(dir));
        all.printed.insert(all.printed.end(), printed.begin(), printed.end());
    }

    for (int k = 1; k <= o.terminals + o.handhelds; ++k) {
        QFile f(journalPath(dir, k));
        if (!f.open(QIODevice::ReadOnly)) {
            if (started)
                terminals.failures << QStringLiteral("terminal %1 left no journal: %2")
                                          .arg(k)
                                          .arg(tail(QStringLiteral("%1/terminal-%2.log").arg(dir).arg(k)));
            continue;
        }
        const Journal j = Journal::fromJson(QJsonDocument::fromJson(f.readAll()).object());
        if (!j.fatal.isEmpty() && started)
            terminals.failures << QStringLiteral("terminal %1: %2").arg(k).arg(j.fatal);
        all.merge(j);
        const std::vector<PrintedUnits> printed = readPrintLog(printLogPath(dir, k));
        all.printed.insert(all.printed.end(), printed.begin(), printed.end());
    }

    std::vector<Violation> violations;
    try {
        db.open(o.database, credentials);
        violations = checkInvariants(db, start, all);
    } catch (const fb::Error& e) {
        terminals.failures << QStringLiteral("checking the database: %1").arg(e.message());
    }
    const QJsonObject out = summary(o, all, terminals.failures, violations);
    std::cout << QJsonDocument(out).toJson(QJsonDocument::Indented).constData() << std::flush;
    return out["passed"].toBool() ? 0 : 1;
}

}  // namespace sv::load
