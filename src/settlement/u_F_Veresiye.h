// TF_Veresiye ("Veresiye Satış"): the sale on credit. The check is closed for its whole amount
// and charged to the customer picked here, and the credit receipt printed as often as set.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/touchbutton.h"
#include "windowkit/commands.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <functional>

class TF_Veresiye : public QDialog {
    Q_OBJECT
public:
    using Picker = std::function<std::optional<sv::windowkit::PickedCustomer>()>;
    TF_Veresiye(sv::data::Tdm& dm, sv::data::WorkQueries& work, Picker pickCustomer, QWidget* parent = nullptr);

    QLabel *cxDBLabel3, *cxDBLabel1, *c_CariAdi;
    QCheckBox* cxDBCheckBox1;   // "Fiş Yazdır"
    QLineEdit* cxDBTextEdit1;   // "Fiş Copya"
    sv::ui::TouchButton *btn_CariSec, *btn_Tamam, *btn_Cikis;

    void btn_CariSecClick();
    void btn_TamamClick();

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    Picker pick_;
    QVariant cariId_;
};
