// TF_Numarator ("Numaratör"): the code prefixes and last numbers of the numbering row
// (T_NUMARATOR), one row of controls per kind, named after their columns.
#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QPushButton>

class TF_Numarator : public QDialog {
    Q_OBJECT
public:
    TF_Numarator(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QPushButton *BitBtn1, *BitBtn2;  // "Kaydet", "Çıkış"

    void BitBtn1Click();
    void done(int result) override;  // leaving without "Kaydet" drops what was typed

private:
    sv::data::Tdm& dm_;
};
