// TF_Yedek ("Yedek Ayarları"): this workstation's backup settings and the backup on demand ("M").
// Opening it resets the root folder to the program's folder.
#pragma once

#include "data/datamodule.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TF_Yedek : public QDialog {
    Q_OBJECT
public:
    TF_Yedek(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLineEdit *YEDEK_1, *YEDEK_2, *YEDEK_SAYAC;
    QCheckBox* YEDEK_OPSIYON;
    QPushButton *btn_M, *btn_Kaydet, *btn_Cikis;

    void btn_MClick();
    void btn_KaydetClick();

private:
    sv::data::Tdm& dm_;
};
