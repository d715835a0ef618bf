/*
 * Shapes AccountList into the cash register list. cashLook supplies the register grid columns, the
 * movement grid columns and the refusal text for deleting a used register. The overrides build the
 * TF_KasaG and TF_KasaC cards and the cash extract. Registers are added and renamed through an
 * input box rather than a card. Any exception from the input or the data call ends in a generic
 * error message.
 */
#include "u_L_Kasa.h"

#include "extract.h"
#include "movementcard.h"
#include "platform/ui/prompter.h"

using sv::ui::prompter;

namespace {

AccountListLook cashLook()
{
    const QString money = sv::text::kMoneyMask;
    return {{{"KASA_ID", "KASA NO", 70}, {"KASA_ADI", "KASA ADI", 260}},
            130,
            {{"SN", {}, 60}, {"KASA_ID", {}, 60}, {"TURU", {}, 90}, {"TARIH", {}, 130, "dd.MM.yyyy HH:mm"},
             {"FIS_NO", "FİŞ NO", 80}, {"GIREN", "GİREN", 100, money}, {"CIKAN", "ÇIKAN", 100, money},
             {"ACIKLAMA", "AÇIKLAMA", 180}, {"ISLEM_TIPI", "İŞLEM TİPİ", 120}, {"SILME_ID"}, {"E_KULLANICI"},
             {"TURU_ID"}, {"ADISYON_ID"}, {"CARI_ID"}, {"S_KULLANICI"}, {"S_TARIH"}, {"MODUL_ID"}},
            QStringLiteral("hareket gören kasa silinemez!")};
}

}  // namespace

TL_Kasa::TL_Kasa(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent)
    : AccountList(dm, work, programFolder, sv::accounts::cashLedger(dm), cashLook(), parent)
{
    openAccounts();
}

void TL_Kasa::yeniHesap()
{
    try {
        // The typed text goes straight to addRegister; any check of it is left to that call.
        sv::accounts::addRegister(dm_, prompter().input(QStringLiteral("Yeni"), QStringLiteral("Kasa"), QString()));
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

void TL_Kasa::duzelt()
{
    if (dm_.Q_Kasa->isEmpty())
        return;
    try {
        // The box starts with the current register name as its default.
        const QString name = prompter().input(QStringLiteral("Düzelt"), QStringLiteral("Kasa"),
                                              dm_.Q_Kasa->field("KASA_ADI").asString());
        sv::accounts::renameRegister(dm_, name);
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

QDialog* TL_Kasa::makeMovementCard(bool incoming)
{
    // incoming picks the money-in card TF_KasaG; otherwise it picks the money-out card TF_KasaC.
    if (incoming)
        return new TF_KasaG(dm_, this);
    return new TF_KasaC(dm_, this);
}

QDialog* TL_Kasa::makeExtract()
{
    return new Tr_KasaExtre(dm_, work_, this);
}
