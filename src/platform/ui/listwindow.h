// Pieces the list windows and cards of the definitions share: the large captioned tool buttons,
// their drawn icons, the card's key handling, and the card's bottom-bar buttons.
#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QDialog;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace sv::ds {
class Dataset;
}

namespace sv::ui {

class DataGrid;

// A rounded tile with a symbol on it.
QIcon glyphIcon(const QString& glyph, const QColor& colour, int size = 32);

// A tool bar button: caption under a 32 × 32 icon (an empty caption leaves the icon alone).
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption, const QString& glyph,
                        const QColor& colour);

// A row of tool buttons (a bar under a window's edge): addTool appends a toolButton to it,
// addSeparator a vertical line.
QWidget* toolRow(QWidget* parent);
QToolButton* addTool(QWidget* row, const QString& name, const QString& caption, const QString& glyph,
                     const QColor& colour);
void addSeparator(QWidget* row);

// The record navigator of a list: btn_Ilk, btn_Onceki, btn_Sonraki and btn_Son move `rows` to its
// first, prior, next or last row (nothing while it is not open). A window keeps its own look: the
// glyphs « ◀ ▶ » or ⇤ ◀ ▶ ⇥, the captions "İlk", "Önceki", "Sonraki", "Son" under them or none.
enum class NavigatorMove { First, Prior, Next, Last };
struct NavigatorLook {
    QColor colour;
    bool barGlyphs = false;  // ⇤ and ⇥ at the ends instead of « and »
    bool captions = false;
};
QToolButton* navigatorButton(QWidget* parent, NavigatorMove move, const NavigatorLook& look, ds::Dataset* rows);
// The four, in that order.
std::array<QToolButton*, 4> navigatorButtons(QWidget* parent, const NavigatorLook& look, ds::Dataset* rows);
void navigatorButtons(QWidget* parent, const NavigatorLook& look, ds::Dataset* rows, QToolButton*& first,
                      QToolButton*& prior, QToolButton*& next, QToolButton*& last);

// A bottom-bar button of a card; never the dialog's default, so Enter in a field does not press it.
QPushButton* cardButton(QWidget* parent, const QString& name, const QString& caption);
// A card's "&Kaydet", "&Vazgeç" and "&Çıkış" (btn_Kaydet, btn_Vazgec, btn_Cikis, made in that order,
// so in that tab order); Vazgeç and Çıkış close the card, Kaydet is the card's own to connect.
void saveCancelExitButtons(QDialog* card, QPushButton*& save, QPushButton*& cancel, QPushButton*& exit);

// The prior and next buttons of a card's bottom bar (btn_prev ◀ and btn_next ▶, pictures only):
// they move `rows`, the card's list, and the card with it, while `mayMove` allows it.
void cardStepButtons(QWidget* parent, ds::Dataset* rows, const std::function<bool()>& mayMove, QPushButton*& prior,
                     QPushButton*& next);

// The column menu of a list with one grid (PopupMenu1, popped up on the grid): "Özelleştir" shows
// the grid's column chooser, "Kaydet" stores its layout in `folder`; a window adds its own items.
QMenu* columnMenu(QWidget* owner, DataGrid* grid, const QString& folder);

// Key handling of the card fields: a typed "i" becomes "İ" and "ı" becomes "I"; with
// `enterMovesOn` Enter is swallowed and the focus moves to the next field.
class CardKeys : public QObject {
    Q_OBJECT
public:
    CardKeys(QObject* parent, bool enterMovesOn) : QObject(parent), enterMovesOn_(enterMovesOn) {}
    void watch(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enterMovesOn_;
};

}  // namespace sv::ui
