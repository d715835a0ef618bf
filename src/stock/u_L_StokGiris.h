// TL_StokGiris: Stok Giriş Listesi — the saved receipts.
#pragma once

#include "documentwindows.h"

class TL_StokGiris : public sv::stock::DocumentList {
    Q_OBJECT
public:
    explicit TL_StokGiris(sv::data::Tdm& dm, QWidget* parent = nullptr);
    void openCard(const QString& caption) override;
};
