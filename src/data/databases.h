// Creating Servinola's two databases: the shared main database and a workstation's settings.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace sv::data {

enum class Script { Main, Settings, Demo };
QString schemaScript(Script which);
// A file among the schema resources by its name there ("upgrade/main-5.sql").
QString schemaResource(const QString& name);

struct MainDatabaseOptions {
    bool demo = false;            // add a small restaurant to try the program with
    QString adminPassword;        // empty: the administrator gets no password and cannot log in
};

// Creates the main database with every table, view and rule, its schema version (the current
// one), the administrator (user 1, "admin", every right) and, on request, the demo restaurant. Nothing is left behind on failure.
void createMainDatabase(const QString& connectionString, const fb::Credentials& credentials,
                        const MainDatabaseOptions& options);

// Creates a settings database holding its one row of each table and its schema version.
void createSettingsDatabase(const QString& connectionString, const fb::Credentials& credentials);

// The SQL role holding what the program needs on the main database.
QString programRole();
// Makes a database user (an identifier) a member of the program's role on the main database,
// so a workstation logging in as that user can work. Needs the owner's or SYSDBA's credentials.
void grantProgramRole(const QString& connectionString, const fb::Credentials& credentials, const QString& user);

// The rights columns of T_KULLANICI_HAREKET, in table order (from the rights table).
const QStringList& rightColumns();

}  // namespace sv::data
