// TL_StokCikis: Stok Çıkış Fişi — the saved issues.
#pragma once

#include "documentwindows.h"

class TL_StokCikis : public sv::stock::DocumentList {
    Q_OBJECT
public:
    explicit TL_StokCikis(sv::data::Tdm& dm, QWidget* parent = nullptr);
    void openCard(const QString& caption) override;
};
