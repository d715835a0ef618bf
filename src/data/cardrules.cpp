/*
 * Runs a card's dataset through append, post and cancel, keeping KayitModu at 2 while a row is
 * pending and at 0 once it is saved or abandoned.
 */
#include "data/cardrules.h"

namespace sv::data {

bool newCardRow(data::Tdm& dm, ds::Dataset& ds)
{
    if (rowPending(dm))
        return false;
    ds.append();
    dm.flags.KayitModu = 2;
    return true;
}

void saveCardRow(data::Tdm& dm, ds::Dataset& ds)
{
    if (!ds.isEditing())
        ds.edit();
    ds.post();
    dm.commitMain();
    dm.flags.KayitModu = 0;
}

void abandonCardRow(data::Tdm& dm, ds::Dataset& ds)
{
    if (ds.isEditing())
        ds.cancel();
    dm.flags.KayitModu = 0;
}

}  // namespace sv::data
