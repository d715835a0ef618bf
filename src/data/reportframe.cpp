/*
 * Links the data module's datasets to the report engine. Each bound slot becomes a DatasetSource.
 * Templates are looked up in the program folder or among the shipped ones. Printing and preview
 * each build a new report from the bindings current at the call. Printer names and their ESC/POS
 * setup are read from the settings row.
 */
#include "reportframe.h"

#include "platform/text/shipped.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "datamodule.h"

#include "platform/report/reporterror.h"

#include <exception>

namespace sv::data {

DatasetSource::DatasetSource(ds::Dataset& dataset) : ds_(dataset)
{
    // Fetching every row up front makes rowCount cover the whole result, not only the rows read so
    // far. An inactive dataset is left untouched.
    if (ds_.isActive())
        ds_.fetchAll();
}

QVariant DatasetSource::value(int row, const QString& column) const
{
    return ds_.value(row, ds_.fieldIndex(column));
}

void ReportFrame::bind(ds::Dataset* d1, ds::Dataset* d2, ds::Dataset* d3)
{
    dt_Dataset1 = d1;
    dt_Dataset2 = d2;
    dt_Dataset3 = d3;
}

QString ReportFrame::templatePath(const QString& name) const
{
    // The name maps to rapor/<name>.xml. workspaceOrShipped picks which copy is used.
    return sv::text::workspaceOrShipped(dm_.programFolder(), QStringLiteral("rapor/") + name + QStringLiteral(".xml"));
}

QString ReportFrame::editableTemplatePath(const QString& name) const
{
    const QString own = dm_.programFolder() + QStringLiteral("/rapor/") + name + QStringLiteral(".xml");
    const QString found = templatePath(name);
    // The copy is made only when the template found is not the workspace's own file. QFile::copy
    // never overwrites, so an existing own file is kept. The own path is returned even when the
    // copy fails.
    if (found != own && QDir().mkpath(QFileInfo(own).absolutePath()) && QFile::copy(found, own))
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
    return own;
}

report::ReportData ReportFrame::data() const
{
    report::ReportData data;
    // Slot i takes the i-th bound dataset, and null slots are skipped.
    ds::Dataset* bound[] = {dt_Dataset1, dt_Dataset2, dt_Dataset3};
    for (int i = 0; i < 3; ++i)
        if (bound[i])
            data.bind(i, std::make_shared<DatasetSource>(*bound[i]));
    return data;
}

void ReportFrame::print(const QString& templateName, const char* printerColumn, int copies) const
{
    report::Report r(dm_.programFolder());
    r.data() = data();
    r.load(templateName);
    // With an ESC/POS setup the same printer name gets raw thermal output; otherwise it is printed
    // as pages.
    if (const auto thermal = printerSetup(printerColumn))
        r.printEscPos(dm_.ayar(printerColumn), *thermal, copies);
    else
        r.print(dm_.ayar(printerColumn), copies);
}

std::optional<report::EscPosOptions> ReportFrame::printerSetup(const char* printerColumn) const
{
    const QString column = QLatin1String(printerColumn) + QStringLiteral("_TURU");
    // When T_Ayar is closed or has no <column>_TURU field, the printer counts as a page printer.
    if (!dm_.T_Ayar->isActive() || !dm_.T_Ayar->hasField(column))
        return std::nullopt;
    return report::EscPosOptions::fromSetting(dm_.T_Ayar->field(column).asString());
}

bool ReportFrame::openCashDrawer() const
{
    QStringList done;
    std::exception_ptr failure;
    for (const char* column : {"YAZICI_1", "YAZICI_2", "YAZICI_3", "YAZICI_4"}) {
        const auto setup = printerSetup(column);
        const QString printer = dm_.ayar(column);
        // Printers with no setup or no drawer flag are skipped. Names already pulsed are skipped
        // too, so two columns naming one printer pulse it once.
        if (!setup || !setup->drawer || done.contains(printer))
            continue;
        done << printer;
        try {
            report::printRaw(report::escPosDrawerPulse(), printer, QStringLiteral("Çekmece"));
        } catch (const report::ReportError& e) {
            // Only the first failure is kept, with its message wrapped. The loop goes on to the
            // remaining printers.
            if (!failure)
                failure = std::make_exception_ptr(
                    report::ReportError(QStringLiteral("Para çekmecesi açılamadı: %1").arg(e.message())));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when no pulse failed. It returns true if at least one printer was pulsed.
    return !done.isEmpty();
}

report::PreparedReport ReportFrame::prepare(const QString& templateName) const
{
    report::Report r(dm_.programFolder());
    r.data() = data();
    r.load(templateName);
    // Lays out the pages without printing.
    return r.prepare();
}

}  // namespace sv::data
