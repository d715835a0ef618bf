/*
 * Holds the payment tables as function-local statics, built once on first use and returned by
 * reference. The lookups search them linearly, turning an enum value or a stored TAHSILAT_ID into
 * its row.
 */
#include "payments.h"

#include <stdexcept>

namespace sv::data {

const QList<AccountTypeRow>& accountTypes()
{
    static const QList<AccountTypeRow> rows = {
        {AccountType::Pos, "POS"},
        {AccountType::Cari, "CARI"},
        {AccountType::Kart, "KART"},
    };
    return rows;
}

QString hesapTipiOf(AccountType type)
{
    for (const AccountTypeRow& row : accountTypes())
        if (row.id == type)
            return QLatin1String(row.hesapTipi);
    // An AccountType with no row gives an empty string.
    return {};
}

const QList<PaymentPartRow>& paymentParts()
{
    // Card is the only part limited to one account type, POS bank accounts. Credit is the only one
    // that writes a TURU and leaves out the user.
    static const QList<PaymentPartRow> rows = {
        // part               amount     booking             account     accounts   named by     type               end of day  user   TURU       list
        {PaymentPart::Cash,   "K_TUTAR", "T_KASA_HAREKET",   "KASA_ID",  "T_KASA",  "KASA_ADI",  std::nullopt,      "T_KASA",   true,  nullptr,   "NAKIT"},
        {PaymentPart::Card,   "B_TUTAR", "T_BANKA_HAREKET",  "BANKA_ID", "T_BANKA", "BANKA_ADI", AccountType::Pos,  "T_BANKA",  true,  nullptr,   "KART"},
        {PaymentPart::Credit, "V_TUTAR", "T_DEKONT_HAREKET", "CARI_ID",  "T_CARI",  "CARI_ADI",  std::nullopt,      "T_CARI",   false, "Adisyon", "VERESIYE"},
    };
    return rows;
}

const PaymentPartRow& paymentPart(PaymentPart part)
{
    for (const PaymentPartRow& row : paymentParts())
        if (row.part == part)
            return row;
    // Every PaymentPart enumerator has a row above, so this throws only when a part is added
    // without its row.
    throw std::logic_error("payment part without its row");
}

const QList<PaymentKind>& paymentKinds()
{
    using P = PaymentPart;
    // Nakit and Kart share this receipt and print one copy. The credit receipt takes its copy
    // count from a setting.
    static const PaymentReceipt checkReceipt{"NAKIT_FIS_FT", "adisyonfisi", "YAZICI_1", nullptr};
    static const PaymentReceipt creditReceipt{"VERESIYE_FIS_FT", "veresiyefisi", "YAZICI_4", "VERESIYE_FIS_PRINT_AD"};
    // Parçalı is the only kind with three parts and prints no receipt. Only Veresiye takes the
    // customer. Nakit and Kart are the kinds the sub-check window offers.
    static const QList<PaymentKind> rows = {
        {tahsilat::Nakit, "Nakit", {P::Cash},
         "Bağlı olduğu kasa fişide silinecek! Onaylıyor musunuz?", Right::PanelNakit, "btn_Nakit", checkReceipt, false, true},
        {tahsilat::Kart, "Kart", {P::Card},
         "Bağlı olduğu banka fişide silinecek! Onaylıyor musunuz?", Right::PanelKart, "btn_Kart", checkReceipt, false, true},
        // the customer's part goes with a deleted split check too, or the customer would still owe it
        {tahsilat::Parcali, "Parçalı", {P::Card, P::Cash, P::Credit},
         "Bağlı olduğu banka ve kasa fişide silinecek! Onaylıyor musunuz?", Right::PanelKismi, "btn_Kismi", std::nullopt,
         false, false},
        {tahsilat::Veresiye, "Veresiye", {P::Credit},
         "Bağlı olduğu dekont fişide silinecek! Onaylıyor musunuz?", Right::PanelCari, "btn_Cari", creditReceipt, true,
         false},
    };
    return rows;
}

const PaymentKind* paymentKind(const QVariant& tahsilatId)
{
    // A null or non-numeric value gives no kind. For example, "3" converts to 3 and finds Parçalı,
    // while "x" fails the conversion.
    if (tahsilatId.isNull())
        return nullptr;
    bool ok = false;
    const int id = tahsilatId.toInt(&ok);
    if (!ok)
        return nullptr;
    for (const PaymentKind& kind : paymentKinds())
        if (kind.tahsilatId == id)
            return &kind;
    return nullptr;
}

const CheckModeRow& checkMode(CheckMode mode)
{
    static const CheckModeRow main{CheckMode::Main, 1, "ADISYON"};
    static const CheckModeRow sub{CheckMode::Sub, 2, "ALT-ADISYON"};
    // Any mode but Sub gets the main row, TURU_ID 1 with "ADISYON".
    return mode == CheckMode::Sub ? sub : main;
}

}  // namespace sv::data
