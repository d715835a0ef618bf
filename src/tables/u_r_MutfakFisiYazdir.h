// Tr_MutfakFisiYazdir: the kitchen ticket. Shows the check's lines with what is still to be
// sent; "Yazdır" prints the ticket on the kitchen printer and marks what it printed as sent.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/touchbutton.h"

#include <QDialog>
#include <QTableView>

class Tr_MutfakFisiYazdir : public QDialog {
    Q_OBJECT
public:
    explicit Tr_MutfakFisiYazdir(sv::data::Tdm& dm, QWidget* parent = nullptr);
    ~Tr_MutfakFisiYazdir() override;

    sv::ui::TouchButton *btn_Yazdir, *btn_Cikis;
    QTableView* cxGrid1;   // STOK_ADI, YAZDIR_KALAN ("MIKTAR"), YAZDIRMA_DURUM ("PRINT")

    // Prints and marks, then closes; a failed print is reported and the window stays open
    // with nothing marked.
    void btn_YazdirClick();

private:
    sv::data::Tdm& dm_;
};
