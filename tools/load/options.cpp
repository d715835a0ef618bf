/*
 * Parses servinola-load's command line and builds the argument lists the coordinator starts its
 * processes with. parseOptions reads all flags in one pass, then checks the combinations each role
 * needs. The role is the coordinator unless --terminal, --handheld or --waiter-server is given.
 * The three argument builders pass on only the flags those roles use, always with --database,
 * --seconds and --work-dir, which parseOptions demands of every role.
 */
#include "options.h"

namespace sv::load {

const char* const kUsage =
    "usage: servinola-load --database DB --terminals N --seconds S [--handhelds H] [--tables T]\n"
    "                      [--pace-ms P] [--seed X] [--create-demo] [--work-dir DIR]\n"
    "                      [--kill-terminal-every S] [--restart-server-at S --server-restart-command CMD]\n"
    "Runs N terminal processes on DB (host:path on a Firebird server) for S seconds, each a waiter\n"
    "and cashier at a human pace on the first T tables (default 4), then checks the database\n"
    "against what the terminals were told and prints one JSON object. Exits 1 on any violation\n"
    "or unexpected error. --handhelds adds H phones ordering through one servinola-waiter server\n"
    "(its HTTP API and WebSocket, in a process of its own) on the same tables; their actions are\n"
    "reported as hh-add, hh-raise, ...; either of --terminals and --handhelds may be 0.\n"
    "--create-demo creates DB with the demo restaurant first (and a few stock goods, so that every\n"
    "action has what it needs); --work-dir keeps the terminals' folders, journals and print logs.\n"
    "Faults: --kill-terminal-every S kills a random terminal with SIGKILL every S seconds and\n"
    "starts another in its place; --restart-server-at S runs --server-restart-command CMD (a shell\n"
    "command that stops the database server and starts it again, returning once it serves) at\n"
    "second S. An action the database gives no means for is listed under \"skipped\".\n"
    "The database user and password come from servinola.conf beside the program or ISC_USER /\n"
    "ISC_PASSWORD.\n";

// Fields not named keep the defaults of Options, and a repeated flag overwrites the earlier value.
// The first error found is returned, and options may already be partly filled by then.
QString parseOptions(const QStringList& args, Options& o)
{
    bool seenTerminals = false, seenSeconds = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The two flags without a value are matched before a value is taken. Every other argument,
        // an unknown one too, consumes the next argument as its value.
        if (a == QLatin1String("--create-demo")) {
            o.createDemo = true;
            continue;
        }
        if (a == QLatin1String("--waiter-server")) {
            o.waiterServer = true;
            continue;
        }
        // Example: a trailing "--seconds" returns "--seconds needs a value"; an unknown flag at
        // the end gets this message rather than "unknown option".
        if (i + 1 >= args.size())
            return a + QStringLiteral(" needs a value");
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--database")) {
            o.database = v;
        } else if (a == QLatin1String("--work-dir")) {
            o.workDir = v;
        } else if (a == QLatin1String("--user")) {
            o.user = v;
        } else if (a == QLatin1String("--server-restart-command")) {
            o.restartCommand = v;
        } else if (a == QLatin1String("--seed")) {
            // The seed takes any unsigned 64-bit number and has no range check.
            o.seed = v.toULongLong(&ok);
        } else {
            // All remaining flags take integers. A negative value is refused for each, and some
            // demand at least 1 or a port range. --handhelds, --terminals and --pace-ms accept 0.
            const int n = v.toInt(&ok);
            ok = ok && n >= 0;
            // Each comma expression stores the value before the range check, so the field may hold
            // a refused value when the error below is returned.
            if (a == QLatin1String("--terminals"))
                o.terminals = n, seenTerminals = true;
            else if (a == QLatin1String("--handhelds"))
                o.handhelds = n;
            else if (a == QLatin1String("--handheld"))
                o.handheld = n, ok = ok && n >= 1;
            else if (a == QLatin1String("--port"))
                o.port = n, ok = ok && n >= 1 && n <= 65535;
            else if (a == QLatin1String("--seconds"))
                o.seconds = n, seenSeconds = true, ok = ok && n >= 1;
            else if (a == QLatin1String("--tables"))
                o.tables = n, ok = ok && n >= 1;
            else if (a == QLatin1String("--pace-ms"))
                o.paceMs = n;
            else if (a == QLatin1String("--terminal"))
                o.terminal = n, ok = ok && n >= 1;
            else if (a == QLatin1String("--kill-terminal-every"))
                o.killEvery = n, ok = ok && n >= 1;
            else if (a == QLatin1String("--restart-server-at"))
                o.restartAt = n, ok = ok && n >= 1;
            else
                return QStringLiteral("unknown option ") + a;
        }
        // Example: "--tables 0" and "--port 70000" both return "bad value for ...".
        if (!ok)
            return QStringLiteral("bad value for %1: %2").arg(a, v);
    }
    if (o.database.isEmpty())
        return QStringLiteral("--database is required");
    if (!seenSeconds)
        return QStringLiteral("--seconds is required");
    // The coordinator is the process started with no role flag. Only it needs --terminals and at
    // least one terminal or handheld in total.
    const bool coordinator = o.terminal == 0 && o.handheld == 0 && !o.waiterServer;
    if (coordinator && !seenTerminals)
        return QStringLiteral("--terminals is required");
    if (coordinator && o.terminals + o.handhelds < 1)
        return QStringLiteral("at least one terminal or handheld is needed");
    // A terminal, a handheld or the waiter server keeps its journal and print logs under
    // --work-dir, so each must be given one.
    if (!coordinator && o.workDir.isEmpty())
        return QStringLiteral("a terminal needs --work-dir");
    if (o.restartAt > 0 && o.restartCommand.isEmpty())
        return QStringLiteral("--restart-server-at needs --server-restart-command");
    // Example: with --seconds 60, --restart-server-at 60 is refused and 59 passes.
    if (o.restartAt > 0 && o.restartAt >= o.seconds)
        return QStringLiteral("--restart-server-at must fall within --seconds");
    // Only a handheld is checked for --port and --user; the waiter server may run without --port.
    if (o.handheld > 0 && (o.port == 0 || o.user.isEmpty()))
        return QStringLiteral("a handheld needs --port and --user");
    return {};
}

// Kill, restart, demo creation and handheld counts stay with the coordinator. Every terminal k
// gets the same seed.
QStringList terminalArguments(const Options& o, int k, const QString& workDir)
{
    return {QStringLiteral("--terminal"), QString::number(k),
            QStringLiteral("--database"), o.database,
            QStringLiteral("--seconds"), QString::number(o.seconds),
            QStringLiteral("--tables"), QString::number(o.tables),
            QStringLiteral("--pace-ms"), QString::number(o.paceMs),
            QStringLiteral("--seed"), QString::number(o.seed),
            QStringLiteral("--work-dir"), workDir};
}

QStringList waiterServerArguments(const Options& o, const QString& workDir)
{
    return {QStringLiteral("--waiter-server"), QStringLiteral("--database"), o.database,
            QStringLiteral("--seconds"), QString::number(o.seconds), QStringLiteral("--work-dir"), workDir};
}

// --terminals is passed on so the phone knows the terminal count, since its journal number is
// terminals + k.
QStringList handheldArguments(const Options& o, int k, const QString& workDir, int port, const QString& user)
{
    return {QStringLiteral("--handheld"), QString::number(k),
            QStringLiteral("--terminals"), QString::number(o.terminals),
            QStringLiteral("--database"), o.database,
            QStringLiteral("--seconds"), QString::number(o.seconds),
            QStringLiteral("--tables"), QString::number(o.tables),
            QStringLiteral("--pace-ms"), QString::number(o.paceMs),
            QStringLiteral("--seed"), QString::number(o.seed),
            QStringLiteral("--port"), QString::number(port),
            QStringLiteral("--user"), user,
            QStringLiteral("--work-dir"), workDir};
}

}  // namespace sv::load
