#include "platform/ui/colors.h"

#include <array>

namespace sv::ui {

namespace {

struct SystemEntry {
    bool known = false;
    bool fromPalette = false;
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::NoRole;
    QRgb fallback = 0;  // for the entries without a palette role
};

constexpr SystemEntry role(QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active)
{
    return {true, true, g, r, 0};
}

constexpr SystemEntry fixed(int r, int g, int b)
{
    return {true, false, QPalette::Active, QPalette::NoRole, qRgb(r, g, b)};
}

constexpr std::array<SystemEntry, 31> systemTable()
{
    std::array<SystemEntry, 31> t{};
    t[0] = fixed(200, 200, 200);                        // scroll bar
    t[1] = fixed(0, 0, 0);                              // desktop
    t[2] = fixed(153, 180, 209);                        // active caption
    t[3] = fixed(191, 205, 219);                        // inactive caption
    t[4] = role(QPalette::Window);                      // menu
    t[5] = role(QPalette::Base);                        // window (the background of edits and lists)
    t[6] = fixed(100, 100, 100);                        // window frame
    t[7] = role(QPalette::WindowText);                  // menu text
    t[8] = role(QPalette::WindowText);                  // window text
    t[9] = fixed(0, 0, 0);                              // caption text
    t[10] = fixed(180, 180, 180);                       // active border
    t[11] = fixed(244, 247, 252);                       // inactive border
    t[12] = fixed(171, 171, 171);                       // application workspace
    t[13] = role(QPalette::Highlight);                  // highlight
    t[14] = role(QPalette::HighlightedText);            // highlight text
    t[15] = role(QPalette::Button);                     // button face
    t[16] = role(QPalette::Dark);                       // button shadow
    t[17] = role(QPalette::Text, QPalette::Disabled);   // gray text
    t[18] = role(QPalette::ButtonText);                 // button text
    t[19] = fixed(0, 0, 0);                             // inactive caption text
    t[20] = role(QPalette::Light);                      // button highlight
    t[21] = role(QPalette::Shadow);                     // 3D dark shadow
    t[22] = role(QPalette::Midlight);                   // 3D light
    t[23] = role(QPalette::ToolTipText);                // info text
    t[24] = role(QPalette::ToolTipBase);                // info background
    t[26] = role(QPalette::Link);                       // hot light
    t[27] = fixed(185, 209, 234);                       // gradient active caption
    t[28] = fixed(215, 228, 242);                       // gradient inactive caption
    t[29] = role(QPalette::Highlight);                  // menu highlight
    t[30] = role(QPalette::Window);                     // menu bar
    return t;
}

constexpr std::array<SystemEntry, 31> table = systemTable();

}  // namespace

qint32 windowsValue(SystemColor color)
{
    return qint32(0x80000000u | quint32(color));
}

std::optional<SystemColor> systemColorOf(qint32 value)
{
    if (value >= 0)
        return std::nullopt;
    const int index = value & 0xFF;
    if (index >= int(table.size()) || !table[size_t(index)].known)
        return std::nullopt;
    return SystemColor(index);
}

QColor colorFromWindows(qint32 value, const QPalette& palette)
{
    if (value >= 0)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const std::optional<SystemColor> system = systemColorOf(value);
    if (!system)
        return QColor();
    const SystemEntry& e = table[size_t(*system)];
    return e.fromPalette ? palette.color(e.group, e.role) : QColor(e.fallback);
}

qint32 colorToWindows(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const QRgb rgb = color.rgb();
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

}  // namespace sv::ui
