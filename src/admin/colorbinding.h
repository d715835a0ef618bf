// A colour picker bound to a settings column holding a Windows colour value: a button showing the
// colour; clicking it opens the colour dialog, and the chosen colour is written at once.
#pragma once

#include "platform/ui/bindings.h"

#include <QColor>

class QPushButton;

namespace sv::admin {

class ColorBinding : public ui::FieldBinding {
    Q_OBJECT
public:
    ColorBinding(QPushButton* button, ds::Dataset* dataset, const QString& column);

    // What choosing a colour in the dialog does: writes its value (edit mode first).
    bool choose(const QColor& colour);

protected:
    void display(const QVariant& value) override;

private:
    QPushButton* button_;
};

}  // namespace sv::admin
