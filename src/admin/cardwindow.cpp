/*
 * Decides whether a card window may close: with no pending row it closes; otherwise the user is
 * asked, and yes abandons the row while no keeps the window open.
 */
#include "cardwindow.h"

#include "cardrules.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

namespace sv::admin {

bool mayCloseCard(data::Tdm& dm, ds::Dataset& ds)
{
    bool closing = true;
    ui::runGuarded([&] {
        if (!rowPending(dm))
            return;
        if (!ui::prompter().question(kCardNotSaved)) {
            closing = false;
            return;
        }
        abandonCardRow(dm, ds);
    });
    return closing;
}

}  // namespace sv::admin
