// TF_Iskonto ("İskonto"): a discount on the selected table's open main check, typed as an amount
// or as a percentage, stored as one percentage on every valid line.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/bindings.h"
#include "platform/ui/touchbutton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

class TF_Iskonto : public QDialog {
    Q_OBJECT
public:
    explicit TF_Iskonto(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLabel* cxDBLabel1;
    sv::ui::RadioGroup* cxDBRadioGroup1;
    QToolButton* SpeedButton1;
    QLineEdit* edt_Value;
    sv::ui::TouchButton *btn_Tamam, *btn_Cikis;

    void btn_TamamClick();
    void SpeedButton1Click();

private:
    sv::data::Tdm& dm_;
};
