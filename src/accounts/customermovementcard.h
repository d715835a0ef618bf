// The money cards of a customer: TF_CariKasa / TF_CariKasa2 (cash collection / payment),
// TF_CariBanka / TF_CariBanka2 (bank or card collection / payment) and TF_CariDekont /
// TF_CariDekont2 (debit / credit voucher). Each edits the movement the customer list prepared in
// the kind's source dataset: a new row, or the one behind the chosen row of the movement list.
#pragma once

#include "customers.h"
#include "moneycard.h"

#include <memory>

class CustomerMovementCard : public MoneyCard {
    Q_OBJECT
public:
    QLabel* lbl_CariAdi;
    QGroupBox* accountBox;  // "Kasa" or "Banka"; none for vouchers

protected:
    CustomerMovementCard(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent);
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
