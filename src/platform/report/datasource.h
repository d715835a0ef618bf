// Data slots of the report engine.
//
// A template reads its data from three slots named "ds_Dataset1" .. "ds_Dataset3". Each slot is
// bound to a ReportDataSource: the program adapts its datasets to it, the command-line renderer
// binds JSON rows. Whatever is bound, password columns never reach a report: ReportData hides
// every column named SIFRE or containing PASSWORD before the engine sees it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace sv::report {

// Rows of one slot. Values: null (invalid QVariant), QString, double/int/qlonglong, bool,
// QDateTime (or QDate). Column names compare case-insensitively.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList columns() const = 0;
    // A column the source does not have reads null.
    virtual QVariant value(int row, const QString& column) const = 0;
    // The row that fields outside a data band read (a dataset's current record).
    virtual int currentRow() const { return 0; }
};

// Rows held in memory: built from JSON or by hand (tests, the benchmark).
class MemoryDataSource : public ReportDataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList columns) { for (const auto& c : columns) addColumn(c); }

    void addColumn(const QString& name);
    // Values in the order of columns(); a shorter row reads null for the rest.
    void addRow(std::vector<QVariant> values);
    void setCurrentRow(int row) { current_ = row; }

    int rowCount() const override { return int(rows_.size()); }
    QStringList columns() const override { return columns_; }
    QVariant value(int row, const QString& column) const override;
    int currentRow() const override { return current_; }
    int columnIndex(const QString& name) const { return index_.value(name.toUpper(), -1); }

private:
    QStringList columns_;
    QHash<QString, int> index_;  // upper-case name -> position
    std::vector<std::vector<QVariant>> rows_;
    int current_ = 0;
};

// True for columns a report must never receive (U5).
bool isPasswordColumn(const QString& name);

// The three slots. Binding wraps the source so that password columns are dropped.
class ReportData {
public:
    static constexpr int SlotCount = 3;
    static QString slotName(int index) { return QStringLiteral("ds_Dataset%1").arg(index + 1); }
    // "ds_Dataset2" -> 1; -1 for any other name (case-insensitive).
    static int slotIndex(const QString& name);

    // index 0..2; nullptr unbinds.
    void bind(int index, std::shared_ptr<const ReportDataSource> source);
    void bind(const QString& slotName, std::shared_ptr<const ReportDataSource> source);
    // The bound source as the engine sees it (password columns removed); nullptr when unbound.
    const ReportDataSource* slot(int index) const;

    // {"ds_Dataset1": [ {"COLUMN": value, ...}, ... ], ...}. Strings in ISO 8601 date or
    // date-time form become QDateTime. Throws ReportError with a readable message.
    static ReportData fromJson(const QByteArray& json);
    static ReportData fromJsonFile(const QString& path);

private:
    std::array<std::shared_ptr<const ReportDataSource>, SlotCount> slots_;
};

}  // namespace sv::report
