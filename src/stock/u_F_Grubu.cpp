/*
 * Builds the group card, a modal dialog with one line edit bound to the GRUBU field of Q_Grubu and
 * the buttons Yeni, Kaydet, Vazgec and Cikis. Yeni starts a row through data::newCardRow. Kaydet
 * refuses an empty name and stores through data::saveCardRow. Every way of closing ends in done,
 * where windowkit::mayCloseCard must agree first. The GRUBU_CASE setting switches on upper-case
 * entry for the name.
 */
#include "u_F_Grubu.h"

#include "windowkit/cardwindow.h"
#include "groups.h"

#include "data/cardrules.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TF_Grubu::TF_Grubu(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Grubu"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);
    resize(460, 140);

    auto* label = new QLabel(QStringLiteral("Grup Adı :"), this);
    cxDBTextEdit2 = new QLineEdit(this);
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    // Only the exact text "True" turns upper case on; any other value, including an empty one,
    // leaves it off.
    const bool upper = dm_.ayar("GRUBU_CASE") == QLatin1String("True");
    (new sv::ui::EditBinding(cxDBTextEdit2, dm_.Q_Grubu, QStringLiteral("GRUBU")))->setUpperCase(upper)->setMaxLength(40);
    if (upper)
        (new sv::ui::CardKeys(this, false))->watch(cxDBTextEdit2);

    btn_Yeni = sv::ui::cardButton(this, "btn_Yeni", QStringLiteral("&Yeni"));
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(cxDBTextEdit2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Yeni, btn_Kaydet, btn_Vazgec, btn_Cikis})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TF_Grubu::btn_YeniClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Grubu::btn_KaydetClick));

    (dm_.Q_Grubu->state() == sv::ds::State::Insert ? static_cast<QWidget*>(cxDBTextEdit2) : btn_Kaydet)->setFocus();
}

void TF_Grubu::btn_YeniClick()
{
    // When newCardRow refuses, the current row stays as it was and the user sees kNewCardRefused.
    if (!sv::data::newCardRow(dm_, *dm_.Q_Grubu)) {
        prompter().message(sv::data::kNewCardRefused);
        return;
    }
    cxDBTextEdit2->setFocus();
}

void TF_Grubu::btn_KaydetClick()
{
    // The check reads the edit's text, not the field; a name made only of spaces is not empty and
    // goes on to be saved.
    if (cxDBTextEdit2->text().isEmpty()) {
        prompter().message(sv::stock::kGroupNameRequired);
        cxDBTextEdit2->setFocus();
        return;
    }
    sv::data::saveCardRow(dm_, *dm_.Q_Grubu);
}

void TF_Grubu::done(int result)
{
    // QDialog::done runs only when mayCloseCard agrees, so Cikis, Vazgec-close, Escape and the
    // title-bar close all stay open on a refusal.
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Grubu))
        QDialog::done(result);
}
