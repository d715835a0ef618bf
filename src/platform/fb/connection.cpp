/*
 * Opens, closes and creates Firebird databases and runs isql-style scripts over one attachment.
 * open builds the connect parameter block and attaches, then makes a fresh Session that event
 * listeners hold only weakly. close commits each registered transaction that still has a handle,
 * drops the session, then detaches, and rethrows the first failure only after every step has run.
 * createDatabase works on its own attachment and leaves it closed; executeScript drives a single
 * Transaction through the split statements.
 */
#include "fb_p.h"
#include "sqltext.h"

#include <ibase.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace sv::fb {

using namespace Firebird;
using detail::call;
using detail::quietly;

namespace {

// Ends an attachment's use; a failed detach still drops our reference.
void detachQuietly(IAttachment* attachment) noexcept
{
    try {
        call([&](ThrowStatusWrapper* st) { attachment->detach(st); });
    } catch (...) {
        attachment->release();
    }
}

void requireNewLocalFile(const QString& connectionString)
{
    // A server string is not checked, since its path lies on the server's host; "C:\db.fdb" has
    // its colon at position 1 after a letter, so it counts as local and is checked.
    if (!isServerConnectionString(connectionString) && QFileInfo::exists(connectionString))
        throw Error(QStringLiteral("Database file already exists: %1").arg(connectionString));
}

bool isCommitCommand(const QString& sql)
{
    // Anchored at both ends, so only "COMMIT" or "COMMIT WORK" as the whole text matches; "COMMIT
    // RETAINING" goes to the server like any other statement.
    static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+WORK)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(sql).hasMatch();
}

Error scriptError(const detail::ScriptStatement& s, const Error& e)
{
    // The gds codes and SQL code are carried over, so isLockConflict and isConnectionLost still
    // work on the wrapped error.
    const QString firstLine = s.sql.section(u'\n', 0, 0).trimmed();
    return Error(QStringLiteral("Script statement at line %1 failed: %2\n%3")
                     .arg(s.line)
                     .arg(firstLine, e.message()),
                 e.gdsCodes(), e.sqlCode());
}

}  // namespace

IAttachment* Connection::Impl::requireAttachment() const
{
    if (!attachment)
        throw Error(QStringLiteral("The database connection is not open"));
    return attachment;
}

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    // Errors from close are swallowed here; the transactions that outlive the connection then lose
    // their pointer to it.
    quietly([&] { close(); });
    for (Transaction::Impl* t : impl_->transactions)
        t->connection = nullptr;
}

void Connection::open(const QString& connectionString, const Credentials& credentials)
{
    // Opening twice without close is refused, because the second attach would overwrite the first
    // attachment.
    if (impl_->attachment)
        throw Error(QStringLiteral("The connection is already open"));
    detail::Xpb dpb(IXpbBuilder::DPB);
    detail::fillConnectDpb(dpb, connectionString, credentials);
    const QByteArray path = connectionString.toUtf8();
    impl_->attachment = call([&](ThrowStatusWrapper* st) {
        return detail::provider()->attachDatabase(st, path.constData(), dpb.length(), dpb.buffer());
    });
    // Each attachment gets a new Session; listeners watch it through weak_ptr and stop renewing
    // once it expires.
    impl_->session = std::make_shared<detail::Session>();
    // Set only after the attach succeeds; tableMeta keys its cache on this string.
    connectionString_ = connectionString;
}

void Connection::close()
{
    if (!impl_->attachment)
        return;
    // The remaining transactions and the detach still run after a failure; only the first error is
    // thrown at the end.
    std::optional<Error> firstError;
    for (Transaction::Impl* t : impl_->transactions) {
        if (!t->handle)
            continue;
        try {
            t->commit();
        } catch (const Error& e) {
            if (!firstError)
                firstError = e;
            quietly([&] { t->rollback(); });
            t->handle = nullptr;  // whatever happened, the handle dies with the attachment
        }
    }
    // The session is dropped before the detach, so listeners skip cancelling subscriptions on a
    // dead attachment.
    impl_->session.reset();
    // The attachment pointer is cleared first, so isOpen is false even when the detach throws.
    IAttachment* attachment = std::exchange(impl_->attachment, nullptr);
    try {
        call([&](ThrowStatusWrapper* st) { attachment->detach(st); });
    } catch (const Error& e) {
        attachment->release();
        if (!firstError)
            firstError = e;
    }
    if (firstError)
        throw *firstError;
}

bool Connection::isOpen() const
{
    return impl_->attachment != nullptr;
}

void Connection::createDatabase(const QString& connectionString, const Credentials& credentials,
                                int pageSize)
{
    requireNewLocalFile(connectionString);
    // Created through the provider rather than a CREATE DATABASE statement, so the embedded
    // engine can be forced for local paths and no value is spliced into SQL.
    detail::Xpb dpb(IXpbBuilder::DPB);
    detail::fillConnectDpb(dpb, connectionString, credentials);
    dpb.number(isc_dpb_page_size, pageSize);
    // The database character set is WIN1254, while fillConnectDpb still asks for UTF8 on the
    // connection itself.
    dpb.text(isc_dpb_set_db_charset, "WIN1254");
    const QByteArray path = connectionString.toUtf8();
    IAttachment* attachment = call([&](ThrowStatusWrapper* st) {
        return detail::provider()->createDatabase(st, path.constData(), dpb.length(), dpb.buffer());
    });

    // The default collation is a property of the character set in the new database.
    try {
        call([&](ThrowStatusWrapper* st) {
            static const char sql[] = "ALTER CHARACTER SET WIN1254 SET DEFAULT COLLATION PXW_TURK";
            // A raw transaction is needed because no Connection wraps this attachment.
            ITransaction* tra = attachment->startTransaction(st, 0, nullptr);
            try {
                attachment->execute(st, tra, 0, sql, SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
                tra->commit(st);
            } catch (...) {
                quietly([&] { tra->rollback(st); });
                throw;
            }
        });
    } catch (...) {
        // A quiet detach lets the collation error, not a detach error, reach the caller.
        detachQuietly(attachment);
        throw;
    }
    // A failure of this final detach does propagate.
    call([&](ThrowStatusWrapper* st) { attachment->detach(st); });
}

void Connection::executeScript(const QString& script)
{
    Transaction tx(*this);
    for (const detail::ScriptStatement& s : detail::splitScript(script)) {
        try {
            if (isCommitCommand(s.sql)) {
                // The next statement starts a new transaction on the same object.
                tx.commit();
                continue;
            }
            // executeRaw returns the statement type from the server, which decides the autoddl
            // commit below.
            const unsigned type = tx.impl()->executeRaw(s.sql);
            // As isql's autoddl: later statements must see the new metadata.
            if (type == isc_info_sql_stmt_ddl || type == isc_info_sql_stmt_set_generator)
                tx.commit();
        } catch (const Error& e) {
            // The rollback only undoes work since the last commit; DDL or COMMIT lines that were
            // already committed stay in effect.
            quietly([&] { tx.rollback(); });
            throw scriptError(s, e);
        }
    }
    // Commits whatever the statements after the last commit point left open.
    tx.commit();
}

}  // namespace sv::fb
