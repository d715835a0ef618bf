/*
 * Presents a dataset as a flat Qt table model with one row per buffered row and one column per
 * field, giving display text for the display role and raw values for the edit role. It reads
 * everything on demand from the dataset. The dataset's change notifications raise the changing_
 * counter, and canFetchMore and fetchMore refuse while it is nonzero. Fetch errors are logged
 * instead of thrown into the view.
 */
#include "datasetmodel.h"

#include "dataset.h"

namespace sv::ds {

// The dataset is the QObject parent, so the model is destroyed with it.
DatasetModel::DatasetModel(Dataset* dataset) : QAbstractTableModel(dataset), ds_(dataset) {}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ds_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ds_->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ds_->displayText(index.row(), index.column());
    if (role == Qt::EditRole)
        return ds_->value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // A temporary Field reads the column type; numeric types align right.
        const auto type = Field(ds_, index.column()).type();
        using T = fb::ColumnInfo::Type;
        const bool number = type == T::SmallInt || type == T::Integer || type == T::BigInt || type == T::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < ds_->fieldCount() ? ds_->fieldNames().at(section) : QVariant();
    // Vertical headers count from one: row 0 shows 1.
    return section + 1;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && changing_ == 0 && ds_->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || changing_ > 0)
        return;
    // Called from inside the view's own code: an error must not unwind through it. The rows
    // fetched so far stay; the dataset asks no more.
    try {
        // Each view request fetches 200 rows, whatever the dataset's own fetch batch.
        ds_->fetchMore(200);
    } catch (const std::exception& e) {
        qWarning("%s: fetching more rows failed: %s", qPrintable(ds_->name()), e.what());
    }
}

void DatasetModel::rowChanged(int row)
{
    // Rows outside the buffer are ignored; qMax keeps the last column at 0 when there are no
    // fields.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
}

}  // namespace sv::ds
