// Tr_Garson ("Garson Analiz"): what each waiter sold on closed checks, per product, optionally
// for a waiter name prefix (garsonanaliz). Its "Opsiyon" is a settings column of its own, so
// choosing here never switches the waiter prompt of order entry on or off.
#pragma once

#include "periodwindow.h"

class Tr_Garson : public TrPeriodBase {
    Q_OBJECT
public:
    Tr_Garson(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
    ~Tr_Garson() override;
    bool prepare() override;

protected:
    QString templateName() const override { return QStringLiteral("garsonanaliz"); }
};
