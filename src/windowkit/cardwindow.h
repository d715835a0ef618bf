// What every card window does when it is closed with a row still being entered.
#pragma once

#include "data/cardrules.h"
#include "data/datamodule.h"

namespace sv::windowkit {

// Asks whether the unsaved row may be abandoned; abandons it on Yes. True when the card may close.
// `question` is the card's own wording of data::kCardNotSaved.
bool mayCloseCard(data::Tdm& dm, ds::Dataset& ds, const QString& question = data::kCardNotSaved);

}  // namespace sv::windowkit
