// The end-of-day windows: Tr_GunSonu ("Gün Sonu") over whole days, Tr_GunSonTime ("Gün Sonu
// Tarih+Saat") over exact date-times, both printing the gunsonuozet summary.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "endofday.h"
#include "platform/ui/bindings.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// What both windows share: the layout, the two radio groups on the settings row, the buttons.
class TrGunSonuBase : public QDialog {
    Q_OBJECT
public:
    QDateTimeEdit *cxDateEdit1, *cxDateEdit2;
    QLineEdit* edt_Masa;
    sv::ui::RadioGroup *cxDBRadioGroup1, *cxDBRadioGroup2;
    QPushButton *btn_Yazdir, *btn_Dizayn, *btn_Cikis;

    // What the controls hold now.
    sv::reports::EndOfDayChoice choice() const;
    // The data of "Yazdır" (without showing the preview).
    void prepare();
    void yazdir();
    void dizayn();

protected:
    TrGunSonuBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::reports::Bounds bounds, QWidget* parent);
    void done(int result) override;
    // Keeps the radio choices in the settings row (posted, not committed).
    void storeChoices();

    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    sv::reports::Bounds bounds_;
};

class Tr_GunSonu : public TrGunSonuBase {
    Q_OBJECT
public:
    Tr_GunSonu(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    ~Tr_GunSonu() override;
};
