// TF_MasaB: merges another occupied table's check into the selected table's check; the other
// table becomes free.
#pragma once

#include "tabletarget.h"

class TF_MasaB : public sv::tables::TableTargetDialog {
    Q_OBJECT
public:
    TF_MasaB(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    void btn_TamamClick() override;

private:
    int masaId_;
};
