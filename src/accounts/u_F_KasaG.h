// The cash movement cards: TF_KasaG for money in (GIREN), TF_KasaC for money out (CIKAN). Both
// edit the current row of Q_Kasa_Hareket, which the register list has prepared: a new row in
// insert state, or the chosen movement.
#pragma once

#include "data/datamodule.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TF_KasaFis : public QDialog {
    Q_OBJECT
public:
    // amountColumn: GIREN or CIKAN; typeName / typeCaption: the type box (gr_Gelir "Gelir Tipi", …).
    TF_KasaFis(sv::data::Tdm& dm, const QString& amountColumn, const QString& typeName, const QString& typeCaption,
               QWidget* parent);

    void setTypeBoxVisible(bool visible);

    QLabel* lbl_Kasa;
    QDateTimeEdit* cxDBDateEdit1;
    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2, *cxDBTextEdit3;  // FIS_NO, the amount, ACIKLAMA
    QGroupBox* typeBox;
    QComboBox* cxDBLookupComboBox1;
    QPushButton *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_KaydetClick();

protected:
    void reject() override;

private:
    sv::data::Tdm& dm_;
    // Asks before an unsaved movement is dropped; false keeps the window open.
    bool mayClose();
};

class TF_KasaG : public TF_KasaFis {
    Q_OBJECT
public:
    TF_KasaG(sv::data::Tdm& dm, QWidget* parent = nullptr);
};
