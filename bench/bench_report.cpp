// BM_Render*: laying out and painting printouts from the shipped templates.
//   BM_RenderKitchenTicket      a 15-line kitchen ticket, laid out and painted to a page in memory
//   BM_RenderEndOfDay/N         the end-of-day summary with N table rows, every page painted
//   BM_EscPosReceipt            a 30-line check receipt laid out and written as ESC/POS bytes for
//                               an 80 mm thermal printer in CP857 (within BM_RenderKitchenTicket)
// Rendering must grow linearly with the rows: compare the per-row time of /100 and /10000.

#include "platform/report/escpos.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

using namespace sv::report;

namespace {

// Loads rapor/<name>.xml from beside the program if it exists. Otherwise it loads from ../rapor,
// relative to the directory of this source file as the compiler saw it.
ReportTemplate shippedTemplate(const char* name)
{
    // rapor/ beside the program, else the source tree's.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/rapor/%1.xml").arg(QLatin1String(name));
    if (QFileInfo::exists(beside))
        return ReportTemplate::load(beside);
    return ReportTemplate::load(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../rapor/%1.xml").arg(QLatin1String(name))));
}

// A fixed clock and a Turkish locale keep dates and numbers in the output independent of when or
// where the benchmark runs.
PrepareOptions fixedOptions()
{
    PrepareOptions o;
    o.now = QDateTime(QDate(2024, 5, 10), QTime(23, 45));
    o.locale = QLocale(QLocale::Turkish, QLocale::Turkey);
    return o;
}

// Paints every page into one reused image, as the preview and the print path do.
void paintAll(const PreparedReport& r, QImage& canvas, double dpi)
{
    for (int p = 0; p < r.pageCount(); ++p) {
        const QSizeF mm = r.pages[size_t(p)].size;
        // Converts page size in millimetres to pixels, plus one for the truncated fraction. For an
        // 80 mm width at 203 dpi, 639.37 becomes 639, so 640 pixels.
        const QSize px(int(mm.width() * dpi / 25.4) + 1, int(mm.height() * dpi / 25.4) + 1);
        // The image is reallocated only when the page size changes, so pages of equal size reuse
        // one buffer.
        if (canvas.size() != px)
            canvas = QImage(px, QImage::Format_RGB32);
        // The canvas is cleared for each page because it is reused and would otherwise keep the
        // previous page's pixels.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // The scale is passed as pixels per millimetre. The painter ends when it leaves scope,
        // before the next page fills the canvas.
        paintPage(painter, r, p, dpi / 25.4);
    }
}

void BM_RenderKitchenTicket(benchmark::State& state)
{
    const ReportTemplate t = shippedTemplate("mutfakfisi");
    ReportData data;
    // Source 0 holds one check row and source 1 the lines. Both are bound once and reused by every
    // iteration.
    auto check = std::make_shared<MemoryDataSource>(QStringList{"ADISYON_ID", "MASA_ADI", "TARIH", "ACIKLAMA"});
    check->addRow({1042, QStringLiteral("Bahçe 5"), QDateTime(QDate(2024, 5, 10), QTime(20, 5)), QStringLiteral("Önce çorbalar")});
    auto lines = std::make_shared<MemoryDataSource>(QStringList{"STOK_ADI", "MIKTAR", "YAZDIR_KALAN", "MUTFAK_ACIKLAMA"});
    for (int i = 0; i < 15; ++i)
        lines->addRow({QStringLiteral("Ürün %1 porsiyon").arg(i + 1), double(i % 3 + 1), double(i % 3 + 1),
                       i % 4 == 0 ? QVariant(QStringLiteral("Acısız, soğansız")) : QVariant()});
    data.bind(0, check);
    data.bind(1, lines);
    const PrepareOptions o = fixedOptions();
    QImage canvas;
    for (auto _ : state) {
        const PreparedReport r = prepareReport(t, data, o);
        paintAll(r, canvas, 203);  // a thermal printer's resolution
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_RenderKitchenTicket)->Unit(benchmark::kMillisecond);

void BM_EscPosReceipt(benchmark::State& state)
{
    const ReportTemplate t = shippedTemplate("adisyonfisi");
    auto check = std::make_shared<MemoryDataSource>(QStringList{"ADISYON_ID", "MASA_ADI", "TARIH", "FIS_NO"});
    check->addRow({1042, QStringLiteral("Bahçe 5"), QDateTime(QDate(2024, 5, 10), QTime(20, 5)), 77});
    auto lines = std::make_shared<MemoryDataSource>(
        QStringList{"STOK_ADI", "MIKTAR", "SATIS_FIYATI", "TUTAR", "ISKONTO", "ISKONTO_TUTAR"});
    double total = 0, discount = 0;
    for (int i = 0; i < 30; ++i) {
        const double qty = i % 3 + 1, price = 12.5 + i * 7.25, amount = qty * price;
        const double off = i % 6 == 0 ? amount * 0.1 : 0;
        lines->addRow({QStringLiteral("Şiş köfte çeşidi %1 ığdır").arg(i + 1), qty, price, amount, off > 0 ? 10.0 : 0.0, off});
        total += amount;
        discount += off;
    }
    auto sums = std::make_shared<MemoryDataSource>(QStringList{"T_TUTAR", "T_KAYIT", "T_MIKTAR", "T_ISK", "T_ARA_TUTAR"});
    // T_KAYIT is the 30 lines and T_MIKTAR the summed quantities (ten rounds of 1+2+3 = 60).
    // T_ARA_TUTAR is the total less the discounts.
    sums->addRow({total, 30, 60.0, discount, total - discount});
    ReportData data;
    data.bind(0, check);
    data.bind(1, lines);
    data.bind(2, sums);
    const PrepareOptions o = fixedOptions();
    EscPosOptions printer;
    printer.cut = true;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const PreparedReport r = prepareReport(t, data, o);
        const QByteArray ticket = escPosTicket(r, printer);
        // Keeps the size of the last ticket for the bytes counter.
        bytes = ticket.size();
        benchmark::DoNotOptimize(ticket.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EscPosReceipt)->Unit(benchmark::kMillisecond);

void BM_RenderEndOfDay(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const ReportTemplate t = shippedTemplate("gunsonuozet");
    auto summary = std::make_shared<MemoryDataSource>(QStringList{"MASA_ADI", "T_KASA", "T_BANKA", "T_CARI"});
    // Names are zero-padded to five digits, e.g. Masa 00042 for i = 41. T_CARI is 25.5 on every
    // fifth row (i % 5 == 0) and null elsewhere.
    for (int i = 0; i < rows; ++i)
        summary->addRow({QStringLiteral("Masa %1").arg(i + 1, 5, 10, QLatin1Char('0')), 100.0 + i % 97, 50.0 + i % 13,
                         i % 5 ? QVariant() : QVariant(25.5)});
    auto settings = std::make_shared<MemoryDataSource>(QStringList{"TARIH_1", "TARIH_2"});
    // A single settings row, with both dates set to the same midnight.
    settings->addRow({QDateTime(QDate(2024, 5, 10), QTime(0, 0)), QDateTime(QDate(2024, 5, 10), QTime(0, 0))});
    ReportData data;
    data.bind(0, summary);
    data.bind(1, settings);
    const PrepareOptions o = fixedOptions();
    QImage canvas;
    int pages = 0;
    for (auto _ : state) {
        const PreparedReport r = prepareReport(t, data, o);
        paintAll(r, canvas, 96);
        pages = r.pageCount();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    // Items are rows, so items per second from /100 and /10000 show whether rendering grows
    // linearly. The pages counter reports the last iteration's count.
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RenderEndOfDay)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

