/*
 * Sales analysis window on the shared period dialog with its own option column; print and design
 * call separate prepare functions, and both report data to show.
 */
#include "u_r_SatisAnaliz.h"

Tr_SatisAnaliz::Tr_SatisAnaliz(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrPeriodBase(dm, work, QStringLiteral("SATISANALIZ_RAPOR_OP"), QString(), parent)
{
    setObjectName(QStringLiteral("r_SatisAnaliz"));
    setWindowTitle(QStringLiteral("Satış Analiz"));
}

bool Tr_SatisAnaliz::prepare()
{
    sv::reports::prepareSalesAnalysisPrint(dm_, work_, period());
    return true;
}

bool Tr_SatisAnaliz::prepareDesign()
{
    sv::reports::prepareSalesAnalysisDesign(dm_, work_, period());
    return true;
}
