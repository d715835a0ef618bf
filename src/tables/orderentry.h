// Order entry without widgets: adding a product to the selected table's check, and the
// product search. The panel calls these and shows what they return.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QList>
#include <QString>

namespace sv::tables {

enum class AddVariant { Button, Search };

struct AddResult {
    enum class Outcome { Added, Raised, NoProduct, SeveralChecks };
    Outcome outcome = Outcome::Added;
    bool openExtras = false;     // the new line's product asks for kitchen extras
    bool openQuantityPad = false;  // "Numaratör aç": the pad follows a new line
    bool openedCheck = false;    // the table was free; a check was opened for it
    int sn = 0;                  // the line stored or raised (the panel is left on it)
};

// One unit of product stokId onto the selected table (Q_Masa's current row). A free table
// gets a new check first; with grouping on, a product already on the check is raised by one.
// A line is stored only on the table's open check: when the count finds a check this
// workstation has not read yet (another terminal opened it), the check is read first.
AddResult AddProductLine(data::Tdm& dm, data::WorkQueries& work, int stokId, AddVariant variant = AddVariant::Button);

// Lines of a product and quantity each onto the selected table's open check, a free table getting
// a new one; all in one unit (every line or none), without grouping. The rest of each line comes
// from the line rules, as for a product button.
struct LineToAdd {
    int stokId = 0;
    double miktar = 1;
};
AddResult AddLines(data::Tdm& dm, data::WorkQueries& work, const QList<LineToAdd>& lines);

// The message a refused add shows, by variant.
QString severalChecksMessage(AddVariant variant);

// Fills WorkQuery10 with the products whose upper-cased name starts with (or, with the
// contains option, contains) the typed text; the text travels as a parameter.
void searchProducts(data::Tdm& dm, data::WorkQueries& work, const QString& typed);

// What the search box shows for a typed character when the product-case setting is on.
QString searchCase(data::Tdm& dm, const QString& typed);

}  // namespace sv::tables
