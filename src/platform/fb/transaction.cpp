/*
 * Wraps one Firebird transaction handle in Transaction::Impl, which starts lazily on first use and
 * is held in its connection's transaction set until the Transaction is destroyed. Every commit or
 * rollback, retaining or not, bumps a generation counter. A Savepoint records that counter when it
 * is created and counts as live only while the transaction is active and the counter is unchanged,
 * so a savepoint from an earlier run of the transaction is never released or rolled back to.
 * Savepoint commands and arbitrary SQL go through executeRaw, which prepares, executes and frees
 * one statement inside the active transaction.
 */
#include "fb_p.h"

#include <ibase.h>

#include <QRegularExpression>

namespace sv::fb {

using namespace Firebird;
using detail::call;
using detail::quietly;

namespace {

// The name is pasted into SQL text, so only a letter followed by up to 62 letters, digits,
// underscores or dollar signs passes; for example "SV_3" passes, while "3x" or "a b" throws Error.
QString checkedSavepointName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(name).hasMatch())
        throw Error(QStringLiteral("Invalid savepoint name: %1").arg(name));
    return name;
}

}  // namespace

// Returns at once if already started. Otherwise it asks the connection for its attachment and
// starts a read-write, read-committed transaction that uses record versions and does not wait on
// lock conflicts. Throws Error once the connection pointer has been cleared.
void Transaction::Impl::start()
{
    if (handle)
        return;
    if (!connection)
        throw Error(QStringLiteral("The database connection no longer exists"));
    IAttachment* attachment = connection->requireAttachment();
    detail::Xpb tpb(IXpbBuilder::TPB);
    tpb.tag(isc_tpb_write);
    tpb.tag(isc_tpb_read_committed);
    tpb.tag(isc_tpb_rec_version);
    tpb.tag(isc_tpb_nowait);
    handle = call([&](ThrowStatusWrapper* st) {
        return attachment->startTransaction(st, tpb.length(), tpb.buffer());
    });
}

// Starts the transaction on demand, so statements can run without an explicit start().
ITransaction* Transaction::Impl::requireActive()
{
    start();
    return handle;
}

void Transaction::Impl::commit()
{
    if (!handle)
        return;
    call([&](ThrowStatusWrapper* st) { handle->commit(st); });  // releases the handle
    // The generation bump makes every Savepoint taken so far report not live.
    handle = nullptr;
    ++generation;
}

void Transaction::Impl::rollback()
{
    if (!handle)
        return;
    // The handle is detached and the generation bumped before the call, so the Impl is left
    // inactive even when the rollback throws.
    ITransaction* h = std::exchange(handle, nullptr);
    ++generation;
    try {
        call([&](ThrowStatusWrapper* st) { h->rollback(st); });
    } catch (...) {
        h->release();  // the work is lost either way; do not keep a dead handle
        throw;
    }
}

// Prepares sql as dialect 3 against the active transaction, starting it if needed, executes it
// once and returns the statement type Firebird reports. The two scope guards free the statement
// and release the output metadata on both return and throw.
unsigned Transaction::Impl::executeRaw(const QString& sql)
{
    ITransaction* tra = requireActive();
    IAttachment* attachment = connection->requireAttachment();
    const QByteArray text = sql.toUtf8();
    return call([&](ThrowStatusWrapper* st) {
        IStatement* stmt = attachment->prepare(st, tra, text.size(), text.constData(),
                                               SQL_DIALECT_V6, 0);
        struct Free {
            IStatement* s;
            ~Free() { detail::freeStatement(s); }
        } guard{stmt};
        const unsigned type = stmt->getType(st);
        IMessageMetadata* out = stmt->getOutputMetadata(st);
        struct Release {
            IMessageMetadata* m;
            ~Release() { m->release(); }
        } outGuard{out};
        // A row returned by EXECUTE PROCEDURE and the like needs somewhere to land.
        QByteArray row(int(out->getMessageLength(st)), '\0');
        // Output metadata and a buffer are passed only when the statement has output columns; for
        // plain DML both are null.
        stmt->execute(st, tra, nullptr, nullptr, out->getCount(st) ? out : nullptr,
                      out->getCount(st) ? row.data() : nullptr);
        return type;
    });
}

// The Impl lives on the heap, so the pointer registered in the connection's set stays valid for
// the Transaction's lifetime.
Transaction::Transaction(Connection& connection)
    : connection_(connection), impl_(std::make_unique<Impl>())
{
    impl_->connection = connection.impl();
    impl_->connection->transactions.insert(impl_.get());
}

// Unfinished work is rolled back with errors swallowed; the Impl is unregistered only if the
// connection pointer is still set.
Transaction::~Transaction()
{
    quietly([&] { impl_->rollback(); });
    if (impl_->connection)
        impl_->connection->transactions.erase(impl_.get());
}

void Transaction::start() { impl_->start(); }
bool Transaction::isActive() const { return impl_->handle != nullptr; }
void Transaction::commit() { impl_->commit(); }
void Transaction::rollback() { impl_->rollback(); }

// The handle stays active, but earlier savepoints stop being live because the generation changes.
// Does nothing when not started.
void Transaction::commitRetaining()
{
    if (impl_->handle) {
        call([&](ThrowStatusWrapper* st) { impl_->handle->commitRetaining(st); });
        ++impl_->generation;
    }
}

void Transaction::rollbackRetaining()
{
    if (impl_->handle) {
        // Bumped before the call, so earlier Savepoints stop being live even if the call throws.
        ++impl_->generation;
        call([&](ThrowStatusWrapper* st) { impl_->handle->rollbackRetaining(st); });
    }
}

quint64 Transaction::generation() const
{
    return impl_->generation;
}

// ------------------------------------------------------------------ Savepoint

Savepoint::Savepoint(Transaction& transaction)
    : tr_(transaction), name_(QStringLiteral("SV_%1").arg(++transaction.impl()->savepoints))
{
    // The name comes from a per-transaction counter, so the third savepoint is "SV_3". Creating it
    // starts the transaction if needed, and the recorded generation ties it to this run of the
    // transaction.
    tr_.savepoint(name_);
    generation_ = tr_.generation();
}

// A savepoint left live, neither released nor rolled back, is rolled back to on destruction, with
// errors swallowed.
Savepoint::~Savepoint()
{
    if (isLive())
        quietly([&] { tr_.rollbackToSavepoint(name_); });
}

// For example, after commitRetaining the handle is still active but the generation differs, so
// this returns false.
bool Savepoint::isLive() const
{
    return !done_ && tr_.isActive() && tr_.generation() == generation_;
}

void Savepoint::release()
{
    if (isLive())
        tr_.releaseSavepoint(name_);
    // Set even when not live, so later calls and the destructor do nothing.
    done_ = true;
}

void Savepoint::rollback()
{
    if (isLive())
        tr_.rollbackToSavepoint(name_);
    done_ = true;
}

// Each savepoint command validates the name before joining it to the SQL text.
void Transaction::savepoint(const QString& name)
{
    impl_->executeRaw(QStringLiteral("SAVEPOINT ") + checkedSavepointName(name));
}

void Transaction::rollbackToSavepoint(const QString& name)
{
    impl_->executeRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + checkedSavepointName(name));
}

void Transaction::releaseSavepoint(const QString& name)
{
    impl_->executeRaw(QStringLiteral("RELEASE SAVEPOINT ") + checkedSavepointName(name));
}

// The statement type that executeRaw returns is discarded.
void Transaction::execute(const QString& sql)
{
    impl_->executeRaw(sql);
}

}  // namespace sv::fb
