// Datasets: buffered, navigable result sets over a Firebird transaction, with an edit buffer,
// events, master/detail links and generated write statements.
//
// Three kinds:
//  - Editable: a select over one table plus insert, modify, delete and refresh statements
//    generated from the table's metadata. Modify writes only the columns the program changed.
//  - Query: read-only, with :NAME parameters.
//  - Table: a whole table (a settings row); editable like Editable, addressed by key or, for a
//    table without a key, as its only row.
//
// Events fire in the order database-aware desktop programs expect:
//   open:    beforeOpen, afterOpen, afterScroll
//   close:   beforeClose, afterClose
//   append:  beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:    beforeEdit, afterEdit
//   post:    beforePost, afterPost        cancel: beforeCancel, afterCancel
//   delete:  beforeDelete, beforeScroll, afterDelete, afterScroll
//   moving:  beforeScroll, afterScroll (a pending change is posted first)
// Details re-read with the master's current row before the master's afterScroll / afterPost.
#pragma once

#include "platform/fb/fb.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sv::ds {

enum class Kind { Editable, Query, Table };
enum class State { Inactive, Browse, Edit, Insert };
enum class KeyGeneration { None, OnPost, OnNew };

class Dataset;
class DatasetModel;
// A post refused because another user changed or deleted the row since it was read.
class RowChanged : public fb::Error {
public:
    using fb::Error::Error;
};

using Event = std::function<void(Dataset&)>;

struct Events {
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;
};

// A column of the current row. Reading a field of an empty or closed dataset gives null.
class Field {
public:
    Field(Dataset* dataset, int index) : ds_(dataset), index_(index) {}

    QString name() const;
    fb::ColumnInfo::Type type() const;
    bool isNull() const;
    QVariant value() const;
    QString asString() const;   // null -> ""
    int asInteger() const;      // null -> 0
    qint64 asLargeInt() const;
    double asFloat() const;
    QDateTime asDateTime() const;

    // Requires edit or insert state.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    // Numbers through their mask ("###,###,##0.00"), timestamps through a QDateTime pattern.
    QString displayText() const;
    void setDisplayFormat(const QString& format);
    QString displayFormat() const;

private:
    Dataset* ds_;
    int index_;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    Dataset(const QString& name, Kind kind, fb::Transaction& transaction, QObject* parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    Kind kind() const { return kind_; }
    fb::Transaction& transaction() const { return tr_; }
    // Every dataset alive on `transaction`, oldest first: the data module's own and those windows
    // and work queries made (what has to be opened again after the connection was re-attached).
    static std::vector<Dataset*> allOn(const fb::Transaction& transaction);

    // --- definition
    void setSql(const QString& sql);      // lines may be joined with spaces or newlines
    QString sql() const { return sql_; }
    void setTableName(const QString& table);  // Table kind, or to override the parsed one
    QString tableName() const { return table_; }
    void setKeyGenerator(const QString& generator, KeyGeneration when);
    // Columns the generated statements leave alone (besides computed ones).
    void excludeFromStatements(const QStringList& columns);
    // A row is updated only while these columns still hold what was read: a row another user
    // changed (or deleted, or marked deleted) since is not overwritten; the post throws
    // RowChanged and the row stays in edit mode.
    void setUnchangedColumns(const QStringList& columns);
    // Parameters follow the same-named columns of the master's current row; with no
    // parameters the dataset is simply re-read whenever the master moves.
    void setMaster(Dataset* master, const QStringList& parameters = {});
    Dataset* master() const { return master_; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    // Rows fetched on open; the rest arrive as they are asked for (grids, navigation).
    void setFetchBatch(int rows) { fetchBatch_ = rows; }
    // Display format of a column, kept across openings.
    void setDisplayFormat(const QString& column, const QString& format);
    // Closes and forgets prepared statements (after the connection changed).
    void unprepare();
    // Runs the statement once without opening (UPDATE, INSERT, DELETE); returns rows affected.
    int execSql();

    Events events;

    // --- life cycle
    void open();
    void close();
    void reopen() { close(); open(); }
    // Re-reads the result and stands on the row whose column holds value (the first row when
    // none does); the details re-read once, for that row.
    void reopenAt(const QString& column, const QVariant& value);
    // How many times the dataset read its result from the database (for tuning and tests).
    quint64 readCount() const;
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool isModified() const;

    // --- rows
    bool isEmpty() const;
    int recordCount() const;           // rows fetched so far
    int currentRow() const { return current_; }  // -1 when empty
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool canFetchMore() const;
    int fetchMore(int rows);          // returns how many arrived
    void fetchAll();

    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    // Exact match on one column (fetches as needed); stays put when nothing matches.
    bool locate(const QString& column, const QVariant& value);

    // --- editing
    void append();
    void insert();                    // before the current row
    void edit();                      // on an empty dataset starts an insert; no-op when editing
    void post();
    void cancel();
    void remove();
    // Re-reads the current row from the database (Editable and Table kinds).
    void refreshCurrent();

    // --- fields
    Field field(const QString& name);
    Field field(int index) { return Field(this, index); }
    bool hasField(const QString& name) const;
    int fieldIndex(const QString& name) const;  // -1 if absent
    int fieldCount() const;
    QStringList fieldNames() const;
    QVariant value(int row, int column) const;  // a buffered row, for grids
    QString displayText(int row, int column) const;

    DatasetModel* model();

signals:
    void opened();
    void closed();
    void stateChanged(sv::ds::State state);
    void currentChanged(int row);
    void rowChanged(int row);
    void rowsInserted(int first, int last);
    void rowRemoved(int row);

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
    Kind kind_;
    fb::Transaction& tr_;
    QString sql_;
    QString table_;
    Dataset* master_ = nullptr;
    std::vector<Dataset*> details_;
    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true, eof_ = true;
    int fetchBatch_ = 200;

    void fire(const Event& e) { if (e) e(*this); }
    void checkActive() const;
    void checkBrowseMode();          // posts a modified pending row, cancels an unmodified one
    void doScroll(int row);
    void masterChanged(bool always);
    void masterLost();
    void dropCurrentRow();  // takes the current row out of the buffer, standing on its neighbour
    void undoStoredRow(bool inserted, const QVector<QVariant>& before);
    void notifyDetails(bool always);
    void bindParams(fb::Statement& st) const;
    QVariant nextKey();
    void writeRow();
    void readRowFromRefresh(int row);
    const QVariant& cell(int column) const;
};

// Stores a typed text into the row being added or edited and posts it; an empty text cancels
// the row instead (false). A post that fails cancels the row too, so a half-stored row is never
// posted later by someone else, and the error goes on.
bool storeTextOrCancel(Dataset& dataset, const QString& column, const QString& text);

}  // namespace sv::ds
