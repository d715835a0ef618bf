// One terminal of a load run: its own folder and settings database, its own data module and
// connection, working the shared tables at a human pace and keeping a journal of what it was told.
#pragma once

#include "options.h"

#include <QString>

namespace sv::load {

// The files of terminal k in the run's folder.
QString terminalFolder(const QString& workDir, int k);
QString journalPath(const QString& workDir, int k);
QString printLogPath(const QString& workDir, int k);

// Sets the terminal up, prints "ready" on stdout and waits for a line on stdin ("go"; end of
// input cancels), works for options.seconds and writes its journal. Returns the exit code.
int runTerminal(const Options& options);

}  // namespace sv::load
