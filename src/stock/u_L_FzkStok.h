// TL_FzkStok ("Fiziksel Stok Listesi"): goods and raw materials with their quantities in, out and
// on hand. Made with StokSecimModu 1 or 2 it is the product picker of the receipt or issue card:
// choosing a product adds it to the open document and closes the list.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

class TL_FzkStok : public QDialog {
    Q_OBJECT
public:
    // StokSecimModu: what choosing a product does: 0 open the card, 1 add it to the open
    // receipt, 2 to the open issue.
    explicit TL_FzkStok(sv::data::Tdm& dm, QWidget* parent = nullptr, int StokSecimModu = 0);
    ~TL_FzkStok() override;

    QToolButton *btn_YeniStok, *btn_Duzelt, *btn_Yenile, *btn_Hareketler, *btn_Ilk, *btn_Onceki, *btn_Sonraki,
        *btn_Son, *btn_Cikis;
    QLineEdit* edt_StokAra;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    QMenu* PopupMenu1;

    // Enter in the search box or the grid, a double click on a row.
    void chooseProduct();
    void btn_YeniStokClick();
    void btn_DuzeltClick();
    void btn_YenileClick();
    void btn_HareketlerClick();
    void edt_StokAraChange(const QString& text);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sv::data::Tdm& dm_;
    const int StokSecimModu_;
    bool closed_ = false;
    bool upperCase_ = false;  // STOK_CASE
};
