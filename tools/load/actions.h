// What a waiter or cashier does at a terminal, as the table panel and the cash window do it,
// and what the program answered. Every call into the order-entry and settlement operations of
// the load tool is in actions.cpp.
#pragma once

#include "journal.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <optional>
#include <vector>

namespace sv::load {

// What the panel shows: the selected table, its open check as last read, and the check's lines.
struct ScreenLine {
    int sn = 0;
    double quantity = 0;
};
struct Screen {
    int table = 0;  // MASA_ID; 0 when none is selected
    int check = 0;  // ADISYON_ID of its open main check; 0 when it shows none
    std::vector<ScreenLine> lines;
};
Screen screen(data::Tdm& dm);

// The tables and products of the panel's buttons, in the panel's order.
std::vector<int> tableIds(data::Tdm& dm);
std::vector<int> productIds(data::Tdm& dm);

// What the program answered. The changes carry no times yet: the caller knows when it asked.
struct ActionResult {
    Outcome outcome = Outcome::Ok;
    QString message;
    std::vector<QuantityChange> changes;
    std::vector<int> cancelledLines;
    std::optional<CheckClose> closed;
    int cancelledCheck = 0;
};

// Opens the panel: the sales datasets, the logged-in user, and what the panel sets at start.
void openPanel(data::Tdm& dm, data::WorkQueries& work);

// A table button.
ActionResult selectTable(data::Tdm& dm, int masaId);
// A product button on the selected table.
ActionResult addProduct(data::Tdm& dm, data::WorkQueries& work, int stokId);
// The line is picked in the grid, then +1, -1 or "cancel line" (confirmed).
ActionResult raiseLine(data::Tdm& dm, int sn);
ActionResult lowerLine(data::Tdm& dm, int sn);
ActionResult cancelLine(data::Tdm& dm, int sn);
// The kitchen ticket of the selected table's check.
ActionResult printKitchenTicket(data::Tdm& dm);
// The cash window on the selected table's check, confirmed at once on the first register.
ActionResult closeInCash(data::Tdm& dm, data::WorkQueries& work);
// "Cancel check" (confirmed).
ActionResult cancelCheck(data::Tdm& dm);
// One tick of the panel's timer (the change check every few ticks).
ActionResult timerTick(data::Tdm& dm, data::WorkQueries& work);
// The panel skips its tick while a sale is being edited.
bool panelBusy(data::Tdm& dm);

}  // namespace sv::load
