/*
 * Reads report templates from XML into ReportTemplate and writes them back, and finds a template
 * file by name or path. Reading goes through Reader, a strict streaming parser that rejects
 * unknown elements and attributes, a DOCTYPE, malformed numbers, flags, colours and conditions.
 * Each rejection throws ReportError carrying the source name and the current line, so a caller
 * never sees a half-built template. toXml and writeBand mirror the reader, leaving out values the
 * reader would default anyway, and save writes that XML through QSaveFile.
 */
#include "platform/report/template.h"

#include "platform/report/expression.h"
#include "platform/report/reporterror.h"
#include "platform/text/shipped.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace sv::report {

QSizeF PageSetup::size() const
{
    // Sizes are in millimetres. Roll paper has no fixed length, so its height is 0, and readPage
    // skips the vertical margin check for roll paper. Landscape swaps the sides: an A4 landscape
    // page is 297 x 210.
    switch (paper) {
    case Paper::Roll80: return {80, 0};
    case Paper::A4: return landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    case Paper::Custom: return landscape ? QSizeF(height, width) : QSizeF(width, height);
    }
    return {210, 297};
}

QString bandKindName(BandKind kind)
{
    // Group and section headers share "header", and both footer kinds share "footer", matching the
    // element names the XML uses for them; the result does not identify a kind on its own.
    switch (kind) {
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::PageHeader: return QStringLiteral("page-header");
    case BandKind::Header: return QStringLiteral("header");
    case BandKind::GroupHeader: return QStringLiteral("header");
    case BandKind::Row: return QStringLiteral("row");
    case BandKind::GroupFooter: return QStringLiteral("footer");
    case BandKind::Footer: return QStringLiteral("footer");
    case BandKind::NoData: return QStringLiteral("no-data");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::PageFooter: return QStringLiteral("page-footer");
    }
    return {};
}

namespace {

// Holds a QXmlStreamReader over the whole byte array plus the source name that is used only in
// messages. Each read* method expects the stream to be on its element's start tag, and it returns
// with the end tag consumed.
class Reader {
public:
    Reader(const QByteArray& xml, QString source) : xml_(xml), source_(std::move(source)) {}

    ReportTemplate read()
    {
        ReportTemplate t;
        // Comments, whitespace and the XML declaration before the root are skipped. Only the first
        // start element is read, and the loop stops right after it.
        while (!xml_.atEnd()) {
            const auto tok = xml_.readNext();
            if (tok == QXmlStreamReader::DTD)
                fail(QStringLiteral("DOCTYPE bildirimine izin verilmez"));
            if (tok == QXmlStreamReader::StartElement) {
                if (xml_.name() != QLatin1String("report"))
                    fail(QStringLiteral("kök öğe <report> olmalı"));
                readReport(t);
                break;
            }
        }
        if (xml_.hasError())
            fail(xml_.errorString());
        // A template holding only page headers and footers is rejected, since it has nothing to
        // lay out.
        if (t.sections.empty() && !t.title && !t.summary)
            fail(QStringLiteral("şablonda hiç bant yok"));
        return t;
    }

private:
    // Never returns, so callers can use it in place of a return, as flag does at its end.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Şablon hatası (%1, satır %2): %3")
                              .arg(source_.isEmpty() ? QStringLiteral("şablon") : source_)
                              .arg(xml_.lineNumber()).arg(what));
    }

    // A misspelled attribute fails here instead of being silently ignored and taking its default.
    void checkAttributes(std::initializer_list<const char*> allowed)
    {
        for (const auto& a : xml_.attributes()) {
            bool ok = false;
            for (const char* name : allowed)
                if (a.name() == QLatin1String(name))
                    ok = true;
            if (!ok)
                fail(QStringLiteral("<%1> öğesinde bilinmeyen nitelik \"%2\"").arg(xml_.name().toString(), a.name().toString()));
        }
    }

    // An attribute that is present but empty returns an empty string, not def.
    QString str(const char* name, const QString& def = QString()) const
    {
        const auto a = xml_.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : def;
    }

    double num(const char* name, double def) const
    {
        const QString s = str(name);
        if (s.isEmpty())
            return def;
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" niteliği sayı olmalı: %2").arg(QLatin1String(name), s));
        return v;
    }

    bool flag(const char* name, bool def) const
    {
        // Case and surrounding spaces are ignored: " YES " reads as true.
        const QString s = str(name).trimmed().toLower();
        if (s.isEmpty())
            return def;
        if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("0"))
            return false;
        fail(QStringLiteral("\"%1\" niteliği true ya da false olmalı: %2").arg(QLatin1String(name), s));
    }

    QColor color(const char* name) const
    {
        const QString s = str(name).trimmed();
        // An invalid QColor means "not set"; writeBand writes a colour only when it is valid.
        if (s.isEmpty())
            return {};
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            fail(QStringLiteral("geçersiz renk: %1").arg(s));
        return c;
    }

    void checkCondition(const QString& c)
    {
        // The compiled form is thrown away. Compiling here only reports a bad expression at load
        // time, re-raised through fail so the message gains the file and line.
        try {
            compileCondition(c);
        } catch (const ReportError& e) {
            fail(e.message());
        }
    }

    void readReport(ReportTemplate& t)
    {
        checkAttributes({"name", "caption", "version"});
        t.name = str("name");
        t.caption = str("caption");
        // The check is on the exact string, so "1.0" is rejected while a missing version counts as
        // "1".
        const QString version = str("version", QStringLiteral("1"));
        if (version != QLatin1String("1"))
            fail(QStringLiteral("desteklenmeyen şablon sürümü %1").arg(version));
        bool pageSeen = false;
        // Children may come in any order. Data sections keep document order, while page, title,
        // page-header, summary and page-footer may each appear at most once.
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("page")) {
                if (pageSeen)
                    fail(QStringLiteral("birden fazla <page>"));
                pageSeen = true;
                readPage(t.page);
            } else if (n == QLatin1String("title")) {
                single(t.title, BandKind::Title);
            } else if (n == QLatin1String("page-header")) {
                single(t.pageHeader, BandKind::PageHeader);
            } else if (n == QLatin1String("summary")) {
                single(t.summary, BandKind::Summary);
            } else if (n == QLatin1String("page-footer")) {
                single(t.pageFooter, BandKind::PageFooter);
            } else if (n == QLatin1String("data")) {
                t.sections.push_back(readSection());
            } else if (n == QLatin1String("fallback")) {
                checkAttributes({"char", "text"});
                const QString c = str("char");
                // toUcs4 counts a surrogate pair as one code point, so a single character outside
                // the BMP passes, while "ab" fails. Duplicate characters are not checked.
                if (c.isEmpty() || c.toUcs4().size() != 1)
                    fail(QStringLiteral("<fallback> char tek bir karakter olmalı: %1").arg(c));
                t.fallbacks.push_back({c, str("text")});
                xml_.skipCurrentElement();
            } else {
                fail(QStringLiteral("bilinmeyen öğe <%1>").arg(n.toString()));
            }
        }
    }

    void single(std::optional<Band>& slot, BandKind kind)
    {
        // The message uses the current element's name, so it names the band that was repeated.
        if (slot)
            fail(QStringLiteral("birden fazla <%1>").arg(xml_.name().toString()));
        slot = readBand(kind);
    }

    void readPage(PageSetup& p)
    {
        checkAttributes({"paper", "orientation", "width", "height", "margin-left", "margin-top", "margin-right",
                         "margin-bottom", "margin", "font", "font-size"});
        // Paper has to be parsed before the margin default below, because roll paper defaults to 3
        // mm margins and the other papers to 10 mm.
        const QString paper = str("paper", QStringLiteral("A4")).toLower();
        if (paper == QLatin1String("a4")) {
            p.paper = PageSetup::Paper::A4;
        } else if (paper == QLatin1String("roll80")) {
            p.paper = PageSetup::Paper::Roll80;
        } else if (paper == QLatin1String("custom")) {
            p.paper = PageSetup::Paper::Custom;
        } else {
            fail(QStringLiteral("kâğıt A4, roll80 ya da custom olmalı: %1").arg(paper));
        }
        const QString orient = str("orientation", QStringLiteral("portrait")).toLower();
        if (orient != QLatin1String("portrait") && orient != QLatin1String("landscape"))
            fail(QStringLiteral("yön portrait ya da landscape olmalı: %1").arg(orient));
        p.landscape = orient == QLatin1String("landscape");
        // Width and height are read for any paper but are used only by Custom. An A4 page that
        // gives them passes, and they have no effect.
        p.width = num("width", p.width);
        p.height = num("height", p.height);
        const double def = p.isRoll() ? 3 : 10;
        // The shorthand "margin" becomes the default for each side, and a side attribute overrides
        // it: margin="5" margin-left="8" gives left 8 and the other three sides 5.
        const double m = num("margin", def);
        p.marginLeft = num("margin-left", m);
        p.marginTop = num("margin-top", m);
        p.marginRight = num("margin-right", m);
        p.marginBottom = num("margin-bottom", m);
        p.font = str("font", p.font);
        p.fontSize = num("font-size", p.fontSize);
        if (p.fontSize <= 0)
            fail(QStringLiteral("yazı boyu sıfırdan büyük olmalı"));
        if (p.paper == PageSetup::Paper::Custom && (p.width <= 0 || p.height <= 0))
            fail(QStringLiteral("özel kâğıdın eni ve boyu verilmeli"));
        // Example: A4 portrait with 10 mm margins leaves 297 - 10 - 10 = 277 mm vertically and
        // passes. Roll paper is checked only across, since its height is 0.
        if (p.contentWidth() <= 0 || (!p.isRoll() && p.size().height() - p.marginTop - p.marginBottom <= 0))
            fail(QStringLiteral("kenar boşlukları sayfadan büyük"));
        xml_.skipCurrentElement();
    }

    DataSection readSection()
    {
        // The filter is compiled as a condition below. The sort string is stored without any check
        // here.
        checkAttributes({"source", "filter", "sort"});
        DataSection s;
        s.source = str("source");
        if (s.source.isEmpty())
            fail(QStringLiteral("<data> öğesinin source niteliği yok (ds_Dataset1, ds_Dataset2, ds_Dataset3)"));
        s.filter = str("filter");
        s.sort = str("sort");
        checkCondition(s.filter);
        bool rowSeen = false;
        // Only the groups are tied to the row's position and must come before it. Header, footer
        // and no-data may appear before or after the row.
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("header")) {
                if (s.header)
                    fail(QStringLiteral("birden fazla <header>"));
                s.header = readBand(BandKind::Header);
            } else if (n == QLatin1String("group")) {
                if (rowSeen)
                    fail(QStringLiteral("<group> öğeleri <row> öğesinden önce gelmeli"));
                s.groups.push_back(readGroup());
            } else if (n == QLatin1String("row")) {
                if (rowSeen)
                    fail(QStringLiteral("birden fazla <row>"));
                rowSeen = true;
                s.row = readBand(BandKind::Row);
            } else if (n == QLatin1String("footer")) {
                if (s.footer)
                    fail(QStringLiteral("birden fazla <footer>"));
                s.footer = readBand(BandKind::Footer);
            } else if (n == QLatin1String("no-data")) {
                if (s.noData)
                    fail(QStringLiteral("birden fazla <no-data>"));
                s.noData = readBand(BandKind::NoData);
            } else {
                fail(QStringLiteral("<data> içinde bilinmeyen öğe <%1>").arg(n.toString()));
            }
        }
        if (!rowSeen)
            fail(QStringLiteral("<data> öğesinin <row> bandı yok"));
        return s;
    }

    // A group needs a field but may have no bands. Each band may appear once: a second header is
    // not picked up by the first branch and fails as an unexpected element.
    Group readGroup()
    {
        checkAttributes({"field"});
        Group g;
        g.field = str("field");
        if (g.field.isEmpty())
            fail(QStringLiteral("<group> öğesinin field niteliği yok"));
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("header") && !g.header)
                g.header = readBand(BandKind::GroupHeader);
            else if (n == QLatin1String("footer") && !g.footer)
                g.footer = readBand(BandKind::GroupFooter);
            else
                fail(QStringLiteral("<group> içinde beklenmeyen öğe <%1>").arg(n.toString()));
        }
        return g;
    }

    Band readBand(BandKind kind)
    {
        // Only a data-section header accepts "repeat", so repeat on any other band is rejected as
        // an unknown attribute.
        if (kind == BandKind::Header)
            checkAttributes({"height", "when", "repeat"});
        else
            checkAttributes({"height", "when"});
        Band b;
        b.kind = kind;
        b.height = num("height", 0);
        if (b.height < 0)
            fail(QStringLiteral("bant yüksekliği eksi olamaz"));
        b.when = str("when");
        // Because of the short-circuit, flag is called only for Header. Such headers repeat unless
        // they say otherwise, and every other band has repeat false.
        b.repeat = kind == BandKind::Header && flag("repeat", true);
        checkCondition(b.when);
        // Every child element is an object; readObject rejects anything that is not text, line,
        // rect or picture.
        while (xml_.readNextStartElement())
            b.objects.push_back(readObject());
        return b;
    }

    ReportObject readObject()
    {
        ReportObject o;
        const auto n = xml_.name();
        if (n == QLatin1String("text")) {
            checkAttributes({"x", "y", "width", "height", "font", "size", "bold", "italic", "align", "valign", "wrap",
                             "stretch", "frame", "mask", "date-format", "when", "color", "fill"});
            o.kind = ObjectKind::Text;
        } else if (n == QLatin1String("line")) {
            checkAttributes({"x1", "y1", "x2", "y2", "line-width", "color", "when"});
            o.kind = ObjectKind::Line;
        } else if (n == QLatin1String("rect")) {
            checkAttributes({"x", "y", "width", "height", "line-width", "color", "fill", "when", "bar"});
            o.kind = ObjectKind::Rect;
        } else if (n == QLatin1String("picture")) {
            checkAttributes({"x", "y", "width", "height", "file", "when"});
            o.kind = ObjectKind::Picture;
        } else {
            fail(QStringLiteral("bilinmeyen nesne <%1> (text, line, rect, picture olabilir)").arg(n.toString()));
        }
        // A line stores its start point in x and y and its extent in width and height, which may
        // be zero or negative: x1=60 x2=10 gives x=60 and width=-50. A missing x2 or y2 gives zero
        // extent on that axis.
        if (o.kind == ObjectKind::Line) {
            o.x = num("x1", 0);
            o.y = num("y1", 0);
            o.width = num("x2", o.x) - o.x;
            o.height = num("y2", o.y) - o.y;
        } else {
            o.x = num("x", 0);
            o.y = num("y", 0);
            o.width = num("width", 0);
            o.height = num("height", 0);
            if (o.width <= 0 || o.height <= 0)
                fail(QStringLiteral("<%1> nesnesinin eni ve boyu sıfırdan büyük olmalı").arg(n.toString()));
        }
        // Each kind is limited by checkAttributes above, so on a kind that does not allow an
        // attribute, these reads see it absent and keep the default.
        o.lineWidth = num("line-width", o.lineWidth);
        o.color = color("color");
        o.fill = color("fill");
        o.when = str("when");
        checkCondition(o.when);
        if (o.kind == ObjectKind::Text) {
            o.font = str("font");
            o.size = num("size", 0);
            o.bold = flag("bold", false);
            o.italic = flag("italic", false);
            const QString a = str("align", QStringLiteral("left")).toLower();
            if (a == QLatin1String("left")) o.align = HAlign::Left;
            else if (a == QLatin1String("center")) o.align = HAlign::Center;
            else if (a == QLatin1String("right")) o.align = HAlign::Right;
            else fail(QStringLiteral("align left, center ya da right olmalı: %1").arg(a));
            const QString v = str("valign", QStringLiteral("top")).toLower();
            if (v == QLatin1String("top")) o.valign = VAlign::Top;
            else if (v == QLatin1String("middle")) o.valign = VAlign::Middle;
            else if (v == QLatin1String("bottom")) o.valign = VAlign::Bottom;
            else fail(QStringLiteral("valign top, middle ya da bottom olmalı: %1").arg(v));
            o.wrap = flag("wrap", false);
            o.stretch = flag("stretch", false);
            // A stretching text always wraps. This is why writeBand writes only stretch when both
            // are set.
            if (o.stretch)
                o.wrap = true;
            o.frame = flag("frame", false);
            o.mask = str("mask");
            o.dateFormat = str("date-format");
            // The text body has to be plain characters, and a nested element fails. This call also
            // consumes the end tag, which is why the text branch returns before
            // skipCurrentElement.
            o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError())
                fail(xml_.errorString());
            try {
                // Validated only; the placeholders in the text are compiled again when the report
                // is prepared.
                compileText(o.text);
            } catch (const ReportError& e) {
                fail(e.message());
            }
            return o;
        }
        if (o.kind == ObjectKind::Rect) {
            // The bar expression is validated by compiling it in bracketed form, as a text
            // placeholder would be.
            o.bar = str("bar");
            if (!o.bar.isEmpty()) {
                try {
                    compileText(bracketed(o.bar));
                } catch (const ReportError& e) {
                    fail(e.message());
                }
            }
        }
        if (o.kind == ObjectKind::Picture) {
            o.text = str("file");
            if (o.text.isEmpty())
                fail(QStringLiteral("<picture> nesnesinin file niteliği yok"));
            // cleanPath folds "a/../../x" into "../x", so a path that climbs out of the program
            // folder is caught even when ".." sits in the middle.
            if (QDir::isAbsolutePath(o.text) || QDir::cleanPath(o.text).startsWith(QLatin1String("..")))
                fail(QStringLiteral("resim yolu program klasörüne göre verilmeli: %1").arg(o.text));
        }
        // Non-text objects carry no body. Skipping consumes any children and the end tag, so the
        // caller's next readNextStartElement lands on the next sibling.
        xml_.skipCurrentElement();
        return o;
    }

    QXmlStreamReader xml_;
    QString source_;
};

// Uses up to 10 significant digits without trailing zeros: 12.5 gives "12.5", 80 gives "80".
QString fmt(double v)
{
    return QString::number(v, 'g', 10);
}

// Mirrors readBand and readObject. Each attribute is written only when the reader would not
// already produce the same value from its absence, so saved files stay short and parse back to the
// same content.
void writeBand(QXmlStreamWriter& w, const Band& b, const QString& element)
{
    w.writeStartElement(element);
    // Height is always written, even when it is 0.
    w.writeAttribute(QStringLiteral("height"), fmt(b.height));
    if (!b.when.isEmpty())
        w.writeAttribute(QStringLiteral("when"), b.when);
    // Written only as false, because a missing repeat reads as true for a header.
    if (b.kind == BandKind::Header && !b.repeat)
        w.writeAttribute(QStringLiteral("repeat"), QStringLiteral("false"));
    for (const ReportObject& o : b.objects) {
        switch (o.kind) {
        case ObjectKind::Text: w.writeStartElement(QStringLiteral("text")); break;
        case ObjectKind::Line: w.writeStartElement(QStringLiteral("line")); break;
        case ObjectKind::Rect: w.writeStartElement(QStringLiteral("rect")); break;
        case ObjectKind::Picture: w.writeStartElement(QStringLiteral("picture")); break;
        }
        if (o.kind == ObjectKind::Line) {
            w.writeAttribute(QStringLiteral("x1"), fmt(o.x));
            w.writeAttribute(QStringLiteral("y1"), fmt(o.y));
            // The reader stores the end point as a difference, so it is rebuilt here: x=10,
            // width=50 gives x2=60.
            w.writeAttribute(QStringLiteral("x2"), fmt(o.x + o.width));
            w.writeAttribute(QStringLiteral("y2"), fmt(o.y + o.height));
        } else {
            w.writeAttribute(QStringLiteral("x"), fmt(o.x));
            w.writeAttribute(QStringLiteral("y"), fmt(o.y));
            w.writeAttribute(QStringLiteral("width"), fmt(o.width));
            w.writeAttribute(QStringLiteral("height"), fmt(o.height));
        }
        if (o.kind == ObjectKind::Picture)
            w.writeAttribute(QStringLiteral("file"), o.text);
        if (o.kind == ObjectKind::Text) {
            if (!o.font.isEmpty()) w.writeAttribute(QStringLiteral("font"), o.font);
            if (o.size > 0) w.writeAttribute(QStringLiteral("size"), fmt(o.size));
            if (o.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
            if (o.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
            if (o.align == HAlign::Center) w.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
            if (o.align == HAlign::Right) w.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
            if (o.valign == VAlign::Middle) w.writeAttribute(QStringLiteral("valign"), QStringLiteral("middle"));
            if (o.valign == VAlign::Bottom) w.writeAttribute(QStringLiteral("valign"), QStringLiteral("bottom"));
            if (o.stretch) w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
            else if (o.wrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("true"));
            if (o.frame) w.writeAttribute(QStringLiteral("frame"), QStringLiteral("true"));
            if (!o.mask.isEmpty()) w.writeAttribute(QStringLiteral("mask"), o.mask);
            if (!o.dateFormat.isEmpty()) w.writeAttribute(QStringLiteral("date-format"), o.dateFormat);
        }
        if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Rect) {
            // Written only when it differs from 0.2, and only for lines and rects, the two kinds
            // whose reader accepts line-width.
            if (o.lineWidth != 0.2) w.writeAttribute(QStringLiteral("line-width"), fmt(o.lineWidth));
        }
        if (o.color.isValid()) w.writeAttribute(QStringLiteral("color"), o.color.name());
        // Lines and pictures do not accept "fill" when read, so writing it there would make the
        // file unreadable.
        if (o.fill.isValid() && o.kind != ObjectKind::Line && o.kind != ObjectKind::Picture)
            w.writeAttribute(QStringLiteral("fill"), o.fill.name());
        if (!o.when.isEmpty()) w.writeAttribute(QStringLiteral("when"), o.when);
        if (o.kind == ObjectKind::Rect && !o.bar.isEmpty()) w.writeAttribute(QStringLiteral("bar"), o.bar);
        // Only text objects have a body; the writer escapes it.
        if (o.kind == ObjectKind::Text)
            w.writeCharacters(o.text);
        w.writeEndElement();
    }
    w.writeEndElement();
}

}  // namespace

// sourceName appears only in error messages, so it may be empty for XML that did not come from a
// file.
ReportTemplate ReportTemplate::parse(const QByteArray& xml, const QString& sourceName)
{
    return Reader(xml, sourceName).read();
}

ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile f(path);
    // Existence is checked separately so that a missing template and an unreadable one give
    // different messages.
    if (!f.exists())
        throw ReportError(QStringLiteral("Rapor şablonu bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Rapor şablonu okunamadı: %1: %2").arg(path, f.errorString()));
    ReportTemplate t = parse(f.readAll(), QFileInfo(path).fileName());
    // completeBaseName strips only the last suffix: "mutfakfisi.xml" gives "mutfakfisi", and
    // "a.b.xml" gives "a.b".
    if (t.name.isEmpty())
        t.name = QFileInfo(path).completeBaseName();
    return t;
}

// Parts are written in a fixed order: page, fallbacks, title, page-header, the sections, summary,
// page-footer. The reader accepts any order, so a round trip keeps the content but not the
// original layout of the file. Groups come before the row, as readSection requires.
QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (!name.isEmpty()) w.writeAttribute(QStringLiteral("name"), name);
    if (!caption.isEmpty()) w.writeAttribute(QStringLiteral("caption"), caption);

    w.writeStartElement(QStringLiteral("page"));
    // Written as "A4", "roll80" or "custom". The reader lower-cases the value, so the mixed case
    // is read back correctly.
    const char* paper = page.paper == PageSetup::Paper::A4 ? "A4" : page.paper == PageSetup::Paper::Roll80 ? "roll80" : "custom";
    w.writeAttribute(QStringLiteral("paper"), QLatin1String(paper));
    if (page.landscape) w.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
    // Only custom paper takes its size from width and height; the other papers ignore them.
    if (page.paper == PageSetup::Paper::Custom) {
        w.writeAttribute(QStringLiteral("width"), fmt(page.width));
        w.writeAttribute(QStringLiteral("height"), fmt(page.height));
    }
    // All four margins and the font are written even when they equal the defaults, so the saved
    // file does not depend on the defaults the reader applies.
    w.writeAttribute(QStringLiteral("margin-left"), fmt(page.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), fmt(page.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), fmt(page.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), fmt(page.marginBottom));
    w.writeAttribute(QStringLiteral("font"), page.font);
    w.writeAttribute(QStringLiteral("font-size"), fmt(page.fontSize));
    w.writeEndElement();

    for (const Fallback& f : fallbacks) {
        w.writeStartElement(QStringLiteral("fallback"));
        w.writeAttribute(QStringLiteral("char"), f.character);
        w.writeAttribute(QStringLiteral("text"), f.text);
        w.writeEndElement();
    }
    if (title) writeBand(w, *title, QStringLiteral("title"));
    if (pageHeader) writeBand(w, *pageHeader, QStringLiteral("page-header"));
    for (const DataSection& s : sections) {
        w.writeStartElement(QStringLiteral("data"));
        w.writeAttribute(QStringLiteral("source"), s.source);
        if (!s.filter.isEmpty()) w.writeAttribute(QStringLiteral("filter"), s.filter);
        if (!s.sort.isEmpty()) w.writeAttribute(QStringLiteral("sort"), s.sort);
        if (s.header) writeBand(w, *s.header, QStringLiteral("header"));
        for (const Group& g : s.groups) {
            w.writeStartElement(QStringLiteral("group"));
            w.writeAttribute(QStringLiteral("field"), g.field);
            if (g.header) writeBand(w, *g.header, QStringLiteral("header"));
            if (g.footer) writeBand(w, *g.footer, QStringLiteral("footer"));
            w.writeEndElement();
        }
        writeBand(w, s.row, QStringLiteral("row"));
        if (s.footer) writeBand(w, *s.footer, QStringLiteral("footer"));
        if (s.noData) writeBand(w, *s.noData, QStringLiteral("no-data"));
        w.writeEndElement();
    }
    if (summary) writeBand(w, *summary, QStringLiteral("summary"));
    if (pageFooter) writeBand(w, *pageFooter, QStringLiteral("page-footer"));
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void ReportTemplate::save(const QString& path) const
{
    QSaveFile f(path);
    // The calls short-circuit in order. QSaveFile replaces the target only on commit, so a failure
    // at any step leaves an existing template file unchanged.
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit())
        throw ReportError(QStringLiteral("Şablon kaydedilemedi: %1: %2").arg(path, f.errorString()));
}

QString ReportTemplate::locate(const QString& nameOrPath, const QString& programDir)
{
    // An existing file, anything containing '/', or a name ending in ".xml" in any case is taken
    // as a path. Anything else, such as "mutfakfisi", becomes "rapor/mutfakfisi.xml" resolved
    // against the program folder.
    if (QFileInfo(nameOrPath).isFile() || nameOrPath.contains(QLatin1Char('/')) ||
        nameOrPath.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return nameOrPath;
    return text::workspaceOrShipped(programDir, QStringLiteral("rapor/%1.xml").arg(nameOrPath));
}

}  // namespace sv::report
