// The list of cash registers or bank accounts with their totals, and the current account's
// movements with the cards that enter, change and delete them. TL_Kasa and TL_Banka differ in
// their captions, their columns and how an account itself is entered.
#pragma once

#include "ledger.h"
#include "platform/ui/masterdetail.h"

#include <QToolButton>

struct AccountListLook {
    QString objectName, title;                 // L_Kasa, "Kasa Listesi"
    QString newName, newCaption;               // btn_YeniKasa, "Yeni Kasa"
    QString accountLayout, movementLayout;     // grid layouts: L_Kasa, L_KasaHareket
    QList<sv::ui::GridColumn> accountColumns, movementColumns;
    QString inName, inCaption, outName, outCaption;  // btn_KasaGiris "Kasa Giriş Fişi", …
    QString hasMovementsMessage, deleteQuestion;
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
