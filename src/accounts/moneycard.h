// The frame every money card shares (the movement cards of registers and bank accounts, the money
// cards of a customer): whose money it is, the movement's date, voucher number, amount and remark,
// a box to choose from under them, and "&Kaydet", "&Vazgeç", "&Çıkış". The card says what differs.
#pragma once

#include "data/datamodule.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>

#include <functional>
#include <optional>

struct MoneyCardFrame {
    QString holderCaption;                // the upper box: "Kasa", "Banka", "Cari Adı"
    QString holderLabel;                  // the name's label: lbl_Kasa, lbl_CariAdi
    sv::ds::Dataset* holder = nullptr;    // whose money, and its name's column
    QString holderColumn;
    sv::ds::Dataset* movement = nullptr;  // the row the card edits
    QString amountColumn;                 // GIREN or CIKAN
    QString noAmountMessage;              // told when "&Kaydet" finds no amount
    QSize buttonSize;                     // the buttons' least size
    // The box under the parameters: the list a column of the movement is chosen from.
    struct Choice {
        QString caption, name;  // the box's title and object name
        QString column;         // the movement's column it sets
        QString listColumn;     // the list's column shown and stored
        std::function<sv::ds::Dataset*(QObject* owner)> offered;  // the list, made when the card is
        bool shown = true;
    };
    std::optional<Choice> choice;
    std::function<void()> save;    // stores the movement; data::Refused when it changed elsewhere
    std::function<void()> cancel;  // drops the movement being entered
};

class MoneyCard : public QDialog {
    Q_OBJECT
public:
    QDateTimeEdit* cxDBDateEdit1;
    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2, *cxDBTextEdit3;  // FIS_NO, the amount, ACIKLAMA
    QComboBox* cxDBLookupComboBox1 = nullptr;                  // in the choice box, when there is one
    QPushButton *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    static QString notSavedQuestion();
    void btn_KaydetClick();

protected:
    MoneyCard(sv::data::Tdm& dm, MoneyCardFrame frame, QWidget* parent);
    void reject() override;

    QLabel* holderName_;
    QGroupBox* choiceBox_ = nullptr;

private:
    sv::data::Tdm& dm_;
    MoneyCardFrame frame_;
};
