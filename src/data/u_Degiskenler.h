// Shared state of a running workstation: the run-time flags every window reads and sets, the
// shared work queries, and the routines several windows share (Tdegiskenler).
#pragma once

#include "data/backup.h"
#include "platform/dataset/dataset.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace sv::data {

class Tdm;

// Plain integers, 0 at start. What each value means is where it is set.
struct Flags {
    int GirisDurum = 0;     // 1 after a successful login
    int KayitModu = 0;      // 2 while a definition or movement row is inserted or edited
    int AyarModu = 0;       // 2 once the settings row was put in edit mode in this run
    int HareketModu = 0;    // 1 commit after every stored check line; 2 hold commits
    int ParcaModu = 0;      // 1 a second check belongs to the current table; 2 to the split's target
};

// Work of the program's own on a row that the edit rules watch (the table's total after a stored
// line, a table's opening time, a movement marked deleted) is never a row the user is entering:
// for the life of this scope whatever those rules set, KayitModu is left as it was found, so no
// card is refused a new row or asks about unsaved work afterwards.
class OwnRowWork {
public:
    explicit OwnRowWork(Flags& flags) : flags_(flags), kayitModu_(flags.KayitModu) {}
    ~OwnRowWork() { flags_.KayitModu = kayitModu_; }
    OwnRowWork(const OwnRowWork&) = delete;
    OwnRowWork& operator=(const OwnRowWork&) = delete;

private:
    Flags& flags_;
    int kayitModu_;
};

// WorkQuery1 … WorkQuery10 on the main connection, for ad-hoc SQL: a user sets the statement,
// its parameters, and opens or runs it. WorkSource1 follows WorkQuery4, WorkSource2 WorkQuery10.
class WorkQueries {
public:
    explicit WorkQueries(Tdm& dm);
    ~WorkQueries();

    ds::Dataset& operator[](int number);  // 1 … 10
    ds::Dataset* WorkSource1() { return &(*this)[4]; }
    ds::Dataset* WorkSource2() { return &(*this)[10]; }
    // Drops prepared statements after the main connection changed.
    void unprepareAll();

private:
    std::array<std::unique_ptr<ds::Dataset>, 10> queries_;
};

class Tdegiskenler {
public:
    Tdegiskenler(Tdm& dm, WorkQueries& work) : dm_(dm), work_(work) {}

    // The group and product queries of the order-entry panel (WorkQuery4 and WorkQuery5).
    void GrupStokAc();
    // Opens the sales datasets together: Q_Masa, Q_Adisyon, Q_Stok, Q_Stok_Hareket, IBQuery1.
    void SatisTablolariAc();

    // One tick of Timer1: counts it and runs the change check every TCP_ID_SURE ticks (when
    // TCP_ID is "True"; a period below 1 means off) and the minutes refresh every 25 ticks.
    // The caller skips ticks while the user is in the middle of something (see the panel).
    void timerTick();
    // Looks for check lines changed by other workstations; when there are, re-reads the sales
    // datasets (keeping the selected table and line) and repaints every table. True when it
    // re-read.
    bool HareketKontrol();
    // Refreshes the captions (minutes) of the occupied tables only.
    void MasaSureYenile();
    // Paints every table's button as the database has the table now.
    void RepaintAllTables();
    // The backup's copy: a file, or a folder with everything in it, to target, database files
    // as their online backups (copyForBackup in backup.h).
    static bool YedekKopyala(const QString& source, const QString& target, const DatabaseAccess& access = {},
                             const BackupProgress& progress = {}, QString* error = nullptr)
    {
        return copyForBackup(source, target, access, progress, error);
    }

private:
    Tdm& dm_;
    WorkQueries& work_;
};

}  // namespace sv::data
