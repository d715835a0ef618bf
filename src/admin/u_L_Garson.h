// TL_Garson ("Garson Tanımları"): the waiters; names are asked for in an input box.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QToolButton>

class TL_Garson : public QDialog {
    Q_OBJECT
public:
    TL_Garson(sv::data::Tdm& dm, const QString& folder, QWidget* parent = nullptr);

    QToolButton *btn_YeniGarson, *btn_Duzelt, *btn_Sil, *btn_Cikis;
    sv::ui::DataGrid* cxGrid1DBTableView1;

    void btn_YeniGarsonClick();
    void btn_DuzeltClick();
    void btn_SilClick();

private:
    sv::data::Tdm& dm_;
};
