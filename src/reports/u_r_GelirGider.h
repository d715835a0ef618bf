// Tr_GelirGider ("İşletme Gelir Gider Analiz"): money in and out per kind and type of movement
// over a period (gelirgiderozet). Its "Opsiyon" is the end-of-day window's.
#pragma once

#include "periodwindow.h"

class Tr_GelirGider : public TrPeriodBase {
    Q_OBJECT
public:
    Tr_GelirGider(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    bool prepare() override;

protected:
    bool prepareDesign() override;
    QString templateName() const override { return QStringLiteral("gelirgiderozet"); }
};
