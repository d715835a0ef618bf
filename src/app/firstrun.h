// The first start on a computer without a workspace: the workstation is joined to a
// restaurant's server, or a restaurant of its own is created on it. No widgets here: the
// first-run window (TF_Kurulum) calls these and shows what they return.
#pragma once

#include <QString>

namespace sv::app {

// A restaurant's Firebird server as the workstation reaches it.
struct ServerChoice {
    QString host;      // "kasa-pc" or "192.168.1.10", optionally "host/port"
    QString path;      // the database on that machine, "/var/lib/servinola/restaurant.fdb"
    QString user;      // the database user made for this workstation (add-workstation-user)
    QString password;  // that user's password
};

struct FirstRunResult {
    bool ok = false;
    QString message;  // what to tell, in Turkish
    QString detail;   // the server's or the system's own text when something failed
};

// Connects to the server with the user and password typed and checks that it holds Servinola's
// main database. Only then lays the workspace out in `workspace`: database.txt naming
// "host:path", servinola.conf with the user and password (readable by its owner only, as every
// workspace keeps them), a new DB_AYAR.GDB, templates, picture. A refused connection saves
// nothing.
FirstRunResult connectToServer(const QString& workspace, const ServerChoice& server);

// A restaurant of this computer alone: the workspace with its own main database, the demo
// restaurant when `demo`, and the administrator "admin" with the password given (required).
FirstRunResult createLocalRestaurant(const QString& workspace, bool demo, const QString& adminPassword);

}  // namespace sv::app
