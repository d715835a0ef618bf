// Thermal receipt printers spoken to in ESC/POS.
//
// A prepared report (the engine's band layout, the same template a page printer gets) is laid
// out on the printer's character grid: each row of texts becomes one or more lines of `columns`
// characters, a text placed by its box and alignment, bold where the template says bold, double
// height from 12 pt and double width and height from 18 pt, rules as dashes, pictures as raster
// images. The text goes out in the printer's Turkish character table; a character the table
// lacks is written as the template's fallback text (<fallback char="₺" text="TL"/>) or, without
// one, as a built-in one ("₺" → "TL"), else "?". With `raster` the whole ticket is one picture
// instead (printers without a Turkish table).
//
// Bytes of one ticket: ESC @ (initialise), ESC t n (the table), the lines, then GS V 66 0 (feed
// and cut) when cutting, else a few line feeds to the tear bar.
#pragma once

#include "platform/report/prepared.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace sv::report {

struct EscPosOptions {
    int columns = 48;      // characters a line holds: 48 or 42 on 80 mm paper, 32 on 58 mm
    int codePage = 857;    // the Turkish table: 857 (CP857) or 1254 (Windows-1254)
    int tableNumber = 13;  // n of ESC t n selecting that table; it differs between printer makers
    bool cut = false;      // cut after each ticket
    bool drawer = false;   // this printer opens the cash drawer
    bool raster = false;   // the whole ticket as one picture

    // The table number most printers use for the code page (CP857 13, Windows-1254 48).
    static int defaultTableNumber(int codePage);
    // Dots across the printable width: 576 for 48 columns, 512 for 42, 384 for 32.
    int dotsPerLine() const;
    // The name QStringEncoder knows the code page by ("IBM857", "windows-1254").
    QByteArray codecName() const;

    // The workstation setting next to a printer column (YAZICI_n_TURU):
    //   "ESCPOS;KOLON=48;TABLO=857;ESC_T=13;KES=True;CEKMECE=False;RESIM=False"
    // Empty, missing or anything not starting with "ESCPOS" is a page printer (nothing). A value
    // out of range falls back to the default.
    static std::optional<EscPosOptions> fromSetting(const QString& text);
    QString toSetting() const;

    bool operator==(const EscPosOptions&) const = default;
};

// One ticket (every page of the report) in ESC/POS. Throws ReportError when the code page is
// unknown to the text codecs.
QByteArray escPosTicket(const PreparedReport& report, const EscPosOptions& options);

// Opens the cash drawer on the printer's first drawer connector: ESC @, ESC p 0 25 250.
QByteArray escPosDrawerPulse();

// Raster bytes (GS v 0, in strips) of a picture at its own size in dots: black dots where it is
// dark (dithered for shades when `dither`), transparent parts white.
QByteArray escPosRaster(const QImage& image, bool dither);

}  // namespace sv::report
