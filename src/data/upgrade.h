// Schema versions and upgrades of Servinola's two databases.
//
// Each database records the schema version it has reached in T_SURUM (one row per version).
// The versions of each kind are the steps below: a step is a version number and what brings a
// database of the version before it to that version (a script among the schema resources,
// upgrade/<kind>-<version>.sql, and optionally a check run first). The current version of a
// kind is the last step's. A schema change is: edit main.sql or settings.sql, add a step with
// the next number that makes the same change on an existing database. The upgrade runs the
// missing steps in order, each in a transaction of its own that records its version, so an
// interrupted upgrade resumes where it stopped.
//
// Databases made before versions were recorded have no T_SURUM: their version is told from
// their tables, triggers and columns, and the upgrade records it before the first step.
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace sv::data {

enum class DatabaseKind { Main, Settings };

struct UpgradeStep {
    int version;                     // the version this step reaches
    QString what;                    // one line for the administrator
    QString script;                  // a schema resource (upgrade/main-5.sql); may be empty
    // Runs first, in the step's transaction: refuses the step (UpgradeRefused) when the data
    // stand in the way of the change, e.g. a duplicate under a new unique key.
    std::function<void(fb::Transaction&)> check = {};
};

// The steps of each kind, in order; the first version (1) has none.
const std::vector<UpgradeStep>& upgradeSteps(DatabaseKind kind);
// The version a database created now has: the last step's.
int currentVersion(DatabaseKind kind);
int lastVersion(const std::vector<UpgradeStep>& steps);

struct SchemaVersion {
    DatabaseKind kind = DatabaseKind::Main;
    int version = 0;
    bool recorded = false;  // false: made before versions were recorded, version told from its schema
};

// A database that is not one of Servinola's, or whose version cannot be told.
class UnknownDatabase : public fb::Error {
public:
    using fb::Error::Error;
};
// The data stand in the way of a step: nothing of it was changed; the message names the rows.
class UpgradeRefused : public fb::Error {
public:
    using fb::Error::Error;
};

// Which kind of database this is and which version it has (reads system tables only).
SchemaVersion readSchemaVersion(fb::Transaction& tr);
// Whether the program may work on a database of this version: recorded and equal to its own.
bool isCurrent(const SchemaVersion& v);
// "5" or "5, sürüm kaydı yok" for messages.
QString describeVersion(const SchemaVersion& v);

// Records the current version in a database just created from its schema script.
void recordCreatedVersion(fb::Transaction& tr, DatabaseKind kind);

struct UpgradeOptions {
    // Take the database's online backup first, "<name>-before-upgrade.fbk" in backupDir
    // (empty: beside a local database file; the current folder for a database on a server).
    bool backup = true;
    QString backupDir;
    std::function<void(const QString& line)> progress = {};
    // The steps to run instead of the built-in ones (tests).
    const std::vector<UpgradeStep>* steps = nullptr;
};

struct UpgradeResult {
    DatabaseKind kind = DatabaseKind::Main;
    SchemaVersion from;
    int to = 0;
    QString backupFile;   // empty when nothing was to do
    QStringList applied;  // "5: ..." per step run
};

// Brings the database at `connectionString` (a local path or host:path) to the current version
// of its kind. Refuses (UpgradeRefused) while other connections are attached, and a database
// newer than the program (nothing is changed). A step that fails is rolled back and reported;
// the steps before it stay, recorded, and the next run continues from there.
UpgradeResult upgradeDatabase(const QString& connectionString, const fb::Credentials& credentials,
                              const UpgradeOptions& options = {});

// For a step's check: refuses when rows of `table` repeat the same values of `columns`, naming
// the values (at most ten of them). Table and column names come from the program, never outside.
void requireUnique(fb::Transaction& tr, const QString& table, const QStringList& columns);
// For a step's check: refuses when `table`.`column` holds values missing from
// `parent`.`parentColumn`, naming them (at most ten).
void requireReferences(fb::Transaction& tr, const QString& table, const QString& column, const QString& parent,
                       const QString& parentColumn);

// Where the backup before an upgrade goes: "<dir>/<name>-before-upgrade.fbk", with "-2", "-3"…
// before the extension when that file exists already.
QString upgradeBackupFile(const QString& connectionString, const QString& dir);

}  // namespace sv::data
