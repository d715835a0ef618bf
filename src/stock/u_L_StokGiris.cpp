/*
 * Lists saved stock receipts through the shared document list and opens each one in the receipt
 * card.
 */
#include "u_L_StokGiris.h"

#include "u_F_StokGiris.h"

TL_StokGiris::TL_StokGiris(sv::data::Tdm& dm, QWidget* parent) : sv::stock::DocumentList(dm, sv::stock::receiptTwin(), parent)
{
}

void TL_StokGiris::openCard(const QString& caption)
{
    TF_StokGiris card(dm(), true, this);
    card.setWindowTitle(caption);
    card.exec();
}
