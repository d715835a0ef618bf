/*
 * Builds the table card on Q_Masa's current row: a name field bound to MASA_ADI, step buttons, and
 * new, cancel, save and exit buttons. Stepping is allowed only when no row is pending. Vazgeç and
 * Çıkış both close the dialog, so the close rule in done decides whether an unsaved row is
 * abandoned or kept. Saving requires a name and stores it in Turkish upper case.
 */
#include "u_F_Masa.h"

#include "windowkit/cardwindow.h"
#include "data/cardrules.h"
#include "platform/ui/listwindow.h"
#include "tabledefs.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TF_Masa::TF_Masa(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Masa"));
    resize(458, 142);

    auto* label = new QLabel(QStringLiteral("Masa Adı :"), this);
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    (new sv::ui::EditBinding(cxDBTextEdit1, dm_.Q_Masa, QStringLiteral("MASA_ADI")))->setUpperCase(true)->setMaxLength(20);
    (new sv::ui::CardKeys(this, false))->watch(cxDBTextEdit1);

    // a table being entered is saved or abandoned before the card moves on
    sv::ui::cardStepButtons(this, dm_.Q_Masa, [&dm] { return !sv::data::rowPending(dm); }, btn_prev, btn_next);
    btn_Yeni = sv::ui::cardButton(this, "btn_Yeni", QStringLiteral("&Yeni"));
    btn_Vazgec = sv::ui::cardButton(this, "btn_Vazgec", QStringLiteral("&Vazgeç"));
    btn_Kaydet = sv::ui::cardButton(this, "btn_Kaydet", QStringLiteral("&Kaydet"));
    btn_Cikis = sv::ui::cardButton(this, "btn_Cikis", QStringLiteral("&Çıkış"));

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(cxDBTextEdit1, 1);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(btn_prev);
    bottom->addWidget(btn_next);
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Yeni, btn_Vazgec, btn_Kaydet, btn_Cikis})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addWidget(panel);

    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TF_Masa::btn_YeniClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Masa::btn_KaydetClick));
    // Vazgeç does not cancel the row itself: close reaches done, where mayCloseCard asks about a
    // pending row.
    connect(btn_Vazgec, &QPushButton::clicked, this, &QDialog::close);
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);

    // A new row was just appended: straight to the name; otherwise to the buttons.
    QWidget* first = sv::data::rowPending(dm_) ? static_cast<QWidget*>(cxDBTextEdit1) : btn_Kaydet;
    first->setFocus();
}

void TF_Masa::btn_YeniClick()
{
    // When newCardRow refuses, the user gets kNewCardRefused and focus stays where it was.
    if (!sv::data::newCardRow(dm_, *dm_.Q_Masa)) {
        prompter().message(sv::data::kNewCardRefused);
        return;
    }
    cxDBTextEdit1->setFocus();
}

void TF_Masa::btn_KaydetClick()
{
    // Only the field's text is checked, and an empty name stops the save before any edit.
    if (cxDBTextEdit1->text().isEmpty()) {
        prompter().message(sv::admin::kTableNameRequired);
        cxDBTextEdit1->setFocus();
        return;
    }
    // Whatever reached the field (typed or pasted) is stored in upper case.
    sv::ds::Field name = dm_.Q_Masa->field(QStringLiteral("MASA_ADI"));
    const QString upper = sv::admin::tableName(name.asString());
    // For example, a pasted "izmir" becomes "İZMİR". The dataset enters edit only when the case
    // actually changes, so an unchanged browsing row is not put into edit.
    if (upper != name.asString()) {
        dm_.Q_Masa->edit();
        name.setValue(upper);
    }
    sv::data::saveCardRow(dm_, *dm_.Q_Masa);
}

void TF_Masa::done(int result)
{
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Masa))
        QDialog::done(result);
}
