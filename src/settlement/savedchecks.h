// Saved checks without widgets: the list of closed checks, deleting one with the money its close
// booked, and copying one's order onto the panel's table. Every path checks the saved-checks right.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QMap>
#include <QString>

namespace sv::settlement {

// "Kayıtlı Adisyonlar" (MODUL_KAYITLI_SATISLAR).
bool maySeeSavedChecks(data::Tdm& dm);
QString noSavedChecksRightMessage();

// qry_Adisyon on the closed, undeleted checks, newest first (its lines follow). The list is read
// along the date index, a screenful at a time: opening it costs the same whatever the history.
void openSavedChecks(data::Tdm& dm);

// The question asked before deleting a check closed with that TAHSILAT_ID (its payment kind's,
// data/payments.h) or cancelled (IPTAL_ID 2); empty: none is asked.
QString deleteQuestion(const QVariant& tahsilatId, const QVariant& iptalId);

// SeveralChecks: the table has more than one open check, so nothing was copied.
enum class SavedCheckOutcome { Done, Gone, NoRight, NotChosen, SeveralChecks };
// Marks the check deleted (SILME_ID 2, who and when) with the movements its close booked, in one
// unit: the movements of every part its payment kind books (cash → register movements, card →
// bank movements, split → bank, cash and its customer voucher, credit → the voucher). A check deleted (or reopened) elsewhere meanwhile is not deleted
// again: Gone, nothing written. The list is read again.
SavedCheckOutcome deleteSavedCheck(data::Tdm& dm, int adisyonId);
QString savedCheckGoneMessage();

// Copies the valid lines (product and quantity) of the saved check onto the selected table:
// onto its open check, or a new one when the table is free; all lines or none. A table with two
// open checks takes nothing (SeveralChecks): the surplus one goes first ("Hata Kontrol").
SavedCheckOutcome copySavedCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId);
QString severalChecksCopyMessage();

// What the footer of the list shows: the sums over every check the list holds, as the database
// adds them up (the list itself is read a screenful at a time).
struct SavedCheckTotals {
    double iskonto = 0, tutar = 0, araTutar = 0;
    QMap<QString, double> paid;  // by amount column of the payment parts (K_TUTAR, B_TUTAR, V_TUTAR)
};
SavedCheckTotals savedCheckTotals(data::Tdm& dm);

}  // namespace sv::settlement
