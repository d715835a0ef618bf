// One unit of work: a multi-step change that is committed whole or not at all.
#pragma once

#include "platform/fb/fb.h"

namespace sv::data {

// Everything done on the transaction while the unit is open is committed once, by commit();
// leaving the scope otherwise (an error, an early return) rolls it back to where the unit
// began, never touching work done before it. A unit opened while another is open on the same
// transaction joins it: its commit() only keeps its part, and the outermost unit commits.
// The data module's rules that commit after a post (Tdm::commitMain) join an open unit too,
// so a change made of several posts is never made durable half-way.
class UnitOfWork {
public:
    explicit UnitOfWork(fb::Transaction& transaction);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    void commit();
    // Undoes the unit's work now (the destructor would do it too).
    void rollback();
    bool isOutermost() const { return outermost_; }

    // Whether a unit is open on the transaction.
    static bool isOpen(const fb::Transaction& transaction);

private:
    fb::Transaction& tr_;
    fb::Savepoint savepoint_;
    bool outermost_;
    bool open_ = true;
    void leave();
};

}  // namespace sv::data
