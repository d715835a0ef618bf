// TF_Masa: the table card ("Yeni-Masa" / "Düzelt-Masa", set by the opener) on Q_Masa's current row.
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TF_Masa : public QDialog {
    Q_OBJECT
public:
    TF_Masa(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* cxDBTextEdit1;  // MASA_ADI
    QPushButton *btn_prev, *btn_next, *btn_Yeni, *btn_Vazgec, *btn_Kaydet, *btn_Cikis;

    void btn_YeniClick();
    void btn_KaydetClick();

    void done(int result) override;  // the close rule: a pending row asks first

private:
    sv::data::Tdm& dm_;
};
