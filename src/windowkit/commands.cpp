#include "windowkit/commands.h"

namespace sv::windowkit {

namespace {

QString surfaceName(Surface surface)
{
    switch (surface) {
    case Surface::MainWindow: return QStringLiteral("the main window");
    case Surface::Panel: return QStringLiteral("the table panel");
    case Surface::AfterLogin: return QStringLiteral("the start-up");
    }
    return {};
}

}  // namespace

void CommandRegistry::add(Surface surface, const QString& name, CommandAction action)
{
    if (!action)
        throw WiringError(QStringLiteral("%1: %2 is wired to nothing").arg(surfaceName(surface), name));
    if (!actions_.emplace(std::make_pair(surface, name), std::move(action)).second)
        throw WiringError(QStringLiteral("%1: %2 is wired twice").arg(surfaceName(surface), name));
}

const CommandAction* CommandRegistry::find(Surface surface, const QString& name) const
{
    const auto it = actions_.find({surface, name});
    return it == actions_.end() ? nullptr : &it->second;
}

QStringList CommandRegistry::names(Surface surface) const
{
    QStringList out;
    for (const auto& [key, action] : actions_)
        if (key.first == surface)
            out << key.second;
    return out;
}

void CommandRegistry::checkOffered(Surface surface, const QStringList& offered) const
{
    QStringList unknown;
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

void CommandRegistry::serveCustomerPicker(CustomerPicker picker)
{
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
