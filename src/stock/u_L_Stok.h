// TL_Stok ("Stok Listesi"): the products, searched by the beginning of their name.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

class TL_Stok : public QDialog {
    Q_OBJECT
public:
    // `work` holds WorkQuery8 for the menu list.
    TL_Stok(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    // Declared so the product list is closed when the dialog is destroyed without going through
    // done.
    ~TL_Stok() override;

    QToolButton *btn_YeniStok, *btn_Duzelt, *btn_Sil, *btn_Yenile, *btn_Yazdir, *btn_Hareketler, *btn_Ilk,
        *btn_Onceki, *btn_Sonraki, *btn_Son, *btn_Cikis;
    QLineEdit* edt_Source;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    QMenu* PopupMenu1;

    void btn_YeniStokClick();
    void btn_DuzeltClick();
    void btn_SilClick();
    void btn_YenileClick();
    void btn_YazdirClick();
    void btn_HareketlerClick();
    void DizaynClick();
    void edt_SourceChange(const QString& text);

protected:
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
    // Held by reference. The print and design handlers read entry 8 from it, so it must outlive
    // the dialog.
    sv::data::WorkQueries& work_;
    // Set by done once the product list is closed, so the destructor closes it only when done
    // never ran.
    bool closed_ = false;
    bool upperCase_ = false;  // STOK_CASE
    void openCard(const QString& caption);
};
