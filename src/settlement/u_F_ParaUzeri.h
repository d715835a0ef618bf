// TF_ParaUzeri ("Nakit Tahsilat"): the cash close. Shows the amount due, the change while the
// cashier types the amount received, and on "Tamam" closes the check on the chosen register.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "tables/subcheck.h"
#include "platform/ui/touchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

class TF_ParaUzeri : public QDialog {
    Q_OBJECT
public:
    // Reads TahsilatModu and fills the register list. Without a register the window cannot
    // close anything: it says so, and ready() is false (the opener does not show it).
    TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    bool ready() const { return ready_; }
    // TahsilatModu 2: the sub-check this window pays.
    void setSubCheck(sv::tables::SubCheck* subCheck) { subCheck_ = subCheck; }

    // The text a register with no name at all is refused with.
    static QString noRegisterMessage();

    QLabel *cxDBLabel3, *cxDBLabel1, *cxLabel5;
    QComboBox* c_Kasa;
    QLineEdit* edt_Money;
    QCheckBox* cxDBCheckBox1;
    sv::ui::TouchButton *btn_Tamam, *btn_Cikis;

    void btn_TamamClick();

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    bool ready_ = false;
    sv::tables::SubCheck* subCheck_ = nullptr;

    double due() const;
    void moneyChanged(const QString& text);
};
