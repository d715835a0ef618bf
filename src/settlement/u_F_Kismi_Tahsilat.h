// TF_Kismi_Tahsilat ("Kısmı Tahsilat"): the check closed in one go with its payment split over
// cash, card and a customer's account; the keypad writes into the entry last touched.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/touchbutton.h"
#include "windowkit/commands.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <functional>

class TF_Kismi_Tahsilat : public QDialog {
    Q_OBJECT
public:
    using Picker = std::function<std::optional<sv::windowkit::PickedCustomer>()>;
    // Fills the register and bank lists. A restaurant without a register or a bank account still
    // gets the window: a part typed with nowhere to be booked is refused at "Tamam".
    TF_Kismi_Tahsilat(sv::data::Tdm& dm, sv::data::WorkQueries& work, Picker pickCustomer, QWidget* parent = nullptr);

    bool ready() const { return ready_; }

    QLabel *cxDBLabel3, *cxDBLabel1, *c_CariAdi;
    QLineEdit *edt_Nakit, *edt_Kart, *edt_Cari;
    QComboBox *c_Kasa, *c_Banka;
    sv::ui::TouchButton *btn_CariSec, *btn_Tamam, *btn_Cikis;
    QLineEdit* keypadTarget() const { return target_; }

    void btn_CariSecClick();
    void btn_TamamClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    Picker pick_;
    QVariant cariId_;
    QLineEdit* target_ = nullptr;
    bool ready_ = false;

    void cashChanged(const QString& text);
};
