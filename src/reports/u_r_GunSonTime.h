// Tr_GunSonTime ("Gün Sonu Tarih+Saat"): the end-of-day summary between exact date-times, for
// shifts that cross midnight. See TrGunSonuBase.
#pragma once

#include "u_r_GunSonu.h"

class Tr_GunSonTime : public TrGunSonuBase {
    Q_OBJECT
public:
    Tr_GunSonTime(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);
};
