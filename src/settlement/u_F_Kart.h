// TF_Kart ("Kart Tahsilat"): the card close. Shows the amount due and, on "Tamam", closes the
// check for its whole amount on the chosen POS account.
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

class TF_Kart : public QDialog {
    Q_OBJECT
public:
    // Settles the table's main check; fills the POS account list. Without a POS account the window cannot
    // book a card payment: it says so, and ready() is false (the opener does not show it).
    TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    // The same over the sub-check the partial-check window holds: it pays that sub-check.
    TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck, QWidget* parent = nullptr);

    bool ready() const { return ready_; }
    // Which check it settles (TahsilatModu): the table's main check, or the sub-check given.
    sv::data::CheckMode mode() const { return subCheck_ ? sv::data::CheckMode::Sub : sv::data::CheckMode::Main; }

    static QString noPosAccountMessage();

    QLabel *cxDBLabel3, *cxDBLabel1;
    QComboBox* c_Banka;
    QCheckBox* cxDBCheckBox1;
    sv::ui::TouchButton *btn_Tamam, *btn_Cikis;

    void btn_TamamClick();

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    bool ready_ = false;
    sv::tables::SubCheck* subCheck_ = nullptr;  // set: the sub-check is paid

    TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck* subCheck, QWidget* parent);
};
