// Tr_SatisAnaliz ("Satış Analiz"): what was sold per product within each group, with the sales
// by hour and by group drawn beside the figures (satisanalizozet).
#pragma once

#include "periodwindow.h"

class Tr_SatisAnaliz : public TrPeriodBase {
    Q_OBJECT
public:
    Tr_SatisAnaliz(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    bool prepare() override;

protected:
    bool prepareDesign() override;
    QString templateName() const override { return QStringLiteral("satisanalizozet"); }
};
