/*
 * Wraps one loaded report template, three data slots and a program folder, and turns them into
 * printed, ESC/POS or exported output. Each output path goes through prepare(), which needs a
 * loaded template: before load() succeeds, reportTemplate() throws ReportError, and so do print,
 * printEscPos and exportTo. The data is bound through data() and read only at prepare time, so a
 * binding can change between loads.
 */
#include "platform/report/report.h"

#include "platform/report/render.h"
#include "platform/report/reporterror.h"

#include <QCoreApplication>

namespace sv::report {

Report::Report(QString programDir) : programDir_(std::move(programDir)) {}

QString Report::programDir() const
{
    // Resolved on each call, so an empty constructor argument always follows the running
    // application's folder.
    return programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
}

void Report::load(const QString& nameOrPath)
{
    tmpl_.reset();
    // path_ is set before the template is read, so after a parse failure templatePath() names the
    // file that failed; a failure inside locate keeps the old path.
    path_ = ReportTemplate::locate(nameOrPath, programDir());
    tmpl_ = ReportTemplate::load(path_);
}

const ReportTemplate& Report::reportTemplate() const
{
    if (!tmpl_)
        throw ReportError(QStringLiteral("Rapor şablonu yüklenmedi"));
    return *tmpl_;
}

PreparedReport Report::prepare(PrepareOptions options) const
{
    // Callers that pass their own options still get template-relative lookups against the program
    // folder unless they name another one.
    if (options.programDir.isEmpty())
        options.programDir = programDir();
    return prepareReport(reportTemplate(), data_, options);
}

void Report::print(const QString& printer, int copies, PrintSink* sink) const
{
    PrintSink& target = sink ? *sink : defaultPrintSink();
    // The printer is checked before the report is laid out, so a wrong name costs nothing.
    const QString name = printerFor(printer, target);
    printReport(prepare(), name, copies, &target);
}

void Report::printEscPos(const QString& printer, const EscPosOptions& options, int copies, PrintSink* sink) const
{
    PrintSink& target = sink ? *sink : defaultPrintSink();
    if (printer.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Yazıcı seçilmemiş"));
    if (!target.printers().contains(printer))
        throw ReportError(QStringLiteral("Yazıcı bulunamadı: %1").arg(printer));
    // The checks above still run for a non-positive count; only the layout and the job are
    // skipped.
    if (copies < 1)
        return;
    const PreparedReport prepared = prepare();
    const QByteArray ticket = escPosTicket(prepared, options);
    // All copies go out as one raw job, titled by the caption or, when that is empty, by the name.
    printRaw(ticket.repeated(copies), printer, prepared.caption.isEmpty() ? prepared.name : prepared.caption, &target);
}

QStringList Report::exportTo(const QString& file) const
{
    return exportReport(prepare(), file);
}

}  // namespace sv::report
