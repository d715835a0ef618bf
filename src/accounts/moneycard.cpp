/*
 * Builds the shared money card from a MoneyCardFrame. It shows the holder's name label; the date,
 * voucher number, amount and remark editors, all bound to the movement dataset; an optional lookup
 * box; and the three buttons. Saving parses the typed amount, writes it into the frame's amount
 * column and calls frame_.save. A data::Refused from that save is shown, and the card closes
 * without the unsaved question. Other closes pass through reject, which asks before calling
 * frame_.cancel while dm.flags.KayitModu is 2.
 */
#include "moneycard.h"

#include "platform/text/amount.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString MoneyCard::notSavedQuestion()
{
    return QStringLiteral("Fiş kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
}

MoneyCard::MoneyCard(sv::data::Tdm& dm, MoneyCardFrame frame, QWidget* parent)
    : QDialog(parent), dm_(dm), frame_(std::move(frame))
{
    setStyleSheet(QStringLiteral("QLineEdit, QDateTimeEdit, QComboBox { min-height: 28px; }"));
    sv::ds::Dataset* h = frame_.movement;
    auto* root = new QVBoxLayout(this);

    auto* holder = new QGroupBox(frame_.holderCaption, this);
    auto* holderLayout = new QHBoxLayout(holder);
    holderName_ = new QLabel(holder);
    holderName_->setObjectName(frame_.holderLabel);
    holderName_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    new sv::ui::LabelBinding(holderName_, frame_.holder, frame_.holderColumn);
    holderLayout->addWidget(holderName_);
    root->addWidget(holder);

    auto* params = new QGroupBox(QStringLiteral("Parametreler"), this);
    auto* form = new QFormLayout(params);
    cxDBDateEdit1 = new QDateTimeEdit(params);
    cxDBDateEdit1->setObjectName(QStringLiteral("cxDBDateEdit1"));
    cxDBDateEdit1->setCalendarPopup(true);
    cxDBDateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    new sv::ui::DateBinding(cxDBDateEdit1, h, QStringLiteral("TARIH"));
    cxDBTextEdit1 = new QLineEdit(params);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    (new sv::ui::EditBinding(cxDBTextEdit1, h, QStringLiteral("FIS_NO")))->setMaxLength(20);
    cxDBTextEdit2 = new QLineEdit(params);
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    cxDBTextEdit2->setAlignment(Qt::AlignRight);
    // The amount editor is bound to whichever column the frame names, GIREN or CIKAN.
    new sv::ui::EditBinding(cxDBTextEdit2, h, frame_.amountColumn);
    cxDBTextEdit3 = new QLineEdit(params);
    cxDBTextEdit3->setObjectName(QStringLiteral("cxDBTextEdit3"));
    (new sv::ui::EditBinding(cxDBTextEdit3, h, QStringLiteral("ACIKLAMA")))->setMaxLength(50);
    form->addRow(QStringLiteral("Tarih : "), cxDBDateEdit1);
    form->addRow(QStringLiteral("Fiş No"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Tutar :"), cxDBTextEdit2);
    form->addRow(QStringLiteral("Açıklama :"), cxDBTextEdit3);
    root->addWidget(params);

    if (const auto& choice = frame_.choice) {
        choiceBox_ = new QGroupBox(choice->caption, this);
        choiceBox_->setObjectName(choice->name);
        auto* choiceLayout = new QHBoxLayout(choiceBox_);
        // The offered list is asked for once, while the card is built, with the card as owner.
        sv::ds::Dataset* offered = choice->offered(this);
        cxDBLookupComboBox1 = new QComboBox(choiceBox_);
        cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
        // The same list column is both shown and stored into the movement's column.
        new sv::ui::LookupBinding(cxDBLookupComboBox1, h, choice->column, offered, choice->listColumn,
                                  choice->listColumn);
        choiceLayout->addWidget(cxDBLookupComboBox1);
        // With shown false the box is built but hidden. The movement cards pass false and show it
        // through setTypeBoxVisible.
        if (!choice->shown)
            choiceBox_->hide();
        root->addWidget(choiceBox_);
    }
    root->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);
    for (QPushButton* b : {btn_Kaydet, btn_Vazgec, btn_Cikis}) {
        b->setMinimumSize(frame_.buttonSize);
        bar->addWidget(b);
    }
    root->addLayout(bar);
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &MoneyCard::btn_KaydetClick));
    resize(440, 0);
    cxDBTextEdit2->setFocus();
}

void MoneyCard::btn_KaydetClick()
{
    // An empty amount stops the save with the frame's own message, and focus returns to the amount
    // editor.
    if (cxDBTextEdit2->text().isEmpty()) {
        prompter().message(frame_.noAmountMessage);
        cxDBTextEdit2->setFocus();
        return;
    }
    // the amount stored is the amount typed, or nothing is stored
    const std::optional<double> amount = sv::text::parseMoney(cxDBTextEdit2->text());
    if (!amount) {
        // Text that does not parse as money is reported, and nothing is written.
        prompter().message(sv::text::invalidAmountMessage(cxDBTextEdit2->text()));
        cxDBTextEdit2->setFocus();
        return;
    }
    sv::ds::Dataset& h = *frame_.movement;
    // Edit is entered only for a row that is not already being edited, so a new row stays in
    // insert state.
    if (!h.isEditing())
        h.edit();
    // The parsed number is written, not the text, just before save runs.
    h.field(frame_.amountColumn).setValue(*amount);
    try {
        frame_.save();
    } catch (const sv::data::Refused& r) {
        // changed or deleted elsewhere: nothing written, the list shows it as it is now
        prompter().message(r.message());
        // QDialog::reject is called directly, skipping the override's question; postUnchanged has
        // already dropped the edit.
        QDialog::reject();
        return;
    }
    accept();
}

// Every way of closing (the buttons, the close box, Escape) comes here: an unsaved movement is
// dropped only after the question.
void MoneyCard::reject()
{
    // close turns false only when the question is answered no.
    bool close = true;
    sv::ui::runGuarded([&] {
        // Any KayitModu other than 2 closes without asking.
        if (dm_.flags.KayitModu != 2)
            return;
        if (!prompter().question(notSavedQuestion())) {
            close = false;
            return;
        }
        frame_.cancel();
    });
    if (close)
        QDialog::reject();
}
