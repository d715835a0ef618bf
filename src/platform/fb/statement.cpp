/*
 * Prepares, binds, executes and reads Firebird statements behind the Statement class.
 * Statement::Impl prepares the text on the transaction's attachment, after :NAME rewriting unless
 * parameters are off. It keeps the server's input and output metadata and one output row buffer
 * laid out from the output metadata. Each execute or open builds a fresh input message from the
 * stored values, choosing message types from the QVariant types and leaving conversion to the
 * engine. value() decodes the current row from the buffer and reads blobs through the same
 * transaction. A weak reference to the connection's Session decides whether handles may still be
 * closed or may only be released.
 */
#include "fb_p.h"
#include "sqltext.h"

#include <ibase.h>

#include <QHash>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace sv::fb {

using namespace Firebird;
using detail::call;
using detail::quietly;

namespace {

// Character set ids of the engine (RDB$CHARACTER_SETS).
constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUnicodeFss = 3;
constexpr unsigned charsetUtf8 = 4;
constexpr unsigned blobSubTypeText = 1;
// The largest payload put into a VARYING input value. Longer values are refused unless the
// parameter is a blob, which blobParameter writes instead.
constexpr int maxVaryingBytes = 32765;

// One input value as it goes into the message; the engine converts it to the parameter's type.
struct Encoded {
    unsigned type = 0;
    unsigned charset = 0;
    QByteArray bytes;  // exactly as laid out in the message (VARYING with its length prefix)
};

// Copies the raw bytes in host layout, with charset 0.
Encoded fixed(unsigned type, const void* data, int size)
{
    return {type, 0, QByteArray(static_cast<const char*>(data), size)};
}

// A 16-bit length in host order is followed by the data, so "abc" becomes 5 bytes: the length 3,
// then a, b and c.
Encoded varying(const QByteArray& data, unsigned charset, const QString& name)
{
    if (data.size() > maxVaryingBytes)
        throw Error(QStringLiteral("Value of parameter :%1 is too long (%2 bytes)").arg(name).arg(data.size()));
    const quint16 length = quint16(data.size());
    Encoded e{SQL_VARYING, charset, QByteArray(reinterpret_cast<const char*>(&length), sizeof length)};
    e.bytes += data;
    return e;
}

Encoded int64(qint64 v) { return fixed(SQL_INT64, &v, sizeof v); }

// For example, 250 ms becomes 2500 units.
ISC_TIME encodeTime(const QTime& t)
{
    // The engine keeps 1/10000 s; QTime holds milliseconds.
    return detail::util()->encodeTime(t.hour(), t.minute(), t.second(), unsigned(t.msec()) * 10);
}

ISC_DATE encodeDate(const QDate& d)
{
    return detail::util()->encodeDate(d.year(), d.month(), d.day());
}

// Invalid dates, times and timestamps count as NULL, just like invalid or null variants.
bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
    }
}

// Chooses the message type from the value; the engine converts to the parameter's own type
// (so "12" reaches an INTEGER as 12, and "abc" fails with the engine's conversion error).
Encoded encode(const QVariant& v, unsigned serverType, const QString& name)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A Bool is sent as BOOLEAN only when the parameter is BOOLEAN; otherwise it is sent as
        // BIGINT 1 or 0 for the engine to convert.
        if (serverType == SQL_BOOLEAN) {
            const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
            return fixed(SQL_BOOLEAN, &b, sizeof b);
        }
        return int64(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every smaller integer type widens to one 64-bit message value.
        return int64(v.toLongLong());
    case QMetaType::ULongLong:
        // Unsigned values above the qint64 maximum cannot be carried and are refused.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw Error(QStringLiteral("Value of parameter :%1 is out of range").arg(name));
        return int64(qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        return fixed(SQL_DOUBLE, &d, sizeof d);
    }
    case QMetaType::QString:
    case QMetaType::QChar:
        return varying(v.toString().toUtf8(), charsetUtf8, name);
    case QMetaType::QByteArray:
        return varying(v.toByteArray(), charsetOctets, name);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Takes the QDateTime's own date and time parts as they are, without any time-zone
        // conversion.
        const ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        return fixed(SQL_TIMESTAMP, &ts, sizeof ts);
    }
    case QMetaType::QDate: {
        const ISC_DATE d = encodeDate(v.toDate());
        return fixed(SQL_TYPE_DATE, &d, sizeof d);
    }
    case QMetaType::QTime: {
        const ISC_TIME t = encodeTime(v.toTime());
        return fixed(SQL_TYPE_TIME, &t, sizeof t);
    }
    default:
        throw Error(QStringLiteral("Unsupported value type %1 for parameter :%2")
                        .arg(QString::fromLatin1(v.typeName()), name));
    }
}

// memcpy reads values at arbitrary message offsets without depending on alignment.
template <typename T>
T readAt(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Turns byte lengths into character counts: 4 for UTF8, 3 for UNICODE_FSS and 1 for any other
// charset.
unsigned bytesPerChar(unsigned charset)
{
    return charset == charsetUtf8 ? 4 : charset == charsetUnicodeFss ? 3 : 1;
}

QVariant scaled(qint64 v, int scale)
{
    if (scale == 0)
        return v;
    // Dividing by an exact power of ten gives the double nearest the decimal (12345 -> 123.45).
    return double(v) / std::pow(10.0, -scale);
}

QDate toDate(ISC_DATE date)
{
    unsigned y, m, d;
    detail::util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime toTime(ISC_TIME time)
{
    unsigned h, m, s, fractions;
    detail::util()->decodeTime(time, &h, &m, &s, &fractions);
    // Divides the 1/10000-second fractions back to milliseconds, dropping anything finer.
    return QTime(int(h), int(m), int(s), int(fractions / 10));
}

QDateTime toDateTime(ISC_DATE date, ISC_TIME time)
{
    return QDateTime(toDate(date), toTime(time));
}

QVariant textValue(const char* data, unsigned byteLength, unsigned charset, unsigned charLength,
                   bool fixedLength)
{
    const QByteArray bytes(data, int(byteLength));
    if (charset == charsetOctets)
        return bytes;
    // Every charset other than OCTETS is decoded as UTF-8.
    QString s = QString::fromUtf8(bytes);
    // CHAR(n) arrives padded to n characters' worth of bytes: keep n characters.
    if (fixedLength)
        while (s.size() > qsizetype(charLength) && s.endsWith(u' '))
            s.chop(1);
    return s;
}

ColumnInfo::Type columnType(unsigned type, int scale)
{
    using T = ColumnInfo::Type;
    // Scaled integers are reported as Double, matching the doubles value() returns for them.
    // BOOLEAN falls to Other.
    if (scale != 0 && (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64))
        return T::Double;
    switch (type) {
    case SQL_SHORT: return T::SmallInt;
    case SQL_LONG: return T::Integer;
    case SQL_INT64: return T::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return T::Double;
    case SQL_TEXT:
    case SQL_VARYING: return T::Text;
    case SQL_TIMESTAMP: return T::Timestamp;
    case SQL_TYPE_DATE: return T::Date;
    case SQL_TYPE_TIME: return T::Time;
    case SQL_BLOB: return T::Blob;
    default: return T::Other;
    }
}

// Where and how a column sits in the output message.
struct Field {
    unsigned type, length, charset, subType;
    int scale;
    unsigned offset, nullOffset;
};

// Releases the held interface when leaving the scope; a null pointer is skipped.
template <typename T>
struct Releaser {
    T* p;
    ~Releaser() { if (p) p->release(); }
};

}  // namespace

struct Statement::Impl {
    // The transaction is not owned; its connection pointer is rechecked at each use.
    Transaction::Impl* tx;
    QString sql;
    detail::ParsedSql parsed;
    // Values are keyed by upper-case name and are kept across executions until clearParameters.
    QHash<QString, QVariant> values;
    IStatement* statement = nullptr;
    IMessageMetadata* input = nullptr;   // as the server describes the parameters
    IMessageMetadata* output = nullptr;  // as the server describes the columns
    // The statement type as the server reports it (isc_info_sql_stmt_*).
    unsigned type = 0;
    std::vector<ColumnInfo> columns;
    std::vector<Field> fields;
    // Sized to the output message length. value() reads from it only while hasRow is set.
    QByteArray row;
    bool hasRow = false;
    IResultSet* cursor = nullptr;
    // Once this expires, handles may only be released, never closed or freed on the server.
    std::weak_ptr<detail::Session> session;  // the attachment the handles belong to

    Impl(Transaction::Impl* transaction, const QString& text, bool withParameters);
    ~Impl();
    void releaseHandles() noexcept;

    IAttachment* attachment() const;
    bool attached() const { return !session.expired(); }
    void requireAttached() const;
    void describeColumns(ThrowStatusWrapper* st);
    IMessageMetadata* inputMessage(ThrowStatusWrapper* st, QByteArray& buffer);
    int execute();
    void open();
    bool fetch();
    void close();
    QVariant value(int column) const;
    QByteArray readBlob(ISC_QUAD id) const;
    Encoded blobParameter(ThrowStatusWrapper* st, const QVariant& v);
};

Statement::Impl::Impl(Transaction::Impl* transaction, const QString& text, bool withParameters)
    : tx(transaction), sql(text)
{
    // Without parameters the text goes to the server unchanged and positionNames stays empty, so
    // any '?' it holds is bound as NULL.
    if (withParameters)
        parsed = detail::parseParameters(text);
    else
        parsed.sql = text;
    // Starts the transaction if needed, because prepare needs a transaction handle.
    ITransaction* tra = tx->requireActive();
    IAttachment* att = attachment();
    session = tx->connection->session;
    const QByteArray utf8 = parsed.sql.toUtf8();
    try {
        call([&](ThrowStatusWrapper* st) {
            statement = att->prepare(st, tra, utf8.size(), utf8.constData(), SQL_DIALECT_V6,
                                     IStatement::PREPARE_PREFETCH_METADATA);
            type = statement->getType(st);
            input = statement->getInputMetadata(st);
            output = statement->getOutputMetadata(st);
            // Zero-filled to the output message length; describeColumns records where each column
            // sits in it.
            row.fill('\0', int(output->getMessageLength(st)));
            describeColumns(st);
        });
    } catch (...) {
        // Releases whatever the failed prepare had already obtained before rethrowing.
        releaseHandles();
        throw;
    }
}

Statement::Impl::~Impl()
{
    releaseHandles();
}

void Statement::Impl::releaseHandles() noexcept
{
    // Releases the cursor first, then both metadata objects, then the statement. The statement is
    // freed on the server only while the attachment lives; otherwise it is only released.
    quietly([&] { close(); });
    if (input)
        input->release();
    if (output)
        output->release();
    if (attached())
        detail::freeStatement(statement);
    else if (statement)
        statement->release();
}

void Statement::Impl::requireAttached() const
{
    if (!attached())
        throw Error(QStringLiteral("The connection this statement was prepared on has been closed"));
}

// Fails if the Connection object is gone or if it is no longer attached.
IAttachment* Statement::Impl::attachment() const
{
    if (!tx->connection)
        throw Error(QStringLiteral("The database connection no longer exists"));
    return tx->connection->requireAttachment();
}

void Statement::Impl::describeColumns(ThrowStatusWrapper* st)
{
    const unsigned count = output->getCount(st);
    columns.resize(count);
    fields.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        fields[i] = Field{output->getType(st, i), output->getLength(st, i), output->getCharSet(st, i),
                          unsigned(output->getSubType(st, i)), output->getScale(st, i),
                          output->getOffset(st, i), output->getNullOffset(st, i)};
        ColumnInfo& c = columns[i];
        c.name = QString::fromUtf8(output->getAlias(st, i));
        c.relation = QString::fromUtf8(output->getRelation(st, i));
        c.field = QString::fromUtf8(output->getField(st, i));
        const unsigned t = output->getType(st, i);
        c.scale = output->getScale(st, i);
        c.type = columnType(t, c.scale);
        // Text lengths are in characters: VARCHAR(10) in UTF8 has 40 bytes, giving 40 / 4 = 10.
        c.length = t == SQL_TEXT || t == SQL_VARYING
                       ? int(output->getLength(st, i) / bytesPerChar(output->getCharSet(st, i)))
                       : 0;
        c.nullable = output->isNullable(st, i);
    }
}

// Builds the input message for the current values; null when the statement has no parameters.
IMessageMetadata* Statement::Impl::inputMessage(ThrowStatusWrapper* st, QByteArray& buffer)
{
    const unsigned count = input->getCount(st);
    if (count == 0)
        return nullptr;
    std::vector<std::optional<Encoded>> encoded(count);
    IMetadataBuilder* builder = input->getBuilder(st);
    Releaser<IMetadataBuilder> builderGuard{builder};
    for (unsigned i = 0; i < count; ++i) {
        // Position i is matched to the i-th '?' of the rewritten text. It stays NULL when its name
        // is empty, when it lies past positionNames, or when no value was set for its name.
        const QString name = i < parsed.positionNames.size() ? parsed.positionNames[i] : QString();
        const QVariant v = name.isEmpty() ? QVariant() : values.value(name);
        if (isNullValue(v))
            continue;
        const unsigned serverType = input->getType(st, i);
        // Only string and byte-array values bound to a BLOB parameter become blobs; other values
        // are sent as they are, for the engine to convert.
        const bool blobData = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
        encoded[i] = serverType == SQL_BLOB && blobData ? blobParameter(st, v) : encode(v, serverType, name);
        const Encoded& e = *encoded[i];
        builder->setType(st, i, e.type);
        // The message describes the encoded value rather than the server's parameter, so subtype
        // and scale are zeroed. A VARYING length excludes its 2-byte prefix.
        builder->setSubType(st, i, 0);
        builder->setScale(st, i, 0);
        builder->setCharSet(st, i, e.charset);
        builder->setLength(st, i, e.type == SQL_VARYING ? e.bytes.size() - 2 : e.bytes.size());
    }
    IMessageMetadata* message = builder->getMetadata(st);
    try {
        // Offsets come from the rebuilt metadata. Each null flag is -1 for a missing value and 0
        // when bytes are copied.
        buffer.fill('\0', int(message->getMessageLength(st)));
        for (unsigned i = 0; i < count; ++i) {
            const ISC_SHORT nullFlag = encoded[i] ? 0 : -1;
            std::memcpy(buffer.data() + message->getNullOffset(st, i), &nullFlag, sizeof nullFlag);
            if (encoded[i])
                std::memcpy(buffer.data() + message->getOffset(st, i), encoded[i]->bytes.constData(),
                            size_t(encoded[i]->bytes.size()));
        }
    } catch (...) {
        // On failure the message is released here; on success the caller's Releaser owns it.
        message->release();
        throw;
    }
    return message;
}

int Statement::Impl::execute()
{
    requireAttached();
    // Any open cursor is closed first, so re-executing never leaves an earlier result set open.
    close();
    hasRow = false;
    ITransaction* tra = tx->requireActive();
    return call([&](ThrowStatusWrapper* st) {
        QByteArray buffer;
        IMessageMetadata* in = inputMessage(st, buffer);
        Releaser<IMessageMetadata> inGuard{in};
        // Statements with output columns get their one result row written into row, which value()
        // can read right away.
        const bool returnsRow = !columns.empty();
        statement->execute(st, tra, in, in ? buffer.data() : nullptr, returnsRow ? output : nullptr,
                           returnsRow ? row.data() : nullptr);
        hasRow = returnsRow;
        // The number of records the statement affected, as the server reports it.
        return int(statement->getAffectedRecords(st));
    });
}

void Statement::Impl::open()
{
    requireAttached();
    close();
    ITransaction* tra = tx->requireActive();
    call([&](ThrowStatusWrapper* st) {
        QByteArray buffer;
        IMessageMetadata* in = inputMessage(st, buffer);
        Releaser<IMessageMetadata> inGuard{in};
        cursor = statement->openCursor(st, tra, in, in ? buffer.data() : nullptr, output, 0);
    });
}

bool Statement::Impl::fetch()
{
    if (!cursor)
        throw Error(QStringLiteral("The statement has no open cursor"));
    requireAttached();
    const int result = call([&](ThrowStatusWrapper* st) { return cursor->fetchNext(st, row.data()); });
    hasRow = result == IStatus::RESULT_OK;
    // At end of data the cursor is closed, so isOpen becomes false and a further fetch throws.
    if (!hasRow)
        close();
    return hasRow;
}

void Statement::Impl::close()
{
    hasRow = false;
    if (!cursor)
        return;
    IResultSet* rs = std::exchange(cursor, nullptr);
    // With the attachment gone, the cursor is only released, because closing it would call into
    // the client library.
    if (!attached()) {
        rs->release();
        return;
    }
    // A cursor whose transaction has ended fails to close; it is gone either way.
    try {
        call([&](ThrowStatusWrapper* st) { rs->close(st); });  // releases on success
    } catch (const Error&) {
        rs->release();
    }
}

// Blobs are read in the statement's transaction and fail once that transaction has ended.
QByteArray Statement::Impl::readBlob(ISC_QUAD id) const
{
    if (!tx->handle)
        throw Error(QStringLiteral("The transaction that read the blob has ended"));
    IAttachment* att = attachment();
    QByteArray data;
    call([&](ThrowStatusWrapper* st) {
        IBlob* blob = att->openBlob(st, tx->handle, &id, 0, nullptr);
        try {
            char chunk[16384];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
                // Any result other than a full or partial segment ends the loop, which is how the
                // end of the blob is reached.
                if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                    break;
                data.append(chunk, int(got));
            }
            blob->close(st);  // releases on success
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return data;
}

// Blob parameters are written as blobs: text may exceed what a VARCHAR value can carry.
Encoded Statement::Impl::blobParameter(ThrowStatusWrapper* st, const QVariant& v)
{
    const QByteArray data = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    ISC_QUAD id{};
    // The blob is created in the active transaction, and id receives the identifier sent as the
    // parameter value.
    IBlob* blob = attachment()->createBlob(st, tx->requireActive(), &id, 0, nullptr);
    try {
        constexpr qsizetype segment = 32768;
        // For example, 70000 bytes go in segments of 32768, 32768 and 4464; empty data writes no
        // segment and leaves an empty blob.
        for (qsizetype at = 0; at < data.size(); at += segment)
            blob->putSegment(st, unsigned(qMin(segment, data.size() - at)), data.constData() + at);
        blob->close(st);  // releases on success
    } catch (...) {
        // Cancel discards the partly written blob, and its own failure is ignored.
        quietly([&] { blob->cancel(st); });
        throw;
    }
    return fixed(SQL_BLOB, &id, sizeof id);
}

QVariant Statement::Impl::value(int column) const
{
    if (column < 0 || column >= int(columns.size()))
        throw Error(QStringLiteral("Column index %1 out of range").arg(column));
    if (!hasRow)
        throw Error(QStringLiteral("The statement has no current row"));
    const Field& f = fields[size_t(column)];
    const char* p = row.constData() + f.offset;
    // A nonzero null flag gives an invalid QVariant.
    if (readAt<ISC_SHORT>(row.constData() + f.nullOffset))
        return {};
    switch (f.type) {
    // Unscaled SMALLINT and INTEGER come back as int; scaled ones come back as double.
    case SQL_SHORT: return f.scale ? scaled(readAt<ISC_SHORT>(p), f.scale) : QVariant(int(readAt<ISC_SHORT>(p)));
    case SQL_LONG: return f.scale ? scaled(readAt<ISC_LONG>(p), f.scale) : QVariant(int(readAt<ISC_LONG>(p)));
    // BIGINT always goes through scaled, so scale 0 yields a qint64.
    case SQL_INT64: return scaled(readAt<ISC_INT64>(p), f.scale);
    case SQL_FLOAT: return double(readAt<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return readAt<double>(p);
    case SQL_BOOLEAN: return readAt<FB_BOOLEAN>(p) != FB_FALSE;
    case SQL_TEXT:
        return textValue(p, f.length, f.charset, f.length / bytesPerChar(f.charset), true);
    case SQL_VARYING:
        // A VARYING value is its 16-bit length followed by that many bytes.
        return textValue(p + sizeof(quint16), readAt<quint16>(p), f.charset, 0, false);
    case SQL_TIMESTAMP: {
        const auto ts = readAt<ISC_TIMESTAMP>(p);
        return toDateTime(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_TYPE_DATE: return toDate(readAt<ISC_DATE>(p));
    case SQL_TYPE_TIME: return toTime(readAt<ISC_TIME>(p));
    case SQL_BLOB: {
        // The blob is read from the server on every call.
        const QByteArray data = readBlob(readAt<ISC_QUAD>(p));
        // Text subtype blobs are decoded as UTF-8; any other subtype is returned as bytes.
        return f.subType == blobSubTypeText ? QVariant(QString::fromUtf8(data)) : QVariant(data);
    }
    default:
        throw Error(QStringLiteral("Column %1 has an unsupported type (%2)").arg(columns[size_t(column)].name).arg(f.type));
    }
}

Statement::Statement(Transaction& transaction, const QString& sql)
    : impl_(std::make_unique<Impl>(transaction.impl(), sql, true))
{
}

Statement::~Statement() = default;

QString Statement::sql() const { return impl_->sql; }
QStringList Statement::parameterNames() const { return impl_->parsed.names; }

bool Statement::hasParameter(const QString& name) const
{
    return impl_->parsed.names.contains(name.toUpper());
}

void Statement::setParameter(const QString& name, const QVariant& value)
{
    const QString key = name.toUpper();
    // Unknown names are rejected; a known name keeps the latest value set for it.
    if (!impl_->parsed.names.contains(key))
        throw Error(QStringLiteral("Unknown parameter :%1 in statement: %2").arg(name, impl_->sql));
    impl_->values.insert(key, value);
}

void Statement::clearParameters() { impl_->values.clear(); }

bool Statement::isSelect() const
{
    return impl_->type == isc_info_sql_stmt_select || impl_->type == isc_info_sql_stmt_select_for_upd;
}

const std::vector<ColumnInfo>& Statement::columns() const { return impl_->columns; }

// Returns the first column whose alias matches case-insensitively, or -1 when none does.
int Statement::columnIndex(const QString& name) const
{
    const auto& cols = impl_->columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Statement::execute() { return impl_->execute(); }
void Statement::open() { impl_->open(); }
bool Statement::fetch() { return impl_->fetch(); }
void Statement::close() { impl_->close(); }
bool Statement::isOpen() const { return impl_->cursor != nullptr; }
QVariant Statement::value(int column) const { return impl_->value(column); }

QVariant Statement::value(const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw Error(QStringLiteral("No column %1 in statement: %2").arg(column, impl_->sql));
    return impl_->value(index);
}

QVariant Transaction::selectValue(const QString& sql)
{
    // Runs without :NAME parsing and returns the first column of the first row, or an invalid
    // QVariant when there is no row.
    Statement::Impl statement(impl_.get(), sql, false);
    statement.open();
    return statement.fetch() ? statement.value(0) : QVariant();
}

int run(Transaction& transaction, const QString& sql, Parameters params)
{
    Statement st(transaction, sql);
    // Every name given must appear in the SQL, or setParameter throws before anything runs.
    for (const auto& [name, value] : params)
        st.setParameter(QLatin1String(name), value);
    return st.execute();
}

QVariant firstValue(Transaction& transaction, const QString& sql, Parameters params)
{
    Statement st(transaction, sql);
    for (const auto& [name, value] : params)
        st.setParameter(QLatin1String(name), value);
    st.open();
    QVariant v;
    if (st.fetch())
        v = st.value(0);
    // The cursor is closed explicitly so that no result set stays open after the first row is
    // read.
    st.close();
    return v;
}

}  // namespace sv::fb
