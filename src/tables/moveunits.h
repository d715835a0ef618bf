// MoveUnitsGrids: units of a check's lines moved one at a time onto the lines of a second check,
// without widgets. The upper grid shows the source lines (Q_Stok_Hareket, with the units chosen
// so far in PARCA_ADISYON_MIKTAR), the lower one the second check's lines (Q_Stok_Hareket_2,
// each naming its source line in SN_TUT). A click on a source line takes one unit of it, a
// double click on a new line gives one back, "Hareket Sil" gives all of a new line back.
//
// Quantities are read as stored, inside the step that changes them, and changed relatively; a
// step never chooses more of a line than it has (a fractional remainder moves as it is) and
// never takes a new line below 0. Each step is one unit (it joins the unit the caller holds
// open, such as the split's); afterwards both grids show what is stored.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::tables {

class MoveUnitsGrids {
public:
    enum class Step {
        Moved,      // one unit (or the remainder) moved
        SoldOut,    // the line's quantity rounds to nothing: "Ürün tükenmiş!"
        AllChosen,  // every unit of the source line is chosen already: "Tükenmiş"
        NoLine,     // no current line, or no second check to move to
    };

    explicit MoveUnitsGrids(data::Tdm& dm);

    // Click on the current source line: one more of its units onto its line of the second check
    // (made when there is none yet, with the source line's product, price, discount, waiter and
    // kitchen remark).
    Step takeUnit();
    // Double click on the current new line: one unit of it back to its source line.
    Step giveBack();
    // "Hareket Sil" (after its question): the current new line goes, and its source line's
    // chosen units are cleared. False when there is no new line.
    bool removeNewLine();

    // The notice shown for a step that moved nothing (empty for Moved and NoLine).
    static QString message(Step step);
    // The question "Hareket Sil" asks first.
    static QString removeQuestion();

private:
    Step takeUnitOnce();
    Step giveBackOnce();
    bool removeNewLineOnce();
    data::Tdm& dm_;

    void reread(const QVariant& sourceSn);
};

}  // namespace sv::tables
