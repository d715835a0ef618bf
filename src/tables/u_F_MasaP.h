// TF_MasaP ("Masa Parçama Sihirbazı"): the split wizard. The selected table's lines above, the
// new check's lines below; a click on a line above moves one unit down, a double click below
// moves one back, "Hareket Sil" gives a whole new line back. "Tamam" puts the new check on the
// chosen free table; "Vazgeç" (or closing) asks, then undoes the split's work.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "moveunits.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/touchbutton.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>

namespace sv::tables {
class TableSplit;
}

class TF_MasaP : public QDialog {
    Q_OBJECT
public:
    // Works on `split`, prepared by the opener, which keeps it after the wizard closes.
    TF_MasaP(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::TableSplit& split,
             QWidget* parent = nullptr);

    static QString cancelQuestion();

    QLabel *cxDBLabel1, *Image1, *cxDBLabel2, *cxDBLabel3;
    QComboBox* c_Masa;
    sv::ui::TouchButton *btn_Tamam, *btn_Vazgec, *btn_HareketSil;
    sv::ui::DataGrid *DBGrid2, *DBGrid1;

    void btn_TamamClick();
    void btn_HareketSilClick();
    void DBGrid2Click(int row);       // a source line
    void DBGrid1DblClick(int row);    // a new line

protected:
    // "Vazgeç", Escape and the close box all come here.
    void reject() override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    sv::tables::TableSplit& split_;
    sv::tables::MoveUnitsGrids units_;

    // Whether the wizard may close: a split not confirmed is undone after the user agrees.
    bool mayClose();
    void notice(sv::tables::MoveUnitsGrids::Step step);
};
