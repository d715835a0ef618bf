// The rules every definition card shares: "&Yeni" is refused while a row is being entered or
// edited, "&Kaydet" posts and commits, and closing with a pending row asks first.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::data {

inline const QString kNewCardRefused = QStringLiteral("kayıt ekleme yada düzenleme modunda yeni kart açılamaz");
inline const QString kCardNotSaved = QStringLiteral("Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");

// A row is being entered or edited somewhere (KayitModu 2): "&Yeni" refuses and closing asks.
inline bool rowPending(const data::Tdm& dm) { return dm.flags.KayitModu == 2; }

// "&Yeni": appends a row and marks it pending; false (and nothing changes) while one is pending.
bool newCardRow(data::Tdm& dm, ds::Dataset& ds);

// "&Kaydet" after validation: into edit state when browsing, post, commit, KayitModu 0. A database
// error leaves the row and KayitModu as they are, so closing still asks.
void saveCardRow(data::Tdm& dm, ds::Dataset& ds);

// Closing with Yes to kCardNotSaved: the pending insert or edit is cancelled, KayitModu 0.
void abandonCardRow(data::Tdm& dm, ds::Dataset& ds);

}  // namespace sv::data
