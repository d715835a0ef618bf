// Internals shared by the wrapper's sources; not for use outside src/platform/fb.
#pragma once

#include "fb.h"

#include <firebird/Interface.h>

#include <set>

namespace sv::fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// Turns the status of a failed call into our Error (message, gds codes, sqlcode).
Error toError(Firebird::IStatus* status);

// Runs fn(ThrowStatusWrapper*) with a fresh status; Firebird exceptions leave as Error.
template <typename Fn>
auto call(Fn&& fn) -> decltype(fn(static_cast<Firebird::ThrowStatusWrapper*>(nullptr)))
{
    Firebird::IStatus* status = master()->getStatus();
    Firebird::ThrowStatusWrapper wrapper(status);
    struct Disposer {
        Firebird::IStatus* s;
        ~Disposer() { s->dispose(); }
    } disposer{status};
    try {
        return fn(&wrapper);
    } catch (const Firebird::FbException& e) {
        throw toError(e.getStatus());
    }
}

// Swallows any failure: for destructors and clean-up after an earlier error.
template <typename Fn>
void quietly(Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

// Frees a statement on the server and drops our reference, even when freeing fails.
void freeStatement(Firebird::IStatement* statement) noexcept;

// A DPB/TPB built with IUtil's builder; owns the builder.
class Xpb {
public:
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void tag(unsigned char tag);
    void text(unsigned char tag, const QByteArray& value);
    void number(unsigned char tag, int value);
    const unsigned char* buffer() const;
    unsigned length() const;

private:
    Firebird::IXpbBuilder* builder_ = nullptr;
};

// The attachment DPB for a connection string: credentials, UTF-8 text, dialect 3, and
// forced embedded access for local paths.
void fillConnectDpb(Xpb& dpb, const QString& connectionString, const Credentials& credentials);

// Lives exactly as long as an attachment. Interfaces obtained from the attachment (statements,
// cursors) watch it: once it is gone they may only be released, as closing a cursor of a
// detached attachment crashes inside the client library.
struct Session {};
}  // namespace sv::fb::detail

namespace sv::fb {

struct Connection::Impl {
    Firebird::IAttachment* attachment = nullptr;
    std::shared_ptr<detail::Session> session;  // set while attached
    std::set<Transaction::Impl*> transactions;  // every Transaction object of this connection

    Firebird::IAttachment* requireAttachment() const;
};

struct Transaction::Impl {
    Connection::Impl* connection = nullptr;  // null once the Connection object is gone
    Firebird::ITransaction* handle = nullptr;
    quint64 generation = 0;     // moves at every commit or rollback, retaining or not
    int savepoints = 0;         // savepoints taken so far, for unique names

    void start();
    Firebird::ITransaction* requireActive();  // starts the transaction when needed
    void commit();
    void rollback();
    // Runs SQL as is (no :NAME parsing) and returns the statement type (isc_info_sql_stmt_*).
    unsigned executeRaw(const QString& sql);
};

}  // namespace sv::fb
