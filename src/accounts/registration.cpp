/*
 * Registers with the command registry the main-window buttons and the settings entry that open the
 * register, bank, customer and income-expense type lists. It also registers the panel's "Paket
 * Cari" command and the customer picker that other windows ask for. Each handler builds its window
 * on the stack from the CommandContext and runs it modally with exec, so control returns only when
 * the window closes.
 */
#include "registration.h"

#include "data/rights.h"
#include "u_L_Banka.h"
#include "u_L_Cari.h"
#include "u_L_GelirGider.h"
#include "u_L_Kasa.h"

namespace sv::accounts {

using windowkit::CommandContext;
using windowkit::Place;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add({.surface = Surface::MainWindow, .id = command::Registers, .place = Place::MainButton, .order = 30,
                  .caption = QStringLiteral("Kasa"), .right = data::Right::Kasa, .control = QStringLiteral("too_Kasa"),
                  .glyph = QStringLiteral("₺"), .tint = 0xd98c1f},
                 [](const CommandContext& c) {
        TL_Kasa window(c.dm, c.work, c.folder, c.parent);
        // The window is maximized before exec blocks.
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add({.surface = Surface::MainWindow, .id = command::BankAccounts, .place = Place::MainButton, .order = 40,
                  .caption = QStringLiteral("Banka"), .right = data::Right::Banka, .control = QStringLiteral("too_Banka"),
                  .glyph = QStringLiteral("€"), .tint = 0x6b4fbb},
                 [](const CommandContext& c) {
        TL_Banka window(c.dm, c.work, c.folder, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add({.surface = Surface::MainWindow, .id = command::Customers, .place = Place::MainButton, .order = 50,
                  .caption = QStringLiteral("Cari"), .right = data::Right::Cari, .control = QStringLiteral("too_Cari"),
                  .glyph = QStringLiteral("☺"), .tint = 0x178f8f},
                 [](const CommandContext& c) {
        TL_Cari window(c.dm, c.work, c.folder, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add({.surface = Surface::MainWindow, .id = command::IncomeTypes, .place = Place::MainSettingsMenu,
                  .order = 60, .caption = QStringLiteral("Gelir Gider Parametre Tanımları"),
                  .right = data::Right::Parametreler},
                 [](const CommandContext& c) {
        // This list takes no work queries and is not maximized.
        TL_GelirGider window(c.dm, c.folder, c.parent);
        window.exec();
    });
    // "Paket Cari": the delivery customer and address go onto the table's open check
    windowkit::CommandSpec delivery{.surface = Surface::Panel, .id = command::DeliveryCustomer,
                                    .place = Place::PanelLineBar, .order = 100, .caption = QStringLiteral("Paket Cari"),
                                    .needsOpenCheck = true};
    // This is the refusal text for the command, which is declared with needsOpenCheck.
    delivery.refusal.message = QStringLiteral("Önce paket ürünleri oluşturunuz!");
    commands.add(delivery, [](const CommandContext& c) {
        TL_Cari window(c.dm, c.work, c.folder, c.parent, 3);  // picks the delivery customer
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.serveCustomerPicker([](const CommandContext& c, windowkit::CustomerPick why)
                                     -> std::optional<windowkit::PickedCustomer> {
        // The pick reason goes in as the same int mode parameter that the delivery command passes
        // as 3.
        TL_Cari window(c.dm, c.work, c.folder, c.parent, int(why));
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
        // When no customer was chosen, nullopt is returned; otherwise the choice's id and name.
        if (const auto choice = window.choice())
            return windowkit::PickedCustomer{choice->id, choice->name};
        return std::nullopt;
    });
}

}  // namespace sv::accounts
