// TL_KayitliAdisyonlar ("Kayıtlı Adisyonlar"): the closed checks with their lines; reprint and
// design of the account receipt, deletion with the money the close booked, and, when opened from
// the table panel, copying a check's order onto the panel's table.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>

class TL_KayitliAdisyonlar : public QDialog {
    Q_OBJECT
public:
    // fromPanel: a double click copies the check onto the panel's table.
    TL_KayitliAdisyonlar(sv::data::Tdm& dm, sv::data::WorkQueries& work, bool fromPanel, QWidget* parent = nullptr);
    ~TL_KayitliAdisyonlar() override;

    sv::ui::DataGrid *cxGrid1, *cxGrid2;
    QSplitter* splitter;
    QStatusBar* StatusBar1;
    QMenu* PopupMenu1;
    QPushButton *btn_FisYazdir, *btn_Sil, *btn_Yenile, *btn_Kapat;

    void fisYazdir();
    void hesapFisiDizayn();
    void sil();
    void yenile();
    void copyToTable();
    void gorunumuKaydet();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    bool fromPanel_;
    bool closed_ = false;
    QWidget* bar_ = nullptr;

    int currentCheck() const;
    void showTotals();
    void applyHeaderHeight();

protected:
    void showEvent(QShowEvent* event) override;
};
