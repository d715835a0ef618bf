// Prepared reports as files of their own, and their outline.
#include "platform/report/prepared.h"
#include "platform/report/reporterror.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sv::report {

namespace {

// read() refuses any file whose format tag or version differs from these exactly.
const QString kFormat = QStringLiteral("servinola-prepared-report");
constexpr int kVersion = 1;

// A rectangle as [x, y, width, height] in millimetres; rectFrom reads the same order back.
QJsonArray rectJson(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// Throws ReportError unless the value is an array of exactly four elements; a non-number element
// reads as 0.
QRectF rectFrom(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        throw ReportError(QStringLiteral("Kayıtlı rapor dosyası bozuk: bir nesnenin yeri eksik"));
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}

// An enum stored as its integer. A missing or non-integer value reads as -1 and throws
// ReportError, as does anything above last, which the caller passes as the highest enumerator.
template <class E>
E enumFrom(const QJsonValue& v, int last)
{
    const int i = v.toInt(-1);
    if (i < 0 || i > last)
        throw ReportError(QStringLiteral("Kayıtlı rapor dosyası bozuk: bilinmeyen bir değer"));
    return E(i);
}

// An invalid colour is written as an empty string, which QColor parses back as invalid, so "no
// colour" survives the round trip.
QString colorText(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}

}  // namespace

// Pictures are stored once, as base64 PNG in a top-level array, and items refer to them by index;
// write and read must agree on every key name.
QByteArray PreparedReport::write() const
{
    QJsonArray pagesJson;
    for (const PreparedPage& page : pages) {
        QJsonArray items;
        for (const PreparedItem& it : page.items) {
            QJsonObject o{{"kind", int(it.kind)},     {"band", int(it.band)},     {"rect", rectJson(it.rect)},
                          {"text", it.text},          {"mask", it.mask},          {"font", it.font},
                          {"size", it.size},          {"bold", it.bold},          {"italic", it.italic},
                          {"align", int(it.align)},   {"valign", int(it.valign)}, {"wrap", it.wrap},
                          {"frame", it.frame},        {"lineWidth", it.lineWidth}, {"color", colorText(it.color)},
                          {"fill", colorText(it.fill)}};
            // Omitted when invalid, so read() leaves the QVariant invalid and the spreadsheet
            // export writes the item's text instead of a number.
            if (it.value.isValid())
                o.insert(QStringLiteral("value"), QJsonValue::fromVariant(it.value));
            items.append(o);
        }
        pagesJson.append(QJsonObject{{"width", page.size.width()}, {"height", page.size.height()}, {"items", items}});
    }
    QJsonArray picturesJson;
    for (const QImage& picture : pictures) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        picturesJson.append(QString::fromLatin1(png.toBase64()));
    }
    QJsonArray fallbacksJson;
    for (const Fallback& f : fallbacks)
        fallbacksJson.append(QJsonArray{f.character, f.text});
    const QJsonObject root{{"format", kFormat},      {"version", kVersion},           {"name", name},
                           {"caption", caption},     {"pages", pagesJson},            {"pictures", picturesJson},
                           {"contentLeft", contentLeft}, {"contentWidth", contentWidth}, {"fallbacks", fallbacksJson}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Checks the format tag and version first, then fills a fresh report. Any malformed rectangle,
// enum, picture, picture index or page size throws ReportError, and no partial report is returned.
PreparedReport PreparedReport::read(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // On a parse error doc.object() is empty, so this one test rejects both broken JSON and a
    // foreign format.
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat)
        throw ReportError(QStringLiteral("Bu dosya kayıtlı bir rapor değil"));
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        throw ReportError(QStringLiteral("Kayıtlı raporun sürümü tanınmıyor"));
    PreparedReport report;
    report.name = root.value(QStringLiteral("name")).toString();
    report.caption = root.value(QStringLiteral("caption")).toString();
    report.contentLeft = root.value(QStringLiteral("contentLeft")).toDouble();
    report.contentWidth = root.value(QStringLiteral("contentWidth")).toDouble();
    // A fallback that is not a two-element array is skipped silently, unlike the fields that
    // throw.
    for (const QJsonValue& fv : root.value(QStringLiteral("fallbacks")).toArray()) {
        const QJsonArray pair = fv.toArray();
        if (pair.size() == 2)
            report.fallbacks.push_back({pair[0].toString(), pair[1].toString()});
    }
    // Pictures are read before pages so each picture item's index can be checked against the final
    // picture count.
    for (const QJsonValue& pv : root.value(QStringLiteral("pictures")).toArray()) {
        QImage picture;
        if (!picture.loadFromData(QByteArray::fromBase64(pv.toString().toLatin1()), "PNG"))
            throw ReportError(QStringLiteral("Kayıtlı rapor dosyası bozuk: bir resim okunamadı"));
        report.pictures.push_back(picture);
    }
    for (const QJsonValue& pv : root.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject p = pv.toObject();
        PreparedPage page;
        page.size = QSizeF(p.value(QStringLiteral("width")).toDouble(), p.value(QStringLiteral("height")).toDouble());
        // Accepts widths in (0, 5000] mm and heights in (0, 50000] mm; a missing width or height
        // reads as 0 and is refused.
        if (page.size.width() <= 0 || page.size.height() <= 0 || page.size.width() > 5000 || page.size.height() > 50000)
            throw ReportError(QStringLiteral("Kayıtlı rapor dosyası bozuk: sayfa ölçüsü geçersiz"));
        for (const QJsonValue& iv : p.value(QStringLiteral("items")).toArray()) {
            const QJsonObject o = iv.toObject();
            PreparedItem it;
            it.kind = enumFrom<ObjectKind>(o.value(QStringLiteral("kind")), int(ObjectKind::Picture));
            it.band = enumFrom<BandKind>(o.value(QStringLiteral("band")), int(BandKind::PageFooter));
            it.rect = rectFrom(o.value(QStringLiteral("rect")));
            it.text = o.value(QStringLiteral("text")).toString();
            // The picture item's text must parse as an index into the pictures already loaded, so
            // a read report never names a missing picture.
            if (it.kind == ObjectKind::Picture) {
                bool ok = false;
                const int index = it.text.toInt(&ok);
                if (!ok || index < 0 || index >= int(report.pictures.size()))
                    throw ReportError(QStringLiteral("Kayıtlı rapor dosyası bozuk: resim bulunamadı"));
            }
            if (o.contains(QStringLiteral("value")))
                it.value = o.value(QStringLiteral("value")).toVariant();
            it.mask = o.value(QStringLiteral("mask")).toString();
            it.font = o.value(QStringLiteral("font")).toString();
            // A missing size or lineWidth falls back to the PreparedItem defaults (9 points, 0.2
            // mm).
            it.size = o.value(QStringLiteral("size")).toDouble(9);
            it.bold = o.value(QStringLiteral("bold")).toBool();
            it.italic = o.value(QStringLiteral("italic")).toBool();
            it.align = enumFrom<HAlign>(o.value(QStringLiteral("align")), int(HAlign::Right));
            it.valign = enumFrom<VAlign>(o.value(QStringLiteral("valign")), int(VAlign::Bottom));
            it.wrap = o.value(QStringLiteral("wrap")).toBool();
            it.frame = o.value(QStringLiteral("frame")).toBool();
            it.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(0.2);
            it.color = QColor(o.value(QStringLiteral("color")).toString());
            it.fill = QColor(o.value(QStringLiteral("fill")).toString());
            page.items.push_back(std::move(it));
        }
        report.pages.push_back(std::move(page));
    }
    return report;
}

// Walks each page's non-blank group-header texts in item order and joins texts that share a top
// into one entry; a change of top, or the end of the page, closes the entry. Example: "A" and "B"
// at top 10 and "C" at top 20 on page 0 give "A B" and "C", both with page 0.
std::vector<PreparedReport::OutlineEntry> PreparedReport::outline() const
{
    std::vector<OutlineEntry> entries;
    for (int p = 0; p < pageCount(); ++p) {
        QString header;
        double top = -1;
        for (const PreparedItem& it : pages[size_t(p)].items) {
            if (it.band != BandKind::GroupHeader || it.kind != ObjectKind::Text || it.text.trimmed().isEmpty())
                continue;
            // the texts of one group header band share their top; a new top is the next group
            if (top >= 0 && !qFuzzyCompare(it.rect.top() + 1, top + 1)) {
                entries.push_back({header, p});
                header.clear();
            }
            top = it.rect.top();
            header += (header.isEmpty() ? QString() : QStringLiteral(" ")) + it.text.trimmed();
        }
        // header and top restart on each page, so an entry never continues onto the next page;
        // page numbers are 0-based.
        if (!header.isEmpty())
            entries.push_back({header, p});
    }
    return entries;
}

}  // namespace sv::report
