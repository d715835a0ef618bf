// TL_Banka ("Banka Listesi"): the bank, POS and card accounts; an account is entered in its card
// TF_Banka.
#pragma once

#include "accountlist.h"

class TL_Banka : public AccountList {
    Q_OBJECT
public:
    TL_Banka(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent = nullptr);

    void yeniHesap() override;  // "Yeni Banka"
    void duzelt() override;
    void extreDizayn();

protected:
    QDialog* makeMovementCard(bool incoming) override;
    QDialog* makeExtract() override;

private:
    void openCard(const QString& caption);
};
