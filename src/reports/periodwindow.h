// What the analysis windows share (Tr_SatisAnaliz, Tr_Garson, Tr_GelirGider, Tr_LOG): the frame
// "Tarih" with two date fields set to today, an optional text filter, the radio group "Opsiyon"
// ("Tarih" / "Tümü") on a settings column, and the buttons "Yazdır", "Dizayn", "Çıkış". The
// windows say what their buttons prepare and which template they show.
#pragma once

#include "analysis.h"
#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/bindings.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class TrPeriodBase : public QDialog {
    Q_OBJECT
public:
    QDateEdit *cxDateEdit1, *cxDateEdit2;
    QLineEdit* edt_Masa = nullptr;  // the text filter, where the window has one
    sv::ui::RadioGroup* cxDBRadioGroup1;
    QPushButton *btn_Yazdir, *btn_Dizayn, *btn_Cikis;

    // What the date fields and "Opsiyon" hold now.
    sv::reports::Period period() const;
    // "Yazdır" without the preview: the data only. False when there is nothing to show.
    virtual bool prepare() = 0;
    void yazdir();
    void dizayn();

protected:
    // `optionColumn`: the settings column "Opsiyon" is bound to; `filterTitle`: the frame of the
    // text filter (none when empty).
    TrPeriodBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& optionColumn,
                 const QString& filterTitle, QWidget* parent);
    // Room above the dates for a window's own controls.
    QVBoxLayout* top() const { return top_; }
    virtual bool prepareDesign() { return prepare(); }
    virtual QString templateName() const = 0;

    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;

private:
    QVBoxLayout* top_;
};
