#include "reportframe.h"

#include "datamodule.h"

namespace sv::data {

DatasetSource::DatasetSource(ds::Dataset& dataset) : ds_(dataset)
{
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
    return dm_.programFolder() + QStringLiteral("/rapor/") + name + QStringLiteral(".xml");
}

report::ReportData ReportFrame::data() const
{
    report::ReportData data;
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
    r.print(dm_.ayar(printerColumn), copies);
}

report::PreparedReport ReportFrame::prepare(const QString& templateName) const
{
    report::Report r(dm_.programFolder());
    r.data() = data();
    r.load(templateName);
    return r.prepare();
}

}  // namespace sv::data
