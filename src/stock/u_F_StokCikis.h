// TF_StokCikis: the issue card ([Yeni]-Stok Çıkış / [Düzelt]-Stok Çıkış) on Q_Fatura's current document.
#pragma once

#include "documentwindows.h"

class TF_StokCikis : public sv::stock::DocumentCard {
    Q_OBJECT
public:
    explicit TF_StokCikis(sv::data::Tdm& dm, bool fromList = false, QWidget* parent = nullptr);
};
