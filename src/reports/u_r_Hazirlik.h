// Tr_Hazirlik ("Hazırlama Süreleri"): how long the kitchen took from sending a ticket to its
// "Hazır", on average and at the longest, per station and per product group over a period
// (hazirlamasureleri). Its "Opsiyon" is the end-of-day window's.
#pragma once

#include "periodwindow.h"

class Tr_Hazirlik : public TrPeriodBase {
    Q_OBJECT
public:
    Tr_Hazirlik(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    bool prepare() override;

protected:
    QString templateName() const override { return QStringLiteral("hazirlamasureleri"); }
};
