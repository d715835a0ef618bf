/*
 * Waiter analysis window: the shared period dialog with a "Garson Adı" filter and its own option
 * column; prepare hands the period and filter text to prepareWaiterAnalysis.
 */
#include "u_r_Garson.h"

#include "platform/ui/guard.h"

Tr_Garson::Tr_Garson(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrPeriodBase(dm, work, QStringLiteral("GARSON_RAPOR_OP"), QStringLiteral("Garson Adı"), parent)
{
    setObjectName(QStringLiteral("r_Garson"));
    setWindowTitle(QStringLiteral("Garson Analiz"));
}

Tr_Garson::~Tr_Garson()
{
    // the choice is kept for the next run
    sv::ui::runGuarded([this] { dm_.storeSettings(); });
}

bool Tr_Garson::prepare()
{
    sv::reports::prepareWaiterAnalysis(dm_, work_, period(), edt_Masa->text());
    return true;
}
