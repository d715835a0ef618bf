// TL_Birim ("Birim Listesi"): the units of measure, edited in the grid with a navigator bar.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QToolButton>

class TL_Birim : public QDialog {
    Q_OBJECT
public:
    TL_Birim(sv::data::Tdm& dm, QWidget* parent = nullptr);

    // The navigator: insert, delete, edit, post, cancel.
    QToolButton *btn_Ekle, *btn_Sil, *btn_Duzelt, *btn_Kaydet, *btn_Vazgec;
    sv::ui::DataGrid* cxGrid1DBTableView1;

    void btn_EkleClick();
    void btn_SilClick();

protected:
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
};
