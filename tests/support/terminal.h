// A workstation at the counter for tests: a Workstation (settings and data module on a fresh copy
// of the demo restaurant, or on another terminal's database) with work queries of its own, the
// sales datasets open and the helpers every table, settlement and several-workstation test
// uses. PanelTerminal (panelterminal.h) adds the table panel.
//
//     test::Terminal a, b(a.w.mainDb());          // two workstations on one database
//     a.add(5, "ÇAY");                            // a tea on table 5
//     QCOMPARE(b.scalar("SELECT ..."), ...);      // what the other one sees
#pragma once

#include "data/u_Degiskenler.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace sv::test {

struct TerminalSetup {
    // T_AYAR values stored besides the user's name (KULLANICI_ADI)
    std::vector<std::pair<const char*, const char*>> ayar = {};
    const char* user = "admin";
    // Q_Kullanici on user 1 (the administrator, every right), as after that user's login
    bool loggedIn = false;
    // the sales datasets open (SatisTablolariAc) before the test starts
    bool openSales = true;
};

class Terminal {
public:
    // mainDb empty: a fresh copy of the demo restaurant. The panel's timer is off
    // (MASA_ZAMANLAYICI "False") so only the test moves time.
    explicit Terminal(const QString& mainDb = QString(), const TerminalSetup& setup = {});
    virtual ~Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    Workstation w;
    data::WorkQueries work{w.dm()};

    data::Tdm& dm() { return w.dm(); }
    // Q_Masa on the table; a failure when there is no such table.
    void select(int masa);
    // The demo product of that name.
    int stok(const char* name);
    // A line of the product on the table's check (opened when there is none), as its button does.
    tables::AddResult add(int masa, int stokId);
    tables::AddResult add(int masa, const char* product);
    // The current check's ADISYON_ID.
    int check();
    // What another workstation sees (committed work only).
    QVariant scalar(const QString& sql);
    // What this workstation's own transaction sees, committed or not.
    QVariant own(const QString& sql);
};

}  // namespace sv::test
