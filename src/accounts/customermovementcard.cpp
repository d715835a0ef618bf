/*
 * Builds the cards that enter a customer's cash, bank or voucher movement. customerFrame fills a
 * MoneyCardFrame with the customer's name field, the movement dataset for the source and the
 * amount column for the kind. Cash and bank add a choice of account, and save and cancel go to the
 * functions for the source. Six thin subclasses differ only in object name.
 * makeCustomerMovementCard picks one of them by source and by whether turuId is 1.
 */
#include "customermovementcard.h"

using sv::accounts::MovementSource;

namespace {

MoneyCardFrame customerFrame(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind)
{
    MoneyCardFrame f;
    f.holderCaption = QStringLiteral("Cari Adı");
    f.holderLabel = QStringLiteral("lbl_CariAdi");
    f.holder = dm.Q_Cari;
    f.holderColumn = QStringLiteral("CARI_ADI");
    f.movement = sv::accounts::sourceOf(dm, kind.source);
    f.amountColumn = sv::accounts::amountColumn(kind.turuId);
    f.noAmountMessage = QStringLiteral("Tutar giriniz!");
    f.buttonSize = QSize(86, 32);
    // A voucher has no register or bank account to choose.
    if (kind.source != MovementSource::Voucher) {
        // the register or bank account, written by its name; the database finds its id
        const bool cash = kind.source == MovementSource::Cash;
        const QString column = cash ? QStringLiteral("KASA_ADI") : QStringLiteral("BANKA_ADI");
        f.choice = MoneyCardFrame::Choice{cash ? QStringLiteral("Kasa") : QStringLiteral("Banka"), QString(), column,
                                          column, [&dm, kind](QObject* owner) {
                                              // The choices dataset is created with the card's
                                              // owner as its parent.
                                              auto* accounts = new sv::ds::Dataset(QStringLiteral("accounts"),
                                                                                   sv::ds::Kind::Query,
                                                                                   dm.IBTransaction1, owner);
                                              sv::accounts::openAccountChoices(*accounts, kind.source,
                                                                               kind.accountType);
                                              return accounts;
                                          }};
    }
    // Only the source is kept, copied, because the kind passed in is a reference the card may
    // outlive.
    const MovementSource source = kind.source;
    f.save = [&dm, source] { sv::accounts::saveCustomerMovement(dm, source); };
    f.cancel = [&dm, source] { sv::accounts::cancelCustomerMovement(dm, source); };
    return f;
}

}  // namespace

CustomerMovementCard::CustomerMovementCard(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind,
                                           QWidget* parent)
    : MoneyCard(dm, customerFrame(dm, kind), parent), lbl_CariAdi(holderName_), accountBox(choiceBox_)
{
}

// Each expansion defines a constructor that differs only in the object name.
#define SV_CUSTOMER_CARD(Class, Name)                                                                              \
    Class::Class(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent)               \
        : CustomerMovementCard(dm, kind, parent)                                                                   \
    {                                                                                                              \
        setObjectName(QStringLiteral(Name));                                                                       \
    }
SV_CUSTOMER_CARD(TF_CariKasa, "F_CariKasa")
SV_CUSTOMER_CARD(TF_CariKasa2, "F_CariKasa2")
SV_CUSTOMER_CARD(TF_CariBanka, "F_CariBanka")
SV_CUSTOMER_CARD(TF_CariBanka2, "F_CariBanka2")
SV_CUSTOMER_CARD(TF_CariDekont, "F_CariDekont")
SV_CUSTOMER_CARD(TF_CariDekont2, "F_CariDekont2")
#undef SV_CUSTOMER_CARD

std::unique_ptr<CustomerMovementCard> makeCustomerMovementCard(sv::data::Tdm& dm,
                                                               const sv::accounts::CustomerMovementKind& kind,
                                                               QWidget* parent)
{
    // Any turuId other than 1 picks a class ending in 2. For example, Bank with turuId 2 gives
    // TF_CariBanka2.
    const bool in = kind.turuId == 1;
    switch (kind.source) {
    case MovementSource::Cash:
        if (in)
            return std::make_unique<TF_CariKasa>(dm, kind, parent);
        return std::make_unique<TF_CariKasa2>(dm, kind, parent);
    case MovementSource::Bank:
        if (in)
            return std::make_unique<TF_CariBanka>(dm, kind, parent);
        return std::make_unique<TF_CariBanka2>(dm, kind, parent);
    case MovementSource::Voucher:
        // A voucher, and any source value outside the three cases, falls through to the voucher
        // cards below.
        break;
    }
    if (in)
        return std::make_unique<TF_CariDekont>(dm, kind, parent);
    return std::make_unique<TF_CariDekont2>(dm, kind, parent);
}
