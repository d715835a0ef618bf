/*
 * Builds the user card dialog on Q_Kullanici. The name box is bound to KULLANICI_ADI. The password
 * box is unbound: typing in it only puts the row into edit, and its text is handed to the checks
 * and the save. Saving first runs checkUserCard, showing the matching message and focusing the
 * field at fault. Only then does it call saveUserCard. Closing goes through mayCloseCard.
 */
#include "u_F_Kullanici.h"

#include "users.h"

#include "data/cardrules.h"
#include "windowkit/cardwindow.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TF_Kullanici::TF_Kullanici(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Kullanici"));
    setFixedSize(485, 165);

    edt_KullaniciAdi = new QLineEdit(this);
    edt_KullaniciAdi->setObjectName(QStringLiteral("edt_KullaniciAdi"));
    (new sv::ui::EditBinding(edt_KullaniciAdi, dm_.Q_Kullanici, QStringLiteral("KULLANICI_ADI")))->setMaxLength(20);
    edt_Sifre = new QLineEdit(this);
    edt_Sifre->setObjectName(QStringLiteral("edt_Sifre"));
    edt_Sifre->setEchoMode(QLineEdit::Password);
    edt_Sifre->setPlaceholderText(QStringLiteral("değiştirmek için yeni şifre"));
    // typing a password is editing the card like typing the name
    connect(edt_Sifre, &QLineEdit::textEdited, this, guarded([this] { dm_.Q_Kullanici->edit(); }));

    // Creates the three buttons in the members passed in; of these, only Kaydet is connected in
    // this file.
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı"), this), 0, 0);
    fields->addWidget(edt_KullaniciAdi, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Şifre"), this), 1, 0);
    fields->addWidget(edt_Sifre, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Kaydet, btn_Vazgec, btn_Cikis})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Kullanici::btn_KaydetClick));

    // A pending row, such as a user just appended, puts focus on the name; otherwise focus goes to
    // Kaydet.
    QWidget* first = sv::data::rowPending(dm_) ? static_cast<QWidget*>(edt_KullaniciAdi) : btn_Kaydet;
    first->setFocus();
}

void TF_Kullanici::btn_KaydetClick()
{
    using sv::admin::UserCardCheck;
    switch (sv::admin::checkUserCard(dm_, edt_KullaniciAdi->text(), edt_Sifre->text())) {
    case UserCardCheck::NameMissing:
        prompter().message(sv::admin::kUserNameRequired);
        edt_KullaniciAdi->setFocus();
        return;
    case UserCardCheck::PasswordMissing:
        prompter().message(sv::admin::kPasswordRequired);
        edt_Sifre->setFocus();
        return;
    case UserCardCheck::NameTaken:
        prompter().message(sv::admin::kUserNameTaken);
        edt_KullaniciAdi->setFocus();
        return;
    case UserCardCheck::Ok:
        break;
    }
    // saveUserCard can still refuse after the check has passed; that refusal is reported the same
    // way as a taken name.
    if (!sv::admin::saveUserCard(dm_, edt_Sifre->text())) {
        prompter().message(sv::admin::kUserNameTaken);
        edt_KullaniciAdi->setFocus();
        return;
    }
    // The box is emptied only after a successful save, since it never shows the stored password.
    edt_Sifre->clear();
}

void TF_Kullanici::done(int result)
{
    // A refused close leaves the dialog open, whichever button or key asked for it.
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Kullanici))
        QDialog::done(result);
}
