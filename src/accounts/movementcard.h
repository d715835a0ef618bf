// The movement cards of cash registers and bank accounts: one for money in (GIREN), one for money
// out (CIKAN). A card edits the current movement of its ledger, which the list has prepared: a
// new row in insert state, or the chosen movement.
#pragma once

#include "ledger.h"
#include "moneycard.h"

class MovementCard : public MoneyCard {
    Q_OBJECT
public:
    // amountColumn: GIREN or CIKAN; typeName / typeCaption: the type box (gr_Gelir "Gelir Tipi", …).
    MovementCard(sv::data::Tdm& dm, const sv::accounts::Ledger& ledger, const QString& amountColumn,
                 const QString& typeName, const QString& typeCaption, QWidget* parent);

    void setTypeBoxVisible(bool visible);

    QLabel* lbl_Hesap;  // the account's name, lbl_Kasa or lbl_Banka
    QGroupBox* typeBox;
};

// Money into a register, and out of it.
class TF_KasaG : public MovementCard {
    Q_OBJECT
public:
    TF_KasaG(sv::data::Tdm& dm, QWidget* parent = nullptr);
};
class TF_KasaC : public MovementCard {
    Q_OBJECT
public:
    TF_KasaC(sv::data::Tdm& dm, QWidget* parent = nullptr);
};

// Money into a bank account, and out of it.
class TF_BankaG : public MovementCard {
    Q_OBJECT
public:
    TF_BankaG(sv::data::Tdm& dm, QWidget* parent = nullptr);
};
class TF_BankaC : public MovementCard {
    Q_OBJECT
public:
    TF_BankaC(sv::data::Tdm& dm, QWidget* parent = nullptr);
};
