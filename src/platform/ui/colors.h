// Colours as the settings store them (T_DOKUNMATIK and the like): Windows colour values.
//   0x00BBGGRR  a colour: red in the low byte, then green, then blue (the high byte is ignored);
//   negative    a system colour, its index in the low byte (written as 0x80000000 | index; the form
//               0xFF000000 | index reads the same). It is resolved through the palette, so
//               "button face" stays the button face of the running desktop.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

namespace sv::ui {

// Windows system colour indices.
enum class SystemColor {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

// The stored value of a system colour.
qint32 windowsValue(SystemColor color);
// The system colour a stored value names, if it names one we know.
std::optional<SystemColor> systemColorOf(qint32 value);

// The colour a stored value means. System colours with a counterpart in the palette take it
// (button face: Button, window: Base, window text: WindowText, highlight: Highlight, hot light:
// Link, gray text: disabled Text, ...); the few without one (captions, borders, desktop) take
// the standard desktop's colour. An unknown system index gives an invalid QColor.
QColor colorFromWindows(qint32 value, const QPalette& palette = QPalette());

// The stored value of a colour (its RGB; alpha is dropped). An invalid colour gives 0 (black).
qint32 colorToWindows(const QColor& color);

}  // namespace sv::ui
