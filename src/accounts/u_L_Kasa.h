// TL_Kasa ("Kasa Listesi"): the cash registers; a register is named in an input box.
#pragma once

#include "accountlist.h"

class TL_Kasa : public AccountList {
    Q_OBJECT
public:
    TL_Kasa(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent = nullptr);

    void yeniHesap() override;  // "Yeni Kasa"
    void duzelt() override;

protected:
    QDialog* makeMovementCard(bool incoming) override;
    QDialog* makeExtract() override;
};
