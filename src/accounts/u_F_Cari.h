// TF_Cari ("[Yeni]-Cari Kart", "[Düzelt]-Cari Kart"): the card of the current customer.
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// TL_Cari::openCard builds this card on the stack and runs exec(), after newCardRow has put Q_Cari
// on a new row or left it on the chosen customer. The card edits that current row.
class TF_Cari : public QDialog {
    Q_OBJECT
public:
    explicit TF_Cari(sv::data::Tdm& dm, QWidget* parent = nullptr);

    static QString notSavedQuestion();

    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2;  // CARI_KODU, CARI_ADI
    QLineEdit *edt_Adres, *edt_Adres2, *edt_Telefon, *edt_Telefon2, *edt_VergiNo, *edt_VergiDairesi, *edt_Aciklama;
    QPushButton *btn_Uret, *btn_Yeni, *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_UretClick();
    void btn_YeniClick();
    void btn_KaydetClick();

protected:
    // Overrides QDialog::done, so every way the card closes passes through it: accept, reject and
    // a direct done call.
    void done(int result) override;

private:
    // This is a reference, so the data module must outlive the card.
    sv::data::Tdm& dm_;
};
