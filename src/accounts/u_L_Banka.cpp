/*
 * Shapes AccountList into the bank account list. bankLook supplies the account grid columns, the
 * movement grid columns and the refusal text for deleting a used account. The overrides supply the
 * in/out movement cards and the bank extract. The constructor adds an extract-design menu entry,
 * makes a double click edit the account, and opens all bank accounts before openAccounts. New and
 * edit both run TF_Banka modally through openCard, on the current Q_Banka row.
 */
#include "u_L_Banka.h"

#include "extract.h"
#include "movementcard.h"
#include "u_F_Banka.h"
#include "data/cardrules.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

namespace {

AccountListLook bankLook()
{
    const QString money = sv::text::kMoneyMask;
    return {{{"BANKA_ID", "NO", 50}, {"BANKA_ADI", "BANKA / HESAP", 220}, {"HESAP_TIPI", "HESAP TİPİ", 90},
             {"HESAP_TIP_ID", {}, 40, {}, false}, {"SUBE", "ŞUBE", 110}, {"TELEFON", {}, 110},
             {"ACIKLAMA", "AÇIKLAMA", 140}, {"FRM_ID", {}, 40, {}, false}},
            120,
            {{"SN", {}, 60}, {"BANKA_ID", {}, 60}, {"TARIH", {}, 130, "dd.MM.yyyy HH:mm"}, {"TURU_ID", {}, 60},
             {"TURU", {}, 80}, {"FIS_NO", "FİŞ NO", 80}, {"ISLEM_TIPI", "İŞLEM TİPİ", 120},
             {"ACIKLAMA", "AÇIKLAMA", 150}, {"CARI_ID", {}, 60}, {"ADISYON_ID", {}, 80},
             {"GIREN", "GİREN", 100, money}, {"CIKAN", "ÇIKAN", 100, money}, {"MODUL_ID"}, {"S_KULLANICI"},
             {"S_TARIH"}, {"SILME_ID"}, {"E_KULLANICI"}},
            QStringLiteral("hareket gören Banka silinemez!")};
}

}  // namespace

TL_Banka::TL_Banka(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent)
    : AccountList(dm, work, programFolder, sv::accounts::bankLedger(dm), bankLook(), parent)
{
    connect(PopupMenu1->addAction(QStringLiteral("Extre Dizayn")), &QAction::triggered, this,
            sv::ui::guarded(this, &TL_Banka::extreDizayn));
    connect(cxGrid1, &sv::ui::DataGrid::rowDoubleClicked, this, sv::ui::guarded([this] { duzelt(); }));
    // every account type, whatever a customer window left in Q_Banka
    sv::accounts::openAllBankAccounts(dm_);
    openAccounts();
}

void TL_Banka::yeniHesap()
{
    // When newCardRow refuses to start a new row, the refusal message is shown and the card is not
    // opened.
    if (!sv::data::newCardRow(dm_, *dm_.Q_Banka)) {
        sv::ui::prompter().message(sv::data::kNewCardRefused);
        return;
    }
    openCard(QStringLiteral("Yeni-Banka"));
}

void TL_Banka::duzelt()
{
    // Editing needs a current account; on an empty list the double click and the command return
    // silently.
    if (dm_.Q_Banka->isEmpty())
        return;
    openCard(QStringLiteral("Düzelt-Banka"));
}

void TL_Banka::openCard(const QString& caption)
{
    // The card lives on the stack: exec() blocks until it closes, and the card is destroyed on
    // return.
    TF_Banka card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Banka::extreDizayn()
{
    // As with editing, the extract design needs a current account.
    if (dm_.Q_Banka->isEmpty())
        return;
    Tr_BankaExtre extract(dm_, work_, this);
    extract.dizayn();
}

QDialog* TL_Banka::makeMovementCard(bool incoming)
{
    // The caller gets a heap dialog parented to this list, so it is deleted with the list at the
    // latest.
    if (incoming)
        return new TF_BankaG(dm_, this);
    return new TF_BankaC(dm_, this);
}

QDialog* TL_Banka::makeExtract()
{
    return new Tr_BankaExtre(dm_, work_, this);
}
