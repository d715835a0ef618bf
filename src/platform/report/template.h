// Report templates: the declarative layout of one printout, stored as rapor/<name>.xml.
// The format is described for template designers in docs/report-templates.md. A template holds
// only layout and data references; it runs no code. All lengths are millimetres, font sizes
// points.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace sv::report {

enum class ObjectKind { Text, Line, Rect, Picture };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    // Position inside the band. A line runs from (x, y) to (x + width, y + height).
    double x = 0, y = 0, width = 0, height = 0;
    QString text;          // text: literal text with [expressions]; picture: file name
    QString font;          // family; empty = the page's
    double size = 0;       // points; 0 = the page's
    bool bold = false, italic = false;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;     // break long text into lines inside the width
    bool stretch = false;  // the band grows so that all the wrapped text fits
    bool frame = false;    // text: draw a frame around the box
    QString mask;          // number mask for numeric values
    QString dateFormat;    // date format for date values
    QString when;          // condition; the object shows only when it holds
    double lineWidth = 0.2;
    QColor color;          // text or line colour; invalid = black
    QColor fill;           // rectangle or text background; invalid = none
    QString bar;           // rectangle: an expression from 0 to 1; the rectangle is drawn that part
                           // of its width (a bar of a chart), and not at all for an empty value or 0

    bool operator==(const ReportObject&) const = default;
};

enum class BandKind { Title, PageHeader, Header, GroupHeader, Row, GroupFooter, Footer, NoData, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::Row;
    double height = 0;
    QString when;          // the band prints only when this holds
    bool repeat = false;   // data header: repeated at the top of every further page
    std::vector<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

struct Group {
    QString field;  // the rows break into groups where this field's value changes
    std::optional<Band> header, footer;
    bool operator==(const Group&) const = default;
};

struct DataSection {
    QString source;  // "ds_Dataset1" .. "ds_Dataset3"
    QString filter;  // condition on the row's fields: rows that fail it are left out
    QString sort;    // "FIELD [desc], FIELD ..."; empty = the order the data comes in
    std::optional<Band> header;
    std::vector<Group> groups;  // outermost first
    Band row;
    std::optional<Band> footer;
    std::optional<Band> noData;  // printed instead of the rows when no row is left
    bool operator==(const DataSection&) const = default;
};

struct PageSetup {
    enum class Paper { A4, Roll80, Custom };
    Paper paper = Paper::A4;
    bool landscape = false;
    double width = 210, height = 297;  // custom paper; roll paper is 80 wide and as long as its content
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString font = QStringLiteral("DejaVu Sans");
    double fontSize = 9;

    bool isRoll() const { return paper == Paper::Roll80; }
    // Page size; for roll paper the height is 0 (it follows the content).
    QSizeF size() const;
    double contentWidth() const { return size().width() - marginLeft - marginRight; }
    bool operator==(const PageSetup&) const = default;
};

// What a printer whose character table lacks a character writes instead (<fallback char="₺"
// text="TL"/>): only thermal printers use it, page printers have every character.
struct Fallback {
    QString character;
    QString text;
    bool operator==(const Fallback&) const = default;
};

struct ReportTemplate {
    QString name;     // template name (file name without extension)
    QString caption;  // readable title, shown by the preview
    PageSetup page;
    std::vector<Fallback> fallbacks;
    std::optional<Band> title, pageHeader, summary, pageFooter;
    std::vector<DataSection> sections;

    bool operator==(const ReportTemplate&) const = default;

    // Reads and checks a template; throws ReportError for a missing file or any template error
    // (with file and line). The expressions are checked too.
    static ReportTemplate load(const QString& path);
    static ReportTemplate parse(const QByteArray& xml, const QString& sourceName = QString());
    QByteArray toXml() const;
    void save(const QString& path) const;  // throws ReportError

    // A template argument is a file path when it names an existing file or contains a '/' or
    // ends in ".xml"; otherwise it is a name looked up as <programDir>/rapor/<name>.xml.
    static QString locate(const QString& nameOrPath, const QString& programDir);
};

QString bandKindName(BandKind kind);  // the XML element name

}  // namespace sv::report
