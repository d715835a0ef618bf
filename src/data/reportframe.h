// The data module's report frame: three slots bound to datasets, and printing a template
// silently to the printer the settings name for it. Preview and design windows take the
// prepared report and the template path from here.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/report/report.h"

namespace sv::data {

class Tdm;

// A dataset as a report slot: its rows (all fetched), columns and current row.
class DatasetSource : public report::ReportDataSource {
public:
    explicit DatasetSource(ds::Dataset& dataset);
    int rowCount() const override { return ds_.recordCount(); }
    QStringList columns() const override { return ds_.fieldNames(); }
    QVariant value(int row, const QString& column) const override;
    int currentRow() const override { return qMax(0, ds_.currentRow()); }

private:
    ds::Dataset& ds_;
};

class ReportFrame {
public:
    explicit ReportFrame(Tdm& dm) : dm_(dm) {}

    // What ds_Dataset1 … ds_Dataset3 hold; each printing command binds every slot it uses.
    ds::Dataset* dt_Dataset1 = nullptr;
    ds::Dataset* dt_Dataset2 = nullptr;
    ds::Dataset* dt_Dataset3 = nullptr;
    void bind(ds::Dataset* d1, ds::Dataset* d2 = nullptr, ds::Dataset* d3 = nullptr);

    QString templatePath(const QString& name) const;
    report::ReportData data() const;

    // Loads the template and prints it on the printer named by the settings column
    // (YAZICI_1 …) without a dialog. A missing template or unknown printer throws
    // report::ReportError and nothing is printed.
    void print(const QString& templateName, const char* printerColumn, int copies = 1) const;
    // Loads and lays out the template for the preview window.
    report::PreparedReport prepare(const QString& templateName) const;

private:
    Tdm& dm_;
};

}  // namespace sv::data
