// Where a window opens: some windows open centred on the desktop, whatever window opened them.
#pragma once

class QWidget;

namespace sv::ui {

// Centres `window` on the screen it opens on, each time it is shown.
void centreOnDesktop(QWidget* window);

}  // namespace sv::ui
