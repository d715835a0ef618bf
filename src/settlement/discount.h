// The discount on the selected table's open main check, without widgets: the discount window
// calls this and shows what it returns.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <optional>

namespace sv::settlement {

// "Tutar": the typed value is an amount; "Yüzde": a percentage (T_AYAR.ISKONTO_TURU holds the text).
enum class DiscountKind { Amount, Percent };
std::optional<DiscountKind> discountKindOf(const QString& setting);

struct DiscountResult {
    enum class Outcome {
        Applied,    // every valid line of the check has the percentage, committed
        NoValue,    // nothing typed
        NoKind,     // neither "Tutar" nor "Yüzde" chosen
        NotANumber,
        NoDue,      // "Tutar" on a check whose lines sum to nothing
        NotOpen,    // the check was closed or cancelled elsewhere: nothing written, data re-read
    };
    Outcome outcome = Outcome::Applied;
    double percent = 0;   // the percentage stored on the lines
};

// Stores one discount percentage on every valid line of the check Q_Adisyon stands on, replacing
// any earlier one. "Tutar" is turned into the percentage of the lines' gross total (before any
// discount), so the check's discount equals the amount typed. All lines change in one unit, as
// the database has them at that moment: a line another workstation added is discounted too.
// The lines, sums and table total are re-read and stored as after any line change.
DiscountResult applyDiscount(data::Tdm& dm, const QString& typed, std::optional<DiscountKind> kind);

// The messages of the outcomes that are refused.
QString discountMessage(DiscountResult::Outcome outcome);
QString discountMessageTitle(DiscountResult::Outcome outcome);

}  // namespace sv::settlement
