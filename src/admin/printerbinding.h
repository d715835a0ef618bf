// How a printer is spoken to, beside its drop-down in the settings window: a page printer, or a
// thermal (ESC/POS) printer with its paper width in characters, its Turkish character table and
// the number that selects it, cut and cash drawer. Bound to the printer's setting column
// (YAZICI_n_TURU, text as report::EscPosOptions::toSetting writes it); the controls are named
// after it: <column> (kind), <column>_KOLON, _TABLO, _ESC_T, _KES, _CEKMECE, _RESIM. A settings
// file without the column shows the controls disabled: its printers are page printers.
#pragma once

#include "platform/report/escpos.h"
#include "platform/ui/bindings.h"

class QCheckBox;
class QComboBox;

namespace sv::admin {

class PrinterKindBinding : public ui::FieldBinding {
    Q_OBJECT
public:
    // Builds the controls inside `box` (which gets a layout of its own).
    PrinterKindBinding(QWidget* box, ds::Dataset* dataset, const QString& column);

    // The setting the controls show; nothing for a page printer.
    std::optional<report::EscPosOptions> shown() const;

    // The ESC t numbers offered for a code page, the common one first.
    static QList<int> tableNumbers(int codePage);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    void changed();
    void enableThermal();

    QComboBox *kind_, *columns_, *codePage_, *table_;
    QCheckBox *cut_, *drawer_, *raster_;
    int shownCodePage_ = 857;
};

}  // namespace sv::admin
