// The list of cash registers or bank accounts with their totals, and the current account's
// movements with the cards that enter, change and delete them. TL_Kasa and TL_Banka differ in
// their noun, their columns and how an account itself is entered.
#pragma once

#include "ledger.h"
#include "platform/ui/masterdetail.h"

#include <QToolButton>

// What the two lists do not share; the rest follows from the ledger's noun ("Kasa": the window
// L_Kasa "Kasa Listesi", btn_YeniKasa "Yeni Kasa", the layouts L_Kasa and L_KasaHareket,
// btn_KasaGiris "Kasa Giriş Fişi", btn_KasaCikis "Kasa Çıkış Fişi", "Kasa başlığı silinecek! …").
struct AccountListLook {
    QList<sv::ui::GridColumn> accountColumns;  // the account's own, before its totals
    int totalsWidth = 0;                       // GİREN, ÇIKAN, BAKİYE
    QList<sv::ui::GridColumn> movementColumns;
    QString hasMovementsMessage;
};

class AccountList : public sv::ui::MasterDetailList {
    Q_OBJECT
public:
    ~AccountList() override;

    // The commands, as their buttons run them.
    virtual void yeniHesap() = 0;
    virtual void duzelt() = 0;
    void sil();
    void yenile();
    void yazdir();
    void yeniHareket(int kind);
    void hareketDuzelt();
    void hareketSil();
    void gorunumuKaydet() override;

protected:
    AccountList(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder,
                const sv::accounts::Ledger& ledger, const AccountListLook& look, QWidget* parent);
    // After the subclass has prepared the account dataset: opens it and shows it.
    void openAccounts();

    void done(int result) override;
    virtual QDialog* makeMovementCard(bool incoming) = 0;
    virtual QDialog* makeExtract() = 0;

    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    QString folder_;
    sv::accounts::Ledger ledger_;
    AccountListLook look_;

private:
    void openMovement(int kind);
    // The movements' bar: the four kinds of movement, changing and deleting one, the navigator.
    QWidget* movementBar(QWidget* lower, const QColor& blue, const QColor& green, const QColor& red,
                         const QColor& grey);
};
