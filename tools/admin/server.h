// Setting up the restaurant's Firebird server: the shared database, the event port, users.
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

namespace sv::admin {

// What firebird.conf says about the ports workstations connect to.
struct ServerPorts {
    int servicePort = 3050;   // RemoteServicePort
    int auxPort = 0;          // RemoteAuxPort; 0: the server picks one at random
    QString bindAddress;      // RemoteBindAddress; empty: every network card
};

ServerPorts readServerPorts(const QString& confPath);
// Sets RemoteAuxPort = port in the file, replacing an active setting or adding one after the
// commented default. Throws fb::Error when the file cannot be rewritten.
void setAuxPort(const QString& confPath, int port);

struct ServerSetup {
    QString dbPath;             // absolute path on this machine
    bool demo = false;
    QString adminPassword;      // the program's administrator
    QString confPath;           // the server's firebird.conf
    bool setAuxPort = false;    // set RemoteAuxPort when it is unset
    QString advertisedHost;     // the name workstations reach this machine by
    fb::Credentials credentials;  // the server's owner (SYSDBA) on this machine
};

// Creates the main database through the local server (so the server owns the file), checks
// the event port and returns the lines to tell the person setting up (no password in them).
QStringList setupServer(const ServerSetup& setup);

// The owner's credentials on this machine: ISC_USER/ISC_PASSWORD, else the server's own
// SYSDBA.password file when it is readable.
fb::Credentials serverOwnerCredentials(const QString& passwordFile);

// Creates a database user on the server holding `connectionString` and grants it the program's
// role. The name must be a plain identifier; the password may hold any printable character.
void addWorkstationUser(const QString& connectionString, const fb::Credentials& owner, const QString& name,
                        const QString& password);

}  // namespace sv::admin
