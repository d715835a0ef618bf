/*
 * Implements a push button that paints its own flat face, picture and wrapped caption. The caption
 * is stored in QPushButton's text with each "&" doubled, and it is read back with the mnemonic
 * markers removed. fitCaption lays the caption out inside captionRoom(): it first shrinks the font
 * by half points, and only at the smallest size does it cut the overflow into an ellipsis.
 * paintEvent and captionLines both go through fitCaption, so at the same size the lines reported
 * are the lines painted. The colour setters push the effective colours into the palette, and an
 * unset font colour follows the background's brightness.
 */
#include "platform/ui/touchbutton.h"

#include "platform/ui/prompter.h"

#include <QPainter>

#include <climits>
#include <cmath>

namespace sv::ui {

namespace {

constexpr int padding = 4;  // between the edge and the caption

// QPushButton's text with mnemonics taken out: "&&" is "&", a single "&" marks a mnemonic.
QString withoutMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Example: "A&&B &Save" gives "A&B Save"; a lone "&" at the very end is dropped because ++i
    // runs past the text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&')
            out += text.at(i);
        else if (++i < text.size())
            out += text.at(i);
    }
    return out;
}

// One paragraph broken at spaces into lines no wider than `width`; a word wider than that is
// broken after its last hyphen that fits, else between characters.
QStringList wrapParagraph(const QString& paragraph, const QFontMetricsF& fm, qreal width)
{
    QStringList lines;
    QString current;
    // The word is taken by value because its leading pieces are cut off it below; SkipEmptyParts
    // collapses runs of spaces.
    for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + u' ' + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        // A single character is never split further, even when it alone is wider than the width,
        // so this loop always ends.
        while (word.size() > 1 && fm.horizontalAdvance(word) > width) {
            qsizetype n = 1;
            // n starts at 1, so each piece takes at least one character even when none fits.
            while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= width)
                ++n;
            // rather after a hyphen, so "ÇORBASI-75,00" keeps its price whole
            const qsizetype hyphen = word.left(n).lastIndexOf(u'-');
            // A hyphen at index 0 is ignored, so the cut never leaves a piece holding only the
            // hyphen.
            if (hyphen > 0)
                n = hyphen + 1;
            lines << word.left(n);
            word = word.mid(n);
        }
        // The remainder that fits starts the next line, so the following words can still join it.
        current = word;
    }
    // An empty paragraph still yields one empty line, which keeps the caption's blank lines.
    lines << current;
    return lines;
}

// The caption's lines for `width`, at most `maxLines`: when there are more, the last line shown
// holds the rest of the text, cut with an ellipsis.
QStringList layoutCaption(const QString& caption, const QFont& font, qreal width, qsizetype maxLines)
{
    const QFontMetricsF fm(font);
    QStringList lines;
    for (const QString& paragraph : caption.split(u'\n'))
        lines << wrapParagraph(paragraph, fm, width);
    if (lines.size() > maxLines) {
        const QString rest = lines.mid(maxLines - 1).join(u' ').simplified();
        lines = lines.mid(0, maxLines - 1);
        lines << fm.elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

}  // namespace

TouchButton::CaptionFit TouchButton::fitCaption(const QRect& room) const
{
    // Starts from the widget's font with no lines, which is also the result for an empty caption.
    CaptionFit fit{font(), {}};
    const QString text = caption();
    if (text.isEmpty())
        return fit;
    // A caption that does not fit is set smaller, down to three quarters of its size (never below
    // 7 points); only then is the rest cut.
    const qreal size = font().pointSizeF();
    // Example: 10 pt gives a smallest size of 7.5, and 8 pt gives 7 through the floor. A
    // non-positive point size (a font set in pixels) skips shrinking, so a single pass runs with
    // the font as it is.
    const qreal smallest = size > 0 ? std::max(7.0, size * 0.75) : size;
    for (qreal pt = size;; pt -= 0.5) {
        if (size > 0)
            fit.font.setPointSizeF(std::max(pt, smallest));
        const qreal lineHeight = QFontMetricsF(fit.font).lineSpacing();
        // The whole lines that fit the room's height, and at least one even in a tiny room.
        const int maxLines = std::max(1, int(room.height() / lineHeight));
        const bool last = size <= 0 || pt <= smallest;
        // Before the last size the layout is unlimited, so its true line count can be compared;
        // only the last size cuts to maxLines with an ellipsis.
        fit.lines = layoutCaption(text, fit.font, room.width(), last ? maxLines : INT_MAX);
        // With a non-empty text the loop always returns: either the lines fit, or pt reaches the
        // smallest size.
        if (last || fit.lines.size() <= maxLines)
            return fit;
    }
}

QStringList TouchButton::captionLines() const
{
    return fitCaption(captionRoom()).lines;
}

QRect TouchButton::captionRoom() const
{
    const QRect content = rect().adjusted(padding, padding, -padding, -padding);
    if (!hasPicture())
        return content;
    // With a picture the caption may take up to two thirds of the height, from the bottom.
    const int h = content.height() * 2 / 3;
    // bottom() + 1 - h keeps the room's lower edge on the content's: content top 4, height 44
    // (bottom 47) gives h 29 and a room from 19 to 47.
    return QRect(content.left(), content.bottom() + 1 - h, content.width(), h);
}

TouchButton::TouchButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    // No hover events, since the painting has no hover state.
    setAttribute(Qt::WA_Hover, false);
}

TouchButton::TouchButton(const QString& caption, QWidget* parent) : TouchButton(parent)
{
    setCaption(caption);
}

void TouchButton::setCaption(const QString& caption)
{
    QString text = withLineBreaks(caption);
    // The doubling runs after the line breaks are applied, so QPushButton takes no "&" as a
    // mnemonic; caption() undoes it.
    text.replace(QLatin1String("&"), QLatin1String("&&"));
    setText(text);
    // The size hint depends on the caption, so layouts are told to ask for it again.
    updateGeometry();
    update();
}

QString TouchButton::caption() const
{
    return withoutMnemonics(withLineBreaks(text()));
}

void TouchButton::setBackgroundColor(const QColor& color)
{
    background_ = color;
    QPalette pal = palette();
    // Both roles are refreshed because an unset font colour is derived from the background.
    pal.setColor(QPalette::Button, effectiveBackground());
    pal.setColor(QPalette::ButtonText, effectiveFontColor());
    setPalette(pal);
    update();
}

QColor TouchButton::backgroundColor() const
{
    return background_;
}

void TouchButton::setFontColor(const QColor& color)
{
    fontColor_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, effectiveFontColor());
    setPalette(pal);
    update();
}

QColor TouchButton::fontColor() const
{
    return fontColor_;
}

void TouchButton::setFontPointSize(int points)
{
    // A non-positive size is ignored and the font stays as it was.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

int TouchButton::fontPointSize() const
{
    return font().pointSize();
}

void TouchButton::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool TouchButton::isBold() const
{
    return font().bold();
}

bool TouchButton::setPicture(const QString& fileName)
{
    QPixmap loaded;
    // A failed load clears any previous picture, so hasPicture() is false afterwards.
    if (fileName.isEmpty() || !loaded.load(fileName)) {
        clearPicture();
        return false;
    }
    setPicture(loaded);
    return true;
}

void TouchButton::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    // The picture adds to sizeHint, so layouts must ask for it again.
    updateGeometry();
    update();
}

void TouchButton::clearPicture()
{
    setPicture(QPixmap());
}

QColor TouchButton::effectiveBackground() const
{
    return background_.isValid() ? background_ : palette().color(QPalette::Button);
}

QColor TouchButton::effectiveFontColor() const
{
    if (fontColor_.isValid())
        return fontColor_;
    const QColor bg = effectiveBackground();
    // A 0 to 255 brightness: pure red (255,0,0) gives 76, below 128, so white text; yellow
    // (255,255,0) gives 225, so black text.
    const int luminance = (bg.red() * 299 + bg.green() * 587 + bg.blue() * 114) / 1000;
    return luminance < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QSize TouchButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = 0;
    // Measured at the full font size without wrapping; wrapping and shrinking happen only in
    // fitCaption at the actual size.
    const QStringList lines = caption().split(u'\n');
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    int h = int(lines.size()) * fm.lineSpacing();
    if (hasPicture()) {
        const QSize pic = picture_.deviceIndependentSize().toSize();
        w = std::max(w, pic.width());
        h += pic.height();
    }
    // Example: text 60 pixels wide in two lines of 15 gives 68 × 38, and the height is raised to
    // the 48 minimum.
    return QSize(std::max(w + 2 * padding, 48), std::max(h + 2 * padding, 48));
}

QSize TouchButton::minimumSizeHint() const
{
    return QSize(24, 24);
}

void TouchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QColor bg = effectiveBackground();
    QColor fg = effectiveFontColor();
    // A pressed or checked button gets a darker face; with the palette below, the whole look
    // changes without the style.
    if (isDown() || isChecked())
        bg = bg.darker(130);
    if (!isEnabled()) {
        // A disabled button becomes a lightened grey of the face's own brightness, with the
        // palette's disabled button-text colour.
        const int grey = qGray(bg.rgb());
        bg = QColor(grey, grey, grey).lighter(115);
        fg = palette().color(QPalette::Disabled, QPalette::ButtonText);
    }
    const QRect r = rect();
    painter.fillRect(r, bg);
    painter.setPen(bg.darker(160));
    // Shrunk by one at the right and bottom so the 1-pixel border stays inside the widget.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QPen pen(fg, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(r.adjusted(2, 2, -3, -3));
    }

    const QRect content = r.adjusted(padding, padding, -padding, -padding);
    const CaptionFit fit = fitCaption(captionRoom());
    const qreal lineHeight = QFontMetricsF(fit.font).lineSpacing();
    // Rounded up so the picture's room never reaches into the text block.
    const int textHeight = int(std::ceil(fit.lines.size() * lineHeight));

    if (hasPicture()) {
        // The picture gets everything above the text block, less a padding gap when there is text,
        // and the full height when there is no caption.
        const QRect room(r.left(), r.top(), r.width(), std::max(0, r.height() - textHeight - (textHeight ? padding : 0)));
        if (!room.isEmpty()) {
            const QSize natural = picture_.deviceIndependentSize().toSize();
            // Pictures are only scaled down, never up; a picture that fits is drawn at its natural
            // size, centred in the room.
            const QSize size = natural.width() > room.width() || natural.height() > room.height()
                                   ? natural.scaled(room.size(), Qt::KeepAspectRatio)
                                   : natural;
            const QRect target(QPoint(room.left() + (room.width() - size.width()) / 2,
                                      room.top() + (room.height() - size.height()) / 2),
                               size);
            painter.drawPixmap(target, picture_);
        }
    }

    if (!fit.lines.isEmpty()) {
        painter.setPen(fg);
        painter.setFont(fit.font);
        // With a picture the text block rests on the content's bottom; without one it is centred
        // vertically.
        const qreal top = hasPicture() ? content.bottom() + 1 - textHeight
                                       : content.top() + (content.height() - textHeight) / 2.0;
        for (qsizetype i = 0; i < fit.lines.size(); ++i) {
            const QRectF lineRect(content.left(), top + i * lineHeight, content.width(), lineHeight);
            // TextSingleLine because the lines are already wrapped; each is centred in its own row
            // of lineHeight.
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, fit.lines[i]);
        }
    }
}

TouchButton* barButton(QWidget* parent, const char* name, const QString& caption, const QColor& colour)
{
    auto* b = new TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // The fixed size overrides sizeHint, and NoFocus means the button never shows the dotted focus
    // frame.
    b->setFixedSize(120, 52);
    b->setFontPointSize(12);
    b->setBold(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setBackgroundColor(colour);
    return b;
}

}  // namespace sv::ui
