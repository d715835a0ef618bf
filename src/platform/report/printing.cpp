/*
 * Sends prepared reports and raw printer bytes to printers through a replaceable sink. printReport
 * and printRaw pick the sink: the one passed, an installed one, or a CUPS sink made on first use.
 * They resolve the printer name with printerFor and only then hand the job to the sink's submit or
 * submitRaw. The CUPS sink sends a report as a temporary PDF file and raw bytes as a streamed raw
 * job, keeping the last job id.
 */
#include "platform/report/printing.h"

#include "platform/report/render.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace sv::report {

// A name is the queue name, plus "/instance" for a CUPS instance, matching what printerFor
// compares against; the destination list is freed before returning.
QStringList CupsPrintSink::printers() const
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        names << name;
    }
    cupsFreeDests(n, dests);
    return names;
}

QString CupsPrintSink::defaultPrinter() const
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // The loop stops at the first destination marked default; with none, the name stays empty.
    for (int i = 0; i < n && name.isEmpty(); ++i)
        if (dests[i].is_default) {
            name = QString::fromUtf8(dests[i].name);
            if (dests[i].instance)
                name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        }
    cupsFreeDests(n, dests);
    return name;
}

void CupsPrintSink::submit(const PreparedReport& report, const QString& printer, int copies)
{
    // The temporary file is removed when this object goes out of scope, after cupsPrintFile2 has
    // returned. It must hold the whole PDF when CUPS reads it, hence the flush check below.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/servinola-print-XXXXXX.pdf"));
    if (!file.open())
        throw ReportError(QStringLiteral("Yazdırma dosyası oluşturulamadı: %1").arg(file.errorString()));
    const QByteArray pdf = toPdf(report);
    if (file.write(pdf) != pdf.size() || !file.flush())
        throw ReportError(QStringLiteral("Yazdırma dosyası yazılamadı: %1").arg(file.errorString()));
    // Only the part before "/" is passed to CUPS as the destination.
    const QByteArray dest = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray path = QFile::encodeName(file.fileName());
    const QByteArray title = (report.caption.isEmpty() ? report.name : report.caption).toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    // The paper follows the report: 80 mm roll (as long as its content) or A4.
    if (report.pageCount() > 0) {
        const QSizeF mm = report.pages.front().size;
        // Example: a first page of 80 x 143.6 mm gives Custom.80x144mm, and exactly 210 x 297 mm
        // is sent as A4. Later pages' sizes are not consulted.
        const QByteArray media = QStringLiteral("Custom.%1x%2mm").arg(qRound(mm.width())).arg(qRound(mm.height())).toLatin1();
        count = cupsAddOption("media", mm == QSizeF(210, 297) ? "A4" : media.constData(), count, &options);
    }
    lastJob_ = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.constData(), path.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    // cupsPrintFile2 returns job id 0 on failure, and lastJob_ keeps that 0.
    if (lastJob_ == 0)
        throw ReportError(QStringLiteral("Yazdırılamadı (%1): %2").arg(printer, QString::fromUtf8(cupsLastErrorString())));
}

void PrintSink::submitRaw(const QByteArray&, const QString& printer, const QString&)
{
    throw ReportError(QStringLiteral("Bu yazıcıya termal yazıcı komutları gönderilemiyor: %1").arg(printer));
}

// Streams the bytes as one raw document: create the job, start a document marked as the last one,
// write, finish. failed() always throws, so no step runs after a failure. A job already created is
// cancelled first so no half-sent job stays queued.
void CupsPrintSink::submitRaw(const QByteArray& bytes, const QString& printer, const QString& title)
{
    const QByteArray dest = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray name = title.toUtf8();
    auto failed = [&](int job) {
        const QString why = QString::fromUtf8(cupsLastErrorString());
        if (job > 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        throw ReportError(QStringLiteral("Yazdırılamadı (%1): %2").arg(printer, why));
    };
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest.constData(), name.constData(), 0, nullptr);
    if (job == 0)
        failed(0);
    // raw: no filter touches the bytes, whatever driver the queue has
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest.constData(), job, name.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE)
        failed(job);
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
        failed(job);
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are IPP success codes; anything above is an
    // error.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        failed(job);
    lastJob_ = job;
}

namespace {
PrintSink* installedSink = nullptr;

}  // namespace

// The CUPS sink is built on first call and lives for the rest of the program. An installed sink is
// not owned here and must outlive its installation.
PrintSink& defaultPrintSink()
{
    static CupsPrintSink cups;
    return installedSink ? *installedSink : cups;
}

void setDefaultPrintSink(PrintSink* sink)
{
    installedSink = sink;
}

// A name that is not blank is used as given, untrimmed, and must equal one entry of
// sink.printers() exactly.
QString printerFor(const QString& printer, const PrintSink& sink)
{
    // no printer chosen in the settings: the workstation's default one
    const QString name = printer.trimmed().isEmpty() ? sink.defaultPrinter() : printer;
    if (name.isEmpty())
        throw ReportError(QStringLiteral("Yazıcı seçilmemiş ve bu bilgisayarın varsayılan yazıcısı yok"));
    if (!sink.printers().contains(name))
        throw ReportError(QStringLiteral("Yazıcı bulunamadı: %1").arg(name));
    return name;
}

void printReport(const PreparedReport& report, const QString& printer, int copies, PrintSink* sink)
{
    PrintSink& target = sink ? *sink : defaultPrintSink();
    const QString name = printerFor(printer, target);
    // The printer is checked before these early returns, so an unknown printer throws even when
    // nothing would be printed.
    if (copies < 1 || report.pageCount() == 0)
        return;
    target.submit(report, name, copies);
}

void printRaw(const QByteArray& bytes, const QString& printer, const QString& title, PrintSink* sink)
{
    PrintSink& target = sink ? *sink : defaultPrintSink();
    const QString name = printerFor(printer, target);
    // As in printReport, an empty byte array still needs a known printer, but no job is sent.
    if (bytes.isEmpty())
        return;
    target.submitRaw(bytes, name, title);
}

}  // namespace sv::report
