// Wires the table panel and the waiter choice into the main window.
#pragma once

class TL_AnaMenu;

namespace sv::tables {

void registerPanel(TL_AnaMenu& mainWindow);

}  // namespace sv::tables
