// The data grid on the demo restaurant's products (T_STOK ordered by STOK_ID: 40 rows, the
// soups STK0001-0005 first).
#include "windowtest.h"
#include "workstation.h"

#include "platform/text/amount.h"
#include "platform/text/numbermask.h"
#include "platform/text/workstation.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompter.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace sv;
using namespace sv::ui;
using sv::ds::Dataset;
using sv::ds::Kind;
using sv::ds::State;

namespace {

// Seven columns whose order the tests depend on: menu actions 3 and 6 and `columns[6]` are picked
// by position. GRUBU's empty caption makes its menu entry read "GRUBU", while STOK_ADI's box entry
// reads "STOK ADI". The `false` on ALIS_FIYATI keeps it hidden in a grid with no stored layout, as
// the third grid in layoutSavedAndRestored shows. STOK_ADI's 200 is also the width that
// layoutMergedWithTheColumnsOfToday falls back to.
QList<GridColumn> productColumns()
{
    return {
        {QStringLiteral("STOK_ID"), QStringLiteral("NO"), 50},
        {QStringLiteral("STOK_KODU"), QStringLiteral("KOD"), 80},
        {QStringLiteral("STOK_ADI"), QStringLiteral("STOK ADI"), 200},
        {QStringLiteral("GRUBU"), {}, 150},
        {QStringLiteral("SATIS_FIYATI"), QStringLiteral("FİYAT"), 90, QStringLiteral("###,###,##0.00")},
        {QStringLiteral("ALIS_FIYATI"), {}, 90, {}, false},
        {QStringLiteral("SIRA_NO"), {}, 60},
    };
}

// The header's fields in display order, hidden ones left out.
QStringList shownColumns(const DataGrid& grid, Dataset* ds)
{
    QStringList out;
    // The header's logical index is the model column, which is the dataset's field index. So
    // `logicalIndex(v)` both tests visibility and names the field at visual position v.
    const QHeaderView* h = grid.view()->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            out << ds->fieldNames().at(h->logicalIndex(v));
    return out;
}

}  // namespace

// Each test gets a fresh workstation, an opened product dataset and a shown grid from init().
// cleanup() destroys them grid first, then dataset, then workstation. The grid reads the dataset,
// and the dataset runs on the workstation's transaction.
class GridTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::Workstation> ws;
    std::unique_ptr<Dataset> stok;
    std::unique_ptr<DataGrid> grid;

    // Valid only between init() and cleanup(), while `ws` exists.
    fb::Transaction& tr() { return ws->dm().IBTransaction1; }
    // The dataset's field index, also used as the model column and as the header's logical index.
    int column(const char* field) const { return stok->fieldIndex(QLatin1String(field)); }
    // Takes a dataset row, not a view row: under a filter the two differ, so view rows go through
    // `grid->datasetRow` first.
    QString kodu(int datasetRow) const { return stok->value(datasetRow, column("STOK_KODU")).toString(); }
    // The STOK_KODU of every row the view shows, in view order; with no filter that is all 40
    // codes in STOK_ID order.
    QStringList shownKodu() const
    {
        QStringList out;
        for (int r = 0; r < grid->visibleRowCount(); ++r)
            out << kodu(grid->datasetRow(r));
        return out;
    }
    // Gives the point clicks are aimed at; it only lands on the cell when that row is scrolled
    // into the viewport.
    QPoint cellCentre(int viewRow, const char* field) const
    {
        return grid->view()->visualRect(grid->view()->model()->index(viewRow, column(field))).center();
    }
    // Each entry is split at its first '=': "SATIS_FIYATI=320,0" sets the SATIS_FIYATI filter to
    // "320,0". An empty list sets nothing.
    void setFilters(const QStringList& filters)
    {
        for (const QString& f : filters)
            grid->setFilterText(f.section('=', 0, 0), f.section('=', 1));
    }

private slots:
    // Set once for the whole run. The expected texts use Turkish number formatting ("5.310,00")
    // and Turkish case rules for i/İ and ı/I in the filters.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        ws = std::make_unique<test::Workstation>();
        // Opened before the grid is attached, so the grid starts on a dataset that already has
        // rows and a current row.
        stok = std::make_unique<Dataset>(QStringLiteral("Q_Stok"), Kind::Editable, tr());
        stok->setSql(QStringLiteral("select * from T_STOK order by STOK_ID"));
        stok->open();
        grid = std::make_unique<DataGrid>();
        grid->setObjectName(QStringLiteral("grd_Stok"));
        // Columns and the filter row are set before the dataset, so the grid builds its header and
        // filter editors once with the dataset already known.
        grid->setColumns(productColumns());
        grid->setFilterRowVisible(true);
        grid->setDataset(stok.get());
        // Shown and exposed so that visualRect, mouse clicks and scrolling act on real geometry;
        // 420 pixels high holds only part of the 40 rows.
        grid->resize(760, 420);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    // Explicit reverse order, so nothing is left pointing at an object already gone.
    void cleanup()
    {
        grid.reset();
        stok.reset();
        ws.reset();
    }

    void selectionFollowsTheDatasetBothWays();
    void filterRow_data();
    void filterRow();
    void rowsArriveLazily();
    void modelKeepsItsContract();
    void footerSumsTheShownRows_data();
    void footerSumsTheShownRows();
    void layoutSavedAndRestored();
    void layoutMergedWithTheColumnsOfToday();
    void columnChooser();
    void rowStyleReachesTheDelegate();
    void datasetChangesAreNotUserMoves();
    void editingInPlace();
};

void GridTest::selectionFollowsTheDatasetBothWays()
{
    QTableView* view = grid->view();
    // With no filter a view row equals a dataset row, so the dataset's moves show up at the same
    // row numbers.
    QCOMPARE(view->currentIndex().row(), 0);
    stok->moveTo(10);
    QCOMPARE(view->currentIndex().row(), 10);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    // Codes follow STOK_ID, so STK0030 is the 30th row, view row 29. It lies below the first
    // screenful, hence the scroll check.
    QVERIFY(stok->locate(QStringLiteral("STOK_KODU"), QStringLiteral("STK0030")));
    QCOMPARE(view->currentIndex().row(), 29);
    QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex()).center()));  // scrolled to it

    stok->first();
    // Goes the other way: a click on view row 5 moves the dataset to row 5, and a key press moves
    // it on to 6.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(5, "STOK_ADI"));
    QCOMPARE(stok->currentRow(), 5);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(stok->currentRow(), 6);

    QSignalSpy doubleClicked(grid.get(), &DataGrid::rowDoubleClicked);
    // `QTest::mouseDClick` sends only the double-click event. The click before it supplies the
    // press and release a real double click starts with.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(8, "STOK_KODU"));  // a double click's first half
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(8, "STOK_KODU"));
    QCOMPARE(doubleClicked.size(), 1);
    // The signal's first argument is the row as an int: 8 here, the row double-clicked.
    QCOMPARE(doubleClicked.at(0).at(0).toInt(), 8);
    QCOMPARE(stok->currentRow(), 8);

    // closed: nothing selected; opened again: its first row
    stok->close();
    QVERIFY(!view->selectionModel()->hasSelection());
    stok->open();
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(grid->visibleRowCount(), 40);
}

void GridTest::filterRow_data()
{
    // Each entry reads "FIELD=text". The first one is typed into its editor and the rest are set
    // directly.
    QTest::addColumn<QStringList>("filters");  // FIELD=text
    QTest::addColumn<QStringList>("shown");
    // A plain containment test that ignores case: lower-case "çorba" finds the five soups.
    QTest::newRow("contains, any case") << QStringList{"STOK_ADI=çorba"}
                                        << QStringList{"STK0001", "STK0002", "STK0003", "STK0004", "STK0005"};
    // "işkembe" and "kıymalı" each find their row only if dotted and dotless i fold the Turkish
    // way.
    QTest::newRow("dotted i") << QStringList{"STOK_ADI=işkembe"} << QStringList{"STK0003"};
    QTest::newRow("dotless ı") << QStringList{"STOK_ADI=kıymalı"} << QStringList{"STK0014"};
    // Matches the cell's formatted text, not the stored number: "320,0" is a substring of "320,00"
    // under the column's mask and Turkish decimal comma.
    QTest::newRow("the text a cell shows") << QStringList{"SATIS_FIYATI=320,0"} << QStringList{"STK0006", "STK0007"};
    // Filters on two columns combine: a row is shown only when both match.
    QTest::newRow("two columns") << QStringList{"GRUBU=içecek", "STOK_ADI=çay"}
                                 << QStringList{"STK0025", "STK0026", "STK0030"};
    QTest::newRow("nothing") << QStringList{"STOK_ADI=xyz"} << QStringList{};
}

// The filter row narrows the view, never the dataset; the dataset stays on a row the user sees
// and moves to the row clicked.
void GridTest::filterRow()
{
    QFETCH(QStringList, filters);
    QFETCH(QStringList, shown);
    // Fails the test on any break of Qt's model rules while the filter changes the row set.
    QAbstractItemModelTester tester(grid->view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Starts on the last row, so a result that leaves it out shows whether the dataset is moved
    // onto a shown row.
    stok->moveTo(39);
    // typed into the filter row's editor
    QLineEdit* editor = grid->filterEditor(filters.first().section('=', 0, 0));
    QVERIFY(editor && editor->isVisible());
    test::type(editor, filters.first().section('=', 1));
    setFilters(filters.mid(1));

    QCOMPARE(shownKodu(), shown);
    // The dataset still holds all 40 records; only the view is narrowed.
    QCOMPARE(stok->recordCount(), 40);
    // With nothing shown there is no row to move to: the dataset stays on 39 and the view selects
    // nothing.
    if (shown.isEmpty()) {
        QCOMPARE(stok->currentRow(), 39);
        QVERIFY(!grid->view()->selectionModel()->hasSelection());
    } else {
        // Otherwise the dataset is moved to the first shown row and the view's current row is 0. A
        // click on the last shown row, e.g. view row 2 of "two columns", moves it to STK0030.
        QCOMPARE(kodu(stok->currentRow()), shown.first());
        QCOMPARE(grid->view()->currentIndex().row(), 0);
        // `shown.size()` is a qsizetype and is cast for the view-row argument.
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(int(shown.size()) - 1, "STOK_ADI"));
        QCOMPARE(kodu(stok->currentRow()), shown.last());
    }

    // Clearing filters keeps the dataset's row and puts the view's current index on that same row.
    const QString standing = kodu(stok->currentRow());
    grid->clearFilters();
    QCOMPARE(editor->text(), QString());
    QCOMPARE(grid->visibleRowCount(), 40);
    QCOMPARE(kodu(stok->currentRow()), standing);
    QCOMPARE(kodu(grid->datasetRow(grid->view()->currentIndex().row())), standing);
}

// The grid's model (the dataset's, filtered) keeps Qt's model contract while rows arrive in
// batches, a filter narrows and widens, rows are edited, added and abandoned, and the dataset is
// closed and opened again.
void GridTest::modelKeepsItsContract()
{
    // Batches of 10 make the 40 rows arrive in four fetches, so the model is checked while rows
    // are appended in steps.
    Dataset lazy(QStringLiteral("Q_Stok"), Kind::Editable, tr());
    lazy.setSql(QStringLiteral("select * from T_STOK order by STOK_ID"));
    lazy.setFetchBatch(10);
    lazy.open();
    DataGrid g;
    g.setColumns(productColumns());
    g.setFilterRowVisible(true);
    g.setDataset(&lazy);
    QAbstractItemModelTester tester(g.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    g.resize(700, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Scrolling to the bottom makes the view ask for the next batch.
    g.view()->verticalScrollBar()->setValue(g.view()->verticalScrollBar()->maximum());
    g.setFilterText(QStringLiteral("STOK_ADI"), QStringLiteral("çorba"));
    // The filter needs every row to match against. Five soups show here whether or not all batches
    // had arrived.
    QCOMPARE(g.visibleRowCount(), 5);
    // The edit, post and abandoned append act on the dataset's current row. The filter left that
    // row on a shown soup, and the new name still contains ÇORBA.
    lazy.edit();
    lazy.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("KREMALI ÇORBA"));
    lazy.post();
    lazy.append();
    lazy.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("YENİ ÇORBA"));
    lazy.cancel();
    g.clearFilters();
    QCOMPARE(g.visibleRowCount(), lazy.recordCount());
    lazy.close();
    // A closed dataset leaves the model empty; on reopening, the model's row count equals whatever
    // the dataset has fetched.
    QCOMPARE(g.visibleRowCount(), 0);
    lazy.open();
    QCOMPARE(g.view()->model()->rowCount(), lazy.recordCount());
}

// The view fetches as it scrolls; the filter fetches the rest only once something is typed.
void GridTest::rowsArriveLazily()
{
    Dataset lazy(QStringLiteral("Q_Stok"), Kind::Editable, tr());
    lazy.setSql(QStringLiteral("select * from T_STOK order by STOK_ID"));
    lazy.setFetchBatch(10);
    lazy.open();
    DataGrid g;
    g.setColumns(productColumns());
    g.setFilterRowVisible(true);
    // Ten rows of 30 pixels overfill a 200-pixel grid, so the first batch covers the view and no
    // further fetch is needed until it scrolls.
    g.setRowHeight(30);
    g.setFooterSum(QStringLiteral("SATIS_FIYATI"));
    g.setDataset(&lazy);
    g.resize(700, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Gives any fetch the view might trigger a chance to run before the count is checked.
    QTest::qWait(50);
    QCOMPARE(lazy.recordCount(), 10);
    QCOMPARE(g.visibleRowCount(), 10);

    g.view()->verticalScrollBar()->setValue(g.view()->verticalScrollBar()->maximum());
    // Polled, as the fetch follows the scroll through the event loop.
    QTRY_VERIFY(lazy.recordCount() > 10);

    // Back at the top first, so the reopened dataset is not pulled further by a scroll position at
    // the bottom.
    g.view()->scrollToTop();
    lazy.reopen();
    QTest::qWait(50);
    QCOMPARE(lazy.recordCount(), 10);
    // Typing a filter fetches the remaining rows: all 40 are read, and the single match STK0033
    // becomes the current row.
    g.setFilterText(QStringLiteral("STOK_ADI"), QStringLiteral("şalgam"));
    QCOMPARE(lazy.recordCount(), 40);
    QCOMPARE(g.visibleRowCount(), 1);
    QCOMPARE(lazy.field(QStringLiteral("STOK_KODU")).asString(), QStringLiteral("STK0033"));
    // The footer sums only the shown row, so it is that row's price alone.
    QCOMPARE(g.footerText(QStringLiteral("SATIS_FIYATI")), QStringLiteral("35,00"));
    // opened again under the filter
    lazy.reopen();
    QCOMPARE(lazy.recordCount(), 40);
    QCOMPARE(g.visibleRowCount(), 1);
}

void GridTest::footerSumsTheShownRows_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("sum");
    // Sums of SATIS_FIYATI in Turkish format for the rows each filter leaves; with no row shown
    // the sum is "0,00".
    QTest::newRow("all rows") << QStringList{} << "5.310,00";
    QTest::newRow("soups") << QStringList{"STOK_ADI=çorba"} << "410,00";
    QTest::newRow("desserts") << QStringList{"GRUBU=tatlı"} << "690,00";
    QTest::newRow("none") << QStringList{"STOK_ADI=zzz"} << "0,00";
}

void GridTest::footerSumsTheShownRows()
{
    QFETCH(QStringList, filters);
    QFETCH(QString, sum);
    // The mask gives the footer's number format.
    grid->setFooterSum(QStringLiteral("SATIS_FIYATI"), QStringLiteral("###,###,##0.00"));
    setFilters(filters);
    QCOMPARE(grid->footerText(QStringLiteral("SATIS_FIYATI")), sum);
    // The footer label is found by the name "sum_" plus the field. Its text is polled because the
    // label may update on a later turn of the loop.
    auto* label = grid->findChild<QLabel*>(QStringLiteral("sum_SATIS_FIYATI"));
    QVERIFY(label);
    QTRY_COMPARE(label->text(), sum);

    // under its column, also after the column moved
    const QHeaderView* h = grid->view()->horizontalHeader();
    // Both edges are mapped into the grid's coordinates, so the label is checked to line up with
    // its column's section, not just to be in the footer.
    const auto labelLeft = [&] { return label->mapTo(grid.get(), QPoint(0, 0)).x(); };
    const auto columnLeft = [&] {
        return h->viewport()->mapTo(grid.get(), QPoint(h->sectionViewportPosition(column("SATIS_FIYATI")), 0)).x();
    };
    QCOMPARE(labelLeft(), columnLeft());
    // Moving the column to the first visual place must carry its footer label with it.
    grid->moveColumn(QStringLiteral("SATIS_FIYATI"), 0);
    QCOMPARE(labelLeft(), columnLeft());

    // a change of a shown row's value
    if (grid->visibleRowCount() > 0) {
        const double before = grid->footerSum(QStringLiteral("SATIS_FIYATI"));
        stok->edit();
        stok->field(QStringLiteral("SATIS_FIYATI")).setValue(stok->field(QStringLiteral("SATIS_FIYATI")).asFloat() + 100);
        QCOMPARE(grid->footerText(QStringLiteral("SATIS_FIYATI")), text::formatNumber(before + 100, "###,###,##0.00"));
    }
}

void GridTest::layoutSavedAndRestored()
{
    QTemporaryDir dir;
    // The layout name picks the file: ini/L_Stok.ini under the given directory.
    grid->setLayoutName(QStringLiteral("L_Stok"));
    grid->setColumnWidth(QStringLiteral("STOK_ADI"), 260);
    QHeaderView* h = grid->view()->horizontalHeader();
    // the user drags FİYAT to the second place
    h->moveSection(h->visualIndex(column("SATIS_FIYATI")), 1);
    grid->setColumnVisible(QStringLiteral("GRUBU"), false);
    grid->setColumnVisible(QStringLiteral("ALIS_FIYATI"), true);
    // The order lists hidden columns as well, so visibility and position are stored apart.
    const QStringList order{"STOK_ID", "SATIS_FIYATI", "STOK_KODU", "STOK_ADI", "GRUBU", "ALIS_FIYATI", "SIRA_NO"};
    QCOMPARE(grid->columnOrder(), order);
    QVERIFY(grid->saveLayout(dir.path()));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("ini/L_Stok.ini"))));

    // A second, never shown grid with the same layout name; columns and dataset are set before the
    // restore so there is something to apply it to.
    DataGrid other;
    other.setLayoutName(QStringLiteral("L_Stok"));
    other.setColumns(productColumns());
    other.setDataset(stok.get());
    QVERIFY(other.restoreLayout(dir.path()));
    QCOMPARE(other.columnOrder(), order);
    QCOMPARE(shownColumns(other, stok.get()),
             (QStringList{"STOK_ID", "SATIS_FIYATI", "STOK_KODU", "STOK_ADI", "ALIS_FIYATI", "SIRA_NO"}));
    QCOMPARE(other.columnWidth(QStringLiteral("STOK_ADI")), 260);
    // A width never changed is stored and restored as the column's own 90.
    QCOMPARE(other.columnWidth(QStringLiteral("SATIS_FIYATI")), 90);
    QVERIFY(!other.isColumnVisible(QStringLiteral("GRUBU")));
    QVERIFY(other.view()->horizontalHeader()->isSectionHidden(column("GRUBU")));

    // the layout outlives the dataset being opened again
    stok->reopen();
    QCOMPARE(shownColumns(other, stok.get()),
             (QStringList{"STOK_ID", "SATIS_FIYATI", "STOK_KODU", "STOK_ADI", "ALIS_FIYATI", "SIRA_NO"}));

    // no file: nothing changes
    DataGrid third;
    third.setLayoutName(QStringLiteral("L_Yok"));
    third.setColumns(productColumns());
    third.setDataset(stok.get());
    QVERIFY(!third.restoreLayout(dir.path()));
    QCOMPARE(shownColumns(third, stok.get()),
             (QStringList{"STOK_ID", "STOK_KODU", "STOK_ADI", "GRUBU", "SATIS_FIYATI", "SIRA_NO"}));
}

// A file from an older program: a column since gone is skipped, a new one comes after the stored ones.
void GridTest::layoutMergedWithTheColumnsOfToday()
{
    QTemporaryDir dir;
    // No layout name is set here, so the file is looked up by the grid's object name, grd_Stok, as
    // init() set it.
    QDir().mkpath(dir.filePath(QStringLiteral("ini")));
    {
        QSettings s(dir.filePath(QStringLiteral("ini/grd_Stok.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Grid/Columns"), QStringList{"SATIS_FIYATI", "ESKI_KOLON", "STOK_ADI"});
        s.setValue(QStringLiteral("SATIS_FIYATI/Width"), 120);
        s.setValue(QStringLiteral("STOK_ADI/Width"), 3);  // not a width anyone means
        s.setValue(QStringLiteral("STOK_ADI/Visible"), true);
    }
    // Stored columns come first in stored order, with ESKI_KOLON dropped because the dataset has
    // no such column. The other columns follow in GridColumn order.
    QVERIFY(grid->restoreLayout(dir.path()));
    QCOMPARE(grid->columnOrder(),
             (QStringList{"SATIS_FIYATI", "STOK_ADI", "STOK_ID", "STOK_KODU", "GRUBU", "ALIS_FIYATI", "SIRA_NO"}));
    QCOMPARE(grid->columnWidth(QStringLiteral("SATIS_FIYATI")), 120);
    // The stored width of 3 is not taken; the column keeps its defined 200.
    QCOMPARE(grid->columnWidth(QStringLiteral("STOK_ADI")), 200);
}

void GridTest::columnChooser()
{
    // the header's menu: one check per column; the last visible one cannot go
    std::unique_ptr<QMenu> menu(grid->createColumnMenu());
    // One action per GridColumn, including ALIS_FIYATI, which starts hidden.
    QCOMPARE(menu->actions().size(), 7);
    QAction* grubu = menu->actions().at(3);
    QCOMPARE(grubu->text(), QStringLiteral("GRUBU"));
    QVERIFY(grubu->isChecked());
    // Unchecking hides the header section and also the column's filter editor.
    grubu->trigger();
    QVERIFY(grid->view()->horizontalHeader()->isSectionHidden(column("GRUBU")));
    QVERIFY(!grid->filterEditor(QStringLiteral("GRUBU"))->isVisible());

    // GRUBU is already off and ALIS_FIYATI starts hidden, so switching off these four leaves
    // SIRA_NO as the only visible column.
    for (const char* f : {"STOK_ID", "STOK_KODU", "STOK_ADI", "SATIS_FIYATI"})
        grid->setColumnVisible(QLatin1String(f), false);
    // The menu is built anew to see the current state; resetting the unique_ptr deletes the old
    // one.
    menu.reset(grid->createColumnMenu());
    QAction* last = menu->actions().at(6);
    QCOMPARE(last->text(), QStringLiteral("SIRA_NO"));
    QVERIFY(last->isChecked() && !last->isEnabled());

    // the chooser box shows the same and brings a column back
    grid->toggleColumnChooser();
    QVERIFY(grid->isColumnChooserVisible());
    auto* box = grid->findChild<QListWidget*>(QStringLiteral("columnChooser"));
    QVERIFY(box);
    // The box lists captions where the menu showed the GRUBU field name; item 2 is STOK_ADI,
    // hidden above.
    QCOMPARE(box->item(2)->text(), QStringLiteral("STOK ADI"));
    QCOMPARE(box->item(2)->checkState(), Qt::Unchecked);
    box->item(2)->setCheckState(Qt::Checked);
    // Checking it in the box shows the column again in its place before SIRA_NO.
    QCOMPARE(shownColumns(*grid, stok.get()), (QStringList{"STOK_ADI", "SIRA_NO"}));
    grid->toggleColumnChooser();
    QVERIFY(!grid->isColumnChooserVisible());
}

// The style is asked for the dataset's row, also when a filter puts another row at that place.
void GridTest::rowStyleReachesTheDelegate()
{
    const QColor green(0, 192, 0);
    const int grubu = column("GRUBU");
    // The callback is given a dataset row and reads GRUBU from the dataset by it.
    grid->setRowStyle([&](int row) {
        DataGrid::RowStyle s;
        if (stok->value(row, grubu).toString() == QLatin1String("TATLILAR")) {
            s.background = green;
            s.foreground = Qt::red;
            s.bold = true;
        }
        return s;
    });
    // "LAR" leaves 18 rows. View row 12 is STK0019, dataset row 18, so a style looked up by view
    // row would colour the wrong rows.
    grid->setFilterText(QStringLiteral("GRUBU"), QStringLiteral("LAR"));  // soups, grills, desserts
    QCOMPARE(grid->visibleRowCount(), 18);
    QCOMPARE(kodu(grid->datasetRow(12)), QStringLiteral("STK0019"));

    QTableView* view = grid->view();
    // Scrolls so that view rows 11 to 13 are on screen before the viewport is grabbed.
    view->scrollTo(view->model()->index(13, 0));
    const auto background = [&](int viewRow) {
        const QRect r = view->visualRect(view->model()->index(viewRow, column("STOK_ADI")));
        // Sampled three pixels inside the cell's right edge at mid height, away from the
        // left-aligned name's text.
        return view->viewport()->grab().toImage().pixelColor(r.right() - 3, r.center().y());
    };
    QCOMPARE(background(12), green);
    QCOMPARE(background(13), green);
    QVERIFY(background(11) != green);
}

// Rows the dataset adds or drops itself move the view, not the dataset.
void GridTest::datasetChangesAreNotUserMoves()
{
    int scrolls = 0;
    // Counts every afterScroll the dataset reports, to catch any move the grid makes on the
    // dataset.
    stok->events.afterScroll = [&](Dataset&) { ++scrolls; };
    stok->moveTo(5);
    stok->append();
    // The appended row is placed at the end, view row 40, after the 40 stored rows.
    QCOMPARE(grid->view()->currentIndex().row(), 40);
    scrolls = 0;
    // Cancel drops the new row and leaves the dataset on row 39. The view follows, yet afterScroll
    // stays at zero, so the grid's reaction is not fed back to the dataset as a move.
    stok->cancel();
    QCOMPARE(scrolls, 0);
    QCOMPARE(stok->currentRow(), 39);
    QCOMPARE(grid->view()->currentIndex().row(), 39);
}

void GridTest::editingInPlace()
{
    QList<GridColumn> columns = productColumns();
    // Index 6 is SIRA_NO in productColumns' order; setColumns is called again to apply the changed
    // list.
    columns[6].editable = true;  // SIRA_NO
    grid->setColumns(columns);
    QAbstractItemModel* model = grid->view()->model();
    // With the TATLI filter, view row 2 is dataset row STK0021.
    grid->setFilterText(QStringLiteral("GRUBU"), QStringLiteral("TATLI"));
    const QModelIndex sira = model->index(2, column("SIRA_NO"));
    QVERIFY(!(model->flags(sira) & Qt::ItemIsEditable));  // read-only until said otherwise

    // Only columns flagged editable take edits once the grid is not read-only; STOK_ADI stays
    // read-only.
    grid->setReadOnly(false);
    QVERIFY(model->flags(sira) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(2, column("STOK_ADI"))) & Qt::ItemIsEditable));
    {
        // a number that is not one: nothing stored, and the user is told
        sv::ui::ScriptedPrompter p;
        // Installs the scripted prompter for this block, so the invalid-number message goes to the
        // script instead of a dialog.
        sv::ui::ScopedPrompter scope(p);
        p.expectMessage(sv::text::invalidAmountMessage(QStringLiteral("x")));
        QVERIFY(!model->setData(sira, QStringLiteral("x")));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
    // A rejected value does not put the dataset into edit.
    QCOMPARE(stok->state(), State::Browse);

    // typed into the cell's editor
    grid->view()->setCurrentIndex(sira);
    grid->view()->edit(sira);
    auto* editor = grid->view()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("3"));
    // Selecting the shown "3" first makes the typed "12" replace it.
    editor->selectAll();
    test::type(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits on the next turn of the loop
    // The dataset enters edit on STK0021 with the new value; only post() writes it, as the
    // database query then shows.
    QTRY_COMPARE(stok->state(), State::Edit);
    QCOMPARE(kodu(stok->currentRow()), QStringLiteral("STK0021"));
    QCOMPARE(stok->field(QStringLiteral("SIRA_NO")).asInteger(), 12);
    stok->post();
    QCOMPARE(tr().selectValue(QStringLiteral("SELECT SIRA_NO FROM T_STOK WHERE STOK_KODU = 'STK0021'")).toInt(), 12);
}

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
