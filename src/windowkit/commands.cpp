/*
 * Keeps one Entry per surface and id in an ordered map; an entry may be declared (a CommandSpec),
 * wired (an action), or both. add(spec, action) declares and wires at once, while add(surface,
 * name, action) wires a declaration that has no action yet, or makes a bare entry. guard wraps
 * each action so the right and administrator checks run inside the stored callable, and find hands
 * out only that wrapped form. The listing methods filter the same map by wired or declared. The
 * customer picker is a single service slot that must be served exactly once.
 */
#include "windowkit/commands.h"

#include <algorithm>

namespace sv::windowkit {

namespace {

// Only words WiringError messages; the empty fallback is reached only for a value outside the
// three enumerators.
QString surfaceName(Surface surface)
{
    switch (surface) {
    case Surface::MainWindow: return QStringLiteral("the main window");
    case Surface::Panel: return QStringLiteral("the table panel");
    case Surface::AfterLogin: return QStringLiteral("the start-up");
    }
    return {};
}

// The surface a place belongs to.
Surface surfaceOf(Place place)
{
    // Place::None maps to AfterLogin, so a main window or panel spec left at Place::None fails
    // add's place check.
    switch (place) {
    case Place::None: return Surface::AfterLogin;
    case Place::MainButton:
    case Place::MainStockMenu:
    case Place::MainReportMenu:
    case Place::MainDocumentMenu:
    case Place::MainSettingsMenu: return Surface::MainWindow;
    case Place::PanelBar:
    case Place::PanelLineBar:
    case Place::PanelLineMenu:
    case Place::PanelMenu:
    case Place::PanelDesignMenu:
    case Place::PanelPreviewMenu: return Surface::Panel;
    }
    return Surface::AfterLogin;
}

}  // namespace

CommandAction CommandRegistry::guard(const CommandSpec& spec, CommandAction action)
{
    // With nothing to check, the guarded form is the action itself.
    if (!spec.right && !spec.administratorOnly)
        return action;
    // The right and flag are copied into the closure; a failed check returns silently, with no
    // message and without running the action.
    return [right = spec.right, admin = spec.administratorOnly, action = std::move(action)](const CommandContext& c) {
        if (right && !data::hasRight(c.dm, *right))
            return;
        if (admin && !data::isAdministrator(c.dm))
            return;
        action(c);
    };
}

void CommandRegistry::add(CommandSpec spec, CommandAction action)
{
    if (!action)
        throw WiringError(QStringLiteral("%1: %2 is wired to nothing").arg(surfaceName(spec.surface), spec.id));
    // AfterLogin commands skip this check, so their place is not compared.
    if (spec.surface != Surface::AfterLogin && surfaceOf(spec.place) != spec.surface)
        throw WiringError(QStringLiteral("%1 has no place for %2").arg(surfaceName(spec.surface), spec.id));
    const auto key = std::make_pair(spec.surface, spec.id);
    if (entries_.count(key))
        throw WiringError(QStringLiteral("%1: %2 is wired twice").arg(surfaceName(spec.surface), spec.id));
    Entry e;
    // guard receives a copy of action before action is moved into e.action; swapping these two
    // lines would guard an empty function.
    e.guarded = guard(spec, action);
    e.action = std::move(action);
    e.spec = std::move(spec);
    // Marks a real declaration, as opposed to a bare entry made by the name-only add.
    e.declared = true;
    entries_.emplace(key, std::move(e));
}

void CommandRegistry::add(Surface surface, const QString& name, CommandAction action)
{
    if (!action)
        throw WiringError(QStringLiteral("%1: %2 is wired to nothing").arg(surfaceName(surface), name));
    auto it = entries_.find({surface, name});
    // An entry copied by declarationsOnly has a spec but no action, so it can be wired here once;
    // a second wiring throws.
    if (it != entries_.end() && it->second.action)
        throw WiringError(QStringLiteral("%1: %2 is wired twice").arg(surfaceName(surface), name));
    // A bare entry keeps a default spec (no right, Place::None, not declared), so spec() and at()
    // skip it and its guard is the action unchanged.
    if (it == entries_.end()) {
        Entry e;
        e.spec.surface = surface;
        e.spec.id = name;
        it = entries_.emplace(std::make_pair(surface, name), std::move(e)).first;
    }
    it->second.guarded = guard(it->second.spec, action);
    it->second.action = std::move(action);
}

const CommandAction* CommandRegistry::find(Surface surface, const QString& name) const
{
    const auto it = entries_.find({surface, name});
    // Points into the map's element, which stays where it is because no code here erases entries.
    return it == entries_.end() || !it->second.action ? nullptr : &it->second.guarded;
}

QStringList CommandRegistry::names(Surface surface) const
{
    QStringList out;
    for (const auto& [key, e] : entries_)
        if (key.first == surface && e.action)
            out << key.second;
    return out;
}

const CommandSpec* CommandRegistry::spec(Surface surface, const QString& name) const
{
    const auto it = entries_.find({surface, name});
    return it == entries_.end() || !it->second.declared ? nullptr : &it->second.spec;
}

std::vector<const CommandSpec*> CommandRegistry::at(Place place) const
{
    std::vector<const CommandSpec*> out;
    for (const auto& [key, e] : entries_)
        if (e.declared && e.spec.place == place)
            out.push_back(&e.spec);
    // stable_sort keeps equal orders in map-key order, that is by surface, then by id.
    std::stable_sort(out.begin(), out.end(), [](const CommandSpec* a, const CommandSpec* b) { return a->order < b->order; });
    return out;
}

QStringList CommandRegistry::declared(Surface surface) const
{
    QStringList out;
    for (const auto& [key, e] : entries_)
        if (key.first == surface && e.declared)
            out << key.second;
    return out;
}

bool CommandRegistry::allowed(data::Tdm& dm, Surface surface, const QString& name) const
{
    const auto it = entries_.find({surface, name});
    if (it == entries_.end() || !it->second.action)
        return false;
    const CommandSpec& s = it->second.spec;
    // Only the right is checked here; administratorOnly is enforced when the guarded action runs.
    return !s.right || data::hasRight(dm, *s.right);
}

void CommandRegistry::checkOffered(Surface surface, const QStringList& offered) const
{
    QStringList unknown;
    // Example: wired {A, B} with offered {A} throws naming B; an offered name nobody wired is not
    // an error, unwired() lists it.
    for (const QString& name : names(surface))
        if (!offered.contains(name))
            unknown << name;
    if (!unknown.isEmpty())
        throw WiringError(QStringLiteral("%1 offers no command named %2").arg(surfaceName(surface), unknown.join(", ")));
}

QStringList CommandRegistry::unwired(Surface surface, const QStringList& offered) const
{
    QStringList out;
    for (const QString& name : offered)
        if (!find(surface, name))
            out << name;
    return out;
}

CommandRegistry CommandRegistry::declarationsOnly() const
{
    // The copy has every declaration but no actions and no customer picker, so find() returns null
    // for each name until it is wired with the name-only add.
    CommandRegistry out;
    for (const auto& [key, e] : entries_) {
        if (!e.declared)
            continue;
        Entry copy;
        copy.spec = e.spec;
        copy.declared = true;
        out.entries_.emplace(key, std::move(copy));
    }
    return out;
}

void CommandRegistry::serveCustomerPicker(CustomerPicker picker)
{
    // A second serve throws instead of replacing the picker.
    if (customerPicker_)
        throw WiringError(QStringLiteral("the customer picker is served twice"));
    customerPicker_ = std::move(picker);
}

std::optional<PickedCustomer> CommandRegistry::pickCustomer(const CommandContext& context, CustomerPick why) const
{
    if (!customerPicker_)
        throw WiringError(QStringLiteral("nobody serves the customer picker"));
    return customerPicker_(context, why);
}

void CommandRegistry::checkServices() const
{
    if (!customerPicker_)
        throw WiringError(QStringLiteral("nobody serves the customer picker"));
}

}  // namespace sv::windowkit
