// Wires the line operations, the kitchen ticket and the receipts into a table panel.
#pragma once

#include "data/datamodule.h"

class TL_Adisyon;

namespace sv::tables {

void registerLineCommands(TL_Adisyon& panel, data::Tdm& dm);

}  // namespace sv::tables
