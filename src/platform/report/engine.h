// Lays a template out into pages with the data of the three slots.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/template.h"
#include "platform/text/workstation.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace sv::report {

struct PrepareOptions {
    QString programDir;  // pictures are found relative to it; empty = the executable's folder
    QDateTime now;       // [Date] and [Time]; invalid = the current local time
    QLocale locale = sv::text::workstationLocale();  // number separators and date names
};

// Throws ReportError for a template that does not fit the data (a field the bound data does
// not have, a field without its slot outside a data band, an unknown slot).
PreparedReport prepareReport(const ReportTemplate& tmpl, const ReportData& data, const PrepareOptions& options = {});

// Millimetres to the layout unit the painters use (1/720 inch), and font points to it.
constexpr double kUnitsPerMm = 720.0 / 25.4;
constexpr double kUnitsPerPoint = 10.0;

}  // namespace sv::report
