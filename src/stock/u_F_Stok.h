// TF_Stok: the product card on Q_Stok's current row ("[Yeni]-Stok" / "[Düzelt]-Stok", set by
// the opener). Without the products right it only shows.
#pragma once

#include "data/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

class TF_Stok : public QDialog {
    Q_OBJECT
public:
    TF_Stok(sv::data::Tdm& dm, QWidget* parent = nullptr);

    // Asks for a picture file; empty when none was chosen. A file dialog unless replaced (tests).
    std::function<QString(QWidget* parent)> choosePicture;

    QLineEdit *cxDBTextEdit1, *cxDBTextEdit2, *cxDBTextEdit3, *edt_AlisFiyati, *edt_ResimYeri;
    QComboBox *cmb_StokTipi, *cmb_Birim, *cmb_Grubu;
    QCheckBox* chk_EkMenu;
    QLabel* img_Resim;
    QPushButton *btn_Uret, *btn_Resim, *btn_prev, *btn_next, *btn_Yeni, *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_UretClick();
    void btn_ResimClick();
    void btn_YeniClick();
    void btn_KaydetClick();

    void done(int result) override;  // the close rule: a pending row asks first

private:
    sv::data::Tdm& dm_;
    void showPicture(const QString& reference);
};
