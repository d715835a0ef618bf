/*
 * Draws prepared report pages and exports them as PDF, PNG or JPEG images, HTML, or xlsx
 * spreadsheets. paintPage is the only drawing routine; it works in an internal unit of kUnitsPerMm
 * per millimetre and scales the painter to the device. pageImage, toPdf and exportReport's image
 * branch all draw through it. toHtml rebuilds the same layout from absolutely placed elements in
 * millimetres, while the spreadsheet path regroups texts into rows and columns with textRows.
 * exportReport picks the format from the file suffix and writes files through writeFile.
 */
#include "platform/report/render.h"

#include "platform/report/engine.h"
#include "platform/report/numbermask.h"
#include "platform/report/reporterror.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace sv::report {

namespace {

// Horizontal inset in mm on each side of a text box; toHtml's .t class uses the same 0.4 mm
// padding.
constexpr double kTextPadding = 0.4;

// The pixel size is the point size in internal units, never below 1. Hinting is off so glyphs are
// not snapped to the device's pixel grid.
QFont itemFont(const PreparedItem& it)
{
    QFont f(it.font);
    f.setPixelSize(std::max(1, int(std::lround(it.size * kUnitsPerPoint))));
    f.setBold(it.bold);
    f.setItalic(it.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Turns the item's alignment and wrap flag into the flag bits QPainter::drawText takes.
int alignFlags(const PreparedItem& it)
{
    int flags = 0;
    switch (it.align) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (it.valign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Middle: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (it.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Millimetres to internal units, scaling position and size alike.
QRectF units(const QRectF& mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
}

// The first page keeps the given path; each later page gets "-N" before the suffix, with N
// counting from 1. Example: report.png at page index 1 gives report-2.png, and report at page
// index 2 gives report-3.
QString imageFileName(const QString& path, int page)
{
    if (page == 0)
        return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    const QString base = path.left(path.size() - suffix.size() - (suffix.isEmpty() ? 0 : 1));
    return QStringLiteral("%1-%2%3").arg(base).arg(page + 1).arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an existing file as it was.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ReportError(QStringLiteral("Dosya yazılamadı: %1: %2").arg(path, f.errorString()));
}

// Two decimals and the unit, e.g. 12.5 gives "12.50mm".
QString css(double mm)
{
    return QString::number(mm, 'f', 2) + QStringLiteral("mm");
}

// Rows of texts in reading order, as the plain text and the spreadsheet see them.
std::vector<std::vector<const PreparedItem*>> textRows(const PreparedPage& page, bool skipPageBands)
{
    // Only non-blank texts count; lines, rectangles and pictures never appear in a row.
    std::vector<const PreparedItem*> texts;
    for (const PreparedItem& it : page.items)
        if (it.kind == ObjectKind::Text && !it.text.trimmed().isEmpty() &&
            !(skipPageBands && (it.band == BandKind::PageHeader || it.band == BandKind::PageFooter)))
            texts.push_back(&it);
    // The 1e-6 margin keeps texts with practically equal tops in their item order under the stable
    // sort.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PreparedItem* a, const PreparedItem* b) { return a->rect.top() < b->rect.top() - 1e-6; });
    std::vector<std::vector<const PreparedItem*>> rows;
    size_t i = 0;
    while (i < texts.size()) {
        const double top = texts[i]->rect.top();
        size_t j = i;
        // A row runs from its first text's top to 1 mm below it. Example: tops 10.0, 10.6 and 11.2
        // give a row of the first two (10.6 < 11.0), and 11.2 starts the next row.
        while (j < texts.size() && texts[j]->rect.top() < top + 1.0)
            ++j;
        std::vector<const PreparedItem*> row(texts.begin() + qsizetype(i), texts.begin() + qsizetype(j));
        std::stable_sort(row.begin(), row.end(),
                         [](const PreparedItem* a, const PreparedItem* b) { return a->rect.left() < b->rect.left(); });
        rows.push_back(std::move(row));
        i = j;
    }
    return rows;
}

// All pages go onto one sheet, one sheet row per text row, with rows continuing from page to page
// without a gap.
void exportXlsx(const PreparedReport& report, const QString& path)
{
    // Columns: the left edges of the texts, those closer than 2 mm taken as one.
    std::vector<double> lefts;
    std::vector<std::vector<std::vector<const PreparedItem*>>> pages;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        // Page header and footer texts are kept only on the first page, so they appear once on the
        // sheet.
        pages.push_back(textRows(report.pages[p], p > 0));
        for (const auto& row : pages.back())
            for (const PreparedItem* it : row)
                lefts.push_back(it->rect.left());
    }
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    // A left edge opens a new column only when it lies more than 2 mm right of the last column
    // opened. Example: lefts 10, 11.5, 13 and 40 give columns 10, 13 and 40, since 11.5 is within
    // 2 mm of 10 but 13 is not.
    for (double x : lefts)
        if (columns.empty() || x - columns.back() > 2.0)
            columns.push_back(x);
    // Index of the last column starting at or before x + 2, never below 0. Example with columns
    // 10, 13, 40: x = 11.5 gives 1 (the column at 13), and x = 40 gives 2.
    auto columnOf = [&](double x) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), x + 2.0);
        return std::max<qsizetype>(0, qsizetype(it - columns.begin()) - 1);
    };

    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        throw ReportError(QStringLiteral("Dosya yazılamadı: %1").arg(path));
    QString sheetName = report.caption.isEmpty() ? report.name : report.caption;
    // Removes the characters spreadsheets refuse in sheet names and cuts to their 31-character
    // limit; an empty result becomes a fixed name.
    for (const char* bad : {"[", "]", ":", "*", "?", "/", "\\"})
        sheetName.remove(QLatin1String(bad));
    sheetName = sheetName.left(31).trimmed();
    if (sheetName.isEmpty())
        sheetName = QStringLiteral("Rapor");
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetUtf8.constData());
    // One lxw_format per distinct bold, italic and number-format combination, so cells that look
    // alike share one workbook format.
    QMap<QString, lxw_format*> formats;
    auto format = [&](const PreparedItem& it) -> lxw_format* {
        // Only a text with a raw value gets a number format; other texts key on an empty one.
        const QString numFmt = it.value.isValid() ? spreadsheetFormat(it.mask) : QString();
        const QString key = QStringLiteral("%1|%2|%3").arg(it.bold).arg(it.italic).arg(numFmt);
        auto found = formats.constFind(key);
        if (found != formats.constEnd())
            return *found;
        lxw_format* f = workbook_add_format(wb);
        if (it.bold)
            format_set_bold(f);
        if (it.italic)
            format_set_italic(f);
        if (!numFmt.isEmpty())
            format_set_num_format(f, numFmt.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };
    lxw_row_t r = 0;
    for (const auto& rows : pages) {
        for (const auto& row : rows) {
            QMap<qsizetype, std::vector<const PreparedItem*>> cells;
            for (const PreparedItem* it : row)
                cells[columnOf(it->rect.left())].push_back(it);
            for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
                const auto col = lxw_col_t(c.key());
                const PreparedItem* first = c.value().front();
                // A single text with a raw value is written as a number in the mask's format.
                // Several texts in one column are joined by spaces and written as one string in
                // the first text's style.
                if (c.value().size() == 1 && first->value.isValid()) {
                    worksheet_write_number(ws, r, col, first->value.toDouble(), format(*first));
                } else {
                    QStringList parts;
                    for (const PreparedItem* it : c.value())
                        parts << it->text.simplified();
                    worksheet_write_string(ws, r, col, parts.join(QLatin1Char(' ')).toUtf8().constData(), format(*first));
                }
            }
            ++r;
        }
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        // Width in character units from the gap to the next column, clamped to 4..60, with a 30 mm
        // gap assumed for the last column. Example: columns at 10 and 40 mm give 30 / 1.9 ≈ 15.8.
        const double next = c + 1 < columns.size() ? columns[c + 1] : columns[c] + 30;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp((next - columns[c]) / 1.9, 4.0, 60.0), nullptr);
    }
    // The workbook is written to disk on close, so file errors are reported here.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("Dosya yazılamadı: %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int page, double dotsPerMm)
{
    // An out-of-range page draws nothing; save and restore leave the caller's painter state as it
    // was.
    if (page < 0 || page >= report.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // After this scale, item coordinates in internal units land at their millimetre positions on
    // the device, whatever its resolution.
    painter.scale(dotsPerMm / kUnitsPerMm, dotsPerMm / kUnitsPerMm);
    for (const PreparedItem& it : report.pages[size_t(page)].items) {
        const QColor color = it.color.isValid() ? it.color : QColor(Qt::black);
        switch (it.kind) {
        case ObjectKind::Text: {
            const QRectF box = units(it.rect);
            if (it.fill.isValid())
                painter.fillRect(box, it.fill);
            if (it.frame) {
                // A text frame is always 0.2 mm wide, whatever lineWidth says.
                painter.setPen(QPen(color, 0.2 * kUnitsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            painter.setFont(itemFont(it));
            painter.setPen(color);
            const double pad = kTextPadding * kUnitsPerMm;
            painter.drawText(box.adjusted(pad, 0, -pad, 0), alignFlags(it), it.text);
            break;
        }
        case ObjectKind::Line:
            // A line runs from the rect's top-left to its bottom-right point, so a negative width
            // or height makes it run left or up. Widths under 0.05 mm are drawn at 0.05 mm, and
            // flat caps stop the line at its end points.
            painter.setPen(QPen(color, std::max(0.05, it.lineWidth) * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(units(QRectF(it.rect.topLeft(), QSizeF())).topLeft(),
                             QPointF(it.rect.right() * kUnitsPerMm, it.rect.bottom() * kUnitsPerMm));
            break;
        case ObjectKind::Rect:
            // A line width of 0 or less draws only the fill, without an outline.
            painter.setPen(it.lineWidth > 0 ? QPen(color, it.lineWidth * kUnitsPerMm) : QPen(Qt::NoPen));
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(units(it.rect));
            break;
        case ObjectKind::Picture: {
            const int index = it.text.toInt();
            if (index < 0 || index >= int(report.pictures.size()))
                break;
            const QImage& img = report.pictures[size_t(index)];
            const QRectF box = units(it.rect);
            // The picture keeps its aspect ratio and is centred in the box. Example: a 100 x 100
            // image in a 40 x 20 box is drawn 20 x 20, 10 units in from the left.
            QSizeF s = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2,
                                s.width(), s.height());
            painter.drawImage(target, img);
            break;
        }
        }
    }
    painter.restore();
}

QImage pageImage(const PreparedReport& report, int page, double dpi)
{
    if (page < 0 || page >= report.pageCount())
        return {};
    // Example: 96 dpi is about 3.78 dots per mm, so a 210 mm wide page is ceil(793.7) = 794 pixels
    // wide.
    const double dotsPerMm = dpi / 25.4;
    const QSizeF mm = report.pages[size_t(page)].size;
    QImage img(QSize(std::max(1, int(std::ceil(mm.width() * dotsPerMm))), std::max(1, int(std::ceil(mm.height() * dotsPerMm)))),
               QImage::Format_RGB32);
    // The stored resolution lets a saved image carry the page's real size.
    img.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    img.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    // A new QImage's pixels are uninitialised, so the background is filled white before painting.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, report, page, dotsPerMm);
    return img;
}

QByteArray toPdf(const PreparedReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this inner scope, so it is destroyed, finishing the PDF into the
        // buffer, before bytes is returned.
        QPdfWriter pdf(&buffer);
        // At 720 dpi one millimetre is 720 / 25.4 ≈ 28.35 device dots, the dotsPerMm passed to
        // paintPage below.
        pdf.setResolution(720);
        pdf.setCreator(QStringLiteral("Servinola"));
        pdf.setTitle(report.caption.isEmpty() ? report.name : report.caption);
        auto pageSize = [&](int i) {
            // With no pages the size falls back to A4 instead of indexing an empty vector.
            const QSizeF s = report.pageCount() ? report.pages[size_t(i)].size : QSizeF(210, 297);
            return QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        };
        // The first page's size is set before the QPainter begins the document. Later pages set
        // theirs just before newPage, which opens the next page at that size.
        pdf.setPageSize(pageSize(0));
        // Zero margins put item coordinates, measured from the paper edge, at the same place on
        // the PDF page.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0) {
                pdf.setPageSize(pageSize(i));
                pdf.newPage();
            }
            paintPage(painter, report, i, 720 / 25.4);
        }
        painter.end();
    }
    return bytes;
}

// Each page becomes a white div of the page's size, and each item an absolutely positioned element
// inside it, in mm, so a browser shows the same positions as paintPage. Pictures are embedded as
// base64 PNG data URLs, and the print rules break after every page.
QByteArray toHtml(const PreparedReport& report)
{
    QString h;
    const QString title = (report.caption.isEmpty() ? report.name : report.caption).toHtmlEscaped();
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n").arg(title);
    h += QStringLiteral(
        "body{background:#e0e0e0;margin:0;padding:8px}\n"
        ".page{position:relative;background:#fff;margin:8px auto;box-shadow:0 1px 4px rgba(0,0,0,.3);overflow:hidden}\n"
        ".t{position:absolute;display:flex;box-sizing:border-box;padding:0 0.4mm;white-space:pre;line-height:1.15}\n"
        ".w{white-space:pre-wrap;overflow-wrap:anywhere}\n"
        ".l,.r,.p{position:absolute;box-sizing:border-box}\n"
        "@media print{body{background:none;padding:0}.page{box-shadow:none;margin:0;page-break-after:always}}\n");
    h += QStringLiteral("</style></head><body>\n");
    for (const PreparedPage& page : report.pages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(css(page.size.width()), css(page.size.height()));
        for (const PreparedItem& it : page.items) {
            const QString pos = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                    .arg(css(it.rect.x()), css(it.rect.y()), css(it.rect.width()), css(it.rect.height()));
            // name() gives #RRGGBB, so any alpha in the colour does not reach the HTML.
            const QString color = it.color.isValid() ? it.color.name() : QStringLiteral("#000000");
            switch (it.kind) {
            case ObjectKind::Text: {
                QString style = pos;
                style += QStringLiteral(";font-family:'%1';font-size:%2pt").arg(it.font.toHtmlEscaped()).arg(it.size);
                if (it.bold) style += QStringLiteral(";font-weight:bold");
                if (it.italic) style += QStringLiteral(";font-style:italic");
                // Texts are flex boxes: justify-content places the span horizontally and
                // align-items vertically, matching alignFlags. The .t class keeps spaces and line
                // breaks, and the w class lets wrapped texts break.
                const char* justify = it.align == HAlign::Left ? "flex-start" : it.align == HAlign::Center ? "center" : "flex-end";
                const char* textAlign = it.align == HAlign::Left ? "left" : it.align == HAlign::Center ? "center" : "right";
                const char* items = it.valign == VAlign::Top ? "flex-start" : it.valign == VAlign::Middle ? "center" : "flex-end";
                style += QStringLiteral(";justify-content:%1;text-align:%2;align-items:%3;color:%4")
                             .arg(QLatin1String(justify), QLatin1String(textAlign), QLatin1String(items), color);
                if (it.fill.isValid()) style += QStringLiteral(";background:%1").arg(it.fill.name());
                if (it.frame) style += QStringLiteral(";border:0.2mm solid %1").arg(color);
                h += QStringLiteral("<div class=\"t%1\" style=\"%2\"><span>%3</span></div>\n")
                         .arg(it.wrap ? QStringLiteral(" w") : QString(), style, it.text.toHtmlEscaped());
                break;
            }
            case ObjectKind::Line: {
                const double w = std::max(0.05, it.lineWidth);
                // A line with no height becomes a top border shifted up by half its width,
                // centring it on the line. Any other line becomes a left border at its left x,
                // spanning its height.
                if (std::abs(it.rect.height()) < 1e-6) {
                    h += QStringLiteral("<div class=\"l\" style=\"left:%1;top:%2;width:%3;border-top:%4 solid %5\"></div>\n")
                             .arg(css(std::min(it.rect.left(), it.rect.right())), css(it.rect.top() - w / 2),
                                  css(std::abs(it.rect.width())), css(w), color);
                } else {
                    h += QStringLiteral("<div class=\"l\" style=\"left:%1;top:%2;height:%3;border-left:%4 solid %5\"></div>\n")
                             .arg(css(it.rect.left() - w / 2), css(std::min(it.rect.top(), it.rect.bottom())),
                                  css(std::abs(it.rect.height())), css(w), color);
                }
                break;
            }
            case ObjectKind::Rect:
                // The border is the item's lineWidth as given; a valid fill adds a background.
                h += QStringLiteral("<div class=\"r\" style=\"%1;border:%2 solid %3%4\"></div>\n")
                         .arg(pos, css(it.lineWidth), color,
                              it.fill.isValid() ? QStringLiteral(";background:%1").arg(it.fill.name()) : QString());
                break;
            case ObjectKind::Picture: {
                const int index = it.text.toInt();
                if (index < 0 || index >= int(report.pictures.size()))
                    break;
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                report.pictures[size_t(index)].save(&buf, "PNG");
                // object-fit:contain keeps the aspect ratio and centres the image, as paintPage
                // does.
                h += QStringLiteral("<img class=\"p\" style=\"%1;object-fit:contain\" src=\"data:image/png;base64,%2\" alt=\"\">\n")
                         .arg(pos, QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

// Each suffix here has a branch in exportReport, which throws for any other.
QStringList exportExtensions()
{
    return {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xlsx")};
}

// The lower-cased suffix picks the format. PDF, HTML and xlsx give one file each; an image format
// gives one file per page named by imageFileName, and an empty report gives no file and an empty
// list.
QStringList exportReport(const PreparedReport& report, const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf")) {
        writeFile(path, toPdf(report));
        return {path};
    }
    if (ext == QLatin1String("html") || ext == QLatin1String("htm")) {
        writeFile(path, toHtml(report));
        return {path};
    }
    if (ext == QLatin1String("xlsx")) {
        exportXlsx(report, path);
        return {path};
    }
    if (ext == QLatin1String("png") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
        QStringList files;
        for (int i = 0; i < report.pageCount(); ++i) {
            const QString file = imageFileName(path, i);
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            // Each page is encoded in memory first, so a failed encoding throws before that page's
            // file is touched; JPEG uses quality 92, PNG the default (-1).
            if (!pageImage(report, i).save(&buf, ext == QLatin1String("png") ? "PNG" : "JPEG", ext == QLatin1String("png") ? -1 : 92))
                throw ReportError(QStringLiteral("Resim oluşturulamadı: %1").arg(file));
            writeFile(file, bytes);
            files << file;
        }
        return files;
    }
    throw ReportError(QStringLiteral("Bilinmeyen dışa aktarma biçimi \"%1\" (pdf, png, jpg, html, xlsx olabilir)").arg(ext));
}

}  // namespace sv::report
