// Tr_KasaExtre ("Kasa Extre "): the current register's extract over a period or all time,
// previewed or opened in the designer.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/bindings.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>

class Tr_KasaExtre : public QDialog {
    Q_OBJECT
public:
    Tr_KasaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    ~Tr_KasaExtre() override;

    QDateEdit *cxDateEdit1, *cxDateEdit2;
    sv::ui::RadioGroup* cxDBRadioGroup1;
    QPushButton *btn_Yazdir, *btn_Dizayn, *btn_Cikis;

    // Prepares the data of "Yazdır" (without showing the preview).
    void prepare();
    void yazdir();
    void dizayn();

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
};
