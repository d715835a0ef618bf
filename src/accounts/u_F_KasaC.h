// TF_KasaC: a movement of money out of the register (CIKAN); see TF_KasaFis.
#pragma once

#include "u_F_KasaG.h"

class TF_KasaC : public TF_KasaFis {
    Q_OBJECT
public:
    TF_KasaC(sv::data::Tdm& dm, QWidget* parent = nullptr);
};
