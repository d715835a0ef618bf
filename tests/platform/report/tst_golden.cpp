// The shipped templates: each golden case (golden/<template>.<case>/ with data.json and
// expected.txt) is laid out and its text compared. SERVINOLA_UPDATE_GOLDEN=1 rewrites the
// expected texts; SERVINOLA_GOLDEN_PNG=<dir> also saves the pages as pictures to look at.
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace sv::report;

namespace {

const QString sourceDir = QStringLiteral(SERVINOLA_SOURCE_DIR);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestGolden : public QObject {
    Q_OBJECT

private slots:
    // Every template the program prints with is shipped, loads cleanly and survives the
    // designer's save unchanged.
    void shippedTemplates_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"adisyonfisi", "bankaextre", "cariextre", "garsonanaliz", "gelirgiderozet", "gunsonuozet",
                                 "hesapfisi", "kasaextre", "log_degisenhareket", "log_iptalhareket", "log_silinenadisyonlar",
                                 "log_silinenkasahareket", "menulistesi", "mutfakfisi", "paketfisi", "satisanalizozet",
                                 "stokenvanter", "stokextre", "veresiyefisi"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void shippedTemplates()
    {
        QFETCH(QString, name);
        ReportTemplate t;
        try {
            t = ReportTemplate::load(sourceDir + QStringLiteral("/rapor/%1.xml").arg(name));
        } catch (const ReportError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(t.name, name);
        QVERIFY(!t.caption.isEmpty());
        QVERIFY(ReportTemplate::parse(t.toXml()) == t);
        // Each template has a golden case.
        QVERIFY2(!QDir(sourceDir + "/tests/platform/report/golden").entryList({name + ".*"}, QDir::Dirs).isEmpty(),
                 qPrintable(name + " has no golden case"));
    }

    void golden_data()
    {
        QTest::addColumn<QString>("dir");
        QDir root(sourceDir + "/tests/platform/report/golden");
        for (const QString& c : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(qPrintable(c)) << root.filePath(c);
    }
    void golden()
    {
        QFETCH(QString, dir);
        const QString name = QFileInfo(dir).fileName().section('.', 0, 0);
        Report report(sourceDir);
        PrepareOptions o;
        o.now = QDateTime(QDate(2024, 5, 10), QTime(23, 45));
        o.locale = QLocale(QLocale::Turkish, QLocale::Turkey);
        PreparedReport r;
        try {
            report.load(name);
            report.data() = ReportData::fromJsonFile(dir + "/data.json");
            r = report.prepare(o);
        } catch (const ReportError& e) {
            QFAIL(qPrintable(e.message()));
        }
        const QString text = r.plainText();
        if (qEnvironmentVariableIntValue("SERVINOLA_UPDATE_GOLDEN")) {
            QFile f(dir + "/expected.txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        const QString png = qEnvironmentVariable("SERVINOLA_GOLDEN_PNG");
        if (!png.isEmpty())
            exportReport(r, png + "/" + QFileInfo(dir).fileName() + ".png");
        QCOMPARE(text, QString::fromUtf8(readAll(dir + "/expected.txt")));
        // The settings row handed to reports carries the user's password column: never printed.
        QVERIFY(!text.contains("gizli-parola"));
        QVERIFY(toPdf(r).startsWith("%PDF"));
    }
};

QTEST_MAIN(TestGolden)
#include "tst_golden.moc"
