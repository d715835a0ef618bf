/*
 * Holds the rows of a select statement in memory, fetched from a still-open cursor in batches,
 * with a current row and a state (inactive, browse, edit, insert), and writes edits back through
 * INSERT, UPDATE and DELETE statements built from the table's metadata. Field is a handle of a
 * dataset and a column index that reads through cell(). A detail dataset binds some parameters
 * from its master's current row; the master's scrolling, posting, deleting and closing reach its
 * details through notifyDetails, masterChanged and masterLost, and pending detail rows are stored
 * before the master moves. Every buffer change is bracketed by calls to the attached DatasetModel,
 * and the before/after events fire around each operation. All live datasets are listed globally
 * under a mutex so allOn can find those bound to one transaction.
 */
#include "dataset.h"

#include "datasetmodel.h"
#include "tablemeta.h"

#include "platform/text/numbermask.h"
#include "platform/text/workstation.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace sv::ds {

using fb::Error;
using Row = QVector<QVariant>;
using Type = fb::ColumnInfo::Type;

namespace {

// cell() returns a reference, so a missing cell needs one static null that outlives every call.
const QVariant& nullValue()
{
    static const QVariant null;
    return null;
}

bool isNumeric(const QVariant& v)
{
    // Only Qt's integer and floating types count as numeric; strings, dates and the rest do not.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Short:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Exact comparison across the representations a value may arrive in.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal; a null never equals a non-null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Numbers compare as doubles, so an int 5 equals a double 5.0.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    // A number against anything else: the other side is parsed as text, so "5" matches 5 and text
    // that does not parse never matches.
    if (isNumeric(a) != isNumeric(b)) {
        bool ok = false;
        const double x = (isNumeric(a) ? b : a).toString().toDouble(&ok);
        return ok && x == (isNumeric(a) ? a : b).toDouble();
    }
    // When either side is a date-time both are converted and compared as date-times; anything left
    // compares as text.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

// The table a "select ... from T ..." statement reads.
QString tableOfSelect(const QString& sql)
{
    // The first identifier after the first word "from" wins, upper-cased: "select a from t_masa
    // where …" gives "T_MASA". Quoted names do not match and give an empty string.
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

bool isIdentifier(const QString& s)
{
    // Letter first, then letters, digits, _ and $; a generator name is checked with this before it
    // is spliced into SQL text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(s).hasMatch();
}

}  // namespace

struct Dataset::Impl {
    std::vector<fb::ColumnInfo> columns;
    QHash<QString, int> index;             // upper-case name -> column
    // Column names upper-cased, parallel to columns; index maps each one back to its position.
    QStringList names;
    std::vector<Row> rows;
    Row edit;                              // the row being edited or inserted
    // Only assigned columns are written by writeRow and make isModified true.
    std::vector<bool> assigned;            // columns the program set in this edit
    std::vector<bool> drawn;               // key columns drawn when the new row was started
    QHash<QString, QString> formats;       // display formats by column name

    QVariantMap params;                    // upper-case name -> value
    // Upper-cased names of the parameters that take their value from the master's current row.
    QStringList masterParams;
    QString generator;
    KeyGeneration keyGeneration = KeyGeneration::None;
    QSet<QString> excluded;
    QStringList unchanged;  // columns an update requires to hold what was read

    std::unique_ptr<fb::Statement> select;
    std::unique_ptr<fb::Statement> keyQuery;  // next value of the key generator
    // Incremented on each open; post compares it to tell whether its after-post rule re-read this
    // dataset.
    quint64 reads = 0;
    bool cursorOpen = false;
    // Key texts (TableMeta::keyText) of rows this dataset inserted while its cursor was still
    // open; fetchMore skips rows with these keys.
    QSet<QString> localKeys;               // rows we inserted while the cursor still runs
    std::shared_ptr<const TableMeta> meta;
    QHash<QString, std::shared_ptr<fb::Statement>> statements;  // write statements by text
    // The master parameter values the current rows were read for; empty means the next master
    // change re-reads.
    QVariantList lastMasterValues;

    DatasetModel* model = nullptr;
    bool suppressDetails = false;
    bool holdDetails = false;              // open() leaves the details to the caller

    // Write statements are prepared once per SQL text on the transaction given first and reused.
    // Parameters are cleared on each use so no value from the previous row carries over.
    fb::Statement& statement(fb::Transaction& tr, const QString& sql)
    {
        auto& st = statements[sql];
        if (!st)
            st = std::make_shared<fb::Statement>(tr, sql);
        st->clearParameters();
        return *st;
    }
};

// ------------------------------------------------------------------ Field

QString Field::name() const
{
    // An out-of-range index gives an empty name.
    return ds_->d->names.value(index_);
}

fb::ColumnInfo::Type Field::type() const
{
    const auto& cols = ds_->d->columns;
    // An index of -1 or beyond the columns gives Type::Other.
    return index_ >= 0 && index_ < int(cols.size()) ? cols[size_t(index_)].type : Type::Other;
}

QVariant Field::value() const { return ds_->cell(index_); }
bool Field::isNull() const { return value().isNull(); }
QString Field::asString() const { return value().toString(); }
int Field::asInteger() const { return value().toInt(); }
qint64 Field::asLargeInt() const { return value().toLongLong(); }
double Field::asFloat() const { return value().toDouble(); }
QDateTime Field::asDateTime() const { return value().toDateTime(); }

// Allowed only in edit or insert mode. The value goes into the pending row, and the column is
// marked assigned so writeRow writes it and isModified reports true. The model and listeners are
// told the current row changed.
void Field::setValue(const QVariant& value)
{
    Dataset& ds = *ds_;
    if (!ds.isEditing())
        throw Error(QStringLiteral("%1: not in edit or insert mode").arg(ds.name()));
    if (index_ < 0 || index_ >= ds.fieldCount())
        throw Error(QStringLiteral("%1: no such field").arg(ds.name()));
    ds.d->edit[index_] = value;
    ds.d->assigned[size_t(index_)] = true;
    if (ds.d->model)
        ds.d->model->rowChanged(ds.current_);
    emit ds.rowChanged(ds.current_);
}

QString Field::displayText() const
{
    return ds_->displayText(ds_->current_, index_);
}

void Field::setDisplayFormat(const QString& format)
{
    ds_->setDisplayFormat(name(), format);
}

QString Field::displayFormat() const
{
    return ds_->d->formats.value(name());
}

// ------------------------------------------------------------------ Dataset

namespace {

// Every live dataset, oldest first. Datasets are made and destroyed on any thread that owns a
// data module (the load tool runs several), hence the lock.
std::mutex liveMutex;
std::vector<Dataset*>& live()
{
    // A function-local static, touched only while liveMutex is held.
    static std::vector<Dataset*> all;
    return all;
}

}  // namespace

Dataset::Dataset(const QString& name, Kind kind, fb::Transaction& transaction, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>()), kind_(kind), tr_(transaction)
{
    setObjectName(name);
    std::lock_guard<std::mutex> lock(liveMutex);
    live().push_back(this);
}

// Matches by the transaction's address, under the lock.
std::vector<Dataset*> Dataset::allOn(const fb::Transaction& transaction)
{
    std::vector<Dataset*> found;
    std::lock_guard<std::mutex> lock(liveMutex);
    for (Dataset* ds : live())
        if (&ds->tr_ == &transaction)
            found.push_back(ds);
    return found;
}

// Unregisters, leaves its master's detail list and clears its details' master pointer, so no
// dataset keeps a pointer to this one.
Dataset::~Dataset()
{
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        std::erase(live(), this);
    }
    if (master_)
        std::erase(master_->details_, this);
    for (Dataset* detail : details_)
        detail->master_ = nullptr;
}

// Always closes first. The same text keeps the prepared statements. A new text drops the select,
// the key query and the cached write statements, and for kinds other than Table the table to write
// is taken from the text again, with its metadata dropped.
void Dataset::setSql(const QString& sql)
{
    if (isActive())
        close();
    if (sql == sql_)
        return;  // keep the prepared statement
    sql_ = sql;
    d->select.reset();
    d->keyQuery.reset();
    d->statements.clear();
    if (kind_ != Kind::Table) {
        table_ = tableOfSelect(sql);
        d->meta.reset();
    }
}

void Dataset::setTableName(const QString& table)
{
    table_ = table.toUpper();
    d->meta.reset();
    // A Table dataset with no statement of its own reads the whole table.
    if (kind_ == Kind::Table && sql_.isEmpty())
        sql_ = QStringLiteral("SELECT * FROM ") + table_;
}

void Dataset::setKeyGenerator(const QString& generator, KeyGeneration when)
{
    // The name is spliced into the text of nextKey's statement, hence the identifier check.
    if (!generator.isEmpty() && !isIdentifier(generator))
        throw Error(QStringLiteral("%1: bad generator name").arg(name()));
    d->generator = generator;
    d->keyGeneration = when;
}

void Dataset::setUnchangedColumns(const QStringList& columns)
{
    // Replaces the earlier list; names are kept upper-case to match the column names.
    d->unchanged.clear();
    for (const QString& c : columns)
        d->unchanged << c.toUpper();
}

void Dataset::excludeFromStatements(const QStringList& columns)
{
    for (const QString& c : columns)
        d->excluded.insert(c.toUpper());
    // Cached write statements are dropped because the columns they name may no longer all be
    // written.
    d->statements.clear();
}

// Leaves the previous master's list first, so a dataset is never in two detail lists; a null
// master detaches it.
void Dataset::setMaster(Dataset* master, const QStringList& parameters)
{
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    d->masterParams.clear();
    for (const QString& p : parameters)
        d->masterParams << p.toUpper();
    if (master_)
        master_->details_.push_back(this);
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Names are stored upper-case and param() upper-cases too, so their case does not matter.
    d->params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString& name) const
{
    return d->params.value(name.toUpper());
}

void Dataset::setDisplayFormat(const QString& column, const QString& format)
{
    d->formats.insert(column.toUpper(), format);
}

// A pending edit or insert is cancelled, not posted. All prepared statements and the metadata are
// dropped, so the next open prepares everything again.
void Dataset::unprepare()
{
    if (isActive()) {
        if (isEditing())
            cancel();
        close();
    }
    d->select.reset();
    d->keyQuery.reset();
    d->statements.clear();
    d->meta.reset();
}

// Runs the statement without reading rows, reusing the select's prepared statement, and returns
// what execute returns.
int Dataset::execSql()
{
    if (isActive())
        close();
    if (sql_.isEmpty())
        throw Error(QStringLiteral("%1: no statement to run").arg(name()));
    if (!d->select)
        d->select = std::make_unique<fb::Statement>(tr_, sql_);
    fb::Statement& st = *d->select;
    st.clearParameters();
    bindParams(st);
    return st.execute();
}

// ------------------------------------------------------------------ open and close

void Dataset::bindParams(fb::Statement& st) const
{
    // Each parameter the statement names takes the setParam value, except master parameters, which
    // take the master's current field of the same name and override any setParam value. A master
    // without that field gives null.
    for (const QString& p : st.parameterNames()) {
        QVariant v = d->params.value(p);
        if (master_ && d->masterParams.contains(p)) {
            const int i = master_->fieldIndex(p);
            v = i >= 0 ? master_->cell(i) : QVariant();
        }
        st.setParameter(p, v);
    }
}

void Dataset::open()
{
    // An open dataset is not read again; masterChanged and reopenAt close it first.
    if (isActive())
        return;
    if (sql_.isEmpty())
        throw Error(QStringLiteral("%1: no statement to open").arg(name()));
    fire(events.beforeOpen);
    if (!d->select)
        d->select = std::make_unique<fb::Statement>(tr_, sql_);
    fb::Statement& st = *d->select;
    st.clearParameters();
    bindParams(st);
    // The model is put into reset before the buffer is emptied, and is told the reset is over even
    // when the statement fails, so a view is never left mid-reset.
    if (d->model)
        d->model->aboutToReset();
    d->rows.clear();
    d->localKeys.clear();
    ++d->reads;
    try {
        st.open();
    } catch (...) {
        if (d->model)
            d->model->didReset();
        throw;
    }
    d->cursorOpen = true;
    d->columns = st.columns();
    d->names.clear();
    d->index.clear();
    for (size_t i = 0; i < d->columns.size(); ++i) {
        const QString n = d->columns[i].name.toUpper();
        d->names << n;
        d->index.insert(n, int(i));
    }
    // A detail opened from outside forgets the values it was last read for; masterChanged stores
    // the new ones after its own open.
    if (master_)
        d->lastMasterValues.clear();
    // Only the first batch is read now; the cursor stays open for fetchMore.
    fetchMore(fetchBatch_);
    current_ = d->rows.empty() ? -1 : 0;
    bof_ = true;
    eof_ = d->rows.empty();
    state_ = State::Browse;
    if (d->model)
        d->model->didReset();
    emit opened();
    emit stateChanged(state_);
    // Details are told with always=true, so they re-read for the new first row; reopenAt holds
    // this back until it has positioned.
    if (!d->holdDetails)
        notifyDetails(true);
    fire(events.afterOpen);
    fire(events.afterScroll);
}

// Closes the cursor, drops the buffer and any pending row, and makes the dataset inactive. Details
// then lose their master, except while masterChanged is re-reading this dataset, because the
// following open notifies them.
void Dataset::close()
{
    if (!isActive())
        return;
    fire(events.beforeClose);
    if (d->model)
        d->model->aboutToReset();
    if (d->cursorOpen && d->select) {
        d->select->close();
        d->cursorOpen = false;
    }
    d->rows.clear();
    d->edit.clear();
    d->localKeys.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = State::Inactive;
    if (d->model)
        d->model->didReset();
    emit closed();
    emit stateChanged(state_);
    // Iterates over a copy, since a detail may leave or join the list during the call.
    if (!d->suppressDetails)
        for (Dataset* detail : std::vector<Dataset*>(details_))
            detail->masterLost();
    fire(events.afterClose);
}

bool Dataset::canFetchMore() const
{
    return isActive() && d->cursorOpen;
}

// Fetches until `rows` rows are kept or the cursor ends; an end or an error closes the cursor for
// good. Rows this dataset inserted are skipped and do not count, so asking for 50 when the cursor
// yields 3 rows, one of them ours, returns 2 and ends the cursor. Metadata is loaded only when
// such keys exist. The model hears of the whole batch as one insertion.
int Dataset::fetchMore(int rows)
{
    if (!d->cursorOpen || !d->select)
        return 0;
    fb::Statement& st = *d->select;
    const int cols = int(d->columns.size());
    std::vector<Row> fresh;
    const TableMeta* meta = nullptr;
    if (!d->localKeys.isEmpty()) {
        if (!d->meta)
            d->meta = tableMeta(tr_, table_);
        meta = d->meta.get();
    }
    while (int(fresh.size()) < rows) {
        bool more = false;
        try {
            more = st.fetch();
        } catch (...) {
            d->cursorOpen = false;  // a broken cursor is not asked again
            throw;
        }
        if (!more) {
            d->cursorOpen = false;
            break;
        }
        Row r(cols);
        for (int c = 0; c < cols; ++c)
            r[c] = st.value(c);
        // a row we inserted ourselves may show up again in the running cursor
        if (meta && d->localKeys.contains(meta->keyText(r, d->index)))
            continue;
        fresh.push_back(std::move(r));
    }
    if (fresh.empty())
        return 0;
    const int first = int(d->rows.size());
    if (d->model && isActive())
        d->model->aboutToInsert(first, first + int(fresh.size()) - 1);
    for (auto& r : fresh)
        d->rows.push_back(std::move(r));
    if (d->model && isActive())
        d->model->didInsert();
    if (isActive())
        emit rowsInserted(first, int(d->rows.size()) - 1);
    return int(fresh.size());
}

// Reads the rest of the result, 1000 rows at a time, until the cursor ends.
void Dataset::fetchAll()
{
    while (canFetchMore())
        fetchMore(1000);
}

// ------------------------------------------------------------------ navigation

bool Dataset::isEmpty() const
{
    return d->rows.empty();
}

int Dataset::recordCount() const
{
    return int(d->rows.size());
}

void Dataset::checkActive() const
{
    // Navigation and editing throw on a closed dataset instead of acting on an empty buffer.
    if (!isActive())
        throw Error(QStringLiteral("%1: dataset is closed").arg(name()));
}

void Dataset::checkBrowseMode()
{
    // A detail's pending row belongs to the master row that stands now: it is stored (its
    // before-post rules copying this row's key) before this dataset moves or posts.
    for (Dataset* detail : std::vector<Dataset*>(details_))
        if (detail->isActive())
            detail->checkBrowseMode();
    if (!isEditing())
        return;
    if (isModified())
        post();
    else
        cancel();
}

// The pending row is settled even when the position stays. Moving to the same row fires no events.
// Details are told with always=false, so they re-read only when their master values differ.
void Dataset::doScroll(int row)
{
    checkBrowseMode();
    if (row == current_)
        return;
    fire(events.beforeScroll);
    current_ = row;
    emit currentChanged(current_);
    notifyDetails(false);
    fire(events.afterScroll);
}

void Dataset::first()
{
    checkActive();
    // On an empty buffer the pending row is still settled; eof is true only then.
    if (!d->rows.empty())
        doScroll(0);
    else
        checkBrowseMode();
    bof_ = true;
    eof_ = d->rows.empty();
}

void Dataset::last()
{
    checkActive();
    // The whole result is read first, so the last row really is the last.
    fetchAll();
    if (!d->rows.empty())
        doScroll(int(d->rows.size()) - 1);
    else
        checkBrowseMode();
    eof_ = true;
    bof_ = d->rows.empty();
}

void Dataset::next()
{
    checkActive();
    checkBrowseMode();
    // At the end of the buffer one more batch is read; when none comes, eof is set and the
    // position stays.
    if (current_ + 1 >= int(d->rows.size()))
        fetchMore(fetchBatch_);
    if (current_ + 1 < int(d->rows.size())) {
        doScroll(current_ + 1);
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    checkActive();
    checkBrowseMode();
    // Fetched rows are never dropped, so moving back needs no fetch.
    if (current_ > 0) {
        doScroll(current_ - 1);
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

void Dataset::moveTo(int row)
{
    checkActive();
    // Batches are read until the row is buffered or the cursor ends. A row out of range is
    // ignored: no move happens and any pending row stays pending.
    while (row >= int(d->rows.size()) && canFetchMore())
        fetchMore(fetchBatch_);
    if (row < 0 || row >= int(d->rows.size()))
        return;
    doScroll(row);
    bof_ = eof_ = false;
}

bool Dataset::locate(const QString& column, const QVariant& value)
{
    // Searches from the first row with sameValue, reading batches as needed. An unknown column
    // throws; a value not found returns false and leaves the position alone.
    checkActive();
    checkBrowseMode();
    const int c = fieldIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("%1: no field %2").arg(name(), column));
    for (int r = 0;; ++r) {
        if (r >= int(d->rows.size()) && fetchMore(fetchBatch_) == 0)
            return false;
        if (sameValue(d->rows[size_t(r)][c], value)) {
            doScroll(r);
            bof_ = eof_ = false;
            return true;
        }
    }
}

// ------------------------------------------------------------------ master / detail

void Dataset::notifyDetails(bool always)
{
    // With always=true details re-read even for unchanged master values; masterChanged and close
    // use suppressDetails to hold this back.
    if (d->suppressDetails)
        return;
    for (Dataset* detail : std::vector<Dataset*>(details_))
        detail->masterChanged(always);
}

void Dataset::masterChanged(bool always)
{
    if (!isActive())
        return;
    QVariantList values;
    for (const QString& p : d->masterParams) {
        const int i = master_->fieldIndex(p);
        values << (i >= 0 && master_->isActive() ? master_->cell(i) : QVariant());
    }
    // Values equal, nulls included, to those last read for mean no re-read: moving to another
    // master row whose ID is also 7 keeps the rows read for 7, while 8 re-reads. A detail without
    // master parameters skips this test and always re-reads.
    if (!always && !d->lastMasterValues.isEmpty() && values.size() == d->lastMasterValues.size()) {
        bool same = true;
        for (int i = 0; i < values.size() && same; ++i)
            same = sameValue(values[i], d->lastMasterValues[i]) && values[i].isNull() == d->lastMasterValues[i].isNull();
        if (same && !d->masterParams.isEmpty())
            return;
    }
    checkBrowseMode();
    // Every master parameter null means there is no master row, so nothing is read.
    if (!d->masterParams.isEmpty() &&
        std::all_of(values.begin(), values.end(), [](const QVariant& v) { return v.isNull(); })) {
        masterLost();  // no master row: nothing to read
        d->lastMasterValues = values;
        return;
    }
    // re-read: our own details follow when we open again
    d->suppressDetails = true;
    try {
        close();
    } catch (...) {
        d->suppressDetails = false;
        throw;
    }
    d->suppressDetails = false;
    open();
    d->lastMasterValues = values;
}

void Dataset::masterLost()
{
    // A closed detail is left alone; it reads when opened.
    if (!isActive())
        return;
    {
        // a pending row has no master row left to belong to: it is dropped, never stored
        const bool was = d->suppressDetails;
        d->suppressDetails = true;
        cancel();
        d->suppressDetails = was;
    }
    // Without master parameters the rows stay until the master has a row and masterChanged
    // re-reads.
    if (d->masterParams.isEmpty())
        return;  // follows the master without parameters: re-read when the master has a row
    // Every parameter is null now, so the select finds nothing: no need to ask the database.
    if (d->model)
        d->model->aboutToReset();
    if (d->cursorOpen && d->select) {
        d->select->close();
        d->cursorOpen = false;
    }
    d->rows.clear();
    d->localKeys.clear();
    current_ = -1;
    bof_ = eof_ = true;
    d->lastMasterValues.clear();  // whatever the master stands on next is new
    if (d->model)
        d->model->didReset();
    emit currentChanged(current_);
    for (Dataset* detail : std::vector<Dataset*>(details_))
        detail->masterLost();
}

// Re-reads and lands on the row where `column` equals `value`. holdDetails keeps open from
// notifying the details for the first row; they are notified once, after positioning. A null
// value, an unknown column or a value not found leaves the first row current.
void Dataset::reopenAt(const QString& column, const QVariant& value)
{
    checkBrowseMode();
    close();
    d->holdDetails = true;
    try {
        open();
    } catch (...) {
        d->holdDetails = false;
        throw;
    }
    d->holdDetails = false;
    const int c = fieldIndex(column);
    if (c >= 0 && !value.isNull()) {
        for (int r = 0;; ++r) {
            if (r >= int(d->rows.size()) && fetchMore(fetchBatch_) == 0)
                break;
            if (sameValue(d->rows[size_t(r)][c], value)) {
                if (r != current_) {
                    current_ = r;
                    bof_ = eof_ = false;
                    emit currentChanged(current_);
                }
                break;
            }
        }
    }
    notifyDetails(true);
    fire(events.afterScroll);
}

// Counts opens, not fetches.
quint64 Dataset::readCount() const
{
    return d->reads;
}

// ------------------------------------------------------------------ editing

const QVariant& Dataset::cell(int column) const
{
    // While editing, every column reads from the pending row, which belongs to the current row.
    if (column < 0 || column >= int(d->columns.size()))
        return nullValue();
    if (isEditing())
        return d->edit[column];
    if (current_ < 0 || current_ >= int(d->rows.size()))
        return nullValue();
    return d->rows[size_t(current_)][column];
}

bool Dataset::isModified() const
{
    if (!isEditing())
        return false;
    // Only assigned columns count; a key drawn by append leaves the row unmodified.
    return std::find(d->assigned.begin(), d->assigned.end(), true) != d->assigned.end();
}

QVariant Dataset::nextKey()
{
    // Prepared on first use for the generator set then. A query that returns no row gives null.
    if (!d->keyQuery)
        d->keyQuery = std::make_unique<fb::Statement>(
            tr_, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(d->generator));
    fb::Statement& st = *d->keyQuery;
    st.open();
    const QVariant key = st.fetch() ? st.value(0) : QVariant();
    st.close();
    return key;
}

void Dataset::append()
{
    checkActive();
    if (kind_ == Kind::Query)
        throw Error(QStringLiteral("%1: a query cannot be edited").arg(name()));
    // The pending row is settled first. The new row goes after the rows fetched so far, and the
    // rest of the result stays unread.
    checkBrowseMode();
    // The new row goes after the rows fetched so far; the rest of the result stays unread
    // (a row we store shows up once even if the running cursor meets it later).
    fire(events.beforeInsert);
    fire(events.beforeScroll);
    const int row = int(d->rows.size());
    if (d->model)
        d->model->aboutToInsert(row, row);
    // Both the buffered row and the pending row start with every column null.
    d->rows.push_back(Row(int(d->columns.size())));
    if (d->model)
        d->model->didInsert();
    d->edit = Row(int(d->columns.size()));
    d->assigned.assign(d->columns.size(), false);
    d->drawn.assign(d->columns.size(), false);
    current_ = row;
    state_ = State::Insert;
    bof_ = eof_ = false;
    emit rowsInserted(row, row);
    emit stateChanged(state_);
    emit currentChanged(current_);
    // OnNew draws the first key column's value now and marks it drawn, not assigned: it is
    // inserted with the row, but isModified stays false, so a new row left untouched is still
    // cancelled.
    if (d->keyGeneration == KeyGeneration::OnNew) {
        if (!d->meta)
            d->meta = tableMeta(tr_, table_);
        // the key is written with the row, but drawing it is no change of the user's
        const int c = d->meta->key.isEmpty() ? -1 : d->index.value(d->meta->key.first(), -1);
        if (c >= 0) {
            d->edit[c] = nextKey();
            d->drawn[size_t(c)] = true;
        }
    }
    fire(events.onNewRecord);
    notifyDetails(false);
    fire(events.afterInsert);
    fire(events.afterScroll);
}

void Dataset::insert()
{
    // New rows go to the end of the buffer either way; where a grid shows them is its own.
    append();
}

void Dataset::edit()
{
    checkActive();
    // Already editing or inserting: nothing changes.
    if (isEditing())
        return;
    if (kind_ == Kind::Query)
        throw Error(QStringLiteral("%1: a query cannot be edited").arg(name()));
    // An empty dataset starts a new row instead.
    if (d->rows.empty()) {
        append();
        return;
    }
    fire(events.beforeEdit);
    d->edit = d->rows[size_t(current_)];
    d->assigned.assign(d->columns.size(), false);
    d->drawn.assign(d->columns.size(), false);
    state_ = State::Edit;
    emit stateChanged(state_);
    fire(events.afterEdit);
}

// Writes the pending row. Columns written are the writable, non-excluded ones the program
// assigned, plus drawn keys on insert. Inserting NAME and PRICE gives "INSERT INTO T (NAME, PRICE)
// VALUES (:NAME, :PRICE) RETURNING ID", or DEFAULT VALUES when nothing was assigned. Returned keys
// go into the pending row, and while the cursor runs its key text is remembered so fetchMore skips
// that row.
void Dataset::writeRow()
{
    if (!d->meta)
        d->meta = tableMeta(tr_, table_);
    const TableMeta& meta = *d->meta;
    const Row& original = d->rows[size_t(current_)];

    QStringList cols;
    for (int c = 0; c < int(d->columns.size()); ++c) {
        const QString& n = d->names[c];
        if (!meta.isWritable(n) || d->excluded.contains(n))
            continue;
        // An assigned column is written even when it equals the buffer: the buffer may be older
        // than what another workstation stored since. A column nobody assigned is left alone.
        const bool write = d->assigned[size_t(c)] || (state_ == State::Insert && d->drawn[size_t(c)]);
        if (write)
            cols << n;
    }

    if (state_ == State::Insert) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_);
        } else {
            QStringList params;
            for (const QString& c : cols)
                params << ':' + c;
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, cols.join(", "), params.join(", "));
        }
        if (!meta.key.isEmpty()) {
            // keys filled by the database come back with the row
            sql += QStringLiteral(" RETURNING ") + meta.key.join(", ");
        }
        fb::Statement& st = d->statement(tr_, sql);
        for (const QString& c : cols)
            st.setParameter(c, d->edit[d->index.value(c)]);
        st.execute();
        // Key columns the select does not read are skipped.
        for (int k = 0; k < meta.key.size(); ++k) {
            const int c = d->index.value(meta.key[k], -1);
            if (c >= 0)
                d->edit[c] = st.value(k);
        }
        if (d->cursorOpen && !meta.key.isEmpty())
            d->localKeys.insert(meta.keyText(d->edit, d->index));
        return;
    }

    // An update assigning nothing sends no statement at all.
    if (cols.isEmpty())
        return;  // nothing the program changed
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral(" = :") + c;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table_, sets.join(", "));
    // The row is found by the key as it was read, bound under OLD_ names so a key column that is
    // also being set binds separately. Unchanged columns must still hold what was read; IS NOT
    // DISTINCT FROM lets nulls match, e.g. "UPDATE T SET PRICE = :PRICE WHERE ID = :OLD_ID AND
    // STOCK IS NOT DISTINCT FROM :WAS_STOCK".
    QStringList where;
    for (const QString& k : meta.key)
        where << k + QStringLiteral(" = :OLD_") + k;
    QStringList checked;
    // Unchanged columns the dataset does not read are left out of the check.
    for (const QString& c : d->unchanged)
        if (d->index.contains(c)) {
            where << c + QStringLiteral(" IS NOT DISTINCT FROM :WAS_") + c;
            checked << c;
        }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    fb::Statement& st = d->statement(tr_, sql);
    for (const QString& c : cols)
        st.setParameter(c, d->edit[d->index.value(c)]);
    for (const QString& k : meta.key)
        st.setParameter(QStringLiteral("OLD_") + k, original[d->index.value(k)]);
    for (const QString& c : checked)
        st.setParameter(QStringLiteral("WAS_") + c, original[d->index.value(c)]);
    // No row updated while a key was used means another connection changed or deleted the row.
    if (st.execute() == 0 && !meta.key.isEmpty())
        throw RowChanged(QStringLiteral("%1: the row was changed or deleted by another user").arg(name()));
}

// Reads the buffered row again by its key and copies every column the dataset has, picking up
// defaults and trigger results. When no row comes back, the buffer is kept as it was.
void Dataset::readRowFromRefresh(int row)
{
    if (!d->meta)
        d->meta = tableMeta(tr_, table_);
    const TableMeta& meta = *d->meta;
    QStringList where;
    for (const QString& k : meta.key)
        where << k + QStringLiteral(" = :") + k;
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(table_) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    fb::Statement& st = d->statement(tr_, sql);
    Row& target = d->rows[size_t(row)];
    for (const QString& k : meta.key)
        st.setParameter(k, target[d->index.value(k)]);
    st.open();
    if (st.fetch()) {
        const auto& cols = st.columns();
        for (int c = 0; c < int(cols.size()); ++c) {
            const int mine = d->index.value(cols[size_t(c)].name.toUpper(), -1);
            if (mine >= 0)
                target[mine] = st.value(c);
        }
    }
    st.close();
}

void Dataset::post()
{
    checkActive();
    if (!isEditing())
        return;
    fire(events.beforePost);
    // OnPost draws a value for each key column still null and marks it assigned, so it is written.
    if (state_ == State::Insert && d->keyGeneration == KeyGeneration::OnPost) {
        if (!d->meta)
            d->meta = tableMeta(tr_, table_);
        for (const QString& k : d->meta->key) {
            const int c = d->index.value(k, -1);
            if (c >= 0 && d->edit[c].isNull()) {
                d->edit[c] = nextKey();
                d->assigned[size_t(c)] = true;
            }
        }
    }
    // The row and what its after-post rule stores with it are one unit: when the rule fails,
    // nothing of the row stays in the transaction for a later commit to make durable.
    std::optional<fb::Savepoint> unit;
    // A savepoint is taken only when there is an after-post rule to undo with the row.
    if (events.afterPost)
        unit.emplace(tr_);
    // When the write throws, the state and the pending row are untouched, so the user can correct
    // and post again.
    writeRow();  // a refused row stays in edit or insert mode
    const bool inserted = state_ == State::Insert;
    // The buffered row before the write, kept to restore the buffer if the rule fails.
    const Row before = d->rows[size_t(current_)];
    d->rows[size_t(current_)] = d->edit;
    d->edit.clear();
    const quint64 readsBefore = d->reads;
    d->assigned.clear();
    d->drawn.clear();
    state_ = State::Browse;
    try {
        // Query datasets do not re-read; the others pick up what the database filled in.
        if (kind_ != Kind::Query)
            readRowFromRefresh(current_);
        if (d->model)
            d->model->rowChanged(current_);
        emit rowChanged(current_);
        emit stateChanged(state_);
        notifyDetails(true);
        fire(events.afterPost);
    } catch (...) {
        if (unit && unit->isLive()) {
            unit->rollback();
            // An unchanged read count means the buffer still holds our write, so it is undone in
            // place. Otherwise the dataset re-reads, and errors while doing so are ignored so the
            // rule's error is the one thrown.
            if (d->reads == readsBefore) {
                undoStoredRow(inserted, before);
            } else {
                // the rule re-read us meanwhile: read again what the database has now
                try {
                    close();
                    open();
                } catch (...) {
                }
            }
        }
        throw;
    }
    if (unit)
        unit->release();
}

// The next row takes the removed row's place; removing the last of five rows (index 4) makes index
// 3 current, and an empty buffer gives -1.
void Dataset::dropCurrentRow()
{
    const int row = current_;
    if (d->model)
        d->model->aboutToRemove(row);
    d->rows.erase(d->rows.begin() + row);
    if (d->model)
        d->model->didRemove();
    emit rowRemoved(row);
    current_ = d->rows.empty() ? -1 : qMin(row, int(d->rows.size()) - 1);
    emit currentChanged(current_);
}

// Errors here are swallowed, so the caller's rethrow carries the first error.
void Dataset::undoStoredRow(bool inserted, const Row& before)
{
    // The database no longer has the row (or has it as it was): the buffer follows, in browse
    // mode with nothing pending, and the details re-read.
    try {
        if (inserted) {
            dropCurrentRow();
        } else {
            d->rows[size_t(current_)] = before;
            if (d->model)
                d->model->rowChanged(current_);
            emit rowChanged(current_);
        }
        emit stateChanged(state_);
        notifyDetails(true);
    } catch (...) {
        // the first error is the one the user needs to see
    }
}

// An inserted row is dropped from the buffer. An edited row keeps its stored values, and the view
// is asked to repaint it. Details are forced to re-read only when a dropped row moved the
// position.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    fire(events.beforeCancel);
    const bool inserting = state_ == State::Insert;
    d->edit.clear();
    d->assigned.clear();
    state_ = State::Browse;
    if (inserting) {
        dropCurrentRow();
    } else if (d->model) {
        d->model->rowChanged(current_);
    }
    emit stateChanged(state_);
    notifyDetails(inserting);
    fire(events.afterCancel);
}

void Dataset::remove()
{
    checkActive();
    // A pending insert is only cancelled; nothing is deleted.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is thrown away and the stored row is deleted.
    if (state_ == State::Edit)
        cancel();
    if (d->rows.empty())
        throw Error(QStringLiteral("%1: no row to delete").arg(name()));
    if (kind_ == Kind::Query)
        throw Error(QStringLiteral("%1: a query cannot be edited").arg(name()));
    // Pending detail rows are stored under this master row before it goes.
    for (Dataset* detail : std::vector<Dataset*>(details_))
        if (detail->isActive())
            detail->checkBrowseMode();  // stored under this row before it goes
    fire(events.beforeDelete);
    fire(events.beforeScroll);
    if (!d->meta)
        d->meta = tableMeta(tr_, table_);
    const TableMeta& meta = *d->meta;
    // The row is deleted by its key as buffered; the number of rows deleted is not checked.
    QStringList where;
    for (const QString& k : meta.key)
        where << k + QStringLiteral(" = :OLD_") + k;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(table_) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    fb::Statement& st = d->statement(tr_, sql);
    const Row& row = d->rows[size_t(current_)];
    for (const QString& k : meta.key)
        st.setParameter(QStringLiteral("OLD_") + k, row[d->index.value(k)]);
    st.execute();
    // eof is set when this was the only row left.
    eof_ = d->rows.size() <= 1;
    dropCurrentRow();
    notifyDetails(true);
    fire(events.afterDelete);
    fire(events.afterScroll);
}

void Dataset::refreshCurrent()
{
    checkActive();
    // Query datasets and a dataset with no current row have nothing to refresh.
    if (kind_ == Kind::Query || current_ < 0)
        return;
    checkBrowseMode();
    readRowFromRefresh(current_);
    if (d->model)
        d->model->rowChanged(current_);
    emit rowChanged(current_);
    notifyDetails(true);
}

// ------------------------------------------------------------------ fields

Field Dataset::field(const QString& name)
{
    // An unknown name throws only while open; on a closed dataset the Field has index -1 and reads
    // null.
    const int i = fieldIndex(name);
    if (i < 0 && isActive())
        throw Error(QStringLiteral("%1: no field %2").arg(this->name(), name));
    return Field(this, i);
}

bool Dataset::hasField(const QString& name) const
{
    return fieldIndex(name) >= 0;
}

int Dataset::fieldIndex(const QString& name) const
{
    return d->index.value(name.toUpper(), -1);
}

int Dataset::fieldCount() const
{
    return int(d->columns.size());
}

QStringList Dataset::fieldNames() const
{
    return d->names;
}

QVariant Dataset::value(int row, int column) const
{
    if (column < 0 || column >= int(d->columns.size()))
        return {};
    // The current row reads its pending values while editing.
    if (row == current_ && isEditing())
        return d->edit[column];
    if (row < 0 || row >= int(d->rows.size()))
        return {};
    return d->rows[size_t(row)][column];
}

// Formats by column type with the column's display format. Without one, doubles show up to ten
// decimals, integers as they are, timestamps as dd.MM.yyyy HH:mm:ss and dates as dd.MM.yyyy; nulls
// show empty.
QString Dataset::displayText(int row, int column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return {};
    const QString format = d->formats.value(d->names.value(column));
    switch (d->columns[size_t(column)].type) {
    case Type::Double:
        return text::formatNumber(v.toDouble(), format.isEmpty() ? QStringLiteral("0.##########") : format,
                                  text::workstationLocale());
    case Type::SmallInt: case Type::Integer: case Type::BigInt:
        return format.isEmpty() ? v.toString() : text::formatNumber(v.toDouble(), format, text::workstationLocale());
    case Type::Timestamp:
        return v.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : format);
    case Type::Date:
        return v.toDate().toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format);
    default:
        return v.toString();
    }
}

DatasetModel* Dataset::model()
{
    // Created on first request and kept; open, fetch and editing notify it from then on.
    if (!d->model)
        d->model = new DatasetModel(this);
    return d->model;
}

// Expects a pending edit or insert. Empty text discards the pending row and returns false.
// Otherwise the text is stored and posted, and on any failure the pending row is cancelled before
// the error is rethrown.
bool storeTextOrCancel(Dataset& dataset, const QString& column, const QString& text)
{
    if (text.isEmpty()) {
        dataset.cancel();
        return false;
    }
    try {
        dataset.field(column).setValue(text);
        dataset.post();
    } catch (...) {
        dataset.cancel();
        throw;
    }
    return true;
}

}  // namespace sv::ds
