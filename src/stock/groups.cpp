/*
 * Handles the group list's and the button-order window's work on Q_Grubu and Q_Stok. The group
 * functions act on whatever row Q_Grubu is on. ProductOrder checks the right, narrows Q_Stok to
 * one group and then starts its own unit of work on IBTransaction1. save commits that unit and
 * starts a new one, abandon rolls it back and drops it, and the destructor commits what remains
 * and puts Q_Stok back to every product.
 */
#include "groups.h"

#include "products.h"

#include <stdexcept>

namespace sv::stock {

void openGroupList(data::Tdm& dm)
{
    // Closing before opening makes the query run again, so the list shows rows changed elsewhere.
    dm.Q_Grubu->close();
    dm.Q_Grubu->open();
    dm.flags.KayitModu = 0;
}

void deleteGroup(data::Tdm& dm)
{
    // With no row there is nothing to delete, and nothing is committed.
    if (dm.Q_Grubu->isEmpty())
        return;
    dm.Q_Grubu->remove();
    dm.commitMain();
}

void clearGroupOrder(data::Tdm& dm)
{
    ds::Dataset* g = dm.Q_Grubu;
    // Each row is posted but nothing is committed, so a later commit or rollback decides whether
    // the cleared positions stay.
    for (g->first(); !g->eof(); g->next()) {
        g->edit();
        g->field("SIRA_NO").clear();
        g->post();
    }
}

bool setPosition(ds::Dataset& ds, const QString& typed)
{
    QVariant value;
    const QString t = typed.trimmed();
    // Trimmed empty text leaves `value` a null QVariant, which clears SIRA_NO. For example, " 7 "
    // stores 7, while "7a" returns false before edit(), so the row is untouched.
    if (!t.isEmpty()) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok)
            return false;
        value = n;
    }
    ds.edit();
    ds.field("SIRA_NO").setValue(value);
    return true;
}

ProductOrder::ProductOrder(data::Tdm& dm, int grubuId) : dm_(dm), grubuId_(grubuId)
{
    // The check comes before openProducts, so a refused window leaves Q_Stok as it was.
    if (!mayEditProducts(dm))
        throw std::runtime_error(kNoProductRight.toStdString());
    openProducts(dm, {.grubuId = grubuId});
    unit_.emplace(dm.IBTransaction1);
}

ProductOrder::~ProductOrder()
{
    // Whatever stayed is durable when the window goes.
    try {
        if (dm_.Q_Stok->isEditing())
            dm_.Q_Stok->post();
        if (unit_)
            unit_->commit();
        else
            dm_.commitMain();  // the list's own earlier work
    } catch (const std::exception& e) {
        qWarning("storing the button order failed: %s", e.what());
    }
    // Q_Stok back to every product: no later list finds it narrowed to this group
    try {
        // This has its own try, so a failed commit still puts Q_Stok back.
        closeProducts(dm_);
    } catch (const std::exception& e) {
        qWarning("closing the button order's products failed: %s", e.what());
    }
}

void ProductOrder::clear()
{
    // This is the same loop as clearGroupOrder, but it runs over Q_Stok, which holds only this
    // group's products.
    ds::Dataset* s = dm_.Q_Stok;
    for (s->first(); !s->eof(); s->next()) {
        s->edit();
        s->field("SIRA_NO").clear();
        s->post();
    }
}

void ProductOrder::save()
{
    // Posting first puts a pending in-place edit into the commit.
    if (dm_.Q_Stok->isEditing())
        dm_.Q_Stok->post();
    dm_.flags.KayitModu = 0;
    unit_->commit();
    unit_.emplace(dm_.IBTransaction1);  // what follows can be abandoned on its own again
}

void ProductOrder::abandon()
{
    ds::Dataset* s = dm_.Q_Stok;
    // A pending edit is cancelled before the rollback, so it is never posted.
    if (s->isEditing())
        s->cancel();
    if (unit_) {
        unit_->rollback();
        unit_.reset();
    }
    // Reopening shows the rolled-back values. The parameters are unchanged, so the list stays
    // narrowed to the group.
    s->close();
    s->open();
    dm_.flags.KayitModu = 0;
}

}  // namespace sv::stock
