/*
 * Holds report rows in memory, filters password columns and manages the three report data slots.
 * Binding any source to a slot wraps it in WithoutPasswords, so slot() hands the engine a view
 * whose column list and values leave out password columns, while row count and current row come
 * from the wrapped source. fromJson builds one MemoryDataSource per slot key, taking as columns
 * the union of all rows' keys and converting each JSON value through jsonValue, then binds it.
 * fromJsonFile adds the path to every error it reports.
 */
#include "platform/report/datasource.h"

#include "platform/report/reporterror.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

namespace sv::report {

// Lookup goes through the upper-cased index, so a name that differs only in case from an existing
// column is ignored and the first spelling is kept: "Name" then "NAME" gives one column, "Name",
// at index 0.
void MemoryDataSource::addColumn(const QString& name)
{
    if (index_.contains(name.toUpper()))
        return;
    index_.insert(name.toUpper(), int(columns_.size()));
    columns_ << name;
}

// Rows are stored as given, with no length check.
void MemoryDataSource::addRow(std::vector<QVariant> values)
{
    rows_.push_back(std::move(values));
}

// A row out of range, an unknown column and a cell past the end of a short row all read as an
// invalid QVariant.
QVariant MemoryDataSource::value(int row, const QString& column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const int c = columnIndex(column);
    const auto& r = rows_[size_t(row)];
    return c >= 0 && c < int(r.size()) ? r[size_t(c)] : QVariant();
}

// Trims and upper-cases before comparing, so " sifre " matches SIFRE, and "userPassword" becomes
// "USERPASSWORD", which contains PASSWORD.
bool isPasswordColumn(const QString& name)
{
    const QString up = name.trimmed().toUpper();
    return up == QLatin1String("SIFRE") || up == QString::fromUtf8("ŞİFRE") ||
           up.contains(QLatin1String("PASSWORD"));
}

namespace {

// What the engine sees of a bound source: the same rows without password columns.
class WithoutPasswords : public ReportDataSource {
public:
    // The visible column list is computed once, from the wrapped source's columns at construction.
    explicit WithoutPasswords(std::shared_ptr<const ReportDataSource> inner) : inner_(std::move(inner))
    {
        for (const QString& c : inner_->columns())
            if (!isPasswordColumn(c))
                columns_ << c;
    }
    int rowCount() const override { return inner_->rowCount(); }
    QStringList columns() const override { return columns_; }
    QVariant value(int row, const QString& column) const override
    {
        // Also blocks password columns by name, so asking for one directly still reads null even
        // though columns() left it out.
        return isPasswordColumn(column) ? QVariant() : inner_->value(row, column);
    }
    int currentRow() const override { return inner_->currentRow(); }

private:
    std::shared_ptr<const ReportDataSource> inner_;
    QStringList columns_;
};

// Null and undefined become an invalid QVariant, numbers become double, and arrays and objects
// fall to the default, which is also invalid. Strings in ISO date or date-time form become
// QDateTime; other strings stay strings.
QVariant jsonValue(const QJsonValue& v)
{
    static const QRegularExpression isoDate(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}:?\d{2})?)?$)"));
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String: {
        const QString s = v.toString();
        if (isoDate.match(s).hasMatch()) {
            QString t = s;
            // Qt's ISO parser wants 'T' between date and time, so a space in that position is
            // replaced.
            if (t.size() > 10 && t.at(10) == QLatin1Char(' '))
                t[10] = QLatin1Char('T');
            // A bare 10-character date becomes midnight. A string that matches the pattern but
            // does not parse, such as one with month 13, falls through and is returned unchanged.
            QDateTime dt = t.size() == 10 ? QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0))
                                          : QDateTime::fromString(t, Qt::ISODateWithMs);
            if (dt.isValid()) {
                // A stated zone is shown in the workstation's local time.
                if (dt.timeSpec() != Qt::LocalTime)
                    dt = dt.toLocalTime();
                return dt;
            }
        }
        return s;
    }
    default:
        return {};
    }
}

}  // namespace

// A linear, case-insensitive match against slotName(0..2), so "DS_DATASET3" gives 2.
int ReportData::slotIndex(const QString& name)
{
    for (int i = 0; i < SlotCount; ++i)
        if (name.compare(slotName(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReportData::bind(int index, std::shared_ptr<const ReportDataSource> source)
{
    // The error shows the index 1-based. A null source stores nullptr, which unbinds the slot.
    if (index < 0 || index >= SlotCount)
        throw ReportError(QStringLiteral("Geçersiz veri yuvası: %1").arg(index + 1));
    slots_[size_t(index)] = source ? std::make_shared<WithoutPasswords>(std::move(source)) : nullptr;
}

void ReportData::bind(const QString& name, std::shared_ptr<const ReportDataSource> source)
{
    const int i = slotIndex(name);
    if (i < 0)
        throw ReportError(QStringLiteral("Bilinmeyen veri yuvası: %1").arg(name));
    bind(i, std::move(source));
}

const ReportDataSource* ReportData::slot(int index) const
{
    // Returns the password-filtering wrapper, not the source that was bound.
    return index >= 0 && index < SlotCount ? slots_[size_t(index)].get() : nullptr;
}

// Throws on a parse error (with its offset), a root that is not an object, an unknown slot key, a
// value that is not an array, or a row that is not an object.
ReportData ReportData::fromJson(const QByteArray& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("Veri dosyası JSON değil (konum %1): %2")
                              .arg(err.offset).arg(err.errorString()));
    if (!doc.isObject())
        throw ReportError(QStringLiteral("Veri dosyası bir nesne olmalı: {\"ds_Dataset1\": [...], ...}"));
    ReportData data;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const int slot = slotIndex(it.key());
        if (slot < 0)
            throw ReportError(QStringLiteral("Bilinmeyen veri yuvası \"%1\" (ds_Dataset1, ds_Dataset2, ds_Dataset3 olabilir)")
                                  .arg(it.key()));
        if (!it.value().isArray())
            throw ReportError(QStringLiteral("%1 bir satır dizisi olmalı").arg(it.key()));
        auto source = std::make_shared<MemoryDataSource>();
        const QJsonArray rows = it.value().toArray();
        // Columns: the union of every row's keys.
        for (const QJsonValue& row : rows) {
            if (!row.isObject())
                throw ReportError(QStringLiteral("%1: her satır bir nesne olmalı").arg(it.key()));
            const QJsonObject o = row.toObject();
            for (auto c = o.begin(); c != o.end(); ++c)
                source->addColumn(c.key());
        }
        const QStringList cols = source->columns();
        for (const QJsonValue& row : rows) {
            const QJsonObject o = row.toObject();
            std::vector<QVariant> values;
            values.reserve(size_t(cols.size()));
            for (const QString& c : cols)
                values.push_back(jsonValue(o.value(c)));
            source->addRow(std::move(values));
        }
        // Bound through bind(), so password columns are hidden from JSON data too. An empty array
        // binds a source with no columns and no rows.
        data.bind(slot, source);
    }
    return data;
}

// A missing file and an unreadable one give different messages; a ReportError from parsing is
// rethrown with the path in front.
ReportData ReportData::fromJsonFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw ReportError(QStringLiteral("Veri dosyası bulunamadı: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Veri dosyası okunamadı: %1: %2").arg(path, f.errorString()));
    try {
        return fromJson(f.readAll());
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

}  // namespace sv::report
