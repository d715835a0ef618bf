// servinola-report as a user runs it: every output format, the errors that must stop it, one
// print through the real CUPS queue the test services set up, and one to a thermal printer: a
// raw CUPS queue to a loopback listener standing in for the printer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "escposreader.h"

namespace {

// Result of one program run: `code` holds the exit code only when the process ended normally, and
// stays -1 otherwise.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs the report program with `args`, waits up to 60 s, and collects its exit code together with
// its standard output and standard error, both decoded as UTF-8.
Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(SERVINOLA_REPORT_EXE), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Runs an outside tool and returns only what it wrote to standard output. Callers check
// `findExecutable` first, so a missing tool skips the check instead of failing it.
QString tool(const char* name, const QStringList& args)
{
    QProcess p;
    p.start(QString::fromLatin1(name), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Template shared by most tests. It has a roll80 page, a title that reads MASA_ADI from the first
// row of ds_Dataset1, and a data band that prints one row per ds_Dataset2 record, with TUTAR
// right-aligned under a grouping mask.
const char* const kTemplate = R"(<report name="deneme" caption="Deneme"><page paper="roll80"/>
<title height="8"><text x="0" y="0" width="74" height="8" size="14" bold="true">Masa [ds_Dataset1."MASA_ADI"]</text></title>
<data source="ds_Dataset2"><row height="5">
  <text x="0" y="0" width="40" height="5">[STOK_ADI]</text>
  <text x="40" y="0" width="34" height="5" align="right" mask="###,###,##0.00">[TUTAR]</text>
</row></data></report>)";

}  // namespace

// Every file the tests write goes into `dir`, which is removed with the test object.
// `initTestCase` must run first, since it creates the files that `tmpl` and `data` point to.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Paths of the shared template and its JSON data, set once in initTestCase and read by the
    // other slots.
    QString tmpl, data;

    // Creates or overwrites a file. A failing QVERIFY here returns only from this helper, so the
    // calling slot carries on.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        tmpl = dir.filePath("deneme.xml");
        data = dir.filePath("data.json");
        write(tmpl, kTemplate);
        // Two ds_Dataset2 rows: 1234.5 exercises thousands grouping and decimals, and 180 is a
        // whole number. The non-ASCII names check UTF-8 all the way to the output.
        write(data, R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 2"}],
                        "ds_Dataset2": [{"STOK_ADI": "Çay", "TUTAR": 1234.5}, {"STOK_ADI": "Künefe", "TUTAR": 180}]})");
    }

    void renderFormats()
    {
        // The export format is chosen from the extension of --out. Each file must be written with
        // exit code 0 and must not be empty.
        for (const char* ext : {"pdf", "png", "jpg", "html", "xlsx"}) {
            const QString out = dir.filePath(QStringLiteral("out.%1").arg(QLatin1String(ext)));
            const Run r = cli({"render", tmpl, "--data", data, "--out", out});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY2(QFileInfo(out).size() > 0, ext);
        }
        if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            const QString text = tool("pdftotext", {dir.filePath("out.pdf"), "-"});
            // The title expression must be resolved to the table name, and the row band must reach
            // the last record.
            QVERIFY2(text.contains(QString::fromUtf8("Masa Bahçe 2")) && text.contains(QString::fromUtf8("Künefe")), qPrintable(text));
        }
        // 80 mm roll at 150 dpi: 472 dots wide.
        const QImage png(dir.filePath("out.png"));
        QCOMPARE(png.width(), 473);
        QVERIFY(!QImage(dir.filePath("out.jpg")).isNull());
        QFile html(dir.filePath("out.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString h = QString::fromUtf8(html.readAll());
        // HTML output puts each text in a span and carries its own style block.
        QVERIFY(h.contains(QString::fromUtf8("<span>Masa Bahçe 2</span>")) && h.contains("<style>"));
        if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
            // Amounts land in the sheet as numbers, not as formatted text.
            const QString sheet = tool("unzip", {"-p", dir.filePath("out.xlsx"), "xl/worksheets/sheet1.xml"});
            QVERIFY2(sheet.contains("<v>1234.5</v>") && sheet.contains("<v>180</v>"), qPrintable(sheet));
        }
    }

    // 80 rows of 10 mm make 800 mm, more than two A4 heights of 297 mm, so the PNG export spans
    // three pages. The first page keeps the given name, later pages get -2 and -3 before the
    // extension, and each path is printed on its own line.
    void multiPagePictures()
    {
        QByteArray rows;
        // A comma goes before every object except the first, which keeps the array valid JSON.
        for (int i = 0; i < 80; ++i)
            rows += QByteArray(i ? "," : "") + R"({"N": 1})";
        write(dir.filePath("many.json"), "{\"ds_Dataset1\": [" + rows + "]}");
        write(dir.filePath("a4.xml"), R"(<report><page paper="A4"/><data source="ds_Dataset1">
            <row height="10"><text x="0" y="0" width="20" height="5">[N]</text></row></data></report>)");
        const Run r = cli({"render", dir.filePath("a4.xml"), "--data", dir.filePath("many.json"), "--out", dir.filePath("sayfa.png")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // SkipEmptyParts drops the empty piece after the final newline.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
                 QStringList({dir.filePath("sayfa.png"), dir.filePath("sayfa-2.png"), dir.filePath("sayfa-3.png")}));
    }

    // Each row gives the arguments, the expected exit code (1 when the run fails, 2 for a usage
    // error) and a piece of text that stderr must contain.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString out = dir.filePath("never.pdf");
        // A name with no file behind it and no template of that name.
        QTest::newRow("missing template") << QStringList{"render", "yok_boyle_sablon", "--out", out} << 1
                                          << QString::fromUtf8("Rapor şablonu bulunamadı");
        QTest::newRow("missing data file") << QStringList{"render", tmpl, "--data", dir.filePath("yok.json"), "--out", out}
                                           << 1 << QString::fromUtf8("Veri dosyası bulunamadı");
        QTest::newRow("bad json") << QStringList{"render", tmpl, "--data", dir.filePath("bad.json"), "--out", out} << 1
                                  << QString::fromUtf8("JSON değil");
        QTest::newRow("unknown format") << QStringList{"render", tmpl, "--data", data, "--out", dir.filePath("x.doc")} << 1
                                        << QString::fromUtf8("Bilinmeyen dışa aktarma biçimi");
        QTest::newRow("unknown printer")
            << QStringList{"print", tmpl, "--data", data, "--printer", "Olmayan Yazıcı"} << 1
            << QString::fromUtf8("Yazıcı bulunamadı: Olmayan Yazıcı");
        // Zero copies is refused as a usage error, and the message names the option.
        QTest::newRow("bad copies") << QStringList{"print", tmpl, "--printer", "X", "--copies", "0"} << 2 << "--copies";
        // An unknown command is named back in the message.
        QTest::newRow("no command") << QStringList{"draw", tmpl} << 2 << "draw";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Rewritten before every row as a JSON document cut off in the middle, for the "bad json"
        // row.
        write(dir.filePath("bad.json"), "{\"ds_Dataset1\": [");
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A failed run must not leave a partial output file behind.
        QVERIFY(!QFile::exists(dir.filePath("never.pdf")));
    }

    // The templates shipped beside the program are found by name.
    void templateByName()
    {
        // The template is given by bare name, not by path, and is looked up among those installed
        // with the program.
        const Run r = cli({"render", "mutfakfisi", "--data",
                           QStringLiteral(SERVINOLA_SOURCE_DIR "/tests/platform/report/golden/mutfakfisi.pending/data.json"),
                           "--out", dir.filePath("mutfak.html")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile html(dir.filePath("mutfak.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(html.readAll()).contains(QString::fromUtf8("Acısız, soğansız")));
    }

    void printThroughCups()
    {
        // `printer` names the CUPS queue the test services created, and `sent` is the file that
        // queue writes each job into. Both come from the environment.
        const QString printer = qEnvironmentVariable("SERVINOLA_TEST_PRINTER");
        const QString sent = qEnvironmentVariable("SERVINOLA_TEST_PRINTER_OUT");
        if (printer.isEmpty() || sent.isEmpty())
            QSKIP("SERVINOLA_TEST_PRINTER is not set (scripts/test-services.sh starts CUPS)");
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        // A random token in the title, so an earlier job still sitting in the output file cannot
        // satisfy the check.
        const QString token = QStringLiteral("Masa%1").arg(QRandomGenerator::global()->generate());
        write(dir.filePath("cups.json"), QStringLiteral(R"({"ds_Dataset1": [{"MASA_ADI": "%1"}],
                "ds_Dataset2": [{"STOK_ADI": "Künefe", "TUTAR": 180}]})").arg(token).toUtf8());
        const Run r = cli({"print", tmpl, "--data", dir.filePath("cups.json"), "--printer", printer, "--copies", "2"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The program reports the copy count on stdout.
        QVERIFY2(r.out.contains("2 kopya"), qPrintable(r.out));
        // The queue writes the job to a file; wait until it holds our text.
        QElapsedTimer t;
        t.start();
        QString text;
        // CUPS handles the job asynchronously, so the output file is polled every 250 ms for up to
        // 30 s. The file can already hold an older or half-written job, so the loop only stops
        // once the extracted text contains this run's token.
        while (t.elapsed() < 30000) {
            if (QFileInfo(sent).size() > 0) {
                text = tool("pdftotext", {sent, "-"});
                if (text.contains(token))
                    break;
            }
            QTest::qWait(250);
        }
        QVERIFY2(text.contains(token), qPrintable(text));
        QVERIFY(text.contains(QString::fromUtf8("Künefe")));
        if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            // Two copies of the one-page ticket.
            const QString info = tool("pdfinfo", {sent});
            // Two copies of a one-page ticket must arrive as a two-page PDF.
            QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        }
    }

    // Each row is an option combination that must be refused as a usage error.
    void thermalOptionsAreChecked_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("code page") << QStringList{"--escpos", "--codepage", "437"};
        QTest::newRow("columns") << QStringList{"--columns", "5"};
        QTest::newRow("table") << QStringList{"--table", "300"};
        QTest::newRow("render") << QStringList{"--cut"};
    }
    void thermalOptionsAreChecked()
    {
        QFETCH(QStringList, extra);
        // The "render" row adds its option to a render command; the other rows go to print with
        // the printer "YOK". An unknown printer would exit with 1, so getting 2 shows the options
        // were checked before any printer lookup.
        const bool render = QLatin1String(QTest::currentDataTag()) == QLatin1String("render");
        QStringList args = render ? QStringList{"render", tmpl, "--data", data, "--out", dir.filePath("x.pdf")}
                                  : QStringList{"print", tmpl, "--data", data, "--printer", "YOK"};
        const Run r = cli(args + extra);
        // Usage errors exit with 2 and print the usage text on stderr.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("Kullanım"), qPrintable(r.err));
    }

    // The bytes the program would send, through a raw CUPS queue to socket://127.0.0.1:PORT: the
    // drawer pulse as a job of its own, then the ticket in the chosen table, cut.
    void printToAThermalPrinterThroughCups()
    {
        if (qEnvironmentVariable("SERVINOLA_TEST_PRINTER").isEmpty())
            QSKIP("SERVINOLA_TEST_PRINTER is not set (scripts/test-services.sh starts CUPS)");
        // A listener on a random loopback port plays the printer and records the bytes CUPS
        // delivers to it.
        QTcpServer printer;
        QVERIFY(printer.listen(QHostAddress::LocalHost));
        // The process id keeps the queue name apart from the names of other test runs on the same
        // CUPS.
        const QString queue = QStringLiteral("SV_ESCPOS_%1").arg(QCoreApplication::applicationPid());
        QProcess admin;
        // The raw model makes CUPS pass the job bytes through unfiltered, and -E enables the queue
        // so it accepts jobs.
        admin.start("lpadmin", {"-p", queue, "-v", QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort()),
                                "-m", "raw", "-E"});
        QVERIFY(admin.waitForFinished(30000));
        QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
        // Deletes the queue when the test leaves the scope, including after a failed QVERIFY.
        const auto removeQueue = qScopeGuard([&] {
            QProcess::execute("lpadmin", {"-x", queue});
        });

        const Run r = cli({"print", tmpl, "--data", data, "--printer", queue, "--escpos", "--columns", "42", "--codepage",
                           "857", "--cut", "--drawer"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // each job is one connection; the printer reads until CUPS is done sending
        QList<QByteArray> jobs;
        QElapsedTimer t;
        t.start();
        // Takes connections until two jobs have arrived or 60 s have passed in total. Each job
        // comes in on a connection of its own.
        while (jobs.size() < 2 && t.elapsed() < 60000) {
            if (!printer.waitForNewConnection(500))
                continue;
            QTcpSocket* s = printer.nextPendingConnection();
            QByteArray got;
            // Keeps reading until CUPS closes the connection, which marks the end of the job. The
            // shared timer still bounds the loop.
            while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < 60000) {
                s->waitForReadyRead(200);
                got += s->readAll();
            }
            // Picks up any bytes that arrived together with the disconnect.
            got += s->readAll();
            delete s;
            jobs << got;
        }
        QCOMPARE(jobs.size(), 2);
        // The drawer job comes first and holds only the pulse, without any text line.
        const sv::test::EscPosJob drawer = sv::test::readEscPos(jobs[0]);
        QCOMPARE(drawer.drawerPulses, 1);
        QVERIFY(drawer.lines.isEmpty());
        const sv::test::EscPosJob ticket = sv::test::readEscPos(jobs[1]);
        QVERIFY2(ticket.problems.isEmpty(), qPrintable(ticket.problems.join(", ")));
        QCOMPARE(ticket.inits, 1);
        // For --codepage 857, the ticket selects exactly one character table, 13.
        QCOMPARE(ticket.tables, QList<int>{13});
        QVERIFY2(ticket.find("Masa Bahçe 2") >= 0, qPrintable(ticket.texts().join("\n")));
        const int line = ticket.find("Künefe");
        QVERIFY(line >= 0);
        // 1234.5 through mask ###,###,##0.00 gives "1.234,50" right-aligned at the line end. The
        // line is as wide as the 42 given by --columns.
        QVERIFY(ticket.lines[ticket.find("Çay")].text.endsWith("1.234,50"));
        QCOMPARE(ticket.lines[ticket.find("Çay")].columns(), 42);
        QCOMPARE(ticket.cuts, 1);
        // Nothing may be printed after the cut.
        QVERIFY(!ticket.textAfterCut);
    }
};

// Expands to a main() that creates the application object and runs every private slot of TestCli
// in order.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
