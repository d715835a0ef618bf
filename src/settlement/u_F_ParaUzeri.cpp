/*
 * Builds the cash-payment dialog for a table's main check or a held sub-check on a register,
 * showing the change live as the cashier types. The subCheck_ pointer, null for the main check,
 * selects the totals dataset used by the amount label and by due(), and also the close routine in
 * btn_TamamClick. Each edit of the received amount runs moneyChanged, which turns it into the
 * change shown. The constructor sets ready_ only once a register exists.
 */
#include "u_F_ParaUzeri.h"
#include "windowkit/u_F_Wait.h"

#include "checkclose.h"
#include "touchpad.h"
#include "platform/text/numbermask.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;
using sv::ui::TouchButton;

namespace {

// Makes a row caption owned by parent, with an empty object name.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString());
    return l;
}

}  // namespace

QString TF_ParaUzeri::noRegisterMessage()
{
    return QStringLiteral("Tanımlı kasa yok!\rÖnce Kasa Listesi'nden bir kasa tanımlayınız.");
}

TF_ParaUzeri::TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent) : TF_ParaUzeri(dm, work, nullptr, parent) {}

TF_ParaUzeri::TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck, QWidget* parent)
    : TF_ParaUzeri(dm, work, &subCheck, parent)
{
}

TF_ParaUzeri::TF_ParaUzeri(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck* subCheck, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), subCheck_(subCheck)
{
    const auto frame =
        sv::settlement::settlementFrame(this, dm, QStringLiteral("F_ParaUzeri"), QStringLiteral("Nakit Tahsilat"));
    cxDBLabel3 = frame.tableName;
    QGridLayout* form = frame.form;
    c_Kasa = new QComboBox(this);
    c_Kasa->setObjectName(QStringLiteral("c_Kasa"));
    c_Kasa->setEditable(false);
    cxDBLabel1 = sv::settlement::amountDueLabel(this);
    edt_Money = new QLineEdit(this);
    edt_Money->setObjectName(QStringLiteral("edt_Money"));
    edt_Money->setAlignment(Qt::AlignRight);
    edt_Money->setStyleSheet(QStringLiteral("font-size: 22px;"));
    cxLabel5 = new QLabel(this);
    cxLabel5->setObjectName(QStringLiteral("cxLabel5"));
    cxLabel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxLabel5->setStyleSheet(QStringLiteral("font-size: 22px; color: maroon;"));
    cxDBCheckBox1 = sv::settlement::receiptBox(this, dm, QStringLiteral("NAKIT_FIS_FT"));
    int row = 0;
    // Rows run from 0: Kasa, Hesap, Alınan Para and Para Üzeri take rows 0 to 3, which leaves row
    // at 4 for the receipt box.
    for (auto [text, field] : {std::pair<const char*, QWidget*>{"Kasa", c_Kasa}, {"Hesap", cxDBLabel1},
                               {"Alınan Para", edt_Money}, {"Para Üzeri", cxLabel5}}) {
        form->addWidget(caption(QString::fromUtf8(text), this), row, 0);
        form->addWidget(field, row++, 1);
    }
    form->addWidget(cxDBCheckBox1, row, 1);
    form->setColumnStretch(1, 1);
    sv::settlement::finishSettlementFrame(this, frame, btn_Tamam, btn_Cikis,
                                          sv::settlement::amountKeypad(this, edt_Money));
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_ParaUzeri::btn_TamamClick));
    connect(edt_Money, &QLineEdit::textChanged, this, guarded([this](const QString& t) { moneyChanged(t); }));

    // the amount due of the check being settled
    sv::ds::Dataset* sums = subCheck_ ? dm.qry_Sum_2 : dm.qry_Sum;
    new sv::ui::LabelBinding(cxDBLabel1, sums, QStringLiteral("T_ARA_TUTAR"));

    const QStringList registers = sv::settlement::openRegisterList(work);
    // Returning here leaves ready_ false and the change label empty, with the message already
    // shown.
    if (registers.isEmpty()) {
        prompter().message(noRegisterMessage());
        return;
    }
    c_Kasa->addItems(registers);
    c_Kasa->setCurrentIndex(0);
    // Starts the change at zero so the label is filled before anything is typed.
    cxLabel5->setText(sv::text::formatNumber(0, sv::text::kMoneyMask));
    edt_Money->setFocus();
    ready_ = true;
}

double TF_ParaUzeri::due() const
{
    // Uses the same dataset as the amount label, so the change is worked out against the figure on
    // screen.
    sv::ds::Dataset* sums = subCheck_ ? dm_.qry_Sum_2 : dm_.qry_Sum;
    return sums->field("T_ARA_TUTAR").asFloat();
}

void TF_ParaUzeri::moneyChanged(const QString& text)
{
    const std::optional<double> change = sv::settlement::changeFor(text, due());
    // A text that changeFor cannot read raises an error naming the text, and the change label
    // keeps its previous value.
    if (!change)
        throw std::runtime_error(QStringLiteral("'%1' geçerli bir sayı değil").arg(text).toStdString());
    cxLabel5->setText(sv::text::formatNumber(*change, sv::text::kMoneyMask));
}

void TF_ParaUzeri::btn_TamamClick()
{
    // the table's main check, or the sub-check the partial-check window holds
    const bool sub = mode() == sv::data::CheckMode::Sub;
    // A result of 0 counts as no register; the message is shown and nothing is closed.
    const int kasaId = sv::settlement::registerByName(work_, c_Kasa->currentText());
    if (kasaId == 0) {
        prompter().message(noRegisterMessage());
        return;
    }
    // Running the lambda at once ends the wait notice when the close returns, before
    // tellCloseOutcome reports.
    const auto result = [&] {
        const sv::windowkit::WaitNotice wait(sub ? QStringLiteral("Kısmı adisyon oluşturuluyor...") : QString());
        return sub ? sv::settlement::paySubCheck(dm_, work_, *subCheck_, sv::settlement::Payment::inCash(kasaId))
                   : sv::settlement::closeCheckInCash(dm_, work_, kasaId);
    }();
    if (!sv::settlement::tellCloseOutcome(this, result) &&
        result.outcome == sv::settlement::CashCloseResult::Outcome::DueChanged)
        moneyChanged(edt_Money->text());  // the change against the new due
}
