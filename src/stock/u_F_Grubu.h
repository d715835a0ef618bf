// TF_Grubu: the group card on Q_Grubu's current row ("[Yeni]-Grup" / "[Düzelt]-Grup").
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TF_Grubu : public QDialog {
    Q_OBJECT
public:
    TF_Grubu(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* cxDBTextEdit2;  // GRUBU
    QPushButton *btn_Yeni, *btn_Kaydet, *btn_Vazgec, *btn_Cikis;

    void btn_YeniClick();
    void btn_KaydetClick();

    void done(int result) override;  // the close rule: a pending row asks first

private:
    sv::data::Tdm& dm_;
};
