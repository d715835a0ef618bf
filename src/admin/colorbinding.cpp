/*
 * Binds a button to a Windows colour value held in a dataset column. The button is painted with
 * the stored colour. A click opens the colour dialog, starting from that colour, and a valid
 * choice is written to the column at once.
 */
#include "colorbinding.h"

#include "platform/ui/colors.h"

#include <QColorDialog>
#include <QPushButton>

namespace sv::admin {

ColorBinding::ColorBinding(QPushButton* button, ds::Dataset* dataset, const QString& column)
    : FieldBinding(button, dataset, column), button_(button)
{
    button->setMinimumSize(64, 22);
    connect(button, &QPushButton::clicked, this, [this] {
        const QColor current = ui::colorFromWindows(value().toInt());
        const QColor chosen = QColorDialog::getColor(current, button_->window(), QStringLiteral("Renk"));
        // A cancelled dialog gives an invalid colour, so the column is left untouched.
        if (chosen.isValid())
            choose(chosen);
    });
    refresh();
}

bool ColorBinding::choose(const QColor& colour)
{
    const bool written = write(ui::colorToWindows(colour));
    // The button is refreshed whether or not the write succeeded, so it shows what the binding
    // holds afterwards.
    refresh();
    return written;
}

void ColorBinding::display(const QVariant& value)
{
    // A null column shows as a dashed, uncoloured button with no tooltip.
    const QColor c = value.isNull() ? QColor() : ui::colorFromWindows(value.toInt());
    button_->setStyleSheet(c.isValid() ? QStringLiteral("QPushButton { background: %1; border: 1px solid #555; }")
                                             .arg(c.name())
                                       : QStringLiteral("QPushButton { border: 1px dashed #999; }"));
    button_->setToolTip(c.isValid() ? c.name() : QString());
}

}  // namespace sv::admin
