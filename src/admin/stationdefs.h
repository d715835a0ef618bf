// Kitchen station definitions (T_ISTASYON) and the station each product group is sent to
// (T_GRUBU.ISTASYON_ID), without widgets. Every change is committed at once on the main
// database; a refused one throws std::runtime_error with the message for the user and changes
// nothing.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <vector>

namespace sv::admin {

struct StationDef {
    int id = 0;
    QString name;
    QString printer;  // empty: the kitchen printer of the settings, or the display
    bool display = false;
    int warningMinutes = 10;  // a card on the display turns amber after these
    int lateMinutes = 20;     // and red after these
};

struct GroupStation {
    int groupId = 0;
    QString group;
    int stationId = 0;  // the kitchen when the group names none or one that is gone
};

inline const QString kStationNameEmpty = QStringLiteral("İstasyon adı boş olamaz.");
inline const QString kStationNameTaken = QStringLiteral("Bu isimde bir istasyon zaten var.");
inline const QString kStationMinutes =
    QStringLiteral("Uyarı süresi en az 1 dakika, geç süresi uyarı süresinden uzun olmalı.");
inline const QString kStationGone = QStringLiteral("İstasyon bulunamadı; başka bir bilgisayardan silinmiş olabilir.");
inline const QString kKitchenNotDeletable = QStringLiteral("Mutfak istasyonu silinemez.");
inline const QString kGroupGone = QStringLiteral("Grup bulunamadı; başka bir bilgisayardan silinmiş olabilir.");
inline const QString kDeleteStationQuestion =
    QStringLiteral("İstasyon silinecek; gruplarının fişleri mutfağa gidecek. Onaylıyor musunuz?");

// The stations in the order they were made (the kitchen first).
std::vector<StationDef> stations(data::Tdm& dm);
// Adds a station (the name trimmed, unique whatever its case); returns its number.
int addStation(data::Tdm& dm, const StationDef& station);
// Stores the name, printer, display and minutes of station `station.id`.
void updateStation(data::Tdm& dm, const StationDef& station);
// Deletes a station other than the kitchen; its groups go back to the kitchen in the same unit.
// The tickets it was sent stay as they were.
void deleteStation(data::Tdm& dm, int stationId);

// Every product group with the station it is sent to, by name.
std::vector<GroupStation> groupStations(data::Tdm& dm);
// Sends group `groupId` to station `stationId` (which must still be there).
void setGroupStation(data::Tdm& dm, int groupId, int stationId);

}  // namespace sv::admin
