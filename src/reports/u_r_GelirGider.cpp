/*
 * Income-expense window on the shared period dialog, without a text filter; print and design both
 * call prepareIncomeExpense, and design passes an extra true.
 */
#include "u_r_GelirGider.h"

Tr_GelirGider::Tr_GelirGider(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrPeriodBase(dm, work, QStringLiteral("GUNSONU_RAPOR_OP1"), QString(), parent)
{
    setObjectName(QStringLiteral("r_GelirGider"));
    setWindowTitle(QStringLiteral("İşletme Gelir Gider Analiz"));
}

bool Tr_GelirGider::prepare()
{
    sv::reports::prepareIncomeExpense(dm_, work_, period());
    return true;
}

bool Tr_GelirGider::prepareDesign()
{
    sv::reports::prepareIncomeExpense(dm_, work_, period(), true);
    return true;
}
