// What the generated statements need to know about a table: its stored columns and its key.
#pragma once

#include "platform/fb/fb.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace sv::ds {

struct TableMeta {
    QString table;
    QSet<QString> stored;     // columns that hold data (not computed)
    QStringList key;          // primary key columns, in order; empty for a keyless table

    bool isWritable(const QString& column) const { return stored.contains(column); }
    // The key values of a row as one text, to recognise the row again.
    QString keyText(const QVector<QVariant>& row, const QHash<QString, int>& index) const;
};

// Read once per database and table, then shared.
std::shared_ptr<const TableMeta> tableMeta(fb::Transaction& transaction, const QString& table);

}  // namespace sv::ds
