// TF_Kart ("Kart Tahsilat"): the card close. Shows the amount due and, on "Tamam", closes the
// check for its whole amount on the chosen POS account.
#pragma once

#include "data/datamodule.h"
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
    // Reads TahsilatModu and fills the POS account list. Without a POS account the window cannot
    // book a card payment: it says so, and ready() is false (the opener does not show it).
    TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    bool ready() const { return ready_; }
    // TahsilatModu 2: the sub-check this window pays.
    void setSubCheck(sv::tables::SubCheck* subCheck) { subCheck_ = subCheck; }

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
    sv::tables::SubCheck* subCheck_ = nullptr;
};
