// servinola-report: renders or prints a report template with JSON data, without a display.
//
//   servinola-report render TEMPLATE --data DATA.json --out FILE      (.pdf .png .jpg .html .xlsx)
//   servinola-report print  TEMPLATE --data DATA.json --printer NAME [--copies N]
//                           [--escpos [--columns N] [--codepage 857|1254] [--table N] [--cut] [--drawer] [--raster]]
//   servinola-report printers
//
// TEMPLATE is a file path, or a name looked up as rapor/<name>.xml beside this program.
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

using namespace sv::report;

namespace {

// The help text, printed in full after any problem message.
const char* const kUsage =
    "Kullanım:\n"
    "  servinola-report render ŞABLON --data VERİ.json --out DOSYA   (.pdf .png .jpg .html .xlsx)\n"
    "  servinola-report print ŞABLON --data VERİ.json --printer YAZICI [--copies N]\n"
    "        [--escpos [--columns 48|42|32] [--codepage 857|1254] [--table N] [--cut] [--drawer] [--raster]]\n"
    "  --escpos: termal yazıcı (ham kuyruk); --table: ESC t numarası (857 için 13, 1254 için 48 varsayılır);\n"
    "  --drawer: önce çekmece açılır; --raster: fiş tek resim olarak basılır.\n"
    "  servinola-report printers\n"
    "ŞABLON bir dosya yolu ya da programın yanındaki rapor/ klasöründe bir şablon adıdır.\n";

// table is optional so that, when it is absent, its default can depend on the codepage, whatever
// order the options came in.
struct Args {
    QString command, tmpl, data, out, printer;
    int copies = 1;
    bool escpos = false;
    std::optional<int> table;
    EscPosOptions thermal;
};

// Returns 2 for command-line problems, apart from 1 for report errors and 0 for success.
int usage(const QString& problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "servinola-report: " << problem << "\n";
    err << QString::fromUtf8(kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs without a display; fonts still need the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arguments without the program name; a[0] is the command.
    const QStringList a = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    Args args;
    if (a.isEmpty())
        return usage(QString());
    args.command = a[0];
    if (args.command == QLatin1String("--help") || args.command == QLatin1String("-h"))
        return usage(QString());
    if (args.command == QLatin1String("printers")) {
        for (const QString& p : CupsPrintSink().printers())
            out << p << "\n";
        return 0;
    }
    if (args.command != QLatin1String("render") && args.command != QLatin1String("print"))
        return usage(QStringLiteral("bilinmeyen komut \"%1\"").arg(args.command));
    for (int i = 1; i < a.size(); ++i) {
        const QString& k = a[i];
        // Takes the argument after the option and moves i past it. Returns false when the option
        // is the last argument; the !ok test after the chain then reports it.
        auto value = [&](QString& into) {
            if (i + 1 >= a.size())
                return false;
            into = a[++i];
            return true;
        };
        bool ok = true;
        if (k == QLatin1String("--data")) {
            ok = value(args.data);
        } else if (k == QLatin1String("--out")) {
            ok = value(args.out);
        } else if (k == QLatin1String("--printer")) {
            ok = value(args.printer);
        } else if (k == QLatin1String("--copies")) {
            QString n;
            ok = value(n);
            bool num = false;
            // An empty or non-numeric value makes toInt report failure, so "--copies x" and
            // "--copies 0" are both refused. A missing value is left to the !ok test.
            args.copies = n.toInt(&num);
            if (ok && (!num || args.copies < 1))
                return usage(QStringLiteral("--copies 1 ya da daha büyük bir sayı olmalı: %1").arg(n));
        } else if (k == QLatin1String("--escpos")) {
            args.escpos = true;
        } else if (k == QLatin1String("--columns") || k == QLatin1String("--codepage") || k == QLatin1String("--table")) {
            QString n;
            ok = value(n);
            bool num = false;
            const int v = n.toInt(&num);
            if (ok && k == QLatin1String("--columns")) {
                if (!num || v < 16 || v > 96)
                    return usage(QStringLiteral("--columns 16 ile 96 arasında bir sayı olmalı (48, 42, 32): %1").arg(n));
                args.thermal.columns = v;
            } else if (ok && k == QLatin1String("--codepage")) {
                if (!num || (v != 857 && v != 1254))
                    return usage(QStringLiteral("--codepage 857 ya da 1254 olmalı: %1").arg(n));
                args.thermal.codePage = v;
            } else if (ok) {
                if (!num || v < 0 || v > 255)
                    return usage(QStringLiteral("--table 0 ile 255 arasında bir sayı olmalı: %1").arg(n));
                args.table = v;
            }
            // --columns, --codepage and --table switch on ESC/POS printing only when their value
            // was present.
            args.escpos = args.escpos || ok;
        } else if (k == QLatin1String("--cut")) {
            args.thermal.cut = args.escpos = true;
        } else if (k == QLatin1String("--drawer")) {
            args.thermal.drawer = args.escpos = true;
        } else if (k == QLatin1String("--raster")) {
            args.thermal.raster = args.escpos = true;
        } else if (k.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("bilinmeyen seçenek %1").arg(k));
        } else if (args.tmpl.isEmpty()) {
            args.tmpl = k;
        } else {
            return usage(QStringLiteral("fazla argüman %1").arg(k));
        }
        if (!ok)
            return usage(QStringLiteral("%1 bir değer ister").arg(k));
    }
    if (args.tmpl.isEmpty())
        return usage(QStringLiteral("şablon verilmedi"));
    if (args.command == QLatin1String("render") && args.out.isEmpty())
        return usage(QStringLiteral("render --out DOSYA ister"));
    if (args.command == QLatin1String("print") && args.printer.isEmpty())
        return usage(QStringLiteral("print --printer YAZICI ister"));
    // Thermal options, including the implied --escpos, are refused with render.
    if (args.escpos && args.command != QLatin1String("print"))
        return usage(QStringLiteral("termal yazıcı seçenekleri yalnız print ile kullanılır"));
    // Uses the table from --table if given, otherwise the default for the final codepage, so
    // "--table" and "--codepage" can come in any order.
    args.thermal.tableNumber = args.table.value_or(EscPosOptions::defaultTableNumber(args.thermal.codePage));

    try {
        Report report;
        report.load(args.tmpl);
        if (!args.data.isEmpty())
            report.data() = ReportData::fromJsonFile(args.data);
        if (args.command == QLatin1String("render")) {
            // The text after the last dot, lowercased: "out/Fis.PDF" gives "pdf". A name with no
            // dot would return itself whole, hence the separate contains test.
            const QString ext = args.out.section(QLatin1Char('.'), -1).toLower();
            if (!args.out.contains(QLatin1Char('.')) || !exportExtensions().contains(ext))
                throw ReportError(QStringLiteral("Bilinmeyen dışa aktarma biçimi \"%1\" (pdf, png, jpg, html, xlsx olabilir)").arg(args.out));
            // Prints each file path exportTo returns, one per line.
            for (const QString& f : report.exportTo(args.out))
                out << f << "\n";
        } else {
            CupsPrintSink cups;
            if (args.escpos) {
                // as the program does it: the drawer opens in a job of its own, then the ticket
                if (args.thermal.drawer)
                    printRaw(escPosDrawerPulse(), args.printer, QStringLiteral("Çekmece"), &cups);
                report.printEscPos(args.printer, args.thermal, args.copies, &cups);
            } else {
                report.print(args.printer, args.copies, &cups);
            }
            // Reports the job id the CUPS sink recorded for the last job.
            out << QStringLiteral("Yazıcıya gönderildi: %1, %2 kopya, iş %3\n").arg(args.printer).arg(args.copies).arg(cups.lastJobId());
        }
    } catch (const ReportError& e) {
        err << "servinola-report: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
