// A Terminal with its table panel TL_Adisyon, shown and started as a waiter has it open.
#pragma once

#include "tables/u_L_Adisyon.h"
#include "terminal.h"

#include <QString>

#include <memory>

namespace sv::test {

class PanelTerminal : public Terminal {
public:
    using Terminal::Terminal;
    ~PanelTerminal() override;  // the panel goes before the data module it works on

    std::unique_ptr<TL_Adisyon> panel;

    // Builds the panel (offering `commands` when given), shows it at 1280 × 900 and runs its
    // start (FormShow); a failure when it is not built.
    TL_Adisyon& buildPanel(const windowkit::CommandRegistry* commands = nullptr);
    // Clicks the panel's button of that object name; a failure when there is none.
    void click(const QString& name);
};

}  // namespace sv::test
