// TF_StokGiris: the receipt card ([Yeni]-Stok Giriş / [Düzelt]-Stok Giriş) on Q_Fatura's current document.
#pragma once

#include "documentwindows.h"

class TF_StokGiris : public sv::stock::DocumentCard {
    Q_OBJECT
public:
    explicit TF_StokGiris(sv::data::Tdm& dm, bool fromList = false, QWidget* parent = nullptr);
};
