// Fresh databases for tests: the schema is built once per build into a template file, and
// each test gets its own copy (a copy is far faster than running the schema again).
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

namespace sv::test {

enum class Fixture { Empty, Demo };

// The embedded engine's database user.
fb::Credentials credentials();

// Where the fresh databases below come from: the current schema, or an old one upgraded to it.
// SV_TEST_SCHEMA_ORIGIN chooses for a whole test run ("first-release", "before-versions"), so
// the same tests check the rules on upgraded databases.
enum class SchemaOrigin { Current, FirstRelease, BeforeVersions };
SchemaOrigin schemaOrigin();
QString originName(SchemaOrigin origin);

// The rights the administrator of a new database of that origin holds: every right today; an old
// release's administrator keeps the rights that release had (an upgrade grants none, the
// administrator needs none of them to be let in).
QStringList administratorRights(SchemaOrigin origin);

// A database as an old release created it (main with the administrator, and the demo
// restaurant on request; settings with their rows), not upgraded.
void createOldMainDatabase(SchemaOrigin origin, const QString& connectionString, bool demo,
                           const fb::Credentials& credentials = test::credentials());
void createOldSettingsDatabase(SchemaOrigin origin, const QString& connectionString);

// Copies the template of the given kind to dir/name and returns the path.
QString freshMainDatabase(const QString& dir, Fixture fixture = Fixture::Empty,
                          const QString& name = QStringLiteral("main.fdb"));
QString freshSettingsDatabase(const QString& dir, const QString& name = QStringLiteral("DB_AYAR.GDB"));

// The administrator's password in every template.
QString adminPassword();

// What another workstation sees: a value read, or a statement run and committed, on a
// connection of its own.
QVariant committed(const QString& db, const QString& sql);
void execCommitted(const QString& db, const QString& sql);

// Restores a backup the database's own tool wrote (gbak's format) into a new local database
// file, with that tool run as another process: what an administrator does with a backup.
// Throws fb::Error with the tool's output when it fails.
void restoreBackup(const QString& backupFile, const QString& databaseFile);

}  // namespace sv::test
