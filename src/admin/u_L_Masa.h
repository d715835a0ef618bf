// TL_Masa ("Masa Listesi"): the tables with their live state; new, edit and delete.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QToolButton>

class TL_Masa : public QDialog {
    Q_OBJECT
public:
    // `folder` is the program folder (grid layout in ini/L_Masa.ini).
    TL_Masa(sv::data::Tdm& dm, const QString& folder, QWidget* parent = nullptr);

    QToolButton *btn_YeniMasa, *btn_Duzelt, *btn_Sil, *btn_Ilk, *btn_Onceki, *btn_Sonraki, *btn_Son, *btn_Cikis;
    sv::ui::DataGrid* cxGrid1DBTableView1;

    // Without the right to the definitions the list only shows the tables: new, edit and delete
    // are refused whatever way they are asked for.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    void btn_YeniMasaClick();
    void btn_DuzeltClick();
    void btn_SilClick();

private:
    sv::data::Tdm& dm_;
    QString folder_;
    bool editable_ = true;
    void openCard(const QString& caption);
};
