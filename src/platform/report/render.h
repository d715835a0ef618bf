// Painting prepared pages and writing them out as PDF, pictures, HTML or a spreadsheet.
#pragma once

#include "platform/report/prepared.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

namespace sv::report {

// Paints one page with its top-left corner at the painter's origin, at `dotsPerMm` device dots
// per millimetre.
void paintPage(QPainter& painter, const PreparedReport& report, int page, double dotsPerMm);
QImage pageImage(const PreparedReport& report, int page, double dpi = 150);

QByteArray toPdf(const PreparedReport& report);
QByteArray toHtml(const PreparedReport& report);

// Writes the report in the format its extension names: .pdf, .png, .jpg/.jpeg, .html/.htm,
// .xlsx. Pictures: one file per page, the first at `path`, page N (N >= 2) beside it with "-N"
// before the extension (rapor.png, rapor-2.png, ...). Returns the files written; throws
// ReportError for an unknown extension or a file that cannot be written.
QStringList exportReport(const PreparedReport& report, const QString& path);
QStringList exportExtensions();  // "pdf", "png", "jpg", "jpeg", "html", "htm", "xlsx"

}  // namespace sv::report
