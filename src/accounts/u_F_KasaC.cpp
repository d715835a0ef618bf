/*
 * Makes the money-out cash card: TF_KasaFis bound to the CIKAN column, with the expense type box.
 */
#include "u_F_KasaC.h"

TF_KasaC::TF_KasaC(sv::data::Tdm& dm, QWidget* parent)
    : TF_KasaFis(dm, QStringLiteral("CIKAN"), QStringLiteral("gr_Gider"), QStringLiteral("Gider Tipi"), parent)
{
    setObjectName(QStringLiteral("F_KasaC"));
}
