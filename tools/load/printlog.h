// The terminals' printers: a print sink that writes every job to a log file instead of paper.
//
// The shipped kitchen ticket shows quantities and product names but not which line a row
// belongs to, and two rows may name the same product. A terminal therefore prints with a copy of
// the ticket that carries one extra, tiny text per row, "@<SN>x<units>", read from the same row
// and under the same filter as the ticket's own quantity; the sink reads those markers.
#pragma once

#include "platform/report/printing.h"

#include <QFile>

namespace sv::load {

// The printer the terminals' settings name for the kitchen (YAZICI_2).
inline const QString kKitchenPrinter = QStringLiteral("MUTFAK");

class PrintLog : public report::PrintSink {
public:
    explicit PrintLog(const QString& path);
    QStringList printers() const override { return {kKitchenPrinter}; }
    // Appends {"at", "printer", "copies", "lines": [{"sn", "quantity"}]} and flushes, so the
    // log holds every job that reached the printer even if the terminal dies afterwards.
    void submit(const report::PreparedReport& report, const QString& printer, int copies) override;

private:
    QFile file_;
};

// The kitchen ticket template with the row markers, from the shipped one built into this tool.
// Throws std::runtime_error when the shipped ticket has no row band over the lines.
QByteArray markedKitchenTicket();

// Writes markedKitchenTicket() to <folder>/rapor/mutfakfisi.xml.
void installKitchenTicket(const QString& folder);

}  // namespace sv::load
