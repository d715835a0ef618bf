// The large coloured buttons of the touch panel (tables, groups, products, keypads).
// The button paints itself flat in its own colours, whatever the style and without any hover
// effect; it darkens while pressed. The caption wraps at word boundaries (a word too long for the
// width is broken) and "\r" or "\n" start a new line. When the lines do not fit the height the
// caption is set up to a quarter smaller, and only then is the last visible line cut with "…".
// A picture sits above the caption, scaled down to the room the caption leaves.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace sv::ui {

class TouchButton : public QPushButton {
    Q_OBJECT
public:
    explicit TouchButton(QWidget* parent = nullptr);
    explicit TouchButton(const QString& caption, QWidget* parent = nullptr);

    // The caption as shown: "&" is a plain character here (no keyboard mnemonic); "\r" and "\n"
    // break the line. text() holds it in QPushButton's form ("&" doubled).
    void setCaption(const QString& caption);
    QString caption() const;

    // An invalid colour returns to the palette's button colour.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    // An invalid colour means black or white, whichever reads better on the background.
    void setFontColor(const QColor& color);
    QColor fontColor() const;
    void setFontPointSize(int points);
    int fontPointSize() const;
    void setBold(bool bold);
    bool isBold() const;

    // Loads the picture file. A file that is missing or not a picture leaves the button without
    // one and returns false; the button works as before.
    bool setPicture(const QString& fileName);
    void setPicture(const QPixmap& picture);
    void clearPicture();
    bool hasPicture() const { return !picture_.isNull(); }
    QPixmap picture() const { return picture_; }

    // A number the owner keeps with the button (a table's or product's key).
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

    // The caption's lines as painted at the present size.
    QStringList captionLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct CaptionFit {
        QFont font;
        QStringList lines;
    };
    CaptionFit fitCaption(const QRect& room) const;
    QRect captionRoom() const;
    QColor effectiveBackground() const;
    QColor effectiveFontColor() const;

    QColor background_;
    QColor fontColor_;
    QPixmap picture_;
    int tag_ = 0;
};

// A captioned bar button of the full-screen touch windows: 120 × 52, bold, never taking the focus.
TouchButton* barButton(QWidget* parent, const char* name, const QString& caption, const QColor& colour);

}  // namespace sv::ui
