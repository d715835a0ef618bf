/*
 * Decides whether a card may close: with no pending row it closes at once; otherwise the question
 * decides, and Yes abandons the row.
 */
#include "windowkit/cardwindow.h"

#include "data/cardrules.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

namespace sv::windowkit {

bool mayCloseCard(data::Tdm& dm, ds::Dataset& ds, const QString& question)
{
    // Stays true unless the user answers No.
    bool closing = true;
    ui::runGuarded([&] {
        if (!data::rowPending(dm))
            return;
        if (!ui::prompter().question(question)) {
            closing = false;
            return;
        }
        data::abandonCardRow(dm, ds);
    });
    return closing;
}

}  // namespace sv::windowkit
