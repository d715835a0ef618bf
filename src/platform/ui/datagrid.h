// The data grid of list windows and cards: a table view on a dataset's model with a filter row
// under the header, footer sums, a column chooser, custom row drawing and its column layout kept
// in ini/<name>.ini.
//
//     auto* grid = new DataGrid(this);
//     grid->setObjectName("grd_Masa");                     // also the layout's name unless setLayoutName()
//     grid->setLayoutName("L_Masa");
//     grid->setColumns({{"MASA_ID", "MASA NO", 70}, {"MASA_ADI"}, {"ACIK_KAPALI"},
//                       {"TUTAR", {}, 110, "###,###,##0.00"}, {"ACILIS_TARIHI"}});
//     grid->setFooterSum("TUTAR", "###,###,##0.00");
//     grid->setRowStyle([ds = dm.Q_Masa](int row) {
//         DataGrid::RowStyle s;
//         if (ds->value(row, ds->fieldIndex("ACIK_KAPALI")).toInt() == 2) { s.foreground = Qt::red; s.bold = true; }
//         return s;
//     });
//     grid->setDataset(dm.Q_Masa);
//     grid->restoreLayout(QCoreApplication::applicationDirPath());
//     connect(grid, &DataGrid::rowDoubleClicked, this, guarded(this, &TL_Masa::edit));
//
// The selected row is the dataset's current row, both ways: clicking a row (or moving with the
// keys) moves the dataset there, and moving the dataset selects its row. Filters and hidden
// columns live in the view only; the dataset keeps all its rows. Rows arrive lazily as the view
// scrolls; typing the first filter fetches the rest, since a filter has to see every row.
//
// Columns are addressed by field name. Only the columns given to setColumns() take part (all the
// dataset's columns when none are given); the user reorders them by dragging headers, resizes
// them, and shows or hides them through the header's context menu or the column chooser box.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/text/numbermask.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;

namespace sv::ui {

class GridModel;
class FilterHeader;
class GridFooter;

struct GridColumn {
    GridColumn(const QString& field = {}, const QString& caption = {}, int width = 0, const QString& format = {},
               bool visible = true, bool editable = false)
        : field(field), caption(caption), width(width), format(format), visible(visible), editable(editable)
    {
    }

    QString field;         // the dataset's column
    QString caption;       // header text; the field name when empty
    int width = 0;         // pixels; 0 for the grid's default
    QString format;        // a number mask ("###,###,##0.00") or a date pattern; empty: the field's display text
    bool visible = true;
    bool editable = false; // edited in place when the grid is not read-only
    QColor headerColor;    // the header's text colour; invalid: the grid's own
    bool headerBold = false;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    // How a row is drawn; invalid colours keep the grid's own.
    struct RowStyle {
        QColor background;
        QColor foreground;
        bool bold = false;
    };
    // Called with a dataset row (the first argument of Dataset::value()).
    using RowStyleFunction = std::function<RowStyle(int row)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataset(ds::Dataset* dataset);
    ds::Dataset* dataset() const { return ds_; }

    // --- columns
    // The grid's columns in their initial order. Columns the dataset lacks are kept for when it
    // has them; the dataset's other columns are not shown.
    void setColumns(const QList<GridColumn>& columns);
    // The columns in the current order, with current widths and visibility.
    QList<GridColumn> columns() const;
    QStringList columnOrder() const;          // fields in display order, hidden ones included
    void moveColumn(const QString& field, int position);
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    int columnWidth(const QString& field) const;
    void setColumnCaption(const QString& field, const QString& caption);

    // --- behaviour and look
    void setReadOnly(bool readOnly);          // read-only by default
    // Enter (in a cell, or stored from an open cell editor) goes on to the next shown cell, the
    // first one of the next row after the last; off by default.
    void setEnterMovesToNextCell(bool on) { enterMoves_ = on; }
    void moveToNextCell();
    bool isReadOnly() const { return readOnly_; }
    void setRowHeight(int pixels);            // large rows for touch use
    int rowHeight() const;
    void setAlternateRowColor(const QColor& color);  // invalid: one colour for all rows
    void setRowIndicatorVisible(bool visible);       // a marker column at the left showing the current row
    void setRowStyle(RowStyleFunction style);
    RowStyle rowStyle(int row) const;

    // --- filter row: "contains", ignoring case by Turkish rules, on the text each cell shows
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    void setFilterText(const QString& field, const QString& text);
    QString filterText(const QString& field) const;
    void clearFilters();
    QLineEdit* filterEditor(const QString& field) const;

    // --- footer: sums over the rows shown (filtered, and fetched so far)
    void setFooterSum(const QString& field, const QString& mask = sv::text::kMoneyMask);
    void removeFooterSum(const QString& field);
    // The sum over every row of the dataset as its owner computed it (a lazily read list cannot
    // add up rows it has not read): shown instead of the rows' own sum while no filter narrows
    // them. std::nullopt goes back to adding up the rows.
    void setFooterTotal(const QString& field, std::optional<double> total);
    double footerSum(const QString& field) const;
    QString footerText(const QString& field) const;

    // --- column chooser
    void setColumnChooserVisible(bool visible);
    bool isColumnChooserVisible() const;
    void toggleColumnChooser() { setColumnChooserVisible(!isColumnChooserVisible()); }
    // The check list of the header's context menu (the caller owns it).
    QMenu* createColumnMenu(QWidget* parent = nullptr);

    // --- layout: <folder>/ini/<layoutName>.ini
    void setLayoutName(const QString& name);
    QString layoutName() const;               // objectName() unless set
    QString layoutFile(const QString& folder) const;
    // Stores order, widths and visibility; false when the file could not be written.
    bool saveLayout(const QString& folder) const;
    // Applies a stored layout; false (and nothing changes) when there is none.
    bool restoreLayout(const QString& folder);

    // --- rows
    QTableView* view() const { return view_; }
    // Whether a cell editor is open (the user is typing into a cell).
    bool isEditingCell() const;
    int visibleRowCount() const;
    int datasetRow(int viewRow) const;        // -1 for none
    int viewRow(int datasetRow) const;        // -1 when not shown

signals:
    // A row was double-clicked; the dataset stands on it.
    void rowDoubleClicked(int row);
    // A cell was edited in place: the dataset stands on its row in edit mode with the value set;
    // storing it (or not) is the receiver's.
    void cellEdited(const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridModel;
    friend class GridDelegate;
    friend class FilterHeader;
    friend class GridFooter;

    QPointer<ds::Dataset> ds_;
    QTableView* view_;
    GridModel* model_;
    FilterHeader* header_;
    GridFooter* footer_;
    QListWidget* chooser_ = nullptr;
    QList<GridColumn> columns_;
    bool columnsGiven_ = false;
    bool readOnly_ = true;
    bool enterMoves_ = false;
    int editedRow_ = -1, editedColumn_ = -1;  // dataset row and section of the cell last stored from an editor
    void moveToNextCellFrom(int viewRow, int column);
    bool applying_ = false;
    bool syncing_ = false;
    RowStyleFunction rowStyle_;
    QString layoutName_;
    QHash<QString, QString> filters_;         // field -> text as typed
    QList<QPair<QString, QString>> sums_;     // field, mask
    QHash<QString, double> totals_;           // field -> the owner's sum over every row

    int indexOf(const QString& field) const;  // in columns_
    const GridColumn* column(const QString& field) const;
    int logicalOf(const QString& field) const;  // header section; -1 when the dataset lacks it
    QString fieldOf(int logical) const;
    void applyColumns();
    void readColumnsFromHeader();
    void rebuildFilterEditors();
    void filtersChanged();
    void selectCurrent();
    void viewRowChanged(const QModelIndex& current);
    void refreshChooser();
    void updateFooter();
};

}  // namespace sv::ui
