/*
 * Reads the shared test server's settings from SERVINOLA_TEST_SERVER* variables and stops or
 * starts it by running the test-server script under bash. ServerOutage stops the server in its
 * constructor and starts it again in start() or its destructor, and stopped_ records whether a
 * start is still owed.
 */
#include "testserver.h"

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace sv::test {

namespace {

bool runScript(const QString& action)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the action as its only argument, and its output goes straight to the test's
    // own output.
    p.start(QStringLiteral("/bin/bash"), {testServerScript(), action});
    // A script still running after 30 seconds is killed and counts as failed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

QString testServer()
{
    return qEnvironmentVariable("SERVINOLA_TEST_SERVER");
}

fb::Credentials testServerCredentials()
{
    return {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
}

QString testServerDatabase(const QString& fileName)
{
    // Builds host:dir/fileName from the server variable and SERVINOLA_TEST_SERVER_DIR.
    return testServer() + u':' + qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + u'/' + fileName;
}

QString testServerScript()
{
    return QStringLiteral(SV_TEST_SERVER_SCRIPT);
}

QString whyNoServerOutage()
{
    // Checks run in order, so only the first unmet condition is reported.
    if (testServer().isEmpty())
        return QStringLiteral("no Firebird server (./test.sh starts one)");
    if (::geteuid() != 0)
        return QStringLiteral("stopping and starting the test server needs root");
    if (!QFileInfo::exists(testServerScript()))
        return QStringLiteral("no test-server.sh");
    return {};
}

ServerOutage::ServerOutage()
{
    stopped_ = runScript(QStringLiteral("stop"));
    if (!stopped_)
        start();  // a half-stopped server must not stay down for the others
}

ServerOutage::~ServerOutage()
{
    start();
}

bool ServerOutage::start()
{
    // Once a start succeeds, later calls and the destructor do nothing; a failed start leaves
    // stopped_ set, so the destructor tries again.
    if (!stopped_)
        return true;
    const bool up = runScript(QStringLiteral("start"));
    if (up)
        stopped_ = false;
    else
        qWarning("the test server did not start again");
    return up;
}

}  // namespace sv::test
