// The workstation's backup: the root folder (YEDEK_1) copied to a numbered destination (YEDEK_2
// followed by YEDEK_SAYAC), taken from the backup window and when the program ends.
//
// Database files are never copied as bytes (a file a server is writing copies torn): each one
// met in the folder is written as the database's own online backup, "<file name>.fbk" beside
// where the copy would be, a consistent snapshot restorable with gbak -c. The main database is
// reached through the server that holds it when the workstation works through one; the others
// (the settings database, a local main database) through the embedded engine.
#pragma once

#include "platform/fb/fb.h"

#include <QHash>
#include <QString>

#include <functional>

namespace sv::data {

class Tdm;

inline const QString kBackupFailed = QStringLiteral(
    "yedek alırken bir sorun meydana geldi. lütfen kök dizini ve yedek dizinlerinizi kontrol ediniz!");
// The extension of a database written as its online backup.
inline const QString kDatabaseBackupSuffix = QStringLiteral(".fbk");

// What the backup is doing, for a progress display.
struct BackupStep {
    QString file;      // the source file being written into the backup
    qint64 bytes = 0;  // bytes of it written so far
    int filesDone = 0; // files finished before it
};
// Hears each step; returning false cancels the backup (which then fails).
using BackupProgress = std::function<bool(const BackupStep&)>;

// How database files inside the copied folder are reached.
struct DatabaseAccess {
    fb::Credentials credentials = fb::Credentials::defaults();
    // Files a server on this computer holds, by canonical path: the connection string through it.
    QHash<QString, QString> served;
};

// True when the file starts with a Firebird database header page.
bool isDatabaseFile(const QString& path);

// Copies a file, or a folder with everything in it, to `target`, database files as their online
// backups. Refuses a missing source, an existing target and a target inside the source. On
// failure (or cancel) whatever was written of the target is removed and `error` says why.
bool copyForBackup(const QString& source, const QString& target, const DatabaseAccess& access,
                   const BackupProgress& progress = {}, QString* error = nullptr);

// Whether the program's end takes a backup: after a successful login, unless YEDEK_OPSIYON is
// exactly "False".
bool exitBackupWanted(Tdm& dm);

struct BackupResult {
    bool ok = false;
    QString target;  // YEDEK_2 followed by the counter
    QString error;   // why it failed
};
// The backup: YEDEK_1 copied to YEDEK_2 followed by YEDEK_SAYAC, while both connections stay
// open. Success raises YEDEK_SAYAC by 1 and stores it at once; failure keeps the counter. The
// settings row keeps whatever else was pending in it.
BackupResult takeBackup(Tdm& dm, const BackupProgress& progress = {});

}  // namespace sv::data
