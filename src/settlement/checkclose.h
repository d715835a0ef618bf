// Closing the selected table's main check in cash, without widgets: the cash window and the
// benchmarks call these and show what they return.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sv::settlement {

// The change the cash window shows for the amount typed: 0 for an empty entry, otherwise the
// entry minus the amount due (negative when the guest gave too little). Nothing when the entry
// is not a number.
std::optional<double> changeFor(const QString& received, double due);

// The registers in KASA_ID order, read into WorkQuery7, which stays open on them; their names.
QStringList openRegisterList(data::WorkQueries& work);
// The register of that exact name in the list WorkQuery7 holds (the first one in KASA_ID order
// when two share the name); 0 when there is none.
int registerByName(data::WorkQueries& work, const QString& name);

struct CashCloseResult {
    enum class Outcome {
        Closed,   // the check is closed and its movement booked, both committed
        NotOpen,  // the check was no longer open in the database: nothing written, data re-read
        DueChanged,  // its lines changed since the cashier saw the due: nothing written, the
                     // check re-read; amount is the new due
    };
    Outcome outcome = Outcome::Closed;
    int adisyonId = 0;
    double amount = 0;      // GIREN of the movement booked
    bool printed = false;   // the receipt went to the printer
    // Failures after the commit (saving the settings row, the receipt, re-reading): the close
    // stands, the user is told.
    QStringList problems;
};

// Closes the check Q_Adisyon stands on (the selected table's open main check) in cash and books
// its amount due as an income movement of register kasaId. The check's totals, its state and the
// movement are written in one unit: both are committed, or on an error neither is and the error
// is thrown (fb::Error). Only a check still open and valid in the database is closed, and only
// for the due the cashier was shown (qry_Sum): the sums are read from its valid lines inside the
// unit, and when another workstation changed them meanwhile nothing is booked. After the
// commit: the settings row is saved when it was edited, the receipt printed when NAKIT_FIS_FT
// is "True", the table's button painted free and the sales datasets re-read.
CashCloseResult closeCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId);

// The card close: the same unit, with the amount as the part paid by card (B_TUTAR,
// TAHSILAT_ID 2) and booked as an income movement of the POS account bankaId.
CashCloseResult closeCheckByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId);

// What a close is paid with, and the register or account that receives it.
struct Tender {
    enum class Kind { Cash, Card };
    Kind kind = Kind::Cash;
    int accountId = 0;
};
CashCloseResult closeCheck(data::Tdm& dm, data::WorkQueries& work, const Tender& tender);

// The POS accounts (T_BANKA.HESAP_TIP_ID 1) in BANKA_ID order, read into WorkQuery7; their names.
QStringList openPosAccountList(data::WorkQueries& work);
// The POS account of that exact name in the list WorkQuery7 holds; 0 when there is none.
int posAccountByName(data::WorkQueries& work, const QString& name);

// The text shown to the user when a check was closed meanwhile.
QString checkClosedMessage();
// The text shown when the check's due changed under the cashier.
QString dueChangedMessage(double due);

}  // namespace sv::settlement
