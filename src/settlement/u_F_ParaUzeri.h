// TF_ParaUzeri ("Nakit Tahsilat"): the cash close. Shows the amount due, the change while the
// cashier types the amount received, and on "Tamam" closes the check on the chosen register.
#pragma once

#include "data/datamodule.h"
#include "data/payments.h"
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
    // Settles the table's main check; fills the register list. Without a register the window cannot
    // close anything: it says so, and ready() is false (the opener does not show it).
    TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    // The same over the sub-check the partial-check window holds: it pays that sub-check.
    TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck, QWidget* parent = nullptr);

    bool ready() const { return ready_; }
    // Which check it settles (TahsilatModu): the table's main check, or the sub-check given.
    sv::data::CheckMode mode() const { return subCheck_ ? sv::data::CheckMode::Sub : sv::data::CheckMode::Main; }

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
    sv::tables::SubCheck* subCheck_ = nullptr;  // set: the sub-check is paid

    TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck* subCheck, QWidget* parent);

    double due() const;
    void moneyChanged(const QString& text);
};
