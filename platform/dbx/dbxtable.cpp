/*
 * Converts tables between their JSON wire form and DbxTable, and gives DbxTable its builder and
 * forward-only reader. The wire form is column-major: a "table" array of 13-entry property arrays,
 * then one member per column holding that column's values in row order. fromJson checks the whole
 * shape first (properties, duplicate or extra names, equal value counts) and then decodes one
 * column at a time through decodeValue or a StringCache. toJson does the reverse through
 * encodeValue. Structure errors raise EDBXError, while a bad single value raises EConvertError
 * naming its column and row.
 */
#include "platform/dbx/dbxtable.h"

#include "platform/dbx/jsontext.h"
#include "platform/system/exception.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringDecoder>
#include <QTime>

#include <boost/json.hpp>

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace json = boost::json;

// The accepted codes match the cases of decodeValue and encodeValue, so a column that passes this
// check never reaches their "unknown type" failure.
bool TDBXDataTypes::isKnown(int type)
{
    switch (type) {
    case AnsiStringType:
    case DateType:
    case BlobType:
    case BooleanType:
    case Int16Type:
    case Int32Type:
    case DoubleType:
    case BcdType:
    case TimeType:
    case DateTimeType:
    case Int64Type:
    case TimeStampType:
    case CurrencyType:
    case WideStringType:
    case UInt16Type:
    case UInt32Type:
    case UInt64Type:
    case SingleType:
    case Int8Type:
    case UInt8Type:
    case BinaryBlobType:
        return true;
    default:
        return false;
    }
}

namespace {

// The number of properties in each entry of the "table" array, in the order decodeColumn reads
// them and toJson writes them.
const int kColumnInfoLength = 13;

// Value-level failures raise EConvertError with the column name and 0-based row, for example
// "Column FIYAT, row 3: number expected, got string".
[[noreturn]] void badValue(const DbxColumn &column, qsizetype row, const QString &what)
{
    throw EConvertError(QStringLiteral("Column %1, row %2: %3").arg(column.name).arg(row).arg(what));
}

// Also never returns: badValue always throws, so callers can use it as the last statement of a
// switch case.
[[noreturn]] void wrongKind(const DbxColumn &column, qsizetype row, const char *expected,
                            const json::value &v)
{
    badValue(
        column, row,
        QStringLiteral("%1 expected, got %2").arg(QLatin1String(expected), QLatin1String(jsonKindName(v))));
}

// Fixed-width digits; -1 when a character is not a digit.
int digits(const char *p, int count)
{
    // The width is exact, so "2026-3-05" fails the length or separator check before it gets here.
    // A sign or space counts as a non-digit.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        n = n * 10 + (p[i] - '0');
    }
    return n;
}

// The size must be exactly 10. QDate then rejects days that do not exist: "2026-02-30" passes the
// digit checks but is invalid.
bool parseDate(const char *p, size_t size, QDate &date)
{
    if (size != 10 || p[4] != '-' || p[7] != '-')
        return false;
    const int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    date = QDate(y, m, d);
    return date.isValid();
}

// hh:nn:ss with an optional fraction (milliseconds are kept).
bool parseTime(const char *p, size_t size, QTime &time)
{
    // Anything past eight characters must be "." followed by at least one digit. A bare trailing
    // "." and a trailing "Z" are both rejected.
    if (size < 8 || p[2] != ':' || p[5] != ':')
        return false;
    const int h = digits(p, 2), n = digits(p + 3, 2), s = digits(p + 6, 2);
    if (h < 0 || n < 0 || s < 0)
        return false;
    int ms = 0;
    if (size > 8) {
        if (p[8] != '.' || size == 9)
            return false;
        // The fraction is read as a decimal: ".5" gives 500 ms and ".005" gives 5 ms. From the
        // fourth digit on, scale is 0, so those digits are checked but add nothing.
        int scale = 100;
        for (size_t i = 9; i < size; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            ms += (p[i] - '0') * scale;
            scale /= 10;
        }
    }
    time = QTime(h, n, s, ms);
    return time.isValid();
}

// The DataSnap form: date, " hh:nn:ss" when not midnight, "." and milliseconds as an unpadded
// integer. The separator may be "T", and the fraction may be missing, as other writers do.
bool parseTimeStamp(const char *p, size_t size, QDateTime &dateTime)
{
    QDate date;
    // The date is checked on its first ten characters only; whatever follows decides the time.
    if (size < 10 || !parseDate(p, 10, date))
        return false;
    size_t i = 10;
    int h = 0, n = 0, s = 0, ms = 0;
    // With no separator the time stays midnight, as in "2026-04-04.0".
    if (i < size && (p[i] == ' ' || p[i] == 'T')) {
        if (size < i + 9 || p[i + 3] != ':' || p[i + 6] != ':')
            return false;
        h = digits(p + i + 1, 2);
        n = digits(p + i + 4, 2);
        s = digits(p + i + 7, 2);
        if (h < 0 || n < 0 || s < 0)
            return false;
        i += 9;
    }
    if (i < size) {
        // Unlike parseTime, the fraction is an unpadded integer of one to three digits. In
        // "…14:30:05.5", digits("5", 1) gives 5 ms, not 500.
        if (p[i] != '.' || size == i + 1 || size > i + 4)
            return false;
        ms = digits(p + i + 1, int(size - i - 1));
        if (ms < 0)
            return false;
    }
    const QTime time(h, n, s, ms);
    if (!time.isValid())
        return false;
    dateTime = QDateTime(date, time);
    return dateTime.isValid();
}

} // namespace

// Output that parseTimeStamp reads back to the same date and time, down to the millisecond.
QString timeStampText(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    QString text = dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
    // The clock part is left out only at exactly 00:00:00, whatever the milliseconds. A time of
    // 00:00:00.250 gives "yyyy-MM-dd.250".
    if (time.hour() || time.minute() || time.second())
        text += time.toString(QStringLiteral(" hh:mm:ss"));
    // The milliseconds are never padded: 5 ms gives ".5", 50 ms gives ".50" and 0 gives ".0".
    return text + QLatin1Char('.') + QString::number(time.msec());
}

namespace {

[[noreturn]] void outOfRange(const DbxColumn &column, qsizetype row, const json::value &v)
{
    badValue(column, row,
             QStringLiteral("integer %1 out of range").arg(QString::fromStdString(json::serialize(v))));
}

qlonglong integerInRange(const DbxColumn &column, qsizetype row, const json::value &v, qlonglong low,
                         qlonglong high)
{
    // Boost keeps a number in uint64 only when it is above the int64 maximum, which is above every
    // high bound used here. Such a value is therefore always out of range.
    if (v.is_uint64())
        outOfRange(column, row, v);
    if (!v.is_int64())
        wrongKind(column, row, "integer", v);
    const auto n = v.get_int64();
    if (n < low || n > high)
        outOfRange(column, row, v);
    return n;
}

// Binary values travel as a JSON array with one integer per byte. An empty array gives an empty
// QByteArray, not a null value.
QByteArray decodeBytes(const DbxColumn &column, qsizetype row, const json::value &v)
{
    if (!v.is_array())
        wrongKind(column, row, "byte array", v);
    const auto &bytes = v.get_array();
    QByteArray blob(qsizetype(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (!bytes[i].is_int64() || bytes[i].get_int64() < 0 || bytes[i].get_int64() > 255)
            badValue(column, row, QStringLiteral("byte %1 is not a value from 0 to 255").arg(qsizetype(i)));
        blob[qsizetype(i)] = char(bytes[i].get_int64());
    }
    return blob;
}

bool isWideMemo(const DbxColumn &column)
{
    return column.type == TDBXDataTypes::BlobType && column.subType == TDBXDataTypes::WideMemoSubType;
}

// Returns an invalid QVariant for JSON null in any column type. Otherwise the value has the C++
// type listed for the column type in the header, or the call throws.
QVariant decodeValue(const DbxColumn &column, qsizetype row, const json::value &v)
{
    if (v.is_null())
        return QVariant();
    switch (column.type) {
    case TDBXDataTypes::AnsiStringType:
    case TDBXDataTypes::WideStringType:
        if (!v.is_string())
            wrongKind(column, row, "string", v);
        return jsonString(v.get_string());
    case TDBXDataTypes::Int8Type:
        return int(integerInRange(column, row, v, -128, 127));
    case TDBXDataTypes::UInt8Type:
        return int(integerInRange(column, row, v, 0, 255));
    case TDBXDataTypes::Int16Type:
        return int(integerInRange(column, row, v, std::numeric_limits<qint16>::min(),
                                  std::numeric_limits<qint16>::max()));
    case TDBXDataTypes::UInt16Type:
        return int(integerInRange(column, row, v, 0, std::numeric_limits<quint16>::max()));
    case TDBXDataTypes::Int32Type:
        return int(integerInRange(column, row, v, std::numeric_limits<qint32>::min(),
                                  std::numeric_limits<qint32>::max()));
    case TDBXDataTypes::UInt32Type:
        return integerInRange(column, row, v, 0, std::numeric_limits<quint32>::max());
    case TDBXDataTypes::Int64Type:
        if (!v.is_int64())
            wrongKind(column, row, "64-bit integer", v);
        return qlonglong(v.get_int64());
    // Kept as a signed 64-bit field: a value above its range fails the table rather than wrapping.
    case TDBXDataTypes::UInt64Type:
        // The upper bound is the qlonglong maximum, not the quint64 one. A larger value is a
        // uint64 and is rejected by integerInRange.
        return integerInRange(column, row, v, 0, std::numeric_limits<qlonglong>::max());
    case TDBXDataTypes::DoubleType:
    case TDBXDataTypes::SingleType:
    case TDBXDataTypes::BcdType:
    case TDBXDataTypes::CurrencyType:
        if (v.is_double()) {
            // The parser reads a number beyond the double range as an infinity.
            if (!std::isfinite(v.get_double()))
                badValue(column, row, QStringLiteral("number out of range"));
            return v.get_double();
        }
        // Integers are accepted in floating columns because JSON writers drop ".0": 12 arrives as
        // int64 and becomes 12.0.
        if (v.is_int64())
            return double(v.get_int64());
        if (v.is_uint64())
            return double(v.get_uint64());
        wrongKind(column, row, "number", v);
    case TDBXDataTypes::BooleanType:
        if (!v.is_bool())
            wrongKind(column, row, "boolean", v);
        return v.get_bool();
    case TDBXDataTypes::DateType: {
        if (!v.is_string())
            wrongKind(column, row, "date text", v);
        QDate date;
        if (!parseDate(v.get_string().data(), v.get_string().size(), date))
            badValue(column, row, QStringLiteral("'%1' is not a date").arg(jsonString(v.get_string())));
        return date;
    }
    case TDBXDataTypes::TimeType: {
        if (!v.is_string())
            wrongKind(column, row, "time text", v);
        QTime time;
        if (!parseTime(v.get_string().data(), v.get_string().size(), time))
            badValue(column, row, QStringLiteral("'%1' is not a time").arg(jsonString(v.get_string())));
        return time;
    }
    case TDBXDataTypes::DateTimeType:
    case TDBXDataTypes::TimeStampType: {
        if (!v.is_string())
            wrongKind(column, row, "date-time text", v);
        QDateTime dateTime;
        if (!parseTimeStamp(v.get_string().data(), v.get_string().size(), dateTime))
            badValue(column, row, QStringLiteral("'%1' is not a date-time").arg(jsonString(v.get_string())));
        return dateTime;
    }
    case TDBXDataTypes::BlobType:
    case TDBXDataTypes::BinaryBlobType: {
        const QByteArray bytes = decodeBytes(column, row, v);
        // Only a Blob of the wide-memo sub-type becomes text. A BinaryBlob, or a Blob of any other
        // sub-type, stays bytes.
        if (!isWideMemo(column))
            return bytes;
        // Each UTF-16 code unit takes two bytes, so an odd count cannot be decoded.
        if (bytes.size() % 2)
            badValue(column, row, QStringLiteral("a wide memo of an odd number of bytes"));
        QStringDecoder utf16le(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return QString(utf16le(bytes));
    }
    }
    badValue(column, row, QStringLiteral("unknown type %1").arg(column.type));
}

// Writes one value in the form decodeValue reads back. The column's type, not the variant's type,
// chooses the JSON kind, and a variant that cannot convert raises EConvertError.
json::value encodeValue(const DbxColumn &column, qsizetype row, const QVariant &v)
{
    // A null variant becomes JSON null for every column type, including non-nullable columns.
    if (v.isNull())
        return nullptr;
    bool ok = true;
    auto fail = [&](const char *expected) {
        badValue(column, row,
                 QStringLiteral("%1 cannot be written as %2")
                     .arg(QLatin1String(v.typeName()), QLatin1String(expected)));
    };
    switch (column.type) {
    case TDBXDataTypes::AnsiStringType:
    case TDBXDataTypes::WideStringType: {
        const QByteArray utf8 = v.toString().toUtf8();
        return json::string(json::string_view(utf8.constData(), size_t(utf8.size())));
    }
    case TDBXDataTypes::Int8Type:
    case TDBXDataTypes::UInt8Type:
    case TDBXDataTypes::Int16Type:
    case TDBXDataTypes::UInt16Type:
    case TDBXDataTypes::Int32Type: {
        const int n = v.toInt(&ok);
        if (!ok)
            fail("an integer");
        return n;
    }
    // UInt32 and UInt64 go out as signed 64-bit integers, matching the qlonglong that decoding
    // produces for them.
    case TDBXDataTypes::UInt32Type:
    case TDBXDataTypes::Int64Type:
    case TDBXDataTypes::UInt64Type: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            fail("a 64-bit integer");
        return std::int64_t(n);
    }
    case TDBXDataTypes::DoubleType:
    case TDBXDataTypes::SingleType:
    case TDBXDataTypes::BcdType:
    case TDBXDataTypes::CurrencyType: {
        const double d = v.toDouble(&ok);
        if (!ok)
            fail("a number");
        return d;
    }
    case TDBXDataTypes::BooleanType:
        if (v.typeId() != QMetaType::Bool && !v.canConvert<bool>())
            fail("a boolean");
        return v.toBool();
    case TDBXDataTypes::DateType: {
        // A QDateTime is accepted for a date column and keeps only its date. Anything else goes
        // through toDate, and an invalid result fails.
        const QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (!date.isValid())
            fail("a date");
        return json::string(date.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    }
    case TDBXDataTypes::TimeType: {
        const QTime time = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
        if (!time.isValid())
            fail("a time");
        // Milliseconds are written zero-padded only when non-zero. parseTime reads ".005" back as
        // 5 ms.
        const QString format = time.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss");
        return json::string(time.toString(format).toStdString());
    }
    case TDBXDataTypes::DateTimeType:
    case TDBXDataTypes::TimeStampType: {
        // A QDate stands for midnight of that day, so it is written as "yyyy-MM-dd.0".
        const QDateTime dateTime = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!dateTime.isValid())
            fail("a date-time");
        return json::string(timeStampText(dateTime).toStdString());
    }
    case TDBXDataTypes::BlobType:
    case TDBXDataTypes::BinaryBlobType: {
        QByteArray bytes;
        // Writes each code unit low byte first, giving the UTF-16LE bytes that decodeValue turns
        // back into a QString.
        if (isWideMemo(column)) {
            if (v.typeId() != QMetaType::QString)
                fail("a wide memo");
            const QString text = v.toString();
            bytes.reserve(text.size() * 2);
            for (const QChar c : text)
                bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        } else {
            if (v.typeId() != QMetaType::QByteArray)
                fail("bytes");
            bytes = v.toByteArray();
        }
        json::array array;
        array.reserve(size_t(bytes.size()));
        for (const char c : bytes)
            array.push_back(std::int64_t(static_cast<unsigned char>(c)));
        return array;
    }
    }
    // Reached only for a type code outside the switch. fail throws, and the return is there only
    // to complete the function.
    fail("a known type");
    return nullptr;
}

// Text columns repeat themselves (units, brands, groups): one shared QString per distinct value saves
// a conversion and an allocation each. Columns of mostly distinct values stop asking early.
class StringCache
{
public:
    // Returns the shared QVariant for a string already seen in this column, and otherwise converts
    // the string and remembers it. Empty strings and a disabled cache always convert anew.
    QVariant get(const json::string &text)
    {
        const std::string_view key(text.data(), text.size());
        if (!m_enabled || key.empty())
            return jsonString(text);
        ++m_lookups;
        if (auto it = m_strings.find(key); it != m_strings.end())
            return it->second;
        QVariant value = jsonString(text);
        m_strings.emplace(key, value);
        // Gives up once more than 64 distinct strings have been seen and each has been asked for
        // fewer than twice on average. With 65 distinct strings after 100 lookups, 130 > 100 and
        // the map is freed.
        if (m_strings.size() > 64 && m_strings.size() * 2 > m_lookups) {
            m_enabled = false;
            m_strings.clear();
        }
        return value;
    }

private:
    // The keys view the JSON text itself, so a cache must not outlive the parsed value it was
    // filled from. fromJson keeps each cache inside one column's loop.
    std::unordered_map<std::string_view, QVariant> m_strings;
    size_t m_lookups = 0;
    bool m_enabled = true;
};

// Accepts only an int64 that fits in int. A float such as 30.0, or a uint64, is reported with its
// JSON kind.
int intInfo(const json::array &info, size_t i, const char *what, size_t column)
{
    if (!info[i].is_int64() || info[i].get_int64() < std::numeric_limits<int>::min() ||
        info[i].get_int64() > std::numeric_limits<int>::max())
        throw EDBXError(QStringLiteral("Table column %1: %2 must be an integer, got %3")
                            .arg(column)
                            .arg(QLatin1String(what), QLatin1String(jsonKindName(info[i]))));
    return int(info[i].get_int64());
}

bool boolInfo(const json::array &info, size_t i, const char *what, size_t column)
{
    if (!info[i].is_bool())
        throw EDBXError(QStringLiteral("Table column %1: %2 must be true or false, got %3")
                            .arg(column)
                            .arg(QLatin1String(what), QLatin1String(jsonKindName(info[i]))));
    return info[i].get_bool();
}

// Reads one 13-entry property array in the fixed order name, type, ordinal, sub-type, scale, size,
// precision, child position, nullable, hidden, parameter direction, value parameter, literal.
DbxColumn decodeColumn(const json::value &entry, size_t index)
{
    if (!entry.is_array() || entry.get_array().size() != kColumnInfoLength)
        throw EDBXError(QStringLiteral("Table column %1: an array of %2 column properties expected")
                            .arg(index)
                            .arg(kColumnInfoLength));
    const json::array &info = entry.get_array();
    if (!info[0].is_string() || info[0].get_string().empty())
        throw EDBXError(QStringLiteral("Table column %1: the name must be a non-empty string").arg(index));
    DbxColumn column;
    column.name = jsonString(info[0].get_string());
    // The values of each column sit under the column's name next to the "table" member, so a
    // column named "table" would collide with the property list.
    if (column.name == QLatin1String("table"))
        throw EDBXError(QStringLiteral("Table column %1: \"table\" cannot name a column").arg(index));
    // Unknown codes are rejected here, while the table is still being read, rather than on the
    // first value of that column.
    column.type = intInfo(info, 1, "the type", index);
    if (!TDBXDataTypes::isKnown(column.type))
        throw EDBXError(
            QStringLiteral("Table column %1: unknown DBX type code %2").arg(column.name).arg(column.type));
    column.ordinal = intInfo(info, 2, "the ordinal", index);
    column.subType = intInfo(info, 3, "the sub-type", index);
    column.scale = intInfo(info, 4, "the scale", index);
    column.size = intInfo(info, 5, "the size", index);
    column.precision = intInfo(info, 6, "the precision", index);
    column.childPosition = intInfo(info, 7, "the child position", index);
    column.nullable = boolInfo(info, 8, "nullable", index);
    column.hidden = boolInfo(info, 9, "hidden", index);
    column.parameterDirection = intInfo(info, 10, "the parameter direction", index);
    column.valueParameter = boolInfo(info, 11, "value parameter", index);
    column.literal = boolInfo(info, 12, "literal", index);
    return column;
}

} // namespace

// Columns must all come before the first row; the ordinal is the column's position. The returned
// reference lets the caller set the other properties, such as subType, before the next addColumn.
DbxColumn &DbxTable::addColumn(const QString &name, int type, int size, int precision, int scale)
{
    if (!TDBXDataTypes::isKnown(type))
        throw EDBXError(QStringLiteral("Column %1: unknown DBX type code %2").arg(name).arg(type));
    if (columnIndex(name) >= 0)
        throw EDBXError(QStringLiteral("Column %1 is already in the table").arg(name));
    // The wire form keeps the column list under "table".
    if (name.isEmpty() || name == QLatin1String("table"))
        throw EDBXError(QStringLiteral("\"%1\" cannot name a column").arg(name));
    // Rows already added would have no value for the new column.
    if (!m_rows.isEmpty())
        throw EDBXError(QStringLiteral("Columns must be added before the rows"));
    DbxColumn column;
    column.name = name;
    column.type = type;
    column.ordinal = int(m_columns.size());
    column.size = size;
    column.precision = precision;
    column.scale = scale;
    m_columns.append(column);
    return m_columns.last();
}

void DbxTable::addRow(QVariantList row)
{
    // Only the count is checked. Values are not matched to their column types until toJson encodes
    // them.
    if (row.size() != m_columns.size())
        throw EDBXError(
            QStringLiteral("A row of %1 values for %2 columns").arg(row.size()).arg(m_columns.size()));
    m_rows.append(std::move(row));
    // A row built by hand may hold any variant types, so the table no longer promises decoded
    // types.
    m_valuesTyped = false;
}

int DbxTable::columnIndex(const QString &name) const
{
    // A linear search by exact, case-sensitive name; it returns -1 when no column matches.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name == name)
            return int(i);
    }
    return -1;
}

bool DbxTable::Next()
{
    // Past the end the cursor is parked at the row count, so later calls keep returning false and
    // Value throws. On an empty table the first Next already returns false.
    if (m_cursor + 1 >= m_rows.size()) {
        m_cursor = int(m_rows.size());
        return false;
    }
    ++m_cursor;
    return true;
}

// The index is checked here, unlike value(row, column), which indexes directly.
QVariant DbxTable::Value(int column) const
{
    if (m_cursor < 0 || m_cursor >= m_rows.size())
        throw EDBXError(QStringLiteral("The reader is not on a row"));
    if (column < 0 || column >= m_columns.size())
        throw EDBXError(
            QStringLiteral("Column index %1 out of range (%2 columns)").arg(column).arg(m_columns.size()));
    return m_rows[m_cursor][column];
}

// Builds the column-major wire object, one property array per column followed by one value array
// per column. A value that does not fit its column raises EConvertError from encodeValue.
json::value DbxTable::toJson() const
{
    json::object object;
    json::array info;
    info.reserve(size_t(m_columns.size()));
    for (const DbxColumn &c : m_columns) {
        info.push_back(json::array{c.name.toStdString(), c.type, c.ordinal, c.subType, c.scale, c.size,
                                   c.precision, c.childPosition, c.nullable, c.hidden, c.parameterDirection,
                                   c.valueParameter, c.literal});
    }
    object["table"] = std::move(info);
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        json::array values;
        values.reserve(size_t(m_rows.size()));
        for (qsizetype r = 0; r < m_rows.size(); ++r)
            values.push_back(encodeValue(m_columns[c], r, m_rows[r][c]));
        object[m_columns[c].name.toStdString()] = std::move(values);
    }
    return object;
}

std::string DbxTable::toJsonText() const
{
    return jsonText(toJson());
}

// Validates the whole shape before decoding any value, so the table returned has every value typed
// or nothing is returned at all.
DbxTable DbxTable::fromJson(const json::value &value)
{
    const json::object *object = value.if_object();
    if (!object)
        throw EDBXError(
            QStringLiteral("A table object expected, got %1").arg(QLatin1String(jsonKindName(value))));
    const json::value *tableInfo = object->if_contains("table");
    if (!tableInfo || !tableInfo->is_array())
        throw EDBXError(QStringLiteral("The table has no \"table\" array of columns"));

    DbxTable table;
    const json::array &infos = tableInfo->get_array();
    table.m_columns.reserve(qsizetype(infos.size()));
    // Names are compared exactly, so "Fiyat" and "FIYAT" are two different columns.
    QSet<QString> names;
    for (size_t i = 0; i < infos.size(); ++i) {
        DbxColumn column = decodeColumn(infos[i], i);
        if (names.contains(column.name))
            throw EDBXError(QStringLiteral("Table column %1 appears twice").arg(column.name));
        names.insert(column.name);
        table.m_columns.append(std::move(column));
    }

    std::vector<const json::array *> data;
    data.reserve(infos.size());
    // Each column must have its own value array. Pointers into the parsed object are kept for the
    // decoding passes below.
    for (const DbxColumn &column : table.m_columns) {
        const QByteArray key = column.name.toUtf8();
        const json::value *values =
            object->if_contains(json::string_view(key.constData(), size_t(key.size())));
        if (!values)
            throw EDBXError(QStringLiteral("Table column %1 has no values").arg(column.name));
        if (!values->is_array())
            throw EDBXError(QStringLiteral("Table column %1: an array of values expected, got %2")
                                .arg(column.name, QLatin1String(jsonKindName(*values))));
        data.push_back(&values->get_array());
    }
    // The object's keys are distinct, so when every column and "table" are present an equal size
    // leaves no room for another member. Only a different size needs the name-by-name search.
    if (object->size() != data.size() + 1) {
        for (const auto &member : *object) {
            const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            if (key != QLatin1String("table") && !names.contains(key))
                throw EDBXError(QStringLiteral("Values for %1, which is not a column of the table").arg(key));
        }
    }

    // Every column is compared with the first. A table without columns has no rows, whatever other
    // members it carries.
    const size_t rowCount = data.empty() ? 0 : data.front()->size();
    for (size_t c = 0; c < data.size(); ++c) {
        if (data[c]->size() != rowCount)
            throw EDBXError(QStringLiteral("Table column %1 has %2 values, column %3 has %4")
                                .arg(table.m_columns[qsizetype(c)].name)
                                .arg(data[c]->size())
                                .arg(table.m_columns[0].name)
                                .arg(rowCount));
    }

    const qsizetype columnCount = table.m_columns.size();
    // All rows are sized before any pointer is taken, and nothing resizes them afterwards, so the
    // pointers stay valid while the cells are filled.
    table.m_rows.resize(qsizetype(rowCount));
    std::vector<QVariant *> cells(rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
        table.m_rows[qsizetype(r)].resize(columnCount);
        cells[r] = table.m_rows[qsizetype(r)].data();
    }
    // Column by column: the type is decided once per column, not once per value.
    for (qsizetype c = 0; c < columnCount; ++c) {
        // Cells start as invalid QVariants, which is how a JSON null stays null.
        const DbxColumn &column = table.m_columns[c];
        const json::array &values = *data[size_t(c)];
        const bool text =
            column.type == TDBXDataTypes::WideStringType || column.type == TDBXDataTypes::AnsiStringType;
        // Text columns skip decodeValue and share strings through one cache per column. Only
        // strings and nulls are accepted here.
        if (text) {
            StringCache cache;
            for (size_t r = 0; r < rowCount; ++r) {
                const json::value &v = values[r];
                if (v.is_string())
                    cells[r][c] = cache.get(v.get_string());
                else if (!v.is_null())
                    wrongKind(column, qsizetype(r), "string", v);
            }
        } else {
            for (size_t r = 0; r < rowCount; ++r)
                cells[r][c] = decodeValue(column, qsizetype(r), values[r]);
        }
    }
    // The flag is set only after every cell has decoded.
    table.m_valuesTyped = true;
    return table;
}

// parseJsonText gets the label used in its own messages about text that is not valid JSON.
DbxTable DbxTable::fromJsonText(std::string_view text)
{
    return fromJson(parseJsonText(text, "The table"));
}
