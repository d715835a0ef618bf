// TF_Kullanici: the user card ("Yeni-Kullanıcı" / "Düzelt-Kullanıcı", set by the opener) on
// Q_Kullanici's current row. The password box never shows the stored password: it takes a new one.
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TF_Kullanici : public QDialog {
    Q_OBJECT
public:
    TF_Kullanici(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLineEdit *edt_KullaniciAdi, *edt_Sifre;
    QPushButton *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_KaydetClick();

    void done(int result) override;  // the close rule: a pending row asks first

private:
    sv::data::Tdm& dm_;
};
