// TF_Banka ("Yeni-Banka", "Düzelt-Banka"): the card of the current bank account.
#pragma once

#include "data/datamodule.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TF_Banka : public QDialog {
    Q_OBJECT
public:
    explicit TF_Banka(sv::data::Tdm& dm, QWidget* parent = nullptr);

    static QString notSavedQuestion();

    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2, *cxDBTextEdit3, *cxDBTextEdit4;  // BANKA_ADI, SUBE, TELEFON, ACIKLAMA
    QComboBox* cxDBComboBox1;                                                  // HESAP_TIPI
    QPushButton *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_KaydetClick();

protected:
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
};
