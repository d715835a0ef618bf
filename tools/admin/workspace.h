// Laying out a workspace: the folder the program runs in, with everything it needs.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace sv::admin {

struct WorkspaceOptions {
    bool demo = false;
    QString adminPassword;
    fb::Credentials credentials = fb::Credentials::defaults();
    // Where report templates are copied from: the package's data folder, else the ones built in.
    QString templateSource = QStringLiteral(":/rapor");
};

// Creates DIR (or uses an empty one) holding database.txt, DB_AYAR.GDB, servinola.conf,
// image.jpg, rapor/, ini/ and data/SERVINOLA.FDB. Refuses a folder that already holds a
// workspace. On failure removes everything it created and throws fb::Error.
void initWorkspace(const QString& dir, const WorkspaceOptions& options);

// Writes the main window's background picture.
bool writeBackgroundPicture(const QString& path);

}  // namespace sv::admin
