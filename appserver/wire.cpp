/*
 * Converts query results and call parameters between the server and DataSnap's JSON. tableText
 * writes a result set as a DataSnap table: a header array describing each column, then one array
 * of values per column. It checks each stored value against its declared type and throws
 * ConversionError on a mismatch. CallArgs checks a call's parameter array against a kinds string,
 * one letter per parameter, so the accessors can read values without checking them again.
 * Answer::body wraps either a table text or a JSON value list in the result envelope.
 */
#include "appserver/wire.h"

#include "appserver/database.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/dbx/jsontext.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace json = boost::json;

namespace appserver {

json::string jsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The byte length is passed, so embedded nul characters are kept.
    return json::string(utf8.constData(), std::size_t(utf8.size()));
}

json::array streamJson(const QByteArray &bytes)
{
    json::array a;
    a.reserve(std::size_t(bytes.size()));
    for (char c : bytes)
        a.emplace_back(std::int64_t(static_cast<unsigned char>(c)));
    return a;
}

QString hexText(const QByteArray &bytes)
{
    // Two upper-case hex digits per byte.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

namespace {
// The type code a column announces; stored dates leave as DataSnap sends a datetime column.
int wireType(const ColumnSpec &column)
{
    return column.type == DbxDate ? int(TDBXDataTypes::TimeStampType) : int(column.type);
}

int columnSize(int type)
{
    // The width a column declares in the table header; types not listed here, such as strings,
    // declare 255.
    switch (type) {
    case DbxInt16:
    case DbxBoolean:
        return 2;
    case DbxInt32:
        return 4;
    case DbxDouble:
    case DbxInt64:
        return 8;
    case DbxDate:
        return 16;
    default:
        return 255;
    }
}

// Numbers and booleans are stored as numbers; SQLite would read a text there as 0 without a word.
bool isNumber(const Statement &query, int column)
{
    const int type = sqlite3_column_type(query.handle(), column);
    // Only the storage class of the value is checked, not its range; NULL is handled before this
    // is asked.
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

const char *typeName(int type)
{
    switch (type) {
    case DbxInt16:
        return "Int16";
    case DbxInt32:
        return "Int32";
    case DbxInt64:
        return "Int64";
    case DbxDouble:
        return "Double";
    case DbxBoolean:
        return "Boolean";
    default:
        return "?";
    }
}

// "2026-04-04" or "2026-04-04T14:30:05" as DataSnap writes a time stamp: the time only when it is
// not midnight, then "." and the milliseconds unpadded ("2026-04-04.0", "2026-04-04 14:30:05.0").
// Stored values carry no zone and are written back as they are: read as UTC, no time-zone rule (nor
// the C library's lock around it) is consulted, and a local clock change cannot shift or void one.
void appendTimeStamp(std::string &out, std::string_view stored, const char *column)
{
    const QString text = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    // The first ten characters are the date. Anything after them must begin with 'T' or a space,
    // or the time is invalid and the value is refused. A value of exactly ten characters keeps
    // midnight as its time.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    QTime time(0, 0);
    if (text.size() > 10)
        time = text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' ')
                   ? QTime::fromString(text.mid(11), Qt::ISODateWithMs)
                   : QTime();
    if (!date.isValid() || !time.isValid())
        throw ConversionError(std::string(column) + " sütunundaki '" + std::string(stored) +
                              "' tarih olarak yazılamıyor");
    appendJsonString(out, timeStampText(QDateTime(date, time, Qt::UTC)).toStdString());
}

void appendWideMemo(std::string &out, std::string_view stored)
{
    // The text is re-encoded as UTF-16LE and written as one number per byte, so "A" becomes
    // [65,0].
    QStringEncoder utf16le(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = utf16le(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
    out += '[';
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(quint8(bytes[i]));
    }
    out += ']';
}
} // namespace

// Rows go straight from SQLite into JSON text, column by column: building a DbxTable or a JSON
// tree first costs several times the budget of a 10,000-row search. The tests read every answer
// back with the client's own strict decoder.
std::string tableText(Statement &query, const std::vector<ColumnSpec> &columns)
{
    const std::size_t n = columns.size();
    // A count mismatch is a programming error, not the caller's, and is thrown as logic_error
    // before any row is stepped.
    if (int(n) != query.columnCount())
        throw std::logic_error("column specs do not match the query");
    // Each column gets its own buffer holding its values for all rows, because the table lists
    // values column by column after the header.
    std::vector<std::string> values(n);
    bool first = true;
    while (query.step()) {
        for (std::size_t c = 0; c < n; ++c) {
            std::string &out = values[c];
            // Every row after the first starts with a comma. Zero rows leave each buffer empty and
            // give "NAME":[].
            if (!first)
                out += ',';
            const int col = int(c);
            if (query.isNull(col)) {
                out += "null";
                continue;
            }
            // Strings, blobs and dates are read as text or bytes. Every other declared type must
            // find an integer or real stored, or the whole answer fails.
            if (columns[c].type != DbxWideString && columns[c].type != DbxBlob &&
                columns[c].type != DbxDate && !isNumber(query, col))
                throw ConversionError(std::string(columns[c].name) + " sütunundaki değer " +
                                      typeName(columns[c].type) + " olarak yazılamıyor");
            switch (columns[c].type) {
            case DbxInt16: {
                const std::int64_t v = query.columnInt64(col);
                // Values outside the 16-bit range are refused rather than truncated.
                if (v < -32768 || v > 32767)
                    throw ConversionError(std::string(columns[c].name) + " sütunundaki " + std::to_string(v) +
                                          " Int16 olarak yazılamıyor");
                appendJsonNumber(out, int(v));
                break;
            }
            case DbxInt32:
                appendJsonNumber(out, query.columnInt(col));
                break;
            case DbxInt64:
                appendJsonNumber(out, query.columnInt64(col));
                break;
            case DbxDouble:
                appendJsonNumber(out, query.columnDouble(col));
                break;
            case DbxBoolean:
                out += query.columnInt(col) != 0 ? "true" : "false";
                break;
            case DbxBlob:
                // A wide memo goes out as the UTF-16LE bytes of its text; any other blob goes out
                // as its raw bytes.
                if (columns[c].subType == TDBXDataTypes::WideMemoSubType)
                    appendWideMemo(out, query.columnText(col));
                else
                    out += json::serialize(streamJson(query.columnBlob(col)));
                break;
            case DbxDate:
                appendTimeStamp(out, query.columnText(col), columns[c].name);
                break;
            default:
                appendJsonString(out, query.columnText(col));
                break;
            }
        }
        first = false;
    }
    // A capacity guess of each column's values plus about 80 bytes for its header entry and name,
    // so the text rarely reallocates.
    std::size_t total = 64;
    for (std::size_t c = 0; c < n; ++c)
        total += values[c].size() + 80;
    std::string text;
    text.reserve(total);
    text += "{\"table\":[";
    for (std::size_t c = 0; c < n; ++c) {
        if (c)
            text += ',';
        const int size = columnSize(columns[c].type);
        text += '[';
        appendJsonString(text, columns[c].name);
        text += ',';
        appendJsonNumber(text, wireType(columns[c]));
        text += ',';
        appendJsonNumber(text, c);
        text += ',';
        appendJsonNumber(text, columns[c].subType);
        text += ",0,";
        appendJsonNumber(text, size);
        text += ',';
        appendJsonNumber(text, size);
        // The remaining header entries are the same for every column.
        text += ",0,true,false,0,false,false]";
    }
    text += ']';
    for (std::size_t c = 0; c < n; ++c) {
        text += ',';
        appendJsonString(text, columns[c].name);
        text += ":[";
        text += values[c];
        text += ']';
    }
    text += '}';
    return text;
}

std::string Answer::body() const
{
    // A table is already JSON text and is spliced in as it is, becoming the single element of
    // result.
    if (m_isTable)
        return "{\"result\":[" + m_table + "]}";
    json::object answer;
    answer["result"] = m_values;
    return json::serialize(answer);
}

namespace {
// Strings a caller may send: names, codes, addresses; a mail's message may be longer.
constexpr std::size_t kMostText = 4096;
constexpr std::size_t kMostLongText = 16384;

const char *kindName(char kind)
{
    switch (kind) {
    case 'I':
        return "Integer";
    case 'D':
        return "Double";
    case 'S':
    case 'T':
        return "string";
    default:
        return "TSonucBilgisi";
    }
}

bool isIntegral(const json::value &v)
{
    // An integer must fit in int, because integer() narrows it.
    if (v.is_int64())
        return v.as_int64() >= std::numeric_limits<int>::min() &&
               v.as_int64() <= std::numeric_limits<int>::max();
    if (v.is_uint64())
        return v.as_uint64() <= std::uint64_t(std::numeric_limits<int>::max());
    if (v.is_double()) {
        const double d = v.as_double();
        // A double counts only when it is finite, whole and within int, so 3.0 is accepted and 3.5
        // or 1e10 are not.
        return std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
               d <= std::numeric_limits<int>::max();
    }
    return false;
}

bool fits(const json::value &v, char kind)
{
    switch (kind) {
    case 'I':
        return isIntegral(v);
    case 'D':
        return v.is_number() && std::isfinite(v.to_number<double>());
    case 'S':
    case 'T':
        return v.is_string();
    default:
        // Any other kind letter, 'O' among them, takes a session record, which must be an object
        // or null.
        return v.is_null() || v.is_object();
    }
}
} // namespace

CallArgs::CallArgs(const std::string &method, const json::array &values, const char *kinds)
    : m_method(method), m_values(values)
{
    const std::size_t expected = std::char_traits<char>::length(kinds);
    // The count must match exactly; no parameter is optional.
    if (values.size() != expected)
        throw CallError(method + ": " + std::to_string(expected) + " parametre bekleniyordu, " +
                        std::to_string(values.size()) + " geldi");
    for (std::size_t i = 0; i < expected; ++i) {
        if (!fits(values[i], kinds[i]))
            throw CallError(method + ": " + std::to_string(i + 1) + ". parametre " + kindName(kinds[i]) +
                            " olmalı");
        const std::size_t most = kinds[i] == 'T' ? kMostLongText : kMostText;
        // The limit counts the UTF-8 bytes of the JSON string, not characters.
        if ((kinds[i] == 'S' || kinds[i] == 'T') && values[i].as_string().size() > most)
            throw CallError(method + ": " + std::to_string(i + 1) + ". parametre en fazla " +
                            std::to_string(most) + " bayt olabilir");
        // The unmarshalled record is discarded; only a failure matters here, and session()
        // unmarshals again when asked.
        if (kinds[i] == 'O' && values[i].is_object())
            unmarshalSession(values[i]); // checks the shape before anything runs
    }
}

int CallArgs::integer(std::size_t i) const
{
    const json::value &v = m_values[i];
    if (v.is_double())
        return int(v.as_double());
    return int(v.to_number<std::int64_t>());
}

double CallArgs::number(std::size_t i) const
{
    return m_values[i].to_number<double>();
}

QString CallArgs::text(std::size_t i) const
{
    const json::string &s = m_values[i].as_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

TSonucBilgisi CallArgs::session(std::size_t i) const
{
    // A null record gives a default TSonucBilgisi.
    if (m_values[i].is_null())
        return TSonucBilgisi();
    return unmarshalSession(m_values[i]);
}

TSonucBilgisi unmarshalSession(const json::value &value)
{
    try {
        return TJSONUnMarshal::unmarshal<TSonucBilgisi>(value);
    } catch (const Exception &e) {
        throw CallError("TSonucBilgisi: " + e.Message().toStdString());
    }
}

} // namespace appserver
