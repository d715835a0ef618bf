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
    // The workspace's own file for editing: a shipped template is copied into the workspace
    // first, so a workstation's changes stay with it.
    QString editableTemplatePath(const QString& name) const;
    report::ReportData data() const;

    // Loads the template and prints it on the printer named by the settings column
    // (YAZICI_1 …) without a dialog: a page printer as a page, a thermal printer in ESC/POS as
    // its setting beside the printer column says (printerSetup). A missing template or unknown
    // printer throws report::ReportError and nothing is printed.
    void print(const QString& templateName, const char* printerColumn, int copies = 1) const;

    // How the printer of a settings column is spoken to: the ESC/POS setting stored in
    // <column>_TURU (YAZICI_1_TURU …), nothing for a page printer. A settings file without that
    // column has page printers only.
    std::optional<report::EscPosOptions> printerSetup(const char* printerColumn) const;

    // Opens the cash drawer: the pulse goes, as a job of its own, to every printer set up to
    // open the drawer (once per printer). False when no printer is. A printer that fails does
    // not stop the others; the first failure is thrown afterwards (report::ReportError).
    bool openCashDrawer() const;
    // Loads and lays out the template for the preview window.
    report::PreparedReport prepare(const QString& templateName) const;

private:
    Tdm& dm_;
};

}  // namespace sv::data
