/*
 * Receipt card: a DocumentCard set up with receiptTwin, passing fromList through.
 */
#include "u_F_StokGiris.h"

TF_StokGiris::TF_StokGiris(sv::data::Tdm& dm, bool fromList, QWidget* parent) : sv::stock::DocumentCard(dm, sv::stock::receiptTwin(), fromList, parent)
{
}
