// TF_Miktar: the quantity pad. Sets the quantity of the current line of the table's check to
// the number typed on its keys (an empty box means 1); it never adds to it.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/touchbutton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

class TF_Miktar : public QDialog {
    Q_OBJECT
public:
    explicit TF_Miktar(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLabel* cxDBLabel1;    // the line's product
    QLineEdit* edt_Miktar;
    sv::ui::TouchButton *btn_Tamam, *btn_Sil, *btn_Cikis;

    // "Tamam": stores the quantity and closes; a box that is no number is refused and the
    // window stays open.
    void btn_TamamClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sv::data::Tdm& dm_;
    sv::ui::TouchButton* key(const QString& caption, const QString& name);
};
