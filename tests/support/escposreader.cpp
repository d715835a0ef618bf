/*
 * Turns raw ESC/POS bytes into an EscPosJob, so a test can inspect what a printer would print.
 * readEscPos walks the bytes once and keeps the current print mode and the chosen code page as
 * state. Each printable character goes into the line being built together with its mode, and LF
 * closes the line. Commands update counters, the table list or the mode, and each GS v 0 raster
 * picture becomes a QImage. Unexplained bytes, commands cut short and high bytes read before any
 * table was chosen go to problems, and a command cut short ends reading with what was gathered so
 * far.
 */
#include "escposreader.h"

#include <QPainter>
#include <QStringDecoder>

namespace sv::test {

int EscPosLine::columns() const
{
    // Bit 0x20 (wide) counts a character as two columns: "AB" with modes {0x20, 0} gives 3.
    int n = 0;
    for (quint8 m : modes)
        n += m & 0x20 ? 2 : 1;
    return n;
}

bool EscPosLine::has(const QString& part, quint8 bit) const
{
    // Only the first occurrence of part is checked, and it relies on modes holding one entry per
    // character of text, as readEscPos appends them in pairs.
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return false;
    // Spaces are skipped, so "BIG SALE" printed bold everywhere but the space still passes for bit
    // 0x08.
    for (qsizetype i = at; i < at + part.size(); ++i)
        if (text[i] != QLatin1Char(' ') && !(modes[i] & bit))
            return false;
    return true;
}

QStringList EscPosJob::texts() const
{
    QStringList out;
    for (const EscPosLine& l : lines)
        out << l.text;
    return out;
}

int EscPosJob::find(const QString& part) const
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text.contains(part))
            return i;
    return -1;
}

QImage EscPosJob::picture() const
{
    // The canvas is as wide as the widest picture and as tall as all of them together: pictures
    // 384×24 and 200×48 give 384×72, with white to the right of the narrower one.
    int w = 0, h = 0;
    for (const QImage& i : images) {
        w = std::max(w, i.width());
        h += i.height();
    }
    // At least 1×1, so a job with no pictures still returns a valid white image.
    QImage all(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    int y = 0;
    for (const QImage& i : images) {
        p.drawImage(0, y, i);
        y += i.height();
    }
    return all;
}

EscPosJob readEscPos(const QByteArray& bytes, const QMap<int, QByteArray>& given)
{
    // A given map replaces the defaults entirely; only an empty one selects the three default
    // tables.
    QMap<int, QByteArray> tables = given;
    if (tables.isEmpty())
        tables = {{13, "IBM857"}, {61, "IBM857"}, {48, "windows-1254"}};
    EscPosJob job;
    EscPosLine line;
    quint8 mode = 0;
    QByteArray codec;
    bool lineStarted = false;
    const auto n = bytes.size();
    // Reading past the end yields 0 instead of going out of range, so a lookahead at the last byte
    // sees a zero; commands with operands check with need before using them.
    auto at = [&](qsizetype i) { return i < n ? quint8(bytes[i]) : quint8(0); };
    // True when count bytes starting at i exist; otherwise it records which command ran short, and
    // the caller returns the job gathered so far.
    auto need = [&](qsizetype i, qsizetype count, const char* what) {
        if (i + count > n) {
            job.problems << QStringLiteral("%1 eksik bitti").arg(QLatin1String(what));
            return false;
        }
        return true;
    };
    // Pushes the line even when it is empty, so two LFs in a row give an empty line; resetting
    // line clears its modes too.
    auto endLine = [&] {
        job.lines << line;
        line = {};
        lineStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = at(i);
        // LF ends a line but leaves mode as it is for the next one.
        if (b == 0x0a) {
            endLine();
        } else if (b == 0x1b) {
            const quint8 c = at(i + 1);
            switch (c) {
            // ESC @ also forgets the codec, so high bytes after it are problems until another ESC
            // t.
            case '@':
                ++job.inits;
                mode = 0;
                codec.clear();
                // i += k skips the k bytes after ESC, and the loop's ++i then moves past the last
                // one.
                i += 1;
                break;
            // The number is recorded even when unknown; value() then gives an empty codec, so
            // later high bytes are reported, not decoded.
            case 't':
                if (!need(i, 3, "ESC t"))
                    return job;
                job.tables << at(i + 2);
                if (!tables.contains(at(i + 2)))
                    job.problems << QStringLiteral("bilinmeyen tablo %1").arg(at(i + 2));
                codec = tables.value(at(i + 2));
                i += 2;
                break;
            case '!':
                if (!need(i, 3, "ESC !"))
                    return job;
                // ESC ! replaces the whole mode byte with its operand.
                mode = at(i + 2);
                i += 2;
                break;
            case 'E':
                if (!need(i, 3, "ESC E"))
                    return job;
                // ESC E touches only bit 0x08: the operand's low bit sets or clears it, and the
                // other mode bits stay.
                mode = at(i + 2) & 1 ? mode | 0x08 : mode & ~0x08;
                i += 2;
                break;
            case 'd':
                if (!need(i, 3, "ESC d"))
                    return job;
                job.feeds += at(i + 2);
                i += 2;
                break;
            case 'p':
                // ESC p takes five bytes in all; only the count is kept.
                if (!need(i, 5, "ESC p"))
                    return job;
                ++job.drawerPulses;
                i += 4;
                break;
            // Only the command byte is skipped, so any operands of an unknown command are read as
            // text or further commands.
            default:
                job.problems << QStringLiteral("bilinmeyen komut ESC %1").arg(c);
                i += 1;
            }
        } else if (b == 0x1d) {
            const quint8 c = at(i + 1);
            // GS V takes three bytes, or four when m is 65 or 66, which carry one more parameter
            // byte.
            if (c == 'V') {
                const quint8 m = at(i + 2);
                ++job.cuts;
                // A cut clears textAfterCut; any later character or picture sets it again.
                job.textAfterCut = false;
                i += (m == 65 || m == 66) ? 3 : 2;
            } else if (c == 'v' && at(i + 2) == '0') {
                if (!need(i, 8, "GS v 0"))
                    return job;
                // x is the width in bytes (eight pixels each) and y the height in rows, both
                // little-endian; bytes 0x30 0x00 give x = 48, a 384-pixel-wide picture. The byte
                // at i + 3 is not read.
                const int x = at(i + 4) | (at(i + 5) << 8);
                const int y = at(i + 6) | (at(i + 7) << 8);
                if (!need(i + 8, qsizetype(x) * y, "GS v 0 resmi"))
                    return job;
                // Each set bit, most significant first, is a black pixel: byte bx of row r covers
                // pixels bx*8 to bx*8+7 of that row.
                QImage img(std::max(1, x * 8), std::max(1, y), QImage::Format_RGB32);
                img.fill(Qt::white);
                for (int r = 0; r < y; ++r)
                    for (int bx = 0; bx < x; ++bx) {
                        const quint8 bits = at(i + 8 + qsizetype(r) * x + bx);
                        for (int k = 0; k < 8; ++k)
                            if (bits & (0x80 >> k))
                                img.setPixel(bx * 8 + k, r, qRgb(0, 0, 0));
                    }
                job.images << img;
                job.textAfterCut = true;
                // Skips the 7 header bytes after GS and the x*y data bytes; the loop's ++i passes
                // the last one.
                i += 7 + qsizetype(x) * y;
            } else if (c == '!') {
                // Only bold survives from the old mode: any bit in the operand's high nibble sets
                // 0x10 and any in the low nibble sets 0x20, so operand 0x11 gives 0x30, plus 0x08
                // if bold was on.
                mode = quint8((mode & 0x08) | (at(i + 2) & 0xf0 ? 0x10 : 0) | (at(i + 2) & 0x0f ? 0x20 : 0));
                i += 2;
            } else {
                job.problems << QStringLiteral("bilinmeyen komut GS %1").arg(c);
                i += 1;
            }
        } else if (b < 0x20) {
            // Other control bytes are only reported; no character is added for them.
            job.problems << QStringLiteral("beklenmeyen denetim baytı %1").arg(b);
        } else {
            QString ch;
            if (b < 0x80) {
                ch = QChar(char16_t(b));
            } else if (codec.isEmpty()) {
                // The '?' keeps one character per byte, so text and modes stay aligned.
                job.problems << QStringLiteral("tablo seçilmeden Türkçe bayt %1").arg(b);
                ch = QStringLiteral("?");
            } else {
                // Each byte is decoded on its own, which fits single-byte tables such as the
                // defaults.
                QStringDecoder d(codec.constData());
                ch = d.decode(QByteArray(1, char(b)));
            }
            line.text += ch;
            line.modes << mode;
            lineStarted = true;
            job.textAfterCut = true;
        }
    }
    // Trailing text without a final LF still becomes a line, while a final LF adds no extra empty
    // one.
    if (lineStarted)
        endLine();
    return job;
}

}  // namespace sv::test
