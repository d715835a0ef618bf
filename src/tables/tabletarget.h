// The look shared by the move and merge windows: the selected table's name, a picture, the
// target list c_Masa (a fixed list, nothing chosen at first) and "Tamam" / "Çıkış".
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/touchbutton.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>


namespace sv::tables {

class TableTargetDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *cxDBLabel1, *Image1;
    QComboBox* c_Masa;
    sv::ui::TouchButton *btn_Tamam, *btn_Cikis;

    virtual void btn_TamamClick() = 0;

protected:
    TableTargetDialog(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& name, const QString& caption,
                      QWidget* parent);
    // Fills c_Masa, with nothing chosen.
    void setTables(const QStringList& names);
    // The table chosen in c_Masa (its id in the list WorkQuery7 holds); 0 when none is, after
    // telling the user.
    int chosenTable();
    // A refusal in the panel's words: title "hata", warning icon.
    static void refuse(const QString& text);

    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
};

}  // namespace sv::tables
