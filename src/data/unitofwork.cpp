#include "unitofwork.h"

#include <QHash>

namespace sv::data {

namespace {

// Open units per transaction (there is one thread).
QHash<const fb::Transaction*, int>& depth()
{
    static QHash<const fb::Transaction*, int> open;
    return open;
}

}  // namespace

UnitOfWork::UnitOfWork(fb::Transaction& transaction)
    : tr_(transaction), savepoint_(transaction), outermost_(depth().value(&transaction) == 0)
{
    ++depth()[&tr_];
}

UnitOfWork::~UnitOfWork()
{
    leave();  // the savepoint's destructor rolls back what was not kept
}

void UnitOfWork::leave()
{
    if (!open_)
        return;
    open_ = false;
    if (--depth()[&tr_] <= 0)
        depth().remove(&tr_);
}

void UnitOfWork::commit()
{
    savepoint_.release();
    const bool outermost = outermost_ && open_;
    leave();
    if (outermost)
        tr_.commitRetaining();
}

void UnitOfWork::rollback()
{
    savepoint_.rollback();
    leave();
}

bool UnitOfWork::isOpen(const fb::Transaction& transaction)
{
    return depth().value(&transaction) > 0;
}

}  // namespace sv::data
