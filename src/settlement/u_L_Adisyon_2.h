// TL_Adisyon_2 ("Kısmı Adisyon"): units of the table's main check set apart on a sub-check and
// paid at once, in cash or by card. Closing it unpaid discards the sub-check's own work.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/touchbutton.h"
#include "tables/moveunits.h"
#include "tables/subcheck.h"

#include <QDialog>
#include <QLabel>

class TL_Adisyon_2 : public QDialog {
    Q_OBJECT
public:
    TL_Adisyon_2(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck,
                 QWidget* parent = nullptr);

    static QString removeQuestion();
    static QString discardQuestion();

    QLabel *cxDBLabel1, *cxDBLabel2, *cxDBLabel3;  // the table's name, the two totals
    sv::ui::TouchButton *btn_Nakit, *btn_Kart, *btn_HareketSil;
    sv::ui::DataGrid *DBGrid2, *DBGrid1;  // the main check's lines, the sub-check's

    void DBGrid2Click(int row);
    void DBGrid1DblClick(int row);
    void btn_HareketSilClick();
    void btn_NakitClick();
    void btn_KartClick();

protected:
    void reject() override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    sv::tables::SubCheck& sub_;
    sv::tables::MoveUnitsGrids units_;

    void notice(sv::tables::MoveUnitsGrids::Step step);
    void afterSettlement();
};
