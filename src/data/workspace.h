// Laying out a workspace: the folder the program runs in, with everything it needs. Used by
// `servinola-admin init-workspace` and by the program's first start.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace sv::data {

// Where report templates are copied from: the package's data folder when it holds them, else
// the ones built into the program.
QString defaultTemplateSource();

struct WorkspaceOptions {
    bool demo = false;
    QString adminPassword;
    // The connections' user and password, kept in servinola.conf (readable by its owner only).
    fb::Credentials credentials = fb::Credentials::defaults();
    // Empty: a new main database data/SERVINOLA.FDB is created (the demo restaurant on request).
    // Otherwise the main database that already exists (a server's "host:path"): database.txt
    // names it and no main database is created.
    QString mainDatabase;
    QString templateSource = defaultTemplateSource();
};

// Creates DIR (or uses an empty one) holding database.txt, DB_AYAR.GDB, servinola.conf,
// image.jpg, rapor/, ini/ and, unless it names one, data/SERVINOLA.FDB. Refuses a folder that
// already holds anything. On failure removes everything it created and throws fb::Error.
void initWorkspace(const QString& dir, const WorkspaceOptions& options);

// The user and password a workstation connects with: the workspace's servinola.conf, else the
// package's (its data folder's servinola.conf, which carries the server's historical SYSDBA
// password for workspaces laid out before they kept their own), then ISC_USER / ISC_PASSWORD.
// An empty workspace reads the package's file only.
fb::Credentials workstationCredentials(const QString& workspace);

// Whether the folder holds a workspace (its database list or its settings database).
bool holdsWorkspace(const QString& dir);

// Writes the main window's background picture.
bool writeBackgroundPicture(const QString& path);

}  // namespace sv::data
