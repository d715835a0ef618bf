// TL_Grubu ("Grup Tanımları"): the product groups with their button positions, edited in place.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QMenu>
#include <QToolButton>

// Held by reference, so the data module passed to the constructor must outlive this dialog.
class TL_Grubu : public QDialog {
    Q_OBJECT
public:
    TL_Grubu(sv::data::Tdm& dm, QWidget* parent = nullptr);

    QToolButton *btn_YeniGrup, *btn_Duzelt, *btn_Sil, *btn_PanelIndex, *btn_Cikis;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    QMenu* PopupMenu1;

    void btn_YeniGrupClick();
    void btn_DuzeltClick();
    void btn_SilClick();
    void btn_PanelIndexClick();
    void SifirlaClick();

protected:
    // Overriding done lets the dialog act on every ending through accept or reject, since QDialog
    // routes both through it.
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
    void openCard(const QString& caption);
};
