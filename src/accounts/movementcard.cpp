/*
 * Fills a MoneyCardFrame from a Ledger and hands it to MoneyCard, so the four cards differ only in
 * ledger, amount column and type box names. The type box lists the shared Q_GelirGider and starts
 * hidden until setTypeBoxVisible shows it. Save and cancel call saveMovement and cancelMovement.
 */
#include "movementcard.h"

namespace {

MoneyCardFrame movementFrame(sv::data::Tdm& dm, const sv::accounts::Ledger& ledger, const QString& amountColumn,
                             const QString& typeName, const QString& typeCaption)
{
    MoneyCardFrame f;
    f.holderCaption = ledger.noun;
    // The label name becomes lbl_Kasa or lbl_Banka.
    f.holderLabel = QStringLiteral("lbl_") + ledger.noun;
    f.holder = ledger.accounts;
    f.holderColumn = ledger.nameColumn;
    f.movement = ledger.movements;
    f.amountColumn = amountColumn;
    f.noAmountMessage = QStringLiteral("Tutar giriniz");
    f.buttonSize = QSize(96, 36);
    // the income or expense type, shown for those kinds only
    f.choice = MoneyCardFrame::Choice{typeCaption, typeName, QStringLiteral("ISLEM_TIPI"), QStringLiteral("TIPI"),
                                      [&dm](QObject*) { return dm.Q_GelirGider; }, false};
    // The ledger is captured by value because the derived cards pass a temporary from cashLedger
    // or bankLedger. dm is captured by reference and must outlive the card.
    f.save = [&dm, ledger] { sv::accounts::saveMovement(dm, ledger); };
    f.cancel = [&dm, ledger] { sv::accounts::cancelMovement(dm, ledger); };
    return f;
}

}  // namespace

MovementCard::MovementCard(sv::data::Tdm& dm, const sv::accounts::Ledger& ledger, const QString& amountColumn,
                           const QString& typeName, const QString& typeCaption, QWidget* parent)
    : MoneyCard(dm, movementFrame(dm, ledger, amountColumn, typeName, typeCaption), parent),
      lbl_Hesap(holderName_), typeBox(choiceBox_)
{
}

void MovementCard::setTypeBoxVisible(bool visible)
{
    // typeBox is never null here, because movementFrame always sets a choice.
    typeBox->setVisible(visible);
}

TF_KasaG::TF_KasaG(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::cashLedger(dm), QStringLiteral("GIREN"), QStringLiteral("gr_Gelir"),
                   QStringLiteral("Gelir Tipi"), parent)
{
    setObjectName(QStringLiteral("F_KasaG"));
}

TF_KasaC::TF_KasaC(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::cashLedger(dm), QStringLiteral("CIKAN"), QStringLiteral("gr_Gider"),
                   QStringLiteral("Gider Tipi"), parent)
{
    setObjectName(QStringLiteral("F_KasaC"));
}

TF_BankaG::TF_BankaG(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::bankLedger(dm), QStringLiteral("GIREN"), QStringLiteral("gr_Gelir"),
                   QStringLiteral("Gelir Tipi"), parent)
{
    setObjectName(QStringLiteral("F_BankaG"));
}

TF_BankaC::TF_BankaC(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::bankLedger(dm), QStringLiteral("CIKAN"), QStringLiteral("gr_Gider"),
                   QStringLiteral("Gider Tipi"), parent)
{
    setObjectName(QStringLiteral("F_BankaC"));
}
