// Drawing a code from the numbering row (T_NUMARATOR): the prefix of its kind followed by the
// next number. The counter is raised on the server in one statement and committed at once, in a
// transaction of its own, so two workstations pressing "Üret" together never get the same code
// and the main transaction's pending work is neither committed nor held up by it. A drawn number
// stays used even when the card is then cancelled.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::data {

enum class CodeKind { Stok, Cari };

// The prefix immediately followed by the new counter in decimal ("STK" and 41 -> "STK41"; an
// empty prefix gives the bare number). A counter still held by another workstation's pending edit
// is retried for a moment; then the lock conflict (fb::Error) is thrown, and so is any other error.
// T_Numarator, when open and browsing, is re-read so the numbering window shows the new counter.
QString drawCode(data::Tdm& dm, CodeKind kind);

}  // namespace sv::data
