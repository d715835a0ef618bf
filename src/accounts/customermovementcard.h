// The money cards of a customer: TF_CariKasa / TF_CariKasa2 (cash collection / payment),
// TF_CariBanka / TF_CariBanka2 (bank or card collection / payment) and TF_CariDekont /
// TF_CariDekont2 (debit / credit voucher). Each edits the movement the customer list prepared in
// the kind's source dataset: a new row, or the one behind the chosen row of the movement list.
#pragma once

#include "customers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class CustomerMovementCard : public QDialog {
    Q_OBJECT
public:
    QLabel* lbl_CariAdi;
    QDateTimeEdit* cxDBDateEdit1;
    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2, *cxDBTextEdit3;  // FIS_NO, the amount, ACIKLAMA
    QGroupBox* accountBox;                                     // "Kasa" or "Banka"; none for vouchers
    QComboBox* cxDBLookupComboBox1;
    QPushButton *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    static QString notSavedQuestion();
    void btn_KaydetClick();

protected:
    CustomerMovementCard(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent);
    void reject() override;

private:
    sv::data::Tdm& dm_;
    sv::accounts::CustomerMovementKind kind_;
    sv::ds::Dataset* accounts_ = nullptr;  // the names offered
};

class TF_CariKasa : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariKasa(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};
class TF_CariKasa2 : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariKasa2(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};
class TF_CariBanka : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariBanka(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};
class TF_CariBanka2 : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariBanka2(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};
class TF_CariDekont : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariDekont(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};
class TF_CariDekont2 : public CustomerMovementCard {
    Q_OBJECT
public:
    TF_CariDekont2(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent = nullptr);
};

// The card of a kind: by its source and side.
std::unique_ptr<CustomerMovementCard> makeCustomerMovementCard(sv::data::Tdm& dm,
                                                               const sv::accounts::CustomerMovementKind& kind,
                                                               QWidget* parent);
