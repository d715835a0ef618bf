// TL_KayitliAdisyonlar ("Kayıtlı Adisyonlar"): the closed checks with their lines; reprint and
// design of the account receipt, deletion with the money the close booked, and, when opened from
// the table panel, copying a check's order onto the panel's table.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/masterdetail.h"

#include <QPushButton>

class TL_KayitliAdisyonlar : public sv::ui::MasterDetailList {
    Q_OBJECT
public:
    // fromPanel: a double click copies the check onto the panel's table.
    TL_KayitliAdisyonlar(sv::data::Tdm& dm, sv::data::WorkQueries& work, bool fromPanel, QWidget* parent = nullptr);
    ~TL_KayitliAdisyonlar() override;

    QPushButton *btn_FisYazdir, *btn_Sil, *btn_Yenile, *btn_Kapat;

    void fisYazdir();
    void hesapFisiDizayn();
    void sil();
    void yenile();
    void copyToTable();
    void gorunumuKaydet() override;

protected:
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
    // Under the checks: reprint, delete, refresh, close and the navigator.
    QWidget* checkBar(QWidget* upper);

protected:
    void showEvent(QShowEvent* event) override;
};
