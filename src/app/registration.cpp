/*
 * Registers the main window's "Yardım" button, which opens TF_Yardim modally over the context's
 * parent.
 */
#include "registration.h"

#include "u_F_Yardim.h"

namespace sv::app {

using windowkit::CommandContext;
using windowkit::Place;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add({.surface = Surface::MainWindow, .id = command::Yardim, .place = Place::MainButton, .order = 100,
                  .caption = QStringLiteral("Yardım"), .control = QStringLiteral("ToolButton2"),
                  .glyph = QStringLiteral("?"), .tint = 0x2786c9},
                 [](const CommandContext& c) {
                     // The dialog lives on the stack, so each press shows a new one.
                     TF_Yardim about(c.parent);
                     about.exec();
                 });
}

}  // namespace sv::app
