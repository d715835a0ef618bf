/*
 * The customer card edits the current Q_Cari row: a code with a generate button, name, two address
 * and two phone lines, tax number, tax office and remark. A CARI_CASE setting of exactly "True"
 * makes the name binding upper-case and has CardKeys watch that editor. "&Yeni" starts another row
 * through newCardRow. "&Kaydet" checks the code and name with checkCustomer and saves through
 * saveCardRow, leaving the card open. Closing goes through done, where mayCloseCard may ask
 * notSavedQuestion.
 */
#include "u_F_Cari.h"

#include "customers.h"
#include "data/cardrules.h"
#include "windowkit/cardwindow.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString TF_Cari::notSavedQuestion()
{
    return QStringLiteral("Cari Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
}

TF_Cari::TF_Cari(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Cari"));
    setStyleSheet(QStringLiteral("QLineEdit { min-height: 26px; }"));
    sv::ds::Dataset* cari = dm.Q_Cari;
    // Only the exact text "True" turns upper case on; any other value, empty included, leaves it
    // off.
    const bool upper = dm.ayar("CARI_CASE") == QLatin1String("True");
    auto* keys = new sv::ui::CardKeys(this, false);
    auto edit = [&](const char* name, const char* column, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        (new sv::ui::EditBinding(e, cari, QLatin1String(column)))->setMaxLength(length);
        return e;
    };
    cxDBTextEdit1 = edit("cxDBTextEdit1", "CARI_KODU", 20);
    cxDBTextEdit2 = new QLineEdit(this);
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    (new sv::ui::EditBinding(cxDBTextEdit2, cari, QStringLiteral("CARI_ADI")))->setUpperCase(upper)->setMaxLength(60);
    // The name editor is watched only when upper case is on.
    if (upper)
        keys->watch(cxDBTextEdit2);
    edt_Adres = edit("edt_Adres", "ADRES", 50);
    edt_Adres2 = edit("edt_Adres2", "ADRES2", 50);
    edt_Telefon = edit("edt_Telefon", "TELEFON", 20);
    edt_Telefon2 = edit("edt_Telefon2", "TELEFON2", 20);
    edt_VergiNo = edit("edt_VergiNo", "VERGI_NO", 20);
    edt_VergiDairesi = edit("edt_VergiDairesi", "VERGI_DAIRESI", 30);
    edt_Aciklama = edit("edt_Aciklama", "ACIKLAMA", 65);
    btn_Uret = sv::ui::cardButton(this, QStringLiteral("btn_Uret"), QStringLiteral("Üret"));

    auto* form = new QFormLayout;
    auto* code = new QHBoxLayout;
    code->addWidget(cxDBTextEdit1, 1);
    code->addWidget(btn_Uret);
    form->addRow(QStringLiteral("Cari Kodu"), code);
    form->addRow(QStringLiteral("Cari Adı"), cxDBTextEdit2);
    form->addRow(QStringLiteral("Adres"), edt_Adres);
    // The second address line has no label of its own and sits under "Adres".
    form->addRow(QString(), edt_Adres2);
    form->addRow(QStringLiteral("Telefon 1"), edt_Telefon);
    form->addRow(QStringLiteral("Telefon 2"), edt_Telefon2);
    form->addRow(QStringLiteral("Vergi No"), edt_VergiNo);
    form->addRow(QStringLiteral("Vergi Dairesi"), edt_VergiDairesi);
    form->addRow(QStringLiteral("Açıklama"), edt_Aciklama);

    btn_Yeni = sv::ui::cardButton(this, QStringLiteral("btn_Yeni"), QStringLiteral("&Yeni"));
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addStretch();
    for (QPushButton* b : {btn_Yeni, btn_Kaydet, btn_Vazgec, btn_Cikis})
        barLayout->addWidget(b);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addStretch();
    root->addWidget(bar);
    connect(btn_Uret, &QPushButton::clicked, this, guarded(this, &TF_Cari::btn_UretClick));
    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TF_Cari::btn_YeniClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Cari::btn_KaydetClick));
    resize(480, 0);
    // a new row starts at its code, a change at the buttons
    (sv::data::rowPending(dm) ? static_cast<QWidget*>(cxDBTextEdit1) : btn_Kaydet)->setFocus();
}

void TF_Cari::btn_UretClick()
{
    // The current code text is passed in, and focus moves to the name only when
    // generateCustomerCode returns true.
    if (sv::accounts::generateCustomerCode(dm_, cxDBTextEdit1->text()))
        cxDBTextEdit2->setFocus();
}

void TF_Cari::btn_YeniClick()
{
    // When newCardRow returns false, the message is shown and the current row is left as it is.
    if (!sv::data::newCardRow(dm_, *dm_.Q_Cari)) {
        prompter().message(QStringLiteral("Yeni kayıt modundasınız!"));
        return;
    }
    cxDBTextEdit1->setFocus();
}

void TF_Cari::btn_KaydetClick()
{
    const auto check = sv::accounts::checkCustomer(cxDBTextEdit1->text(), cxDBTextEdit2->text());
    if (!check.ok()) {
        prompter().message(check.message);
        (check.field == sv::accounts::CustomerField::Code ? cxDBTextEdit1 : cxDBTextEdit2)->setFocus();
        return;
    }
    sv::data::saveCardRow(dm_, *dm_.Q_Cari);  // the card stays open
}

void TF_Cari::done(int result)
{
    // When mayCloseCard returns false, QDialog::done is not called and the card stays open.
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Cari, notSavedQuestion()))
        QDialog::done(result);
}
