/*
 * Turns a prepared report into a byte stream for ESC/POS receipt printers, either as a character
 * grid or as one raster picture per page, and also reads and writes the printer setting string. In
 * grid mode GridWriter groups each page's items into rows by their tops and lays texts and
 * horizontal rules into fixed-width lines of Cells. Texts that collide go to extra lines below,
 * and each line is emitted with ESC ! style changes and bytes from TextCodec, which maps
 * characters to the chosen code page and substitutes fallbacks. Pictures in both modes go through
 * escPosRaster, which reduces them to one bit per dot and sends them as GS v 0 strips. Both modes
 * start the ticket with ESC @ and end it with a cut or a feed.
 */
#include "platform/report/escpos.h"

#include "platform/report/render.h"
#include "platform/report/reporterror.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv::report {

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;

// ESC ! n: bit 3 emphasised, bit 4 double height, bit 5 double width.
constexpr quint8 kBold = 0x08;
// Style bits combine by OR; writeLine clears kTall and kWide together when a line has no tall
// character.
constexpr quint8 kTall = 0x10;
constexpr quint8 kWide = 0x20;

// Font sizes from which a text prints taller (and wider).
constexpr double kTallFrom = 12;
// A 14-point text gets kTall only, while an 18-point one gets kTall and kWide and so takes two
// grid cells per character.
constexpr double kWideFrom = 18;

// Texts whose tops lie closer than this share a line (as the plain text reads them).
constexpr double kSameRowMm = 1.0;
// A gap between rows larger than this leaves an empty line.
constexpr double kGapMm = 3.0;

// What printers without the character get unless the template says otherwise.
const QHash<char32_t, QString>& builtInFallbacks()
{
    // Built once on the first call. Keys are single code points, and it is consulted only after
    // the template's own fallbacks.
    static const QHash<char32_t, QString> table{
        {U'₺', QStringLiteral("TL")}, {U'€', QStringLiteral("EUR")}, {U'–', QStringLiteral("-")},
        {U'—', QStringLiteral("-")},  {U'…', QStringLiteral("...")}, {U'‘', QStringLiteral("'")},
        {U'’', QStringLiteral("'")},  {U'“', QStringLiteral("\"")},  {U'”', QStringLiteral("\"")},
        {U'„', QStringLiteral("\"")}, {U'•', QStringLiteral("*")},   {U'\u00a0', QStringLiteral(" ")},
    };
    return table;
}

// The printer's character table: which characters it has, and their bytes.
class TextCodec {
public:
    // Throws when Qt has no converter for the code page's name. Template fallbacks whose character
    // is more than one code point are skipped silently.
    TextCodec(const EscPosOptions& options, const std::vector<Fallback>& fallbacks)
        : encoder_(options.codecName().constData()), decoder_(options.codecName().constData())
    {
        if (!encoder_.isValid() || !decoder_.isValid())
            throw ReportError(QStringLiteral("Karakter tablosu tanınmıyor: %1").arg(options.codePage));
        for (const Fallback& f : fallbacks) {
            // toUcs4 makes a character outside the BMP count as one code point, so it can still be
            // a fallback key.
            const QList<uint> cp = f.character.toUcs4();
            if (cp.size() == 1)
                fallbacks_.insert(char32_t(cp.front()), f.text);
        }
    }

    // The text with every character the table lacks replaced by its fallback; what remains can
    // be encoded one character a cell.
    QString printable(const QString& text)
    {
        // Order per character: printable ASCII passes, control characters become a space,
        // characters in the table pass, then the template's fallback, then the built-in one, else
        // "?". For example '₺' on a table without it, with no template fallback, becomes "TL".
        QString out;
        out.reserve(text.size());
        for (const uint cp : text.toUcs4()) {
            const char32_t c = char32_t(cp);
            if (c >= 0x20 && c < 0x7f) {
                out += QChar(char16_t(c));
                continue;
            }
            if (c < 0x20 || c == 0x7f) {
                out += QLatin1Char(' ');
                continue;
            }
            // byteOf takes a single QChar, so a character above U+FFFF is never looked up in the
            // table and always goes to a fallback.
            if (c <= 0xffff && byteOf(QChar(char16_t(c))) != 0) {
                out += QChar(char16_t(c));
                continue;
            }
            auto own = fallbacks_.constFind(c);
            // A template fallback wins over the built-in one for the same character. When neither
            // exists the result is "?".
            QString replacement = own != fallbacks_.constEnd() ? *own : builtInFallbacks().value(c, QStringLiteral("?"));
            // the fallback itself must print too
            for (QChar& r : replacement)
                if (r.unicode() >= 0x7f && byteOf(r) == 0)
                    r = QLatin1Char('?');
            out += replacement;
        }
        return out;
    }

    // The byte of a character the table has; 0 for one it lacks.
    char byteOf(QChar c)
    {
        // ASCII maps to itself without touching the converter. Every other answer, including 0 for
        // a missing character, is cached in bytes_, so each character is encoded at most once.
        if (c.unicode() < 0x80)
            return char(c.unicode());
        auto found = bytes_.constFind(c.unicode());
        if (found != bytes_.constEnd())
            return *found;
        // 0 can mark a missing character because only encodings to one byte of 0x80 or above are
        // accepted.
        char byte = 0;
        const QByteArray encoded = encoder_.encode(QStringView(&c, 1));
        // the round trip decides: the error flag of the converter stays set once raised
        if (encoded.size() == 1 && quint8(encoded[0]) >= 0x80) {
            const QString back = decoder_.decode(encoded);
            if (back.size() == 1 && back[0] == c)
                byte = encoded[0];
        }
        // Both converters are reset after every probe so that a failed character does not carry
        // state into the next one.
        encoder_.resetState();
        decoder_.resetState();
        bytes_.insert(c.unicode(), byte);
        return byte;
    }

private:
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    QHash<char16_t, char> bytes_;
    QHash<char32_t, QString> fallbacks_;
};

// One character position of a grid line; a default Cell is a blank in plain style.
struct Cell {
    QChar ch = QLatin1Char(' ');
    // Holds the ESC ! bits that writeLine sends before this character.
    quint8 style = 0;
    bool continuation = false;  // the right half of a double-width character
    bool rule = false;          // a dash of a rule: texts may stand on it
};
using GridLine = std::vector<Cell>;

// Example: a bold 12-point text gives kBold | kTall (0x18).
quint8 styleOf(const PreparedItem& it)
{
    quint8 s = it.bold ? kBold : 0;
    if (it.size >= kWideFrom)
        s |= kTall | kWide;
    else if (it.size >= kTallFrom)
        s |= kTall;
    return s;
}

// Breaks a paragraph into lines of at most `width` characters at spaces (a longer word is cut).
QStringList wrapWords(const QString& text, int width)
{
    // Example: "ab cdefgh" at width 3 gives "ab", then "cde" and "fgh" from the cut word. Empty
    // input returns one empty line. Both callers pass a width of at least 1.
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString w = word;
        while (w.size() > width) {
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << w.left(width);
            w = w.mid(width);
        }
        if (w.isEmpty())
            continue;
        if (line.isEmpty())
            line = w;
        else if (line.size() + 1 + w.size() <= width)
            line += QLatin1Char(' ') + w;
        else {
            lines << line;
            line = w;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

class GridWriter {
public:
    GridWriter(const PreparedReport& report, const EscPosOptions& options)
        : report_(report), options_(options), codec_(options, report.fallbacks)
    {
        // Keeps the grid between 8 and 255 cells, so every index and column width below fits that
        // range.
        columns_ = std::clamp(options.columns, 8, 255);
    }

    // Writes the header, then every page, then resets the style so the printer ends in plain
    // style, then the footer.
    QByteArray run()
    {
        out_.reserve(4096);
        header();
        for (const PreparedPage& page : report_.pages)
            writePage(page);
        setStyle(0);
        footer();
        return std::move(out_);
    }

private:
    // A run of items printed together: texts, or rules only, or one picture. top and bottom are in
    // page millimetres.
    struct Row {
        double top = 0, bottom = 0;
        std::vector<const PreparedItem*> items;
        const PreparedItem* picture = nullptr;
        bool rules = false;  // a line of rules only: a rule never shares a line with texts
    };

    // ESC @ resets the printer, which matches style_ starting at 0. ESC t then selects the
    // character table number, clamped to one byte.
    void header()
    {
        out_ += ESC;
        out_ += '@';
        out_ += ESC;
        out_ += 't';
        out_ += char(quint8(std::clamp(options_.tableNumber, 0, 255)));
    }

    void footer()
    {
        if (options_.cut) {
            out_ += GS;  // feed to the cutter and cut, leaving a hinge
            out_ += 'V';
            out_ += char(66);
            out_ += char(0);
        } else {
            out_ += ESC;  // feed past the tear bar
            out_ += 'd';
            out_ += char(4);
        }
    }

    // style_ mirrors the printer's current ESC ! state, so a command is sent only on a change.
    void setStyle(quint8 style)
    {
        if (style == style_)
            return;
        out_ += ESC;
        out_ += '!';
        out_ += char(style);
        style_ = style;
    }

    // The grid column a page position in mm falls on.
    int column(double mm) const
    {
        // Example: with the content at 0 mm, 72 mm wide and 48 columns, 36 mm maps to lround(24.0)
        // = 24. The result can equal columns_, which callers use as an exclusive end.
        return std::clamp(int(std::lround((mm - left_) / width_ * columns_)), 0, columns_);
    }

    void writePage(const PreparedPage& page)
    {
        // Each page recomputes the mapping. When there is no content width it uses the horizontal
        // extent of the items. A page with no items falls back to a left edge of 0 and the page
        // width.
        left_ = report_.contentLeft;
        width_ = report_.contentWidth;
        if (!(width_ > 0)) {  // unknown: the texts' extent
            double l = 1e9, r = -1e9;
            for (const PreparedItem& it : page.items) {
                l = std::min(l, it.rect.left());
                r = std::max(r, it.rect.right());
            }
            left_ = l < r ? l : 0;
            width_ = l < r ? r - l : page.size.width();
        }

        // rows of texts and rules by their tops; a picture is a row of its own
        std::vector<const PreparedItem*> items;
        for (const PreparedItem& it : page.items) {
            // Blank texts are dropped so they create no empty rows and no gaps.
            if (it.kind == ObjectKind::Text && it.text.trimmed().isEmpty())
                continue;
            if (it.kind == ObjectKind::Rect)
                continue;  // frames and chart bars have no place on the grid
            if (it.kind == ObjectKind::Line && std::abs(it.rect.height()) > 0.01)
                continue;  // upright rules neither
            items.push_back(&it);
        }
        // Equal tops, within 1e-6, keep their original order because the sort is stable.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return a->rect.top() < b->rect.top() - 1e-6;
        });
        std::vector<Row> rows;
        for (const PreparedItem* it : items) {
            const double top = std::min(it->rect.top(), it->rect.bottom());
            const double bottom = std::max(it->rect.top(), it->rect.bottom());
            if (it->kind == ObjectKind::Picture) {
                rows.push_back({top, bottom, {}, it});
                continue;
            }
            const bool rule = it->kind == ObjectKind::Line;
            // A new row starts after a picture, when the previous row is of the other kind (rules
            // against texts), or when this top lies 1 mm or more below the row's first top. Tops
            // 10.0, 10.6 and 11.2 give two rows, because 11.2 is compared with 10.0, not 10.6.
            if (rows.empty() || rows.back().picture || rows.back().rules != rule || top >= rows.back().top + kSameRowMm)
                rows.push_back({top, bottom, {}, nullptr, rule});
            rows.back().items.push_back(it);
            rows.back().bottom = std::max(rows.back().bottom, bottom);
        }

        // Starting at the first row's top puts no blank line before it. Taking the max means
        // overlapping rows never count as a gap. Example: a bottom of 20 followed by a top of 24
        // leaves 4 mm, more than 3 mm, so one empty line is printed.
        double lastBottom = rows.empty() ? 0 : rows.front().top;
        for (const Row& row : rows) {
            if (row.top - lastBottom > kGapMm)
                out_ += '\n';
            lastBottom = std::max(lastBottom, row.bottom);
            if (row.picture)
                writePicture(*row.picture);
            else
                writeRow(row);
        }
    }

    // A wide character fills two cells, the second marked as continuation. Text past the right
    // edge is dropped, not wrapped. start must already be within the line.
    void put(GridLine& line, int start, const QString& text, quint8 style)
    {
        const int step = style & kWide ? 2 : 1;
        int c = start;
        for (const QChar ch : text) {
            if (c + step > columns_)
                break;
            line[size_t(c)] = {ch, style, false, false};
            if (step == 2)
                line[size_t(c + 1)] = {ch, style, true, false};
            c += step;
        }
    }

    // Whether the columns, and one on each side (texts never touch), hold no other text.
    bool free(const GridLine& line, int start, int width) const
    {
        // Checks from start-1 through start+width, clipped to the line. Rule cells count as free,
        // so text may overwrite dashes.
        for (int c = std::max(0, start - 1); c < std::min(columns_, start + width + 1); ++c)
            if (line[size_t(c)].ch != QLatin1Char(' ') && !line[size_t(c)].rule)
                return false;
        return true;
    }

    void writeRow(const Row& row)
    {
        std::vector<GridLine> lines(1, GridLine(size_t(columns_)));
        auto lineAt = [&](size_t i) -> GridLine& {
            while (lines.size() <= i)
                lines.emplace_back(size_t(columns_));
            return lines[i];
        };
        // rules: dashes across their width (a row of rules holds no text)
        for (const PreparedItem* it : row.items) {
            if (it->kind != ObjectKind::Line)
                continue;
            const int a = column(std::min(it->rect.left(), it->rect.right()));
            const int b = std::max(a + 1, column(std::max(it->rect.left(), it->rect.right())));
            for (int c = a; c < std::min(b, columns_); ++c)
                lines[0][size_t(c)] = {QLatin1Char('-'), 0, false, true};
        }
        // then texts: left-aligned ones first, so amounts aligned right stay whole
        struct Displaced {
            int start;
            QString text;
            quint8 style;
        };
        std::vector<Displaced> displaced;
        std::vector<const PreparedItem*> texts;
        for (const PreparedItem* it : row.items)
            if (it->kind == ObjectKind::Text)
                texts.push_back(it);
        std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return int(a->align) < int(b->align);
        });
        for (const PreparedItem* it : texts) {
            const quint8 style = styleOf(*it);
            const int step = style & kWide ? 2 : 1;
            const int a = column(it->rect.left());
            const int b = std::max(a + step, column(it->rect.right()));
            // span counts characters, not cells. Example: columns 10 to 30 with a wide style give
            // 10 characters.
            const int span = std::max(1, (b - a) / step);
            QStringList out;
            bool whole = false;  // broken across the whole line
            for (const QString& paragraph : it->text.split(QLatin1Char('\n'))) {
                const QString text = codec_.printable(paragraph);
                if (it->wrap) {
                    out << wrapWords(text, span);
                } else if (text.trimmed().size() > columns_ / step) {
                    out << wrapWords(text, columns_ / step);  // longer than the paper: not cut off
                    whole = true;
                } else {
                    out << text.trimmed();
                }
            }
            for (qsizetype i = 0; i < out.size(); ++i) {
                QString text = out[i];
                // Truncating keeps w within columns_, so the clamp below always has a valid upper
                // bound.
                const int most = columns_ / step;
                if (text.size() > most)
                    text.truncate(most);
                const int w = int(text.size()) * step;
                const int left = whole ? 0 : a, right = whole ? columns_ : b;
                int start = left;
                // Example on 48 columns with an 8-cell text across the full width: right alignment
                // starts at 40, centre at 20.
                if (it->align == HAlign::Right)
                    start = right - w;
                else if (it->align == HAlign::Center)
                    start = left + (right - left - w) / 2;
                start = std::clamp(start, 0, columns_ - w);
                // The i-th line of a text goes to the i-th line of the row. It is placed there
                // only if the cells and their neighbours are clear.
                if (free(lineAt(size_t(i)), start, w))
                    put(lineAt(size_t(i)), start, text, style);
                else
                    displaced.push_back({start, text, style});
            }
        }
        // a text that would cover another one's characters (too long for its column on narrow
        // paper) goes below the row rather than hiding it
        const size_t placed = lines.size();
        // Each displaced text goes to the first line at or after the row's placed lines where it
        // fits, in the order it was displaced. It never returns to the row's own lines.
        for (const Displaced& d : displaced) {
            size_t at = placed;
            while (!free(lineAt(at), d.start, int(d.text.size()) * (d.style & kWide ? 2 : 1)))
                ++at;
            put(lineAt(at), d.start, d.text, d.style);
        }
        for (const GridLine& line : lines)
            writeLine(line);
    }

    void writeLine(const GridLine& line)
    {
        // Trailing blanks are trimmed, but a blank in wide style is kept because it still takes
        // printed width.
        int end = columns_;
        while (end > 0 && line[size_t(end - 1)].ch == QLatin1Char(' ') && !(line[size_t(end - 1)].style & kWide))
            --end;
        // a line of normal-height text first drops a double height left from the line before
        bool tall = false;
        for (int c = 0; c < end; ++c)
            tall = tall || (line[size_t(c)].style & kTall);
        if (!tall)
            setStyle(style_ & ~quint8(kTall | kWide));
        for (int c = 0; c < end; ++c) {
            const Cell& cell = line[size_t(c)];
            if (cell.continuation)
                continue;
            if (cell.ch == QLatin1Char(' ') && !(cell.style & kWide)) {
                // a space keeps the current style unless that would print it wide
                if (style_ & kWide)
                    setStyle(style_ & ~kWide);
                out_ += ' ';
                continue;
            }
            // Characters of one style in a row cost a single ESC ! because setStyle skips repeats.
            setStyle(cell.style);
            const char byte = codec_.byteOf(cell.ch);
            // A character the table lacks prints as "?" even if it reached the grid.
            out_ += byte ? byte : '?';
        }
        out_ += '\n';
    }

    void writePicture(const PreparedItem& it)
    {
        // The picture item's text holds an index into report_.pictures. An index out of range or a
        // null image prints nothing.
        const int index = it.text.toInt();
        if (index < 0 || index >= int(report_.pictures.size()))
            return;
        const QImage& img = report_.pictures[size_t(index)];
        if (img.isNull())
            return;
        const int dots = options_.dotsPerLine();
        // Dots per millimetre of content. Example: 576 dots across 72 mm gives 8.
        const double perMm = dots / width_;
        // kept in proportion inside its box, as the page printer draws it
        const QSizeF box(it.rect.width() * perMm, it.rect.height() * perMm);
        const QSizeF size = QSizeF(img.size()).scaled(box, Qt::KeepAspectRatio);
        const int w = std::max(1, int(std::lround(size.width())));
        const int h = std::max(1, int(std::lround(size.height())));
        // The image is centred horizontally in its box and clamped to the printable line. The
        // canvas starts at dot 0 and is white, so the blank left part gives the offset, and dots
        // past the line width are cut off.
        const int x = std::clamp(int(std::lround((it.rect.left() - left_) * perMm + (box.width() - w) / 2)), 0, dots - 1);
        QImage canvas(std::min(dots, x + w), h, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(x, 0, w, h), img);
        p.end();
        // Plain style before the raster, so style_ still matches the printer for the following
        // text.
        setStyle(0);
        out_ += escPosRaster(canvas, true);
    }

    const PreparedReport& report_;
    const EscPosOptions& options_;
    TextCodec codec_;
    int columns_ = 48;
    double left_ = 0, width_ = 1;
    quint8 style_ = 0;
    QByteArray out_;
};

// The whole ticket as one picture per page, the printable width across.
QByteArray rasterTicket(const PreparedReport& report, const EscPosOptions& options)
{
    // Raster mode sends no ESC t because no character bytes follow.
    QByteArray out;
    out += ESC;
    out += '@';
    const int dots = options.dotsPerLine();
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage& page = report.pages[size_t(i)];
        const double left = report.contentWidth > 0 ? report.contentLeft : 0;
        const double width = report.contentWidth > 0 ? report.contentWidth : page.size.width();
        const double perMm = dots / width;
        // The page height is scaled to dots and is at least 1. The translate puts the content's
        // left edge at dot 0.
        QImage img(dots, std::max(1, int(std::ceil(page.size.height() * perMm))), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.translate(-left * perMm, 0);
        paintPage(p, report, i, perMm);
        p.end();
        // Threshold only, without dithering, unlike pictures in grid mode.
        out += escPosRaster(img, false);
    }
    if (options.cut) {
        out += GS;
        out += 'V';
        out += char(66);
        out += char(0);
    } else {
        out += ESC;
        out += 'd';
        out += char(4);
    }
    return out;
}

}  // namespace

int EscPosOptions::defaultTableNumber(int codePage)
{
    // Used by fromSetting when the setting has no valid ESC_T value.
    return codePage == 1254 ? 48 : 13;
}

int EscPosOptions::dotsPerLine() const
{
    // Example: 42 columns give 512 dots, and 48 give 576.
    if (columns <= 32)
        return 384;
    if (columns <= 42)
        return 512;
    return 576;
}

QByteArray EscPosOptions::codecName() const
{
    // Any code page other than 1254 uses IBM857.
    return codePage == 1254 ? QByteArrayLiteral("windows-1254") : QByteArrayLiteral("IBM857");
}

std::optional<EscPosOptions> EscPosOptions::fromSetting(const QString& text)
{
    // The first part must be ESCPOS, in any case. The rest are key=value parts, and an unknown key
    // or an out-of-range value leaves the default. Example: "ESCPOS;KOLON=32;TABLO=1254" gives 32
    // columns, code page 1254 and the default table number for 1254. Flags become true only for
    // the exact text "True".
    const QStringList parts = text.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.front().trimmed().compare(QLatin1String("ESCPOS"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    EscPosOptions o;
    int table = -1;
    for (const QString& part : parts.mid(1)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString value = part.section(QLatin1Char('='), 1).trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        if (key == QLatin1String("KOLON") && ok && n >= 16 && n <= 96)
            o.columns = n;
        else if (key == QLatin1String("TABLO") && ok && (n == 857 || n == 1254))
            o.codePage = n;
        else if (key == QLatin1String("ESC_T") && ok && n >= 0 && n <= 255)
            table = n;
        else if (key == QLatin1String("KES"))
            o.cut = value == QLatin1String("True");
        else if (key == QLatin1String("CEKMECE"))
            o.drawer = value == QLatin1String("True");
        else if (key == QLatin1String("RESIM"))
            o.raster = value == QLatin1String("True");
    }
    // Chosen after the loop, so the order of TABLO and ESC_T in the string does not matter.
    o.tableNumber = table >= 0 ? table : defaultTableNumber(o.codePage);
    return o;
}

QString EscPosOptions::toSetting() const
{
    auto flag = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // Writes every key fromSetting reads, so values within its ranges survive a round trip.
    return QStringLiteral("ESCPOS;KOLON=%1;TABLO=%2;ESC_T=%3;KES=%4;CEKMECE=%5;RESIM=%6")
        .arg(columns)
        .arg(codePage)
        .arg(tableNumber)
        .arg(flag(cut), flag(drawer), flag(raster));
}

QByteArray escPosTicket(const PreparedReport& report, const EscPosOptions& options)
{
    if (options.raster)
        return rasterTicket(report, options);
    return GridWriter(report, options).run();
}

QByteArray escPosDrawerPulse()
{
    // The explicit length keeps the embedded zero byte, which a plain C string would end at.
    return QByteArray("\x1b@\x1bp\x00\x19\xfa", 7);
}

QByteArray escPosRaster(const QImage& image, bool dither)
{
    // The image is painted onto white before greying, so transparency turns into paper instead of
    // black.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    {
        // transparent parts print as paper
        QImage flat(grey.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, grey);
        p.end();
        grey = flat.convertToFormat(QImage::Format_Grayscale8);
    }
    const int w = grey.width(), h = grey.height();
    // Each row is padded to whole bytes. Bit 7 is the leftmost dot, and a set bit prints black.
    const int bytesPerRow = (w + 7) / 8;
    std::vector<quint8> bits(size_t(bytesPerRow) * size_t(h), 0);
    if (dither) {
        // Floyd–Steinberg, so photographs keep their shades
        std::vector<int> cur(size_t(w) + 2), next(size_t(w) + 2);
        for (int x = 0; x < w; ++x)
            cur[size_t(x) + 1] = grey.constScanLine(0)[x];
        for (int y = 0; y < h; ++y) {
            std::fill(next.begin(), next.end(), 0);
            if (y + 1 < h)
                for (int x = 0; x < w; ++x)
                    next[size_t(x) + 1] = grey.constScanLine(y + 1)[x];
            for (int x = 0; x < w; ++x) {
                const int old = cur[size_t(x) + 1];
                // Values below 128 print black. Accumulated error may push a value outside 0 to
                // 255, which only moves it further from the threshold.
                const int v = old < 128 ? 0 : 255;
                if (v == 0)
                    bits[size_t(y * bytesPerRow + x / 8)] |= quint8(0x80 >> (x % 8));
                const int err = old - v;
                cur[size_t(x) + 2] += err * 7 / 16;
                next[size_t(x)] += err * 3 / 16;
                next[size_t(x) + 1] += err * 5 / 16;
                next[size_t(x) + 2] += err / 16;
            }
            std::swap(cur, next);
        }
    } else {
        for (int y = 0; y < h; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (line[x] < 128)
                    bits[size_t(y * bytesPerRow + x / 8)] |= quint8(0x80 >> (x % 8));
        }
    }
    // GS v 0 in strips: printers hold a limited picture at a time
    constexpr int kStrip = 240;
    QByteArray out;
    out.reserve(int(bits.size()) + (h / kStrip + 1) * 8);
    // Example: a 500-row image is sent as strips of 240, 240 and 20 rows. Each strip has a header
    // of mode 0, then width in bytes and height in rows, both low byte first.
    for (int y0 = 0; y0 < h; y0 += kStrip) {
        const int rows = std::min(kStrip, h - y0);
        out += GS;
        out += 'v';
        out += '0';
        out += char(0);
        out += char(bytesPerRow & 0xff);
        out += char(bytesPerRow >> 8);
        out += char(rows & 0xff);
        out += char(rows >> 8);
        out.append(reinterpret_cast<const char*>(bits.data()) + size_t(y0) * size_t(bytesPerRow),
                   qsizetype(rows) * bytesPerRow);
    }
    return out;
}

}  // namespace sv::report
