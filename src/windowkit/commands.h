// How the subsystems' windows are joined to the main window and the table panel. Each
// subsystem declares the commands it serves, once, in its registration.cpp: the command's id (a
// window's class name on the main window, a control's name on the panel), where its control
// stands, its caption, the right that guards it and whether it needs an open check, with the
// action it runs. The two windows build their buttons and menus from these declarations and
// enable them from the same declaration; the registry checks the right (and the administrator,
// where declared) before any command runs, whoever asks for it. A name declared twice, or a
// place a window does not have, is an error at start-up; a declaration without its action is a
// disabled control.
#pragma once

#include "data/datamodule.h"
#include "data/rights.h"
#include "data/u_Degiskenler.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

class QWidget;
class TF_Wait;

namespace sv::windowkit {

class CommandRegistry;

// What a command acts with: the running program's shared objects and the window it was given
// from (the parent of whatever it opens).
struct CommandContext {
    data::Tdm& dm;
    data::WorkQueries& work;
    QString folder;                             // the program folder
    QWidget* parent = nullptr;
    TF_Wait* wait = nullptr;
    const CommandRegistry* commands = nullptr;  // for a window that offers commands itself
};
using CommandAction = std::function<void(const CommandContext&)>;

// A customer chosen in the customer list opened to pick one.
struct PickedCustomer {
    int id = 0;
    QString name;
};
// Why the list is opened to pick: a sale on credit, a partial collection's credit part.
enum class CustomerPick { CreditSale = 2, PartialCollection = 4 };
using CustomerPicker = std::function<std::optional<PickedCustomer>(const CommandContext&, CustomerPick)>;

// Where a command is given: the main window's buttons and menus, the table panel's buttons and
// menus, or right after the login (what a subsystem prepares then).
enum class Surface { MainWindow, Panel, AfterLogin };

// Where a command's control stands.
enum class Place {
    None,              // no control (Surface::AfterLogin)
    MainButton,        // the main window's column of buttons
    MainStockMenu,     // "Menü Tanımları" (PopupMenu1)
    MainReportMenu,    // "Rapor" (PopupMenu3)
    MainDocumentMenu,  // "Fatura" (PopupMenu4)
    MainSettingsMenu,  // "Parametreler" (PopupMenu2)
    PanelBar,          // the panel's upper bar of buttons (Panel3): closing, cancelling, moving
    PanelLineBar,      // the panel's lower bar (Panel4): quantities, tickets
    PanelLineMenu,     // the lower bar's "▾" menu (PopupMenu2)
    PanelMenu,         // the panel's pop-up menu (PopupMenu1)
    PanelDesignMenu,   // its "Termal Fiş Dizayn"
    PanelPreviewMenu,  // its "Termal Fiş Önizle"
};

// What a panel command that needs an open check tells on a table without one.
struct ClosedCheckRefusal {
    QString message = QStringLiteral("Adisyon Kapalı");
    QString title = QStringLiteral("hata");
    bool warning = true;  // the message box's icon
};

// One command as its subsystem declares it.
struct CommandSpec {
    Surface surface = Surface::MainWindow;
    QString id{};                   // the window's class name (main window), the control's name (panel)
    Place place = Place::None;
    int order = 0;                  // its position among the controls of its place, smaller first
    QString caption{};
    std::optional<data::Right> right{};  // the right that guards it; none: everyone
    bool needsOpenCheck = false;    // the panel refuses it on a table without an open check
    ClosedCheckRefusal refusal{};
    bool administratorOnly = false; // only the administrator runs it
    bool separatorBefore = false;   // a menu's separator before its item
    // a main window button's object name and picture (a symbol on a tile of the colour)
    QString control{};
    QString glyph{};
    unsigned tint = 0;
};

class WiringError : public std::runtime_error {
public:
    explicit WiringError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class CommandRegistry {
public:
    // Declares a command with its action. Throws WiringError when the id is declared already on
    // its surface, or the action is empty.
    void add(CommandSpec spec, CommandAction action);
    // Wires an action to a name: to the declaration of that name when there is one without its
    // action, otherwise a bare command (no control, no right). Throws WiringError when the name
    // is wired already.
    void add(Surface surface, const QString& name, CommandAction action);
    // The action of the name as anyone may run it: the declared right (and administrator) is
    // checked first, and without it nothing runs. Null when nothing is wired to the name.
    const CommandAction* find(Surface surface, const QString& name) const;
    // The wired names of a surface.
    QStringList names(Surface surface) const;
    // The declaration of a name, or null.
    const CommandSpec* spec(Surface surface, const QString& name) const;
    // The declarations of one place, in their order.
    std::vector<const CommandSpec*> at(Place place) const;
    // Every declared name of a surface.
    QStringList declared(Surface surface) const;
    // Wired, and the current user holds its right.
    bool allowed(data::Tdm& dm, Surface surface, const QString& name) const;
    // Throws WiringError naming every wired name the surface does not offer.
    void checkOffered(Surface surface, const QStringList& offered) const;
    // The offered names nobody wired: their controls stay disabled.
    QStringList unwired(Surface surface, const QStringList& offered) const;
    // The declarations without their actions: every control, none wired (for a window shown
    // with actions of its own).
    CommandRegistry declarationsOnly() const;

    // Services one subsystem serves the windows of others. Served twice: WiringError.
    void serveCustomerPicker(CustomerPicker picker);
    // The customer list as a picker; nothing when the user picked no one. WiringError when
    // nobody serves it.
    std::optional<PickedCustomer> pickCustomer(const CommandContext& context, CustomerPick why) const;
    // Throws WiringError naming every service nobody serves.
    void checkServices() const;

private:
    struct Entry {
        CommandSpec spec;
        bool declared = false;
        CommandAction action;   // as wired
        CommandAction guarded;  // with its right checked first
    };
    std::map<std::pair<Surface, QString>, Entry> entries_;
    static CommandAction guard(const CommandSpec& spec, CommandAction action);
    CustomerPicker customerPicker_;
};

}  // namespace sv::windowkit
