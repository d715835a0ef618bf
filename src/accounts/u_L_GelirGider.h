// TL_GelirGider ("Gelir Gider Tip Tanımları"): the income and expense types, added and renamed
// through input boxes.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QToolButton>

class TL_GelirGider : public QDialog {
    Q_OBJECT
public:
    TL_GelirGider(sv::data::Tdm& dm, const QString& folder, QWidget* parent = nullptr);

    QToolButton *btn_YeniGelir, *btn_YeniGider, *btn_Duzelt, *btn_Sil, *btn_Cikis;
    sv::ui::DataGrid* cxGrid1DBTableView1;

    void btn_YeniGelirClick();
    void btn_YeniGiderClick();
    void btn_DuzeltClick();
    void btn_SilClick();

private:
    sv::data::Tdm& dm_;
};
