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
    qint64 cancelledAt = 0;
    int deletedCheck = 0;   // a saved check deleted
    bool connectionLost = false;  // the server went away during the action: its work may or may not stand
    bool uncertain = false;       // the action wrote something the terminal cannot name
    std::vector<Booking> bookings;
};

// What the terminal's database gives it to work with; an action without its means is skipped.
struct Means {
    int registerId = 0;      // the first register (T_KASA)
    int posAccountId = 0;    // the first POS account (T_BANKA.HESAP_TIP_ID 1)
    int customerId = 0;      // the first customer (T_CARI)
    std::vector<int> stockProducts;  // physical stock: goods and raw materials
};
Means readMeans(data::Tdm& dm, data::WorkQueries& work);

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
// The card window on the selected table's check, confirmed on the POS account.
ActionResult closeByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId);
// The customer-account window: the whole check on the customer's account.
ActionResult closeOnAccount(data::Tdm& dm, data::WorkQueries& work, int cariId);
// The partial collection window: half the due (whole lira) in cash, the rest on the card as the
// window suggests it.
ActionResult closeSplit(data::Tdm& dm, data::WorkQueries& work, int kasaId, int bankaId);
// The discount window: a percentage typed on the selected table's check.
ActionResult discount(data::Tdm& dm, int percent);
// The move, merge and split windows, with the target chosen among `tables` (the served ones).
ActionResult moveTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick);
ActionResult mergeTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick);
// The split wizard: one unit of a line (picked by `pick`) onto a free served table.
ActionResult splitTable(data::Tdm& dm, data::WorkQueries& work, const std::vector<int>& tables, quint64 pick);
// The sub-check window: one unit of a line set apart and paid in cash on the register.
ActionResult paySubCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId, quint64 pick);
// The saved checks list: deleting one, and copying one's order onto the selected table (the
// terminal picks among the checks it closed itself, so a restaurant's own history is left alone).
ActionResult deleteSavedCheck(data::Tdm& dm, int adisyonId);
ActionResult copySavedCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId);
// The stock receipt or issue card: a new document tagged `tag` (FIS_NO) with `quantity` units of
// the product, saved. And "&SiL" on one of the live documents of the run's tags.
ActionResult stockDocument(data::Tdm& dm, bool receipt, int stokId, int quantity, const QString& tag);
ActionResult deleteStockDocument(data::Tdm& dm, bool receipt, const QString& tag);
// The register's movement card: a new income movement tagged `tag` (ACIKLAMA), or the movement of
// that tag changed to `amount`. And the list's "delete" on it.
ActionResult saveRegisterMovement(data::Tdm& dm, int kasaId, const QString& tag, double amount, bool isNew);
ActionResult deleteRegisterMovement(data::Tdm& dm, int kasaId, const QString& tag);
// After a quiet second: what the panel shows of its table against the database; empty when equal.
QString panelDifference(data::Tdm& dm);
// One tick of the panel's timer (the change check every few ticks).
ActionResult timerTick(data::Tdm& dm, data::WorkQueries& work);
// The panel skips its tick while a sale is being edited.
bool panelBusy(data::Tdm& dm);

}  // namespace sv::load
