// The command line of servinola-load, shared by the coordinator and the terminals it starts.
#pragma once

#include <QString>
#include <QStringList>

namespace sv::load {

struct Options {
    QString database;       // as database.txt holds it: host:path for several terminals
    int terminals = 0;
    int seconds = 0;
    int tables = 4;         // the first N tables of the panel are served
    int paceMs = 200;       // mean pause between two actions of one terminal
    quint64 seed = 1;
    bool createDemo = false;  // create the database with the demo restaurant first
    QString workDir;        // keep the terminals' folders, journals and print logs here
    int terminal = 0;       // >0: run as that terminal (started by the coordinator)
    int handhelds = 0;      // phones ordering through servinola-waiter's API and WebSocket
    int handheld = 0;       // >0: run as that phone (started by the coordinator)
    bool waiterServer = false;  // run as the phones' server (started by the coordinator)
    int port = 0;           // the phones' server
    QString user;           // the phone's user; its password comes in SERVINOLA_LOAD_PASSWORD
    int killEvery = 0;      // SIGKILL a random terminal every S seconds and start another
    int restartAt = 0;      // restart the server at second S with restartCommand
    QString restartCommand;
};

// Parses arguments (without the program name). Returns an error text, empty on success.
QString parseOptions(const QStringList& args, Options& options);
// The arguments that start terminal k of this run in workDir.
QStringList terminalArguments(const Options& options, int k, const QString& workDir);
// The arguments that start the phones' server, and phone k (journal number: terminals + k).
QStringList waiterServerArguments(const Options& options, const QString& workDir);
QStringList handheldArguments(const Options& options, int k, const QString& workDir, int port, const QString& user);

extern const char* const kUsage;

}  // namespace sv::load
