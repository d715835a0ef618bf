// Starting a workstation's session: the files beside the program, the login and the rights. No widgets here: the windows call these and show what they return.
#pragma once

#include "data/datamodule.h"
#include "data/rights.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sv::app {

// The folder the program runs from: the executable's, unless a test chose another.
QString programFolder();
void setProgramFolder(const QString& folder);

// Where the workspace is, in this order: "--workspace DIR" (or "--workspace=DIR") among the
// arguments; the SERVINOLA_WORKSPACE value; the executable's folder when it holds a workspace
// (database.txt or DB_AYAR.GDB); otherwise the user's data folder.
QString findWorkspace(const QStringList& arguments, const QString& environmentValue, const QString& executableFolder,
                      const QString& userDataFolder);

// The lines of database.txt, in file order, used verbatim (blank lines included).
// Throws fb::Error when the file cannot be read.
QStringList readDatabaseList(const QString& folder);

struct LoginResult {
    // OlderDatabase: a database is older than the program; the administrator may upgrade it
    // (upgradeForLogin), anyone else is told the administrator must. NewerDatabase: refused.
    // Neither writes anything to either database.
    enum class Outcome { LoggedIn, UnknownUser, WrongPassword, DatabaseError, OlderDatabase, NewerDatabase };
    Outcome outcome;
    QString message;  // the text to show; for a database error the server's message too
    QString detail;
    bool canUpgrade = false;  // OlderDatabase and the user is the administrator
};

// The "Giriş" steps: reconnect the chosen database, find the typed user (exactly, by
// parameter), check the password against its salted hash (a legacy plain value is accepted
// once and replaced by its hash), then remember the name on this workstation.
// A server that cannot be reached (fb::Error::isConnectionLost) is thrown, not returned: the
// window's reconnecting (windowkit::ConnectionKeeper) takes it over.
LoginResult login(data::Tdm& dm, const QString& connectionString, const QString& user, const QString& password);

// The administrator's upgrade at login: whichever of the two databases is older than the
// program is brought to its version (after its online backup: beside a local file, in the
// program's folder for one on a server), the connections closed meanwhile and opened again.
struct UpgradeAtLogin {
    bool ok = false;
    QString message;  // what to tell: what was done and where the backups are, or why it failed
};
UpgradeAtLogin upgradeForLogin(data::Tdm& dm, const QString& connectionString, const QString& settingsPath);

// The new stock document the main window creates before opening a receipt or issue window:
// appended to Q_Fatura (stamped by the data module), kind set, posted.
enum class StockDocument { Receipt, Issue };
void newStockDocument(data::Tdm& dm, StockDocument kind);

}  // namespace sv::app
