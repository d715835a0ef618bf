/*
 * Lists saved stock issues through the shared document list and opens each one in the issue card.
 */
#include "u_L_StokCikis.h"

#include "u_F_StokCikis.h"

TL_StokCikis::TL_StokCikis(sv::data::Tdm& dm, QWidget* parent) : sv::stock::DocumentList(dm, sv::stock::issueTwin(), parent)
{
}

void TL_StokCikis::openCard(const QString& caption)
{
    TF_StokCikis card(dm(), true, this);
    card.setWindowTitle(caption);
    card.exec();
}
