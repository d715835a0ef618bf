/*
 * Describes a table for generated statements and caches that description per database and table.
 * tableMeta reads the stored columns and the primary key order from the system tables once, then
 * hands every later caller the same shared, read-only TableMeta. keyText uses that key order to
 * turn a row into one text.
 */
#include "tablemeta.h"

#include <QMutex>

namespace sv::ds {

QString TableMeta::keyText(const QVector<QVariant>& row, const QHash<QString, int>& index) const
{
    QStringList parts;
    for (const QString& k : key) {
        // A key column missing from the index contributes an empty part; with key {ID, NO}, index
        // {ID: 0} and row [7], the text is "7", then 0x1f, then nothing.
        const int c = index.value(k, -1);
        parts << (c >= 0 ? row.value(c).toString() : QString());
    }
    return parts.join(QChar(0x1f));
}

std::shared_ptr<const TableMeta> tableMeta(fb::Transaction& transaction, const QString& table)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const TableMeta>> cache;
    if (table.isEmpty())
        throw fb::Error(QStringLiteral("no table to write to"));
    // The connection string is part of the key, so the same table name on another database gets
    // its own entry.
    const QString cacheKey = transaction.connection().connectionString() + QChar(0x1f) + table;
    {
        QMutexLocker lock(&mutex);
        if (auto hit = cache.value(cacheKey))
            return hit;
    }
    auto meta = std::make_shared<TableMeta>();
    meta->table = table;
    fb::Statement cols(transaction,
                       "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_SOURCE IS NULL "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION");
    cols.setParameter("T", table);
    cols.open();
    bool any = false;
    while (cols.fetch()) {
        any = true;
        // The second column is true when the field has no computed source, so only stored columns
        // can be written.
        if (cols.value(1).toBool())
            meta->stored.insert(cols.value(0).toString());
    }
    // A table without any fields is reported as missing before the key query runs.
    if (!any)
        throw fb::Error(QStringLiteral("table %1 does not exist").arg(table));
    fb::Statement key(transaction,
                      "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                      "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                      "ORDER BY S.RDB$FIELD_POSITION");
    key.setParameter("T", table);
    key.open();
    while (key.fetch())
        meta->key << key.value(0).toString();
    // The lookup and the insert take the lock separately, so two callers that miss at once both
    // query and the later insert replaces the earlier one.
    QMutexLocker lock(&mutex);
    cache.insert(cacheKey, meta);
    return meta;
}

}  // namespace sv::ds
