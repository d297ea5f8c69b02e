#pragma once

#include "platform/dbx/dbxtable.h"
#include "server/baglantiu.h"

#include <boost/json.hpp>

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace appserver {

class Statement;

// A call that cannot be answered; its text goes back as {"error": ...}.
class CallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A call the session's user may not make (or a call outside a logged-in session); answered 403.
class Forbidden : public CallError
{
public:
    using CallError::CallError;
};

// A result that cannot be written as JSON. Like DataSnap, the server answers 500 with the text as a
// bare JSON string.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// DBX value type codes of the table format.
enum DbxType : int {
    // Kept as YYYY-MM-DD (or ISO date-time) text; written as a DataSnap server writes a datetime
    // column of its database: TimeStamp (24).
    DbxDate = TDBXDataTypes::DateType,
    DbxBlob = TDBXDataTypes::BlobType,
    DbxBoolean = TDBXDataTypes::BooleanType,
    DbxInt16 = TDBXDataTypes::Int16Type,
    DbxInt32 = TDBXDataTypes::Int32Type,
    DbxDouble = TDBXDataTypes::DoubleType,
    DbxInt64 = TDBXDataTypes::Int64Type,
    DbxWideString = TDBXDataTypes::WideStringType,
};

struct ColumnSpec
{
    const char *name;
    DbxType type;
    // TDBXDataTypes::WideMemoSubType on a DbxBlob column of stored text: sent as UTF-16LE bytes.
    int subType = 0;
};

// Writes every row of a query as JSON text in the table form of the wire (what DbxTable::toJson
// writes); the query's columns map to specs by position. Values take the forms a DataSnap server
// gives them: dates as time stamps, wide memos as UTF-16LE bytes, small integers as Int16.
std::string tableText(Statement &query, const std::vector<ColumnSpec> &columns);

// What a method answers: its outputs and result as JSON values, or one table already in text form.
class Answer
{
public:
    Answer(boost::json::array values) : m_values(std::move(values)) {}
    static Answer table(std::string text)
    {
        Answer a({});
        a.m_table = std::move(text);
        a.m_isTable = true;
        return a;
    }
    // {"result":[...]}
    std::string body() const;

private:
    boost::json::array m_values;
    std::string m_table;
    bool m_isTable = false;
};

boost::json::string jsonString(const QString &text);
boost::json::array streamJson(const QByteArray &bytes);
QString hexText(const QByteArray &bytes);

// The input parameters of one call, checked against the method's declaration.
// Kinds: 'I' Integer, 'D' Double, 'S' string (up to 4 KiB), 'T' long string (16 KiB),
// 'O' TSonucBilgisi (object or null).
class CallArgs
{
public:
    CallArgs(const std::string &method, const boost::json::array &values, const char *kinds);

    int integer(std::size_t i) const;
    double number(std::size_t i) const;
    QString text(std::size_t i) const;
    // A null session record reads as a fresh one (no customer, no user).
    TSonucBilgisi session(std::size_t i) const;

private:
    const std::string &m_method;
    const boost::json::array &m_values;
};

TSonucBilgisi unmarshalSession(const boost::json::value &value);

} // namespace appserver
