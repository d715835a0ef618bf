// TL_StokHareket ("Stok Hareket "): the movements of Q_Stok's current product, sale lines,
// receipt lines and issue lines; a cancelled sale line is drawn in red. Prints the product's
// extract.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

class TL_StokHareket : public QDialog {
    Q_OBJECT
public:
    explicit TL_StokHareket(sv::data::Tdm& dm, QWidget* parent = nullptr);
    ~TL_StokHareket() override;

    QLabel *lbl_StokKodu, *lbl_StokAdi, *lbl_Envanter;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    QPushButton *btn_Dizayn, *btn_Yazdir, *btn_Cikis;
    QMenu* PopupMenu1;

    void btn_YazdirClick();
    void btn_DizaynClick();

private:
    sv::data::Tdm& dm_;
};
