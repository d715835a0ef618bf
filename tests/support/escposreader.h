// Reads what a thermal printer receives: the ESC/POS commands a ticket uses, decoded the way a
// printer would print them. Tests check the bytes a sink or a loopback "printer" got through
// this, never the writer's own code.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace sv::test {

struct EscPosLine {
    QString text;           // one character per printed character
    QList<quint8> modes;    // per character: the ESC ! bits it printed with (8 bold, 16 tall, 32 wide)
    // Columns the line takes on the paper (a double-width character takes two).
    int columns() const;
    // Whether every non-space character of `part` (found in the line) printed with that bit.
    bool has(const QString& part, quint8 bit) const;
};

struct EscPosJob {
    int inits = 0;              // ESC @
    QList<int> tables;          // ESC t n, in order
    QList<EscPosLine> lines;    // text lines ended by LF (an empty line is one too)
    int cuts = 0;               // GS V
    int drawerPulses = 0;       // ESC p
    int feeds = 0;              // lines fed by ESC d
    QList<QImage> images;       // each GS v 0 picture (black on white)
    QStringList problems;       // bytes no command explains, text before a table was chosen, ...
    bool textAfterCut = false;  // something printed after the last cut

    QStringList texts() const;  // the lines' texts
    // The line containing `part`; -1 when none does.
    int find(const QString& part) const;
    // The pictures stacked one below the other (strips of one picture belong together).
    QImage picture() const;
};

// Decodes bytes; the tables a test's printer knows: ESC t number to the codec name
// (by default 13 and 61 CP857, 48 Windows-1254).
EscPosJob readEscPos(const QByteArray& bytes, const QMap<int, QByteArray>& tables = {});

}  // namespace sv::test
