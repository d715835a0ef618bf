// TrStok ("Stok Envanter Raporu"): the physical stock with its quantities, all of it, only what is
// in stock or only what is not, printed through the stokenvanter template.
#pragma once

#include "data/datamodule.h"
#include "documents.h"
#include "platform/ui/bindings.h"

#include <QDialog>
#include <QPushButton>

class TrStok : public QDialog {
    Q_OBJECT
public:
    explicit TrStok(sv::data::Tdm& dm, QWidget* parent = nullptr);
    ~TrStok() override;

    sv::ui::RadioGroup* rg_Opsiyon;
    QPushButton *btn_Yazdir, *btn_Dizayn, *btn_Cikis;

    // The window's own query, read for the chosen option ("Yazdır" orders it by group and name).
    sv::ds::Dataset* query() const { return query_; }
    void prepare(bool ordered);
    void btn_YazdirClick();
    void btn_DizaynClick();

private:
    sv::data::Tdm& dm_;
    sv::ds::Dataset* query_;
};
