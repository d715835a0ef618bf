// Silent printing to a printer named as the system's printer list names it.
//
// A page printer gets the report rendered to PDF, handed to CUPS with the number of copies; a
// thermal printer gets its own bytes (escpos.h) as a raw job, which CUPS passes to the device
// unchanged. No dialog. A printer the system does not have is an error and nothing is printed.
// Tests and the data module's tests swap the sink for a CapturePrintSink.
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
    // Sends bytes the printer reads as they are (a raw job); throws ReportError when the system
    // refuses it. A sink that cannot send raw jobs refuses every one.
    virtual void submitRaw(const QByteArray& bytes, const QString& printer, const QString& title);
};

// The system's printers through CUPS.
class CupsPrintSink : public PrintSink {
public:
    QStringList printers() const override;
    QString defaultPrinter() const override;
    void submit(const PreparedReport& report, const QString& printer, int copies) override;
    void submitRaw(const QByteArray& bytes, const QString& printer, const QString& title) override;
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
        QString text;    // PreparedReport::plainText(); empty for a raw job
        QByteArray raw;  // a raw job's bytes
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
        jobs.push_back({printer, copies, report.pageCount(), report.plainText(), {}});
    }
    void submitRaw(const QByteArray& bytes, const QString& printer, const QString&) override
    {
        jobs.push_back({printer, 1, 0, QString(), bytes});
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

// Sends bytes as one raw job, checking the printer name as printReport does.
void printRaw(const QByteArray& bytes, const QString& printer, const QString& title, PrintSink* sink = nullptr);

}  // namespace sv::report
