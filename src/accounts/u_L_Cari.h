// TL_Cari ("Cari Liste"): the customers with their balances and the current customer's
// movements, with the card, the eight money cards and the extract. Opened by another window to
// pick (its CariSecimModu 2, 3 or 4, given when the list is made), a double click on a customer
// chooses it and closes the list; a user without the customer right then only searches and picks.
#pragma once

#include "customers.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/masterdetail.h"

#include <QLineEdit>
#include <QToolButton>

#include <optional>

class TL_Cari : public sv::ui::MasterDetailList {
    Q_OBJECT
public:
    // CariSecimModu: what a double click on a customer does: 0 open the card, 2 pick for the
    // customer-account close, 3 attach as delivery customer, 4 pick for the partial collection.
    TL_Cari(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent = nullptr,
            int CariSecimModu = 0);
    ~TL_Cari() override;

    QLineEdit* edt_CariAra;

    // Whether customers and their money may be changed here (the customer right).
    bool editable() const { return editable_; }
    // The customer chosen in picking mode 2 or 4 (id and name).
    struct Choice {
        int id = 0;
        QString name;
    };
    std::optional<Choice> choice() const { return choice_; }

    // The commands, as their buttons run them.
    void yeniCari();
    void cariDuzelt();
    void sil();
    void yenile();
    void yazdir();
    void yeniHareket(sv::accounts::CustomerMovement movement);
    void hareketDuzelt();
    void hareketSil();
    void gorunumuKaydet() override;
    // A double click on a customer: picks in picking mode, else "Cari Düzelt".
    void customerChosen();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    QString folder_;
    const int CariSecimModu_;
    bool editable_ = true;
    bool upperCase_ = false;
    bool closed_ = false;
    std::optional<Choice> choice_;

    void searchChanged(const QString& text);
    // The movements' bar: the eight money cards, changing and deleting a movement, the navigator.
    QWidget* movementBar(QWidget* lower, QList<QToolButton*>& changing);
    void openCard(const QString& caption);
};
