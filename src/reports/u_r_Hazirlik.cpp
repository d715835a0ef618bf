/*
 * Preparation-times window on the shared period dialog; prepare passes the period to
 * preparePreparationTimes and always reports data to show.
 */
#include "u_r_Hazirlik.h"

#include "preparation.h"

Tr_Hazirlik::Tr_Hazirlik(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrPeriodBase(dm, work, QStringLiteral("GUNSONU_RAPOR_OP1"), QString(), parent)
{
    setObjectName(QStringLiteral("r_Hazirlik"));
    setWindowTitle(QStringLiteral("Hazırlama Süreleri"));
}

bool Tr_Hazirlik::prepare()
{
    sv::reports::preparePreparationTimes(dm_, work_, period());
    return true;
}
