// servinola-report: renders or prints a report template with JSON data, without a display.
//
//   servinola-report render TEMPLATE --data DATA.json --out FILE      (.pdf .png .jpg .html .xlsx)
//   servinola-report print  TEMPLATE --data DATA.json --printer NAME [--copies N]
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

using namespace sv::report;

namespace {

const char* const kUsage =
    "Kullanım:\n"
    "  servinola-report render ŞABLON --data VERİ.json --out DOSYA   (.pdf .png .jpg .html .xlsx)\n"
    "  servinola-report print ŞABLON --data VERİ.json --printer YAZICI [--copies N]\n"
    "  servinola-report printers\n"
    "ŞABLON bir dosya yolu ya da programın yanındaki rapor/ klasöründe bir şablon adıdır.\n";

struct Args {
    QString command, tmpl, data, out, printer;
    int copies = 1;
};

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
            args.copies = n.toInt(&num);
            if (ok && (!num || args.copies < 1))
                return usage(QStringLiteral("--copies 1 ya da daha büyük bir sayı olmalı: %1").arg(n));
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

    try {
        Report report;
        report.load(args.tmpl);
        if (!args.data.isEmpty())
            report.data() = ReportData::fromJsonFile(args.data);
        if (args.command == QLatin1String("render")) {
            const QString ext = args.out.section(QLatin1Char('.'), -1).toLower();
            if (!args.out.contains(QLatin1Char('.')) || !exportExtensions().contains(ext))
                throw ReportError(QStringLiteral("Bilinmeyen dışa aktarma biçimi \"%1\" (pdf, png, jpg, html, xlsx olabilir)").arg(args.out));
            for (const QString& f : report.exportTo(args.out))
                out << f << "\n";
        } else {
            CupsPrintSink cups;
            report.print(args.printer, args.copies, &cups);
            out << QStringLiteral("Yazıcıya gönderildi: %1, %2 kopya, iş %3\n").arg(args.printer).arg(args.copies).arg(cups.lastJobId());
        }
    } catch (const ReportError& e) {
        err << "servinola-report: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
