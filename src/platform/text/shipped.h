// The package's data folder: the report templates and pictures the program ships with, used
// until a workspace has its own copy.
#pragma once

#include <QString>

namespace sv::text {

// ../share/servinola beside the executable when it exists (an installed or relocated tree),
// else the folder chosen at build time (SERVINOLA_DATA_DIR, /usr/share/servinola for the package).
// Empty when neither exists (a run from the build folder).
QString shippedDataFolder();

// workspace/relative when it exists, else the shipped copy when there is one, else
// workspace/relative (so the caller's "not found" names the workspace).
QString workspaceOrShipped(const QString& workspace, const QString& relative);

}  // namespace sv::text
