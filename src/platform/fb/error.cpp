// Error, credentials, connection-string rules and the shared plumbing of the wrapper.
#include "fb_p.h"

#include <ibase.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace sv::fb {

Error::Error(const QString& message, std::vector<qint64> gdsCodes, int sqlCode)
    : std::runtime_error(message.toStdString()),
      message_(message),
      gdsCodes_(std::move(gdsCodes)),
      sqlCode_(sqlCode)
{
}

bool Error::hasCode(qint64 gds) const
{
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), gds) != gdsCodes_.end();
}

bool Error::isLockConflict() const
{
    return hasCode(isc_deadlock) || hasCode(isc_update_conflict) ||
           hasCode(isc_concurrent_transaction) || hasCode(isc_lock_conflict);
}

bool Error::isConnectionLost() const
{
    static const qint64 lost[] = {
        isc_network_error,        // unable to complete network request to host
        isc_net_read_err,         // error reading data from the connection
        isc_net_write_err,        // error writing data to the connection
        isc_net_connect_err,      // failed to establish a connection
        isc_net_server_shutdown,  // the server is shutting down
        isc_lost_db_connection,   // connection lost to database
        isc_conn_lost,            // connection lost to pipe server
        isc_att_shutdown,         // connection shut down (attachment killed, server stopped)
        isc_shutdown,             // the database is shut down
        isc_shutinprog,           // a database shutdown is in progress
        isc_unavailable,          // unavailable database
        isc_bad_db_handle,        // the attachment is no longer valid
    };
    for (const qint64 code : lost)
        if (hasCode(code))
            return true;
    return false;
}

Credentials Credentials::defaults()
{
    return {QStringLiteral("SYSDBA"), QString()};
}

Credentials Credentials::fromSettings(const QString& confPath)
{
    Credentials c = defaults();
    QFile file(confPath);
    if (!confPath.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            const qsizetype eq = line.indexOf(u'=');
            if (line.startsWith(u'#') || eq <= 0)
                continue;
            const QString key = line.left(eq).trimmed().toLower();
            const QString value = line.mid(eq + 1).trimmed();
            if (key == QLatin1String("user"))
                c.user = value;
            else if (key == QLatin1String("password"))
                c.password = value;
            else if (key == QLatin1String("role"))
                c.role = value;
        }
    }
    if (!qEnvironmentVariableIsEmpty("ISC_USER"))
        c.user = qEnvironmentVariable("ISC_USER");
    if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
        c.password = qEnvironmentVariable("ISC_PASSWORD");
    return c;
}

bool isConnectionLost(const std::exception& failure)
{
    const auto* error = dynamic_cast<const Error*>(&failure);
    return error && error->isConnectionLost();
}

bool isServerConnectionString(const QString& cs)
{
    const qsizetype colon = cs.indexOf(u':');
    if (colon <= 0 || cs.startsWith(u'/'))
        return false;
    const bool driveLetter = colon == 1 && cs[0].isLetter();
    return !driveLetter;
}

}  // namespace sv::fb

namespace sv::fb::detail {

using namespace Firebird;

IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

IProvider* provider()
{
    // Kept for the life of the process: the client library owns it until exit.
    static IProvider* p = master()->getDispatcher();
    return p;
}

Error toError(IStatus* status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    const QString message = QString::fromUtf8(buffer).trimmed();

    std::vector<qint64> codes;
    const intptr_t* v = status->getErrors();
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(qint64(*p));
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return Error(message, std::move(codes), int(isc_sqlcode(v)));
}

void freeStatement(IStatement* statement) noexcept
{
    if (!statement)
        return;
    try {
        call([&](ThrowStatusWrapper* st) { statement->free(st); });  // releases on success
    } catch (...) {
        statement->release();
    }
}

Xpb::Xpb(unsigned kind)
{
    builder_ = call([&](ThrowStatusWrapper* st) { return util()->getXpbBuilder(st, kind, nullptr, 0); });
}

Xpb::~Xpb()
{
    if (builder_)
        builder_->dispose();
}

void Xpb::tag(unsigned char tag)
{
    call([&](ThrowStatusWrapper* st) { builder_->insertTag(st, tag); });
}

void Xpb::text(unsigned char tag, const QByteArray& value)
{
    call([&](ThrowStatusWrapper* st) { builder_->insertString(st, tag, value.constData()); });
}

void Xpb::number(unsigned char tag, int value)
{
    call([&](ThrowStatusWrapper* st) { builder_->insertInt(st, tag, value); });
}

const unsigned char* Xpb::buffer() const
{
    return call([&](ThrowStatusWrapper* st) { return builder_->getBuffer(st); });
}

unsigned Xpb::length() const
{
    return call([&](ThrowStatusWrapper* st) { return builder_->getBufferLength(st); });
}

void fillConnectDpb(Xpb& dpb, const QString& connectionString, const Credentials& credentials)
{
    dpb.text(isc_dpb_user_name, credentials.user.toUtf8());
    dpb.text(isc_dpb_password, credentials.password.toUtf8());
    if (!credentials.role.isEmpty())
        dpb.text(isc_dpb_sql_role_name, credentials.role.toUtf8());
    dpb.text(isc_dpb_lc_ctype, "UTF8");
    dpb.number(isc_dpb_sql_dialect, 3);
    // With the default provider list a path the local server holds is silently opened
    // through that server; a local path must mean the embedded engine.
    if (!isServerConnectionString(connectionString))
        dpb.text(isc_dpb_config, "Providers=Engine12");
}

}  // namespace sv::fb::detail
