/*
 * Makes kitchen printing countable. markedKitchenTicket inserts a marker text into the row band of
 * the built-in ticket layout, and installKitchenTicket writes that layout into a terminal's
 * folder. PrintLog::submit finds each rendered marker, "@SN x units", in a prepared report and
 * appends the job as one line of the print log. Only rows of that ticket carry the marker, so only
 * they are counted.
 */
#include "printlog.h"

#include "journal.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace sv::load {

namespace {

// One text per printed row: the line's SN and the units the row prints, as plain numbers.
const QByteArray kRowMarker =
    "\n      <text x=\"0\" y=\"0\" width=\"74\" height=\"1\" size=\"1\">@[SN|0]x[YAZDIR_KALAN|0.###]</text>";

}  // namespace

// Opening to append keeps the jobs already in the file. A log that cannot be opened throws, since
// printing could not be checked without it.
PrintLog::PrintLog(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(("cannot write the print log " + path).toStdString());
}

void PrintLog::submit(const report::PreparedReport& report, const QString& printer, int copies)
{
    // Only text items in row bands are matched, and unmarked rows are skipped. A comma decimal
    // separator is replaced before conversion: "@12x1,5" gives SN 12 with 1.5 units. A job with no
    // marked rows still writes a line with an empty list.
    static const QRegularExpression marker(QStringLiteral("^@(\\d+)x(-?[0-9.,]+)$"));
    std::vector<std::pair<int, double>> lines;
    for (const report::PreparedPage& page : report.pages)
        for (const report::PreparedItem& item : page.items) {
            if (item.kind != report::ObjectKind::Text || item.band != report::BandKind::Row)
                continue;
            const QRegularExpressionMatch m = marker.match(item.text);
            if (m.hasMatch())
                lines.emplace_back(m.captured(1).toInt(), QString(m.captured(2)).replace(u',', u'.').toDouble());
        }
    file_.write(printJobLine(QDateTime::currentMSecsSinceEpoch(), printer, copies, lines));
    // The flush after each job hands the line to the system, so a later SIGKILL of the terminal
    // does not lose it.
    file_.flush();
}

QByteArray markedKitchenTicket()
{
    QFile shipped(QStringLiteral(":/load/mutfakfisi.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        throw std::runtime_error("the kitchen ticket is not built into this program");
    QByteArray xml = shipped.readAll();
    // The row searched for is the first after the data element for ds_Dataset2, and end is the '>'
    // closing its opening tag. A self-closing row has no body to hold the marker, so it throws.
    const qsizetype data = xml.indexOf("<data source=\"ds_Dataset2\"");
    const qsizetype row = data < 0 ? -1 : xml.indexOf("<row", data);
    const qsizetype end = row < 0 ? -1 : xml.indexOf('>', row);
    if (end < 0 || xml.at(end - 1) == '/')
        throw std::runtime_error("the kitchen ticket has no row band over the lines to mark");
    // The marker becomes the first child of the row band.
    xml.insert(end + 1, kRowMarker);
    return xml;
}

void installKitchenTicket(const QString& folder)
{
    // Truncate replaces any ticket already in the folder with the marked one.
    const QString dir = folder + QStringLiteral("/rapor");
    QDir().mkpath(dir);
    QFile out(dir + QStringLiteral("/mutfakfisi.xml"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(markedKitchenTicket()) < 0)
        throw std::runtime_error(("cannot write " + out.fileName()).toStdString());
}

}  // namespace sv::load
