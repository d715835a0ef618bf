// TL_StokSN ("Stok Listesi Index"): the positions of one group's product buttons.
#pragma once

#include "data/datamodule.h"
#include "groups.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

class TL_StokSN : public QDialog {
    Q_OBJECT
public:
    // Refused (std::runtime_error) without the products right.
    TL_StokSN(sv::data::Tdm& dm, int grubuId, QWidget* parent = nullptr);
    ~TL_StokSN() override;

    QLabel* lbl_Grubu;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    QPushButton *btn_Sifirla, *btn_Kaydet, *btn_Cikis;
    QMenu* PopupMenu1;

    void btn_SifirlaClick();
    void btn_KaydetClick();

    void done(int result) override;  // a pending change asks first

private:
    sv::data::Tdm& dm_;
    std::unique_ptr<sv::stock::ProductOrder> order_;
    bool saved_ = false;
};
