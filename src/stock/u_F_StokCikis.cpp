/*
 * Issue card: a DocumentCard set up with issueTwin, passing fromList through.
 */
#include "u_F_StokCikis.h"

TF_StokCikis::TF_StokCikis(sv::data::Tdm& dm, bool fromList, QWidget* parent) : sv::stock::DocumentCard(dm, sv::stock::issueTwin(), fromList, parent)
{
}
