// The coordinator of a load run: starts the terminals together, waits for them, merges their
// journals and print logs, checks the database and prints one JSON object on stdout.
#pragma once

#include "options.h"

namespace sv::load {

// Returns the exit code: 0 when every terminal worked, nothing unexpected happened and every
// invariant holds; 1 otherwise.
int runLoad(const Options& options);

}  // namespace sv::load
