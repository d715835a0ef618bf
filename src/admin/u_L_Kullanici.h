// TL_Kullanici ("Kullanıcı Listesi"): the users, and the rights of the selected one as check
// boxes named after their columns. Only the administrator opens it.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/datagrid.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

class TL_Kullanici : public QDialog {
    Q_OBJECT
public:
    TL_Kullanici(sv::data::Tdm& dm, const QString& folder, QWidget* parent = nullptr);
    ~TL_Kullanici() override;

    QPushButton *btn_Yeni, *btn_Sil, *btn_Duzenle, *btn_Cikis;
    sv::ui::DataGrid* cxGrid1DBTableView1;
    // MODUL_KASA … KISMI_ADISYON
    QCheckBox* right(const char* column) const;

    void btn_YeniClick();
    void btn_DuzenleClick();
    void btn_SilClick();

    void done(int result) override;  // stores the selected user's rights

private:
    sv::data::Tdm& dm_;
    QVariant loggedIn_;
    void openCard(const QString& caption);
};
