// The Firebird server the tests share (scripts/test-services.sh), for tests of what a
// workstation does when it loses its server.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace sv::test {

// SERVINOLA_TEST_SERVER* from scripts/test-services.sh: empty when no server was started.
QString testServer();
fb::Credentials testServerCredentials();
// "host:folder/name" on the test server, in the folder the server owns.
QString testServerDatabase(const QString& fileName);
// The script that stops and starts the test server (test-server.sh stop|start|restart [SECS]);
// what servinola-load's --server-restart-command can be given too.
QString testServerScript();

// Why the test server cannot be stopped and started here (no server, not root, no script);
// empty when it can.
QString whyNoServerOutage();

// The test server stopped for the life of the scope and started again at its end, also when
// the test fails on the way (other tests use the same server at the same time: keep the scope
// short). start() brings it back earlier.
class ServerOutage {
public:
    ServerOutage();
    ~ServerOutage();
    ServerOutage(const ServerOutage&) = delete;
    ServerOutage& operator=(const ServerOutage&) = delete;

    bool stopped() const { return stopped_; }
    // Starts the server again; true when it listens. Does nothing when it was started already.
    bool start();

private:
    bool stopped_ = false;
};

}  // namespace sv::test
