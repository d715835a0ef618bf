// TF_Control ("Hata Kontrol:"): the selected table's open main checks; a surplus one is deleted
// and its lines join the check that stays.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QToolButton>

class TF_Control : public QDialog {
    Q_OBJECT
public:
    TF_Control(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    static QString deleteQuestion();

    sv::ui::DataGrid* cxGrid1;
    QToolButton* btn_Sil;  // the navigator's only button

    void sil();

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
};
