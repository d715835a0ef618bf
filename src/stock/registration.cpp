/*
 * Registers the stock module's main-window commands with a CommandRegistry. Each add pairs a
 * CommandSpec built by item with a handler that builds the named window on the context's data
 * module and parent, then runs it modally with exec. The place picks the menu, and the order
 * numbers the item within that menu. The right, where given, is the data::Right the spec carries;
 * the four document commands pass std::nullopt. The two new-document cards are built with fromList
 * false and with their title set before exec.
 */
#include "registration.h"

#include "data/rights.h"

#include "u_F_StokCikis.h"
#include "u_F_StokGiris.h"
#include "u_L_Birim.h"
#include "u_L_FzkStok.h"
#include "u_L_Grubu.h"
#include "u_L_Stok.h"
#include "u_L_StokCikis.h"
#include "u_L_StokGiris.h"
#include "u_r_Stok.h"

namespace sv::stock {

using windowkit::CommandContext;
using windowkit::Place;
using windowkit::Surface;

namespace {

// Builds a main-window CommandSpec. The id is read as Latin-1 and the caption is decoded as UTF-8,
// so captions with Turkish letters must stay UTF-8 in the source. separatorBefore is false unless
// a caller asks for a separator.
windowkit::CommandSpec item(const char* id, Place place, int order, const char* caption,
                            std::optional<data::Right> right, bool separatorBefore = false)
{
    return {.surface = Surface::MainWindow, .id = QLatin1String(id), .place = place, .order = order,
            .caption = QString::fromUtf8(caption), .right = right, .separatorBefore = separatorBefore};
}

}  // namespace

// Every handler builds its window on the stack, so exec blocks until the window closes and the
// window is destroyed when the lambda returns. Orders are only compared within one place: 10, 20
// and 30 in the stock menu, and 10 to 40 in the document menu.
void registerCommands(windowkit::CommandRegistry& commands)
{
    using data::Right;
    // "Menü Tanımları" (MODUL_STOK)
    commands.add(item(command::Groups, Place::MainStockMenu, 10, "Grup Tanımları", Right::Stok),
                 [](const CommandContext& c) {
                     TL_Grubu window(c.dm, c.parent);
                     window.exec();
                 });
    commands.add(item(command::Products, Place::MainStockMenu, 20, "Stok Listesi", Right::Stok),
                 [](const CommandContext& c) {
                     // Only the product list also receives c.work; the other windows take just the
                     // data module and the parent.
                     TL_Stok window(c.dm, c.work, c.parent);
                     window.exec();
                 });
    // The true argument draws a separator above this item, after the group and product lists.
    commands.add(item(command::PhysicalStock, Place::MainStockMenu, 30, "Fiziksel Stoklar", Right::Stok, true),
                 [](const CommandContext& c) {
                     TL_FzkStok window(c.dm, c.parent);
                     window.exec();
                 });
    // "Birim" of "Parametreler" (MODUL_PARAMETRELER)
    commands.add(item(command::Units, Place::MainSettingsMenu, 80, "Birim", Right::Parametreler),
                 [](const CommandContext& c) {
                     TL_Birim window(c.dm, c.parent);
                     window.exec();
                 });
    // "Fiziksel Stok Raporu" of "Rapor" (MODUL_RAPOR)
    commands.add(item(command::InventoryReport, Place::MainReportMenu, 70, "Fiziksel Stok Raporu", Right::Rapor),
                 [](const CommandContext& c) {
                     TrStok window(c.dm, c.parent);
                     window.exec();
                 });
    // "Fatura": everyone
    // The main window has started the new document (Q_Fatura's current row) before these two.
    commands.add(item(command::NewReceipt, Place::MainDocumentMenu, 10, "[Yeni]-Stok Giriş", std::nullopt),
                 [](const CommandContext& c) {
                     // fromList false marks the card as opened from the menu rather than from the
                     // saved-receipts list, and the caption is set here as its title.
                     TF_StokGiris card(c.dm, false, c.parent);
                     card.setWindowTitle(QStringLiteral("[Yeni]-Stok Giriş"));
                     card.exec();
                 });
    commands.add(item(command::NewIssue, Place::MainDocumentMenu, 20, "[Yeni]-Stok Çıkış", std::nullopt),
                 [](const CommandContext& c) {
                     TF_StokCikis card(c.dm, false, c.parent);
                     card.setWindowTitle(QStringLiteral("[Yeni]-Stok Çıkış"));
                     card.exec();
                 });
    // The separator sets the saved-document lists apart from the two new-document commands above
    // them.
    commands.add(item(command::Receipts, Place::MainDocumentMenu, 30, "Kayıtlı Stok Girişler", std::nullopt, true),
                 [](const CommandContext& c) {
                     TL_StokGiris window(c.dm, c.parent);
                     window.exec();
                 });
    commands.add(item(command::Issues, Place::MainDocumentMenu, 40, "Kayıtlı Stok Çıkışlar", std::nullopt),
                 [](const CommandContext& c) {
                     TL_StokCikis window(c.dm, c.parent);
                     window.exec();
                 });
}

}  // namespace sv::stock
