// Wires the cash subsystem into the program: the register list and the end-of-day windows into
// the main window, the cash close into the table panel.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

class TL_AnaMenu;
class TL_Adisyon;

namespace sv::settlement {

// "Kasa" (TL_Kasa), "Gün Sonu Analiz" (Tr_GunSonu) and "Gün Sonu Analiz (Saat)" (Tr_GunSonTime).
void registerCashWindows(TL_AnaMenu& mainWindow);

// The panel's "Nakit Tahsilat" (btn_Nakit): the cash close of the selected table's main check.
void registerCashClose(TL_Adisyon& panel, data::Tdm& dm, data::WorkQueries& work);

}  // namespace sv::settlement
