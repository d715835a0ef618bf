// What every card window does when it is closed with a row still being entered.
#pragma once

#include "data/datamodule.h"

namespace sv::windowkit {

// Asks whether the unsaved row may be abandoned; abandons it on Yes. True when the card may close.
bool mayCloseCard(data::Tdm& dm, ds::Dataset& ds);

}  // namespace sv::windowkit
