// The extract of the current cash register or bank account over a period or all time, previewed
// or opened in the designer: Tr_KasaExtre ("Kasa Extre "), Tr_BankaExtre ("Banka Extre") and, for a
// customer, Tr_CariExtre ("Cari Extre").
#pragma once

#include "customers.h"
#include "ledger.h"
#include "platform/ui/bindings.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QPushButton>

class AccountExtract : public QDialog {
    Q_OBJECT
public:
    ~AccountExtract() override;

    QDateTimeEdit *cxDateEdit1, *cxDateEdit2;  // only their dates count
    sv::ui::RadioGroup* cxDBRadioGroup1;       // "Tarih" or "Tümü"
    QPushButton *btn_Yazdir, *btn_Dizayn, *btn_Cikis;

    // Prepares the data of "Yazdır" (without showing the preview).
    void prepare();
    void yazdir();
    void dizayn();

protected:
    // withTime: the date fields show and edit the time too, starting now.
    // designAlwaysByDate: "Dizayn" takes the date range whatever the radio choice.
    AccountExtract(sv::data::Tdm& dm, sv::data::WorkQueries& work, const sv::accounts::Ledger& ledger, bool withTime,
                   bool designAlwaysByDate, Qt::WindowFlags flags, QWidget* parent);

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    sv::accounts::Ledger ledger_;
    bool designAlwaysByDate_;
};

class Tr_KasaExtre : public AccountExtract {
    Q_OBJECT
public:
    Tr_KasaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
};

class Tr_BankaExtre : public AccountExtract {
    Q_OBJECT
public:
    Tr_BankaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
};

class Tr_CariExtre : public AccountExtract {
    Q_OBJECT
public:
    Tr_CariExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
};
