// How the subsystems' windows are joined to the main window and the table panel. Each
// subsystem registers the commands it serves under the name the main window or the panel gives
// them (a window's class name, a control's name); the program's entry point gathers every
// subsystem's registrations and checks them against what the two windows offer. A name wired
// twice, or wired to something no window offers, is an error at start-up; an offered name
// nobody wired is a disabled control, listed by CommandRegistry::unwired().
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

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

class WiringError : public std::runtime_error {
public:
    explicit WiringError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class CommandRegistry {
public:
    // Throws WiringError when the name is wired already on that surface.
    void add(Surface surface, const QString& name, CommandAction action);
    // The action wired to the name, or null.
    const CommandAction* find(Surface surface, const QString& name) const;
    QStringList names(Surface surface) const;
    // Throws WiringError naming every wired name the surface does not offer.
    void checkOffered(Surface surface, const QStringList& offered) const;
    // The offered names nobody wired: their controls stay disabled.
    QStringList unwired(Surface surface, const QStringList& offered) const;

    // Services one subsystem serves the windows of others. Served twice: WiringError.
    void serveCustomerPicker(CustomerPicker picker);
    // The customer list as a picker; nothing when the user picked no one. WiringError when
    // nobody serves it.
    std::optional<PickedCustomer> pickCustomer(const CommandContext& context, CustomerPick why) const;
    // Throws WiringError naming every service nobody serves.
    void checkServices() const;

private:
    std::map<std::pair<Surface, QString>, CommandAction> actions_;
    CustomerPicker customerPicker_;
};

}  // namespace sv::windowkit
