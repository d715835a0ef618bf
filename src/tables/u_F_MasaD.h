// TF_MasaD ("Masa Değiştitme"): moves the selected table's check, whole, to a free table. The
// panel's timer rests while the window is open.
#pragma once

#include "tabletarget.h"

class TF_MasaD : public sv::tables::TableTargetDialog {
    Q_OBJECT
public:
    TF_MasaD(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent = nullptr);

    void btn_TamamClick() override;

private:
    sv::data::TimerPause pause_;
};
