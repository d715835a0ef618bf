// The report object of the program: three data slots, one loaded template, and the ways a
// template is used — print silently, export, or (in sv_report_widgets) preview and design.
//
//   sv::report::Report report;                       // templates in <program>/rapor/
//   report.data().bind(0, checkSource);              // ds_Dataset1
//   report.data().bind(1, linesSource);              // ds_Dataset2
//   report.load("mutfakfisi");                       // throws ReportError: missing / faulty template
//   report.print(printerName);                       // throws ReportError: unknown printer
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/engine.h"
#include "platform/report/escpos.h"
#include "platform/report/prepared.h"
#include "platform/report/printing.h"
#include "platform/report/template.h"

#include <optional>

namespace sv::report {

class Report {
public:
    explicit Report(QString programDir = QString());

    ReportData& data() { return data_; }
    const ReportData& data() const { return data_; }
    QString programDir() const;

    // A name is looked up as <programDir>/rapor/<name>.xml; a path is taken as it is. The
    // previous template is dropped first, so after a failed load nothing can be printed.
    void load(const QString& nameOrPath);
    bool isLoaded() const { return tmpl_.has_value(); }
    const ReportTemplate& reportTemplate() const;
    QString templatePath() const { return path_; }

    PreparedReport prepare(PrepareOptions options = {}) const;
    void print(const QString& printer, int copies = 1, PrintSink* sink = nullptr) const;
    // The same on a thermal printer: `copies` tickets in ESC/POS as one raw job.
    void printEscPos(const QString& printer, const EscPosOptions& options, int copies = 1,
                     PrintSink* sink = nullptr) const;
    QStringList exportTo(const QString& file) const;

private:
    QString programDir_;
    ReportData data_;
    std::optional<ReportTemplate> tmpl_;
    QString path_;
};

}  // namespace sv::report
