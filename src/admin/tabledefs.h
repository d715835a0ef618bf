// Table definitions (T_MASA through Q_Masa): the list's opening and deletion, the card's name.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::admin {

inline const QString kOccupiedTable = QStringLiteral("Açık masa silinemez!");
inline const QString kDeleteTableQuestion = QStringLiteral("Masa kalıcı olarak silinecek! Onaylıyor musunuz?");
inline const QString kTableNameRequired = QStringLiteral("Masa tanımlayınız!");

// Re-reads Q_Masa (staying on the same table when it is still there) and clears KayitModu.
void openTableList(data::Tdm& dm);

// Whether the current table has a running check, as the database has it now (the row is re-read:
// another workstation may have opened or closed its check since the list was read).
bool currentTableOccupied(data::Tdm& dm);

// Deletes the current table and commits; false, deleting nothing, when it is occupied.
bool deleteTable(data::Tdm& dm);

// What the card stores for a typed name: upper case by Turkish rules ("izmir" -> "İZMİR").
QString tableName(const QString& typed);

}  // namespace sv::admin
