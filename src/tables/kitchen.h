// The kitchen ticket and the receipts of the selected table's open check, without widgets.
// All of them go through the data module's report frame and the printers of the settings.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::tables {

// The receipt templates of the table panel.
enum class Receipt { Adisyon, Mutfak, Paket, Veresiye };

struct ReceiptTemplate {
    QString name;          // rapor/<name>.xml
    const char* printer;   // T_AYAR column naming its printer
};
ReceiptTemplate receiptTemplate(Receipt receipt);

// Binds the report slots a receipt's template reads: the check, its lines and (except for the
// kitchen ticket) its sums.
void bindReceipt(data::Tdm& dm, Receipt receipt);

// Prints the check receipt (YAZICI_1) or the package receipt (YAZICI_3). Nothing is stored.
// A missing template or unknown printer throws report::ReportError.
void printReceipt(data::Tdm& dm, Receipt receipt);

// Prints the kitchen ticket on YAZICI_2, then marks what it printed as sent: each line the
// template printed gets YAZDIR_CIKAN := the MIKTAR it was printed with, by its SN, in one
// transaction committed after the print. A failed print throws report::ReportError and marks
// nothing. Lines the ticket did not print — cancelled lines, lines another terminal added or
// raised meanwhile — stay to be sent. The lines are re-read afterwards. Returns the lines marked.
int printKitchenTicket(data::Tdm& dm);

}  // namespace sv::tables
