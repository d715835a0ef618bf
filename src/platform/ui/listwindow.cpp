/*
 * Builds the shared widgets of list windows and cards: painted glyph icons, tool buttons and rows
 * of them, navigator buttons that step a dataset, a card's bottom-bar buttons, a grid's column
 * menu, and a key filter for card fields. The icon painter feeds every tool button and card-step
 * button. Navigator and card-step buttons keep the raw dataset pointer in their click handlers, so
 * the dataset must outlive them. Each builder parents what it makes to the widget passed in.
 */
#include "platform/ui/listwindow.h"

#include "platform/dataset/dataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/guard.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace sv::ui {

QIcon glyphIcon(const QString& glyph, const QColor& colour, int size)
{
    // Paints a transparent square pixmap with a tile inset by one pixel, its corners rounded by a
    // fifth of the size, and the glyph on top in white bold at 60% of the size. For the default
    // size of 32 the font is 32*6/10 = 19 pixels, using integer division.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size * 6 / 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption, const QString& glyph,
                        const QColor& colour)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(glyphIcon(glyph, colour));
    b->setIconSize(QSize(32, 32));
    // Tab focus only, so clicking a tool button does not pull focus out of the field being edited.
    b->setFocusPolicy(Qt::TabFocus);
    // Without a caption the button is a fixed 44 × 60 icon tile; with a caption it starts at 72 ×
    // 60 and may grow wider to fit the text.
    if (caption.isEmpty()) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(44, 60);
    } else {
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(72, 60);
    }
    return b;
}

QWidget* toolRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(4);
    return row;
}

QToolButton* addTool(QWidget* row, const QString& name, const QString& caption, const QString& glyph,
                     const QColor& colour)
{
    QToolButton* b = toolButton(row, name, caption, glyph, colour);
    // Assumes the row came from toolRow and so has a layout; buttons line up in the order they are
    // added.
    row->layout()->addWidget(b);
    return b;
}

QToolButton* navigatorButton(QWidget* parent, NavigatorMove move, const NavigatorLook& look, ds::Dataset* rows)
{
    struct Step {
        const char* name;
        const char* glyph;
        const char* barGlyph;
        const char* caption;
        void (ds::Dataset::*go)();
    };
    // The table is indexed by int(move), so its rows must stay in NavigatorMove order: First,
    // Prior, Next, Last.
    static const Step steps[] = {{"btn_Ilk", "«", "⇤", "İlk", &ds::Dataset::first},
                                 {"btn_Onceki", "◀", "◀", "Önceki", &ds::Dataset::prior},
                                 {"btn_Sonraki", "▶", "▶", "Sonraki", &ds::Dataset::next},
                                 {"btn_Son", "»", "⇥", "Son", &ds::Dataset::last}};
    const Step& step = steps[int(move)];
    QToolButton* b = toolButton(parent, QLatin1String(step.name),
                                look.captions ? QString::fromUtf8(step.caption) : QString(),
                                QString::fromUtf8(look.barGlyphs ? step.barGlyph : step.glyph), look.colour);
    // The member pointer is copied out so the lambda captures it by value. A click calls it on
    // rows only while the dataset is active, so an unopened list ignores the buttons.
    const auto go = step.go;
    QObject::connect(b, &QToolButton::clicked, b, guarded([rows, go] {
                         if (rows->isActive())
                             (rows->*go)();
                     }));
    return b;
}

std::array<QToolButton*, 4> navigatorButtons(QWidget* parent, const NavigatorLook& look, ds::Dataset* rows)
{
    return {navigatorButton(parent, NavigatorMove::First, look, rows),
            navigatorButton(parent, NavigatorMove::Prior, look, rows),
            navigatorButton(parent, NavigatorMove::Next, look, rows),
            navigatorButton(parent, NavigatorMove::Last, look, rows)};
}

void navigatorButtons(QWidget* parent, const NavigatorLook& look, ds::Dataset* rows, QToolButton*& first,
                      QToolButton*& prior, QToolButton*& next, QToolButton*& last)
{
    const auto buttons = navigatorButtons(parent, look, rows);
    first = buttons[0];
    prior = buttons[1];
    next = buttons[2];
    last = buttons[3];
}

void addSeparator(QWidget* row)
{
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::VLine);
    row->layout()->addWidget(line);
}

QPushButton* cardButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, a QPushButton with autoDefault becomes the default while it has focus; turning
    // both flags off keeps Enter from ever pressing a card button.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumSize(86, 32);
    return b;
}

void saveCancelExitButtons(QDialog* card, QPushButton*& save, QPushButton*& cancel, QPushButton*& exit)
{
    save = cardButton(card, QStringLiteral("btn_Kaydet"), QStringLiteral("&Kaydet"));
    cancel = cardButton(card, QStringLiteral("btn_Vazgec"), QStringLiteral("&Vazgeç"));
    exit = cardButton(card, QStringLiteral("btn_Cikis"), QStringLiteral("&Çıkış"));
    QObject::connect(cancel, &QPushButton::clicked, card, &QDialog::close);
    QObject::connect(exit, &QPushButton::clicked, card, &QDialog::close);
}

void cardStepButtons(QWidget* parent, ds::Dataset* rows, const std::function<bool()>& mayMove, QPushButton*& prior,
                     QPushButton*& next)
{
    const QColor grey(0x5d, 0x6d, 0x7e);
    prior = cardButton(parent, QStringLiteral("btn_prev"), QString());
    prior->setIcon(glyphIcon(QStringLiteral("◀"), grey, 24));
    // Replaces the 86 × 32 minimum that cardButton set, since these buttons carry only an icon.
    prior->setMinimumSize(40, 32);
    next = cardButton(parent, QStringLiteral("btn_next"), QString());
    next->setIcon(glyphIcon(QStringLiteral("▶"), grey, 24));
    next->setMinimumSize(40, 32);
    // mayMove is asked on every click rather than once, so the card's state at that moment decides
    // whether the list moves.
    QObject::connect(prior, &QPushButton::clicked, prior, guarded([rows, mayMove] {
                         if (mayMove())
                             rows->prior();
                     }));
    QObject::connect(next, &QPushButton::clicked, next, guarded([rows, mayMove] {
                         if (mayMove())
                             rows->next();
                     }));
}

QMenu* columnMenu(QWidget* owner, DataGrid* grid, const QString& folder)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* customise = menu->addAction(QStringLiteral("Özelleştir"));
    QAction* store = menu->addAction(QStringLiteral("Kaydet"));
    // With CustomContextMenu the grid emits customContextMenuRequested with a grid-local point.
    // That point is mapped to global coordinates for the non-blocking popup.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [menu, grid](const QPoint& at) { menu->popup(grid->mapToGlobal(at)); });
    // The connections use owner as context, so they are dropped when the owner is destroyed; only
    // the store action runs through guarded.
    QObject::connect(customise, &QAction::triggered, owner, [grid] { grid->toggleColumnChooser(); });
    QObject::connect(store, &QAction::triggered, owner, guarded([grid, folder] { grid->saveLayout(folder); }));
    return menu;
}

void CardKeys::watch(QWidget* field)
{
    field->installEventFilter(this);
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (enterMovesOn_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            // Walks the focus chain from the field, skipping widgets that take no tab focus or are
            // disabled. It stops if it comes back round to the field itself, which then simply
            // keeps the focus.
            QWidget* next = w->nextInFocusChain();
            while (next && next != w && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
                next = next->nextInFocusChain();
            if (next)
                next->setFocus(Qt::TabFocusReason);
        }
        // Enter is consumed even when the watched object is not a widget, so it never reaches the
        // field or the dialog.
        return true;
    }
    const QString t = key->text();
    if (t == QLatin1String("i") || t == QStringLiteral("ı")) {
        const QString upper = t == QLatin1String("i") ? QStringLiteral("İ") : QStringLiteral("I");
        // The replacement event has key code 0, no Shift, and only the upper-case text. Sent to
        // the same object, it passes this filter again, but its text matches neither letter, so it
        // is delivered. The original event is swallowed.
        QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers() & ~Qt::ShiftModifier, upper);
        QApplication::sendEvent(watched, &replaced);
        return true;
    }
    return false;
}

}  // namespace sv::ui
