// Phones in a load run: one servinola-waiter server in a process of its own (its kitchen ticket
// going to a print log), and phone processes ordering through its HTTP API while its WebSocket
// keeps their screen current. A phone keeps a journal like a terminal's.
#pragma once

#include "options.h"

#include <QString>

namespace sv::load {

QString waiterPrintLogPath(const QString& workDir);

// Sets the server up on the run's database, prints "ready <port>" and serves until its standard
// input ends. Returns the exit code.
int runWaiterServer(const Options& options);

// Logs in as options.user (password in SERVINOLA_LOAD_PASSWORD), prints "ready", waits for "go"
// and works for options.seconds; writes its journal as terminal options.terminals + handheld.
int runHandheld(const Options& options);

}  // namespace sv::load
