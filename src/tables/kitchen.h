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

// Prints the kitchen ticket on YAZICI_2: what is still to be sent of the selected check, as the
// database has it now, with the units of it paid on a sub-check before they were sent
// (Tdm::qry_MutfakHareket). A check cancelled elsewhere is never claimed: data::Refused with
// "Adisyon Kapalı" and the table re-read; a paid check's units still go. Those units are claimed first (YAZDIR_CIKAN := the MIKTAR read, only
// where the line is still as read), the ticket prints exactly what was claimed, and the claim
// is committed after the print: two workstations never send the same unit, a mark never moves
// back, and a failed print (report::ReportError) marks nothing. A line changing under the claim
// is read again; when that keeps happening data::Refused is thrown. A line another
// workstation is claiming at that moment is waited out for a moment (data::retryOnLockConflict)
// before its lock conflict is told. The lines are re-read afterwards. Returns the lines sent.
int printKitchenTicket(data::Tdm& dm);

}  // namespace sv::tables
