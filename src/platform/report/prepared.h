// A report laid out into pages: positioned texts, lines, rectangles and pictures in millimetres.
// Painting, exporting, printing and the preview all work from this.
#pragma once

#include "platform/report/template.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace sv::report {

struct PreparedItem {
    ObjectKind kind = ObjectKind::Text;
    BandKind band = BandKind::Row;
    QRectF rect;            // mm on the page; a line runs from topLeft to bottomRight
    QString text;           // text, or the picture's key in PreparedReport::pictures
    QVariant value;         // the raw value of a text that is a single number
    QString mask;           // its number mask
    QString font;
    double size = 9;        // points
    bool bold = false, italic = false;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false, frame = false;
    double lineWidth = 0.2;
    QColor color, fill;
};

struct PreparedPage {
    QSizeF size;  // mm
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    QString name;
    QString caption;
    std::vector<PreparedPage> pages;
    std::vector<QImage> pictures;  // PreparedItem::text of a picture is an index into this
    // The printable part of the paper across (mm from the left edge, and its width): what a
    // thermal printer's character grid spans. A width of 0 means unknown (the texts' extent).
    double contentLeft = 0, contentWidth = 0;
    std::vector<Fallback> fallbacks;  // the template's, for printers that lack a character

    int pageCount() const { return int(pages.size()); }
    // The texts of the pages in reading order: one line per row of texts, the texts of a row
    // separated by " | ", pages after the first introduced by "--- page N ---".
    QString plainText() const;

    // The prepared pages as a file of their own (JSON, pictures as PNG): a printout kept to be
    // shown or printed again later. read() refuses anything else (ReportError).
    QByteArray write() const;
    static PreparedReport read(const QByteArray& data);

    // The group headers in page order, for the preview's outline.
    struct OutlineEntry {
        QString text;
        int page = 0;
    };
    std::vector<OutlineEntry> outline() const;
};

}  // namespace sv::report
