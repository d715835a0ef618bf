/*
 * Shows a ds::Dataset in a QTableView and keeps the grid's column settings, filters, sums and
 * current row in step with it. GridModel sits between the dataset's model and the view: it formats
 * cells, supplies captions and the row marker, decides which cells can be edited and drops rows
 * that fail the filter row. GridDelegate draws per-row styles and edits cells with a line editor.
 * FilterHeader holds the filter editors in a band under the header, and GridFooter holds the sum
 * labels; both place their widgets from the header's section positions. DataGrid keeps columns_ as
 * the list of record, pushes it to the header in applyColumns and reads it back after the user
 * drags a section. The syncing_ and applying_ flags stop the dataset-to-view and view-to-dataset
 * updates from feeding back into each other.
 */
#include "platform/ui/datagrid.h"

#include "platform/dataset/datasetmodel.h"
#include "platform/text/amount.h"
#include "platform/text/numbermask.h"
#include "platform/text/turkishcase.h"
#include "platform/text/workstation.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace sv::ui {

using Type = fb::ColumnInfo::Type;

namespace {

// Only the integer types and Double count as numbers here: cellText puts their values through
// text::formatNumber, and setData reads typed text for them through text::parseAmount.
bool isNumericType(Type t)
{
    return t == Type::SmallInt || t == Type::Integer || t == Type::BigInt || t == Type::Double;
}

// Drawn in the vertical header beside the dataset's current row; its width also sets the indicator
// column's minimum width in setRowIndicatorVisible.
const QString rowMarker = QStringLiteral("\u25B6");  // ▶

}  // namespace

// ------------------------------------------------------------------ the view's model

// The dataset's rows through the filter row, with the grid's captions and column formats.
// Columns are the dataset's own (one per field); the header hides and orders them.
class GridModel : public QSortFilterProxyModel {
public:
    // The grid is both the parent and the source of columns, dataset and read-only state, so the
    // model reads these live on every call instead of caching them.
    explicit GridModel(DataGrid* grid) : QSortFilterProxyModel(grid), grid_(grid)
    {
        // A row edited so that it no longer matches stays until the filter changes: the
        // dataset must not jump away from the row being edited.
        setDynamicSortFilter(false);
    }

    // field -> text in Turkish upper case
    void setFilters(const QList<QPair<QString, QString>>& filters)
    {
        filters_ = filters;
        // Re-runs filterAcceptsRow on each source row now; with dynamic filtering off, later edits
        // to a row do not do this by themselves.
        invalidateFilter();
    }

    // The marker follows the dataset's current row, so the whole vertical header is asked for its
    // labels again. This is skipped when the indicator is hidden or there are no rows, where
    // rowCount() - 1 would be -1.
    void currentMoved()
    {
        if (grid_->view_->verticalHeader()->isVisible() && rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

    // The text a cell shows.
    QString cellText(int row, int column) const
    {
        // row is a dataset row and column a dataset field index; proxy columns are the dataset's
        // fields one to one, so column needs no mapping.
        ds::Dataset* ds = grid_->ds_;
        if (!ds)
            return {};
        const GridColumn* c = grid_->column(grid_->fieldOf(column));
        // A column without a GridColumn, or without a format, shows the dataset's own display
        // text.
        if (!c || c->format.isEmpty())
            return ds->displayText(row, column);
        const QVariant v = ds->value(row, column);
        // A null value shows as empty, not as a formatted zero or an empty date.
        if (v.isNull())
            return {};
        const Type type = ds->field(column).type();
        if (isNumericType(type))
            return text::formatNumber(v.toDouble(), c->format);
        // Timestamp and Date use the same format string as a Qt date/time pattern. Any other type
        // ignores the format and shows toString().
        if (type == Type::Timestamp)
            return v.toDateTime().toString(c->format);
        if (type == Type::Date)
            return v.toDate().toString(c->format);
        return v.toString();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display text is replaced. EditRole and the other roles come from the base, so
        // the editor starts from the raw value. mapToSource turns the view row into the dataset
        // row.
        if (role == Qt::DisplayRole && index.isValid())
            return cellText(mapToSource(index).row(), index.column());
        return QSortFilterProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Colour and bold apply only to horizontal sections that have a GridColumn; any other case
        // falls through to the base header data.
        if (orientation == Qt::Horizontal && (role == Qt::ForegroundRole || role == Qt::FontRole)) {
            const GridColumn* c = grid_->column(grid_->fieldOf(section));
            if (c && role == Qt::ForegroundRole && c->headerColor.isValid())
                return QBrush(c->headerColor);
            if (c && role == Qt::FontRole && c->headerBold) {
                // The bold font starts from the grid's font, so the header keeps the grid's family
                // and size.
                QFont f = grid_->font();
                f.setBold(true);
                return f;
            }
        }
        if (role != Qt::DisplayRole)
            return QSortFilterProxyModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal) {
            const QString field = grid_->fieldOf(section);
            const GridColumn* c = grid_->column(field);
            // An empty caption falls back to the field name.
            return c && !c->caption.isEmpty() ? c->caption : field;
        }
        ds::Dataset* ds = grid_->ds_;
        // The bound check matters: datasetRow gives -1 for an out-of-range section, and that would
        // match a current row of -1.
        const bool current = ds && section < rowCount() && grid_->datasetRow(section) == ds->currentRow();
        return current ? rowMarker : QString();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
        ds::Dataset* ds = grid_->ds_;
        // A cell is editable only when the grid is not read-only, a dataset is set, the dataset is
        // not a Query, and the field has a GridColumn marked editable.
        if (index.isValid() && !grid_->readOnly_ && ds && ds->kind() != ds::Kind::Query) {
            const GridColumn* c = grid_->column(grid_->fieldOf(index.column()));
            if (c && c->editable)
                f |= Qt::ItemIsEditable;
        }
        return f;
    }

    // In-place editing: the text typed in the cell, read as the column's type.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        ds::Dataset* ds = grid_->ds_;
        // flags() is checked again, so a call from code outside the view is refused just as the
        // view's own edits are.
        if (role != Qt::EditRole || !index.isValid() || !ds || !(flags(index) & Qt::ItemIsEditable))
            return false;
        const int row = mapToSource(index).row();
        const int column = index.column();
        QVariant v = value;
        const Type type = ds->field(column).type();
        // Blank text stores null. Other text must parse as an amount, and the integer types refuse
        // fractions: 12.5 typed into an Integer field has trunc 12, which differs, so the message
        // is shown and nothing is stored.
        if (isNumericType(type)) {
            const QString typed = value.toString();
            if (typed.trimmed().isEmpty()) {
                v = QVariant();
            } else {
                const auto amount = text::parseAmount(typed);
                if (!amount || (type != Type::Double && *amount != std::trunc(*amount))) {
                    // nothing is stored, and the user is told why
                    runGuarded([&] { prompter().message(text::invalidAmountMessage(typed)); });
                    return false;
                }
                // Double fields get a double, the integer types a qint64.
                v = type == Type::Double ? QVariant(*amount) : QVariant(qint64(*amount));
            }
        }
        // The dataset edits its current row, so it is moved to the cell's row first. runGuarded's
        // result decides whether cellEdited is emitted.
        const bool set = runGuarded([&] {
            if (ds->currentRow() != row)
                ds->moveTo(row);
            ds->edit();
            ds->field(column).setValue(v);
        });
        // The signal carries the field name; an out-of-range column gives an empty name through
        // value().
        if (set)
            emit grid_->cellEdited(ds->fieldNames().value(column));
        return set;
    }

protected:
    // row is a source row. Each filter is a substring test on the Turkish upper case of the
    // field's shown text, so formatted numbers and dates match as displayed. Every filter must
    // match. A filter on a field the dataset lacks (fieldIndex < 0) is ignored.
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        ds::Dataset* ds = grid_->ds_;
        if (!ds)
            return true;
        for (const auto& [field, upper] : filters_) {
            const int c = ds->fieldIndex(field);
            if (c >= 0 && !text::turkishUpper(cellText(row, c)).contains(upper))
                return false;
        }
        return true;
    }

private:
    DataGrid* grid_;
    QList<QPair<QString, QString>> filters_;
};

// ------------------------------------------------------------------ drawing and editing cells

class GridDelegate : public QStyledItemDelegate {
public:
    // grid_ is not owned; the delegate's parent is the view.
    GridDelegate(DataGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    // Every cell gets a frameless QLineEdit, whatever the field's type. The count feeds
    // isEditingCell, and the grid's event filter sees Enter pressed in the editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        ++openEditors;
        e->installEventFilter(grid_);  // Enter may go on to the next cell
        return e;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Kept from going below zero if a destroy ever arrives without a matching create.
        if (openEditors > 0)
            --openEditors;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // mutable because createEditor and destroyEditor are const overrides.
    mutable int openEditors = 0;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        QString text;
        // Doubles start in the editor in formatNumber's form with no mask; other values start as
        // plain text.
        if (v.typeId() == QMetaType::Double)
            text = text::formatNumber(v.toDouble(), QString());
        else
            text = v.toString();
        static_cast<QLineEdit*>(editor)->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // storing may read the rows again: where the cell was is kept by its dataset row
        grid_->editedRow_ = grid_->datasetRow(index.row());
        // editedRow_ and editedColumn_ are read back by the constructor's closeEditor handler,
        // which maps the row to its new view row with viewRow.
        grid_->editedColumn_ = index.column();
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

protected:
    // The style comes from the grid's row-style function, looked up by dataset row; invalid
    // colours and bold == false leave the defaults.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = grid_->datasetRow(index.row());
        if (row < 0)
            return;
        const DataGrid::RowStyle s = grid_->rowStyle(row);
        if (s.background.isValid())
            option->backgroundBrush = s.background;
        if (s.foreground.isValid()) {
            // Both text roles are set, so the colour shows whichever of them the style draws with.
            option->palette.setColor(QPalette::Text, s.foreground);
            option->palette.setColor(QPalette::WindowText, s.foreground);
        }
        if (s.bold)
            option->font.setBold(true);
    }

private:
    DataGrid* grid_;
};

// ------------------------------------------------------------------ header with the filter row

// The filter editors sit in a band at the bottom of the header, each under its column.
class FilterHeader : public QHeaderView {
public:
    // The editors follow their sections through resizing, dragging and changes in the section
    // count.
    explicit FilterHeader(DataGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
    {
        connect(this, &QHeaderView::sectionResized, this, &FilterHeader::positionEditors);
        connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::positionEditors);
        connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::positionEditors);
    }

    // Keyed by upper-case field name. The editors are children of the header;
    // DataGrid::rebuildFilterEditors creates and deletes them.
    QHash<QString, QLineEdit*> editors;

    void setFiltersVisible(bool visible)
    {
        // Only a real change re-measures the band and resizes the header.
        if (visible == visible_)
            return;
        visible_ = visible;
        measure();
    }
    bool filtersVisible() const { return visible_; }

    // Zero while hidden, so the size hint and the viewport margin drop back to a plain header.
    int bandHeight() const { return visible_ ? band_ : 0; }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The band is added under the normal header height, so the table reserves room for it.
        s.rheight() += bandHeight();
        return s;
    }

    void positionEditors()
    {
        const int band = bandHeight();
        for (auto it = editors.begin(); it != editors.end(); ++it) {
            QLineEdit* e = it.value();
            const int l = grid_->logicalOf(it.key());
            // An editor is hidden when the filter row is off, when its field is not in the
            // dataset, or when its section is hidden.
            if (!visible_ || l < 0 || isSectionHidden(l)) {
                e->hide();
                continue;
            }
            // x follows the section's viewport position, so editors scroll with the table. y and
            // height leave a 1px inset in the band: with band 24 and header height 50, the editor
            // sits at y 27 and is 22 high, and it is 1px narrower than the section.
            e->setGeometry(sectionViewportPosition(l), height() - band + 1, qMax(0, sectionSize(l) - 1), band - 2);
            e->show();
        }
    }

protected:
    void updateGeometries() override
    {
        // The bottom viewport margin keeps section labels out of the band. It is set before the
        // base lays out, and the editors are placed after it.
        setViewportMargins(0, 0, 0, bandHeight());
        QHeaderView::updateGeometries();
        positionEditors();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QHeaderView::resizeEvent(event);
        positionEditors();
    }

    void changeEvent(QEvent* event) override
    {
        QHeaderView::changeEvent(event);
        // A new header font changes the editors' height, so the band is measured again; while
        // hidden the band does not matter.
        if (event->type() == QEvent::FontChange && visible_)
            measure();
    }

private:
    DataGrid* grid_;
    bool visible_ = false;
    int band_ = 0;

    // The band fits an editor in the header's font.
    void measure()
    {
        if (visible_) {
            // A temporary line edit in the header's font gives the editor height; the +2 covers
            // the 1px insets that positionEditors leaves.
            QLineEdit probe;
            probe.setFont(font());
            band_ = probe.sizeHint().height() + 2;
        }
        updateGeometries();
        emit geometriesChanged();  // the table makes room
    }
};

// ------------------------------------------------------------------ footer

class GridFooter : public QWidget {
public:
    // strip_ holds the labels and is offset to line up with the table's viewport. pending_ is a
    // zero-interval single-shot timer, so several schedule() calls in one pass lead to one
    // recompute.
    explicit GridFooter(DataGrid* grid) : QWidget(grid), grid_(grid), strip_(new QWidget(this))
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        pending_.setSingleShot(true);
        pending_.setInterval(0);
        connect(&pending_, &QTimer::timeout, this, &GridFooter::recompute);
    }

    // Keyed by upper-case field name; the labels are children of strip_.
    QHash<QString, QLabel*> labels;

    QLabel* addLabel(const QString& field)
    {
        auto* l = new QLabel(strip_);
        l->setObjectName(QStringLiteral("sum_") + field);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMargin(1);
        l->setIndent(4);
        l->setAutoFillBackground(true);
        l->setBackgroundRole(QPalette::Base);
        labels.insert(field, l);
        // The new label gets its text on the next recompute.
        schedule();
        return l;
    }

    // Height is the font height plus 12, which gives the 3px top and bottom margins used in
    // position() with room to spare.
    QSize sizeHint() const override { return {0, fontMetrics().height() + 12}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void schedule()
    {
        // A footer hidden within the grid is not scheduled; showEvent recomputes when it appears.
        if (isVisibleTo(grid_))
            pending_.start();
    }
    void flush()
    {
        // Runs a pending recompute at once, so text read right after a change is current.
        if (pending_.isActive()) {
            pending_.stop();
            recompute();
        }
    }

    void recompute()
    {
        // Goes through sums_ in order, each with its own mask; a field without a label is skipped.
        for (const auto& [field, mask] : grid_->sums_)
            if (QLabel* l = labels.value(field))
                l->setText(text::formatNumber(grid_->footerSum(field), mask));
    }

    void position()
    {
        QTableView* v = grid_->view_;
        QHeaderView* h = grid_->view_->horizontalHeader();
        // The strip starts after the table frame and the vertical header when that is shown.
        // Labels then use the same x as the header sections, and each is 1px narrower than its
        // section.
        const int left = v->frameWidth() + (v->verticalHeader()->isVisible() ? v->verticalHeader()->width() : 0);
        strip_->setGeometry(left, 0, v->viewport()->width(), height());
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            const int l = grid_->logicalOf(it.key());
            if (l < 0 || h->isSectionHidden(l)) {
                it.value()->hide();
                continue;
            }
            it.value()->setGeometry(h->sectionViewportPosition(l), 3, qMax(0, h->sectionSize(l) - 1), height() - 6);
            it.value()->show();
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { position(); }
    void showEvent(QShowEvent*) override
    {
        // Recomputed here because schedule() did nothing while the footer was hidden.
        position();
        recompute();
    }

private:
    DataGrid* grid_;
    QWidget* strip_;
    QTimer pending_;
};

// ------------------------------------------------------------------ DataGrid

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(new QTableView(this)), model_(new GridModel(this)), header_(new FilterHeader(this)),
      footer_(new GridFooter(this))
{
    // The header is set before the model so that it takes its sections from the model.
    view_->setHorizontalHeader(header_);
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing is editable until setReadOnly(false) sets triggers.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    QHeaderView* rows = view_->verticalHeader();
    // The vertical header is only the row indicator; it starts hidden and is turned on by
    // setRowIndicatorVisible.
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setMinimumSectionSize(8);
    // Default row height is the font height plus 8.
    rows->setDefaultSectionSize(fontMetrics().height() + 8);
    header_->setSectionsMovable(true);
    header_->setHighlightSections(false);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setMinimumSectionSize(16);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The footer stays hidden until a sum is added.
    footer_->hide();

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(view_, 1);
    box->addWidget(footer_);

    // The filter on the view handles Enter and keeps the footer placed on resize, show and layout
    // requests.
    view_->installEventFilter(this);
    // Enter in an open editor stores the cell and closes it (SubmitModelCache): then on to the next
    connect(view_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // The move is deferred until the editor has closed. The stored dataset row is
                // mapped back because storing may have re-read the rows; if that row is no longer
                // shown, the move starts from the view's current cell.
                if (enterMoves_ && hint == QAbstractItemDelegate::SubmitModelCache)
                    QTimer::singleShot(0, this, [this] {
                        const int row = editedRow_ >= 0 ? viewRow(editedRow_) : -1;
                        if (row >= 0)
                            moveToNextCellFrom(row, editedColumn_);
                        else
                            moveToNextCell();
                    });
            });
    // A current-row change made by the user in the view moves the dataset; viewRowChanged ignores
    // the ones the grid makes itself.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewRowChanged(current); });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = datasetRow(index.row());
        // Emitted only when the click made that row the dataset's current row; if the dataset
        // refused the move, nothing is emitted.
        if (index.isValid() && row >= 0 && ds_ && ds_->currentRow() == row)
            emit rowDoubleClicked(row);
    });
    connect(header_, &QHeaderView::sectionMoved, this, [this] {
        // While applyColumns moves sections, applying_ is set, so only the user's drags are
        // written back to columns_.
        if (!applying_)
            readColumnsFromHeader();
        footer_->position();
    });
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A size of 0 is a hidden section and is not kept as the width.
        if (!applying_ && size > 0) {
            const int i = indexOf(fieldOf(logical));
            if (i >= 0)
                columns_[i].width = size;
        }
        footer_->position();
    });
    connect(header_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = createColumnMenu(this);
        // The menu deletes itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header_->mapToGlobal(pos));
    });
    // Filter editors and sum labels are placed by viewport positions, so horizontal scrolling
    // moves them.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        header_->positionEditors();
        footer_->position();
    });
    // After a reset the sections are new, so column order, filter editors, selection and sums are
    // all rebuilt here.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // re-opened under a filter: the filter sees every row again
        if (!filters_.isEmpty() && ds_ && ds_->canFetchMore())
            runGuarded([this] { ds_->fetchAll(); });
        applyColumns();
        rebuildFilterEditors();
        selectCurrent();
        footer_->schedule();
    });
    // Any change in rows or values schedules a recount of the sums.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, [this] { footer_->schedule(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { footer_->schedule(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { footer_->schedule(); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(ds::Dataset* dataset)
{
    // Removes every connection from the old dataset and its model to this grid, the lambdas
    // included.
    if (ds_) {
        disconnect(ds_, nullptr, this, nullptr);
        disconnect(ds_->model(), nullptr, this, nullptr);
    }
    ds_ = dataset;
    if (dataset) {
        // A move of the dataset's current row selects that row and moves the marker.
        connect(dataset, &ds::Dataset::currentChanged, this, [this] {
            selectCurrent();
            model_->currentMoved();
        });
        connect(dataset, &ds::Dataset::opened, this, [this] { selectCurrent(); });
        // While the dataset removes a row the view moves its own selection; that is no choice
        // of the user's, and the dataset says where it stands once it is done. (Connected around
        // the filter model's own handlers: before them for the start, after them for the end.)
        connect(dataset->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { syncing_ = true; });
    }
    // setSourceModel resets the proxy, and the modelReset handler in the constructor then rebuilds
    // columns and selection.
    model_->setSourceModel(dataset ? dataset->model() : nullptr);
    if (dataset)
        connect(dataset->model(), &QAbstractItemModel::rowsRemoved, this, [this] { syncing_ = false; });
}

// --- columns

int DataGrid::indexOf(const QString& field) const
{
    // The argument is upper-cased; setColumns stores its fields upper-cased, so lookups ignore
    // case for those.
    const QString f = field.toUpper();
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == f)
            return i;
    return -1;
}

const GridColumn* DataGrid::column(const QString& field) const
{
    const int i = indexOf(field);
    // The pointer stays valid only until columns_ changes.
    return i < 0 ? nullptr : &columns_[i];
}

int DataGrid::logicalOf(const QString& field) const
{
    // The logical section of a field is its dataset field index. It is -1 with no dataset, for an
    // empty or unknown field, or when the header does not yet have that many sections.
    return ds_ && !field.isEmpty() && ds_->fieldIndex(field) < header_->count() ? ds_->fieldIndex(field) : -1;
}

QString DataGrid::fieldOf(int logical) const
{
    // An out-of-range section gives an empty name.
    return ds_ ? ds_->fieldNames().value(logical) : QString();
}

// Empty and repeated fields are dropped, and the first occurrence wins: "a", "B", "A", "" become
// A, B. columnsGiven_ stops applyColumns from adding the dataset's other fields, so those stay
// hidden.
void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    columns_.clear();
    for (GridColumn c : columns) {
        c.field = c.field.toUpper();
        if (!c.field.isEmpty() && indexOf(c.field) < 0)
            columns_ << c;
    }
    columnsGiven_ = true;
    applyColumns();
    rebuildFilterEditors();
}

QList<GridColumn> DataGrid::columns() const
{
    // Shown columns report the header's live width, so the user's resizing is included; the others
    // keep their stored width.
    QList<GridColumn> out = columns_;
    for (GridColumn& c : out) {
        const int l = logicalOf(c.field);
        if (l >= 0 && !header_->isSectionHidden(l))
            c.width = header_->sectionSize(l);
    }
    return out;
}

QStringList DataGrid::columnOrder() const
{
    QStringList out;
    for (const GridColumn& c : columns_)
        out << c.field;
    return out;
}

void DataGrid::moveColumn(const QString& field, int position)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    // The position is clamped: 10 with four columns becomes 3, and a negative one becomes 0.
    columns_.move(i, qBound(0, position, int(columns_.size()) - 1));
    applyColumns();
    refreshChooser();
}

void DataGrid::setColumnVisible(const QString& field, bool visible)
{
    const int i = indexOf(field);
    if (i < 0 || columns_[i].visible == visible)
        return;
    columns_[i].visible = visible;
    // Hiding a column also drops its filter.
    if (!visible)
        setFilterText(field, QString());  // no filter the user cannot see
    applyColumns();
    refreshChooser();
}

bool DataGrid::isColumnVisible(const QString& field) const
{
    const GridColumn* c = column(field);
    return c && c->visible;
}

void DataGrid::setColumnWidth(const QString& field, int width)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    columns_[i].width = width;
    applyColumns();
}

// The live width when the section is shown, otherwise the stored width; 0 for an unknown field.
int DataGrid::columnWidth(const QString& field) const
{
    const int l = logicalOf(field);
    if (l >= 0 && !header_->isSectionHidden(l))
        return header_->sectionSize(l);
    const GridColumn* c = column(field);
    return c ? c->width : 0;
}

void DataGrid::setColumnCaption(const QString& field, const QString& caption)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    columns_[i].caption = caption;
    const int l = logicalOf(field);
    // Only that section's caption is asked for again.
    if (l >= 0)
        emit model_->headerDataChanged(Qt::Horizontal, l, l);
    refreshChooser();
}

// Puts the header in the order, widths and visibility of columns_.
void DataGrid::applyColumns()
{
    // Does nothing until a dataset with sections is set; the modelReset handler calls it again
    // then.
    if (!ds_ || header_->count() == 0)
        return;
    // applying_ stays true until return, so the sectionMoved and sectionResized handlers do not
    // write these changes back.
    QScopedValueRollback guard(applying_, true);
    const QStringList names = ds_->fieldNames();
    // Without setColumns, every dataset field not yet listed gets a default column, in dataset
    // order.
    if (!columnsGiven_)
        for (const QString& n : names)
            if (indexOf(n) < 0)
                columns_ << GridColumn(n);
    // position counts only columns the dataset has, so the visual order follows columns_ and skips
    // absent fields. A width of 0 or less takes the header's default size.
    int position = 0;
    for (const GridColumn& c : std::as_const(columns_)) {
        const int l = logicalOf(c.field);
        if (l < 0)
            continue;
        const int v = header_->visualIndex(l);
        if (v != position)
            header_->moveSection(v, position);
        header_->setSectionHidden(l, !c.visible);
        header_->resizeSection(l, c.width > 0 ? c.width : header_->defaultSectionSize());
        ++position;
    }
    // Sections whose field has no GridColumn are hidden.
    for (int l = 0; l < header_->count(); ++l)
        if (indexOf(names.value(l)) < 0)
            header_->setSectionHidden(l, true);
    header_->positionEditors();
    footer_->position();
}

// The user dragged a header: columns the dataset has take the header's order; the others keep their places.
void DataGrid::readColumnsFromHeader()
{
    // places holds the slots in columns_ of the fields the dataset has. shown is sorted by visual
    // index and written back into those same slots: with [A, X, B], X absent and B dragged before
    // A, the result is [B, X, A].
    QList<int> places;
    QList<GridColumn> shown;
    for (int i = 0; i < columns_.size(); ++i)
        if (logicalOf(columns_[i].field) >= 0) {
            places << i;
            shown << columns_[i];
        }
    std::stable_sort(shown.begin(), shown.end(), [this](const GridColumn& a, const GridColumn& b) {
        return header_->visualIndex(logicalOf(a.field)) < header_->visualIndex(logicalOf(b.field));
    });
    for (int k = 0; k < places.size(); ++k)
        columns_[places[k]] = shown[k];
    refreshChooser();
}

// --- behaviour and look

void DataGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Editable: a click on the selected cell, the edit key, or any typed key.
    view_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setRowHeight(int pixels)
{
    QHeaderView* rows = view_->verticalHeader();
    // The minimum is 8 at most, so heights below 8 are accepted.
    rows->setMinimumSectionSize(qMin(8, pixels));
    rows->setDefaultSectionSize(pixels);
}

int DataGrid::rowHeight() const
{
    return view_->verticalHeader()->defaultSectionSize();
}

void DataGrid::setAlternateRowColor(const QColor& color)
{
    // An invalid colour turns alternation off; the palette keeps its last alternate colour.
    view_->setAlternatingRowColors(color.isValid());
    if (color.isValid()) {
        QPalette p = view_->palette();
        p.setColor(QPalette::AlternateBase, color);
        view_->setPalette(p);
    }
}

void DataGrid::setRowIndicatorVisible(bool visible)
{
    QHeaderView* rows = view_->verticalHeader();
    // The width fits the marker plus 10px. The footer moves because its strip starts after this
    // header.
    rows->setMinimumWidth(fontMetrics().horizontalAdvance(rowMarker) + 10);
    rows->setVisible(visible);
    footer_->position();
}

void DataGrid::setRowStyle(RowStyleFunction style)
{
    rowStyle_ = std::move(style);
    // The viewport is repainted so the new style shows on every row at once.
    view_->viewport()->update();
}

DataGrid::RowStyle DataGrid::rowStyle(int row) const
{
    if (!rowStyle_)
        return {};
    // An exception from the style function gives the default style for that row only.
    try {
        return rowStyle_(row);
    } catch (...) {
        // drawing goes on; the window's rule is at fault
        qWarning().noquote() << objectName() << "row style:" << describeException(std::current_exception());
        return {};
    }
}

// --- filter row

void DataGrid::setFilterRowVisible(bool visible)
{
    header_->setFiltersVisible(visible);
    // Hiding the filter row also clears the filters, so no unseen filter stays active.
    if (!visible)
        clearFilters();
}

bool DataGrid::isFilterRowVisible() const
{
    return header_->filtersVisible();
}

void DataGrid::rebuildFilterEditors()
{
    auto& editors = header_->editors;
    // Editors for fields no longer in columns_ are deleted.
    for (auto it = editors.begin(); it != editors.end();) {
        if (indexOf(it.key()) < 0) {
            delete it.value();
            it = editors.erase(it);
        } else {
            ++it;
        }
    }
    // New editors start with any filter already set for the field and stay hidden until
    // positionEditors places them. Typing goes through setFilterText.
    for (const GridColumn& c : std::as_const(columns_)) {
        if (editors.contains(c.field))
            continue;
        auto* e = new QLineEdit(header_);
        e->setObjectName(QStringLiteral("filter_") + c.field);
        e->setText(filters_.value(c.field));
        e->hide();
        connect(e, &QLineEdit::textChanged, this, [this, field = c.field](const QString& text) {
            setFilterText(field, text);
        });
        editors.insert(c.field, e);
    }
    header_->positionEditors();
}

void DataGrid::setFilterText(const QString& field, const QString& text)
{
    const QString f = field.toUpper();
    // The same text does nothing. Empty text removes the filter instead of storing an empty one.
    if (filters_.value(f) == text)
        return;
    if (text.isEmpty())
        filters_.remove(f);
    else
        filters_.insert(f, text);
    // The editor is updated with signals blocked, so its textChanged does not call back into this
    // method.
    if (QLineEdit* e = filterEditor(f); e && e->text() != text) {
        QSignalBlocker block(e);
        e->setText(text);
    }
    filtersChanged();
}

QString DataGrid::filterText(const QString& field) const
{
    return filters_.value(field.toUpper());
}

void DataGrid::clearFilters()
{
    if (filters_.isEmpty())
        return;
    filters_.clear();
    // The editors are cleared with signals blocked, and filtersChanged runs once for all of them.
    for (QLineEdit* e : std::as_const(header_->editors)) {
        QSignalBlocker block(e);
        e->clear();
    }
    filtersChanged();
}

QLineEdit* DataGrid::filterEditor(const QString& field) const
{
    return header_->editors.value(field.toUpper());
}

void DataGrid::filtersChanged()
{
    // Filter texts are upper-cased once here, not once per row in filterAcceptsRow.
    QList<QPair<QString, QString>> active;
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it)
        active << qMakePair(it.key(), text::turkishUpper(it.value()));
    {
        // syncing_ is held while rows are fetched and filtered, so the view's own selection
        // changes do not move the dataset. Fetching all rows first lets the filter test rows not
        // yet read.
        QScopedValueRollback guard(syncing_, true);
        if (!active.isEmpty() && ds_ && ds_->canFetchMore())
            runGuarded([&] { ds_->fetchAll(); });  // a filter sees every row
        model_->setFilters(active);
    }
    // the dataset stands on a row the user can see
    if (ds_ && ds_->isActive() && model_->rowCount() > 0 && viewRow(ds_->currentRow()) < 0) {
        const int first = datasetRow(0);
        runGuarded([&] { ds_->moveTo(first); });
    }
    selectCurrent();
    model_->currentMoved();
}

// --- footer

void DataGrid::setFooterSum(const QString& field, const QString& mask)
{
    const QString f = field.toUpper();
    // A second sum for a field replaces the first; its label is made again.
    removeFooterSum(f);
    sums_ << qMakePair(f, mask);
    footer_->addLabel(f);
    footer_->show();
    footer_->position();
    footer_->schedule();
}

void DataGrid::removeFooterSum(const QString& field)
{
    const QString f = field.toUpper();
    // Every entry for the field is removed; i-- re-reads the index that the removal shifted.
    for (int i = 0; i < sums_.size(); ++i)
        if (sums_[i].first == f)
            sums_.removeAt(i--);
    delete footer_->labels.take(f);
    // The footer hides when no sums are left.
    footer_->setVisible(!sums_.isEmpty());
}

void DataGrid::setFooterTotal(const QString& field, std::optional<double> total)
{
    // A total given here replaces summing for that field; an empty optional goes back to summing.
    if (total)
        totals_.insert(field.toUpper(), *total);
    else
        totals_.remove(field.toUpper());
    footer_->schedule();
}

double DataGrid::footerSum(const QString& field) const
{
    if (!ds_ || !ds_->isActive())
        return 0;
    if (filters_.isEmpty() && totals_.contains(field.toUpper()))
        return totals_.value(field.toUpper());
    const int c = ds_->fieldIndex(field);
    if (c < 0)
        return 0;
    double sum = 0;
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r)
        sum += ds_->value(datasetRow(r), c).toDouble();
    return sum;
}

QString DataGrid::footerText(const QString& field) const
{
    // Runs any pending recompute first, so the text matches the current rows.
    footer_->flush();
    const QLabel* l = footer_->labels.value(field.toUpper());
    return l ? l->text() : QString();
}

void DataGrid::updateFooter()
{
    footer_->schedule();
}

// --- column chooser

QMenu* DataGrid::createColumnMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Counting the shown columns lets the menu disable the last checked one.
    int shown = 0;
    for (const GridColumn& c : std::as_const(columns_))
        shown += c.visible ? 1 : 0;
    for (const GridColumn& c : std::as_const(columns_)) {
        QAction* a = menu->addAction(c.caption.isEmpty() ? c.field : c.caption);
        a->setCheckable(true);
        a->setChecked(c.visible);
        a->setEnabled(!(c.visible && shown == 1));  // the last column stays
        connect(a, &QAction::toggled, this, [this, field = c.field](bool on) { setColumnVisible(field, on); });
    }
    return menu;
}

void DataGrid::setColumnChooserVisible(bool visible)
{
    // The chooser is created on first show; hiding one that was never made does nothing. It is a
    // tool window owned by the grid.
    if (!chooser_) {
        if (!visible)
            return;
        chooser_ = new QListWidget(this);
        chooser_->setWindowFlags(Qt::Tool);
        chooser_->setObjectName(QStringLiteral("columnChooser"));
        chooser_->setWindowTitle(QStringLiteral("Kolon Seçimi"));
        connect(chooser_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            setColumnVisible(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
        });
        refreshChooser();
        chooser_->resize(220, 320);
    }
    chooser_->setVisible(visible);
    if (visible)
        chooser_->raise();
}

bool DataGrid::isColumnChooserVisible() const
{
    return chooser_ && chooser_->isVisible();
}

void DataGrid::refreshChooser()
{
    if (!chooser_)
        return;
    // Signals are blocked, so refilling the list does not fire itemChanged and reach
    // setColumnVisible.
    QSignalBlocker block(chooser_);
    chooser_->clear();
    for (const GridColumn& c : std::as_const(columns_)) {
        auto* item = new QListWidgetItem(c.caption.isEmpty() ? c.field : c.caption, chooser_);
        item->setData(Qt::UserRole, c.field);
        item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
    }
}

// --- layout

void DataGrid::setLayoutName(const QString& name)
{
    layoutName_ = name;
}

QString DataGrid::layoutName() const
{
    // Without a set name, the object name is used.
    return layoutName_.isEmpty() ? objectName() : layoutName_;
}

QString DataGrid::layoutFile(const QString& folder) const
{
    // The file is <folder>/ini/<name>.ini.
    return QDir(folder).filePath(QStringLiteral("ini/") + layoutName() + QStringLiteral(".ini"));
}

bool DataGrid::saveLayout(const QString& folder) const
{
    // Fails without a name or when the ini folder cannot be made.
    if (layoutName().isEmpty())
        return false;
    const QString file = layoutFile(folder);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings s(file, QSettings::IniFormat);
    // Cleared first, so groups for columns the grid no longer has do not stay in the file.
    s.clear();
    s.setValue(QStringLiteral("Grid/Version"), 1);
    s.setValue(QStringLiteral("Grid/Columns"), columnOrder());
    // columns() gives the live header widths of shown columns.
    for (const GridColumn& c : columns()) {
        s.beginGroup(c.field);
        s.setValue(QStringLiteral("Width"), c.width);
        s.setValue(QStringLiteral("Visible"), c.visible);
        s.endGroup();
    }
    s.sync();
    // sync() writes now, so the returned status covers the write.
    return s.status() == QSettings::NoError;
}

bool DataGrid::isEditingCell() const
{
    // With any other delegate set, the grid counts as not editing.
    const auto* delegate = dynamic_cast<const GridDelegate*>(view_->itemDelegate());
    return delegate && delegate->openEditors > 0;
}

bool DataGrid::restoreLayout(const QString& folder)
{
    const QString file = layoutFile(folder);
    // Fails without a name or file, on a read error, or when the stored order is empty; columns_
    // is then left as it was.
    if (layoutName().isEmpty() || !QFileInfo::exists(file))
        return false;
    QSettings s(file, QSettings::IniFormat);
    const QStringList order = s.value(QStringLiteral("Grid/Columns")).toStringList();
    if (s.status() != QSettings::NoError || order.isEmpty())
        return false;
    QList<GridColumn> restored;
    QSet<QString> seen;
    for (const QString& f : order) {
        const int i = indexOf(f);
        // Fields this grid does not know, and repeats of one already taken, are skipped.
        if (i < 0 || seen.contains(columns_[i].field))
            continue;  // a column this grid no longer has
        GridColumn c = columns_[i];
        seen.insert(c.field);
        bool ok = false;
        const int width = s.value(c.field + QStringLiteral("/Width")).toInt(&ok);
        // A stored width is taken only if it reads as an integer from 8 to 4000; otherwise the
        // current width stays. Visible defaults to the current setting.
        if (ok && width >= 8 && width <= 4000)
            c.width = width;
        c.visible = s.value(c.field + QStringLiteral("/Visible"), c.visible).toBool();
        restored << c;
    }
    for (const GridColumn& c : std::as_const(columns_))
        if (!seen.contains(c.field))
            restored << c;  // new since the layout was stored: after the stored ones
    // Columns the file does not list keep their current settings and come after the stored ones,
    // in their current order.
    columns_ = restored;
    applyColumns();
    refreshChooser();
    return true;
}

// --- rows

int DataGrid::visibleRowCount() const
{
    return model_->rowCount();
}

int DataGrid::datasetRow(int viewRow) const
{
    // -1 outside the view's rows. Column 0 stands for the row, as the proxy maps rows whole.
    if (viewRow < 0 || viewRow >= model_->rowCount())
        return -1;
    return model_->mapToSource(model_->index(viewRow, 0)).row();
}

int DataGrid::viewRow(int datasetRow) const
{
    // -1 with no dataset or an out-of-range row. A row hidden by the filter maps to an invalid
    // index, whose row is also -1.
    if (!ds_ || datasetRow < 0 || datasetRow >= ds_->model()->rowCount())
        return -1;
    return model_->mapFromSource(ds_->model()->index(datasetRow, 0)).row();
}

void DataGrid::selectCurrent()
{
    // syncing_ makes the view's currentRowChanged from setCurrentIndex below return in
    // viewRowChanged, so selecting does not move the dataset again.
    if (syncing_)
        return;
    QScopedValueRollback guard(syncing_, true);
    QItemSelectionModel* sel = view_->selectionModel();
    const int row = ds_ && ds_->isActive() ? viewRow(ds_->currentRow()) : -1;
    // With no dataset, an inactive one, or its current row filtered out, the view shows no
    // selection.
    if (row < 0) {
        sel->clearSelection();
        return;
    }
    // The current column is kept if shown; otherwise the first shown column in visual order is
    // used. If no column is shown, nothing is selected.
    int column = view_->currentIndex().column();
    if (column < 0 || header_->isSectionHidden(column)) {
        column = -1;
        for (int v = 0; v < header_->count() && column < 0; ++v)
            if (!header_->isSectionHidden(header_->logicalIndex(v)))
                column = header_->logicalIndex(v);
    }
    if (column < 0)
        return;
    const QModelIndex index = model_->index(row, column);
    sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void DataGrid::viewRowChanged(const QModelIndex& current)
{
    // Runs only for the user's moves; while the grid itself is syncing, it returns.
    if (syncing_ || !current.isValid() || !ds_ || !ds_->isActive())
        return;
    const int row = datasetRow(current.row());
    if (row < 0 || row == ds_->currentRow())
        return;
    {
        QScopedValueRollback guard(syncing_, true);
        runGuarded([&] { ds_->moveTo(row); });
    }
    // If the dataset did not move, selectCurrent puts the view back on the row the dataset stays
    // on.
    if (ds_ && ds_->currentRow() != row)
        selectCurrent();  // the dataset refused (a pending row could not be stored)
}

void DataGrid::moveToNextCell()
{
    const QModelIndex at = view_->currentIndex();
    if (at.isValid())
        moveToNextCellFrom(at.row(), at.column());
}

// Goes to the next shown column in visual order, or to the first shown column of the next row;
// from the last cell of the last row it stays put.
void DataGrid::moveToNextCellFrom(int viewRow, int column)
{
    const QModelIndex at = model_->index(viewRow, column);
    if (!at.isValid())
        return;
    // the shown columns in the order the user sees them
    QList<int> shown;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!header_->isSectionHidden(logical))
            shown << logical;
    }
    // A hidden current column, or none shown at all, stops the move.
    const qsizetype here = shown.indexOf(at.column());
    if (shown.isEmpty() || here < 0)
        return;
    QModelIndex next;
    if (here + 1 < shown.size())
        next = model_->index(at.row(), shown[here + 1]);
    else if (at.row() + 1 < model_->rowCount())
        next = model_->index(at.row() + 1, shown.front());
    if (next.isValid())
        view_->setCurrentIndex(next);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is handled only when enterMoves_ is set; otherwise it goes on as usual.
    if (enterMoves_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == view_) {  // (from an open editor the key never gets here: see below)
                moveToNextCell();
                return true;
            }
            // in a cell editor the delegate has stored the cell and closes it, then the grid moves
            // on; the key goes no further (a window's default button is not pressed)
            if (watched != view_ && watched->parent() == view_->viewport())
                return true;
        }
    }
    // The footer's strip depends on the view's frame, vertical header and viewport width, so it is
    // placed again whenever the view is resized, shown or laid out.
    if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                             event->type() == QEvent::LayoutRequest))
        footer_->position();
    return QWidget::eventFilter(watched, event);
}

}  // namespace sv::ui
