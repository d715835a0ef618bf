// Silent printing to a printer named as the system's printer list names it.
//
// The report is rendered to PDF and handed to CUPS with the number of copies; no dialog. A
// printer the system does not have is an error and nothing is printed. Tests and the data
// module's tests swap the sink for a CapturePrintSink.
#pragma once

#include "platform/report/prepared.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sv::report {

class PrintSink {
public:
    virtual ~PrintSink() = default;
    virtual QStringList printers() const = 0;
    // The workstation's default printer; empty when it has none.
    virtual QString defaultPrinter() const { return {}; }
    // Sends one job; throws ReportError when the system refuses it.
    virtual void submit(const PreparedReport& report, const QString& printer, int copies) = 0;
};

// The system's printers through CUPS.
class CupsPrintSink : public PrintSink {
public:
    QStringList printers() const override;
    QString defaultPrinter() const override;
    void submit(const PreparedReport& report, const QString& printer, int copies) override;
    int lastJobId() const { return lastJob_; }

private:
    int lastJob_ = 0;
};

// Keeps what would have been printed.
class CapturePrintSink : public PrintSink {
public:
    struct Job {
        QString printer;
        int copies = 0;
        int pages = 0;
        QString text;  // PreparedReport::plainText()
    };
    // `defaultPrinter`: the workstation's default, one of `printers` (none: empty).
    explicit CapturePrintSink(QStringList printers, QString defaultPrinter = QString())
        : printers_(std::move(printers)), default_(std::move(defaultPrinter))
    {
    }
    QStringList printers() const override { return printers_; }
    QString defaultPrinter() const override { return default_; }
    void submit(const PreparedReport& report, const QString& printer, int copies) override
    {
        jobs.push_back({printer, copies, report.pageCount(), report.plainText()});
    }
    std::vector<Job> jobs;

private:
    QStringList printers_;
    QString default_;
};

// The sink printReport uses when none is given: CUPS unless a test installed another one.
PrintSink& defaultPrintSink();
void setDefaultPrintSink(PrintSink* sink);  // nullptr restores CUPS

// The printer a print goes to: the one named, or the workstation's default when the name is empty.
// Throws ReportError when the name is empty and there is no default, or the printer is unknown.
QString printerFor(const QString& printer, const PrintSink& sink);

// Prints `copies` copies (none when copies < 1) on printerFor(printer): nothing is sent when that
// throws.
void printReport(const PreparedReport& report, const QString& printer, int copies = 1, PrintSink* sink = nullptr);

}  // namespace sv::report
