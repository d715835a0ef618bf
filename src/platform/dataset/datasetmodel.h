// The item model of a dataset, for grids: one row per buffered row, one column per field,
// display text through the fields' display formats, more rows fetched as the view scrolls.
#pragma once

#include <QAbstractTableModel>

namespace sv::ds {

class Dataset;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset);

    Dataset* dataset() const { return ds_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The dataset tells its model about changes at the right moments. While one is under way
    // nothing more is fetched (a view or a slot asking then would nest a change in a change).
    void aboutToReset() { ++changing_; beginResetModel(); }
    void didReset() { endResetModel(); --changing_; }
    void aboutToInsert(int first, int last) { ++changing_; beginInsertRows({}, first, last); }
    void didInsert() { endInsertRows(); --changing_; }
    void aboutToRemove(int row) { ++changing_; beginRemoveRows({}, row, row); }
    void didRemove() { endRemoveRows(); --changing_; }
    void rowChanged(int row);

private:
    Dataset* ds_;
    int changing_ = 0;
};

}  // namespace sv::ds
