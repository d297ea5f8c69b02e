#pragma once

// A decoded table: what a server method returns as a table reader or a data packet.
//
// Server side:   DbxTable t;
//                t.addColumn("STOK_KODU", TDBXDataTypes::WideStringType, 30);
//                t.addColumn("FIYAT", TDBXDataTypes::DoubleType);
//                t.addRow({QString("OC 90"), 12.5});
//                boost::json::value v = t.toJson();   // {"table":[...], "STOK_KODU":[...], ...}
// Client side:   DbxTable t = DbxTable::fromJson(v);  // strict: EDBXError / EConvertError on bad shape
//                while (t.Next()) t.Value(0) ...       // or load it into a client data set
//
// Values by type: Int8/UInt8/Int16/UInt16/Int32 → int, UInt32/Int64/UInt64 → qlonglong,
// Double/Single/BCD/Currency → double, strings and wide memos → QString, Date → QDate, Time → QTime,
// DateTime/TimeStamp → QDateTime, Boolean → bool, Blob/BinaryBlob → QByteArray, null → invalid QVariant.
//
// Time stamps and date-times travel as a DataSnap server writes them: "YYYY-MM-DD", then " hh:nn:ss"
// only when the time is not midnight, then "." and the milliseconds as an unpadded integer
// ("2026-03-05 14:30:05.5" is 5 ms past, "2026-04-04.0" is midnight). A wide memo is a Blob column of
// sub-type 32 holding UTF-16LE bytes.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <boost/json/value.hpp>

namespace TDBXDataTypes {
enum : int {
    AnsiStringType = 1,
    DateType = 2,
    BlobType = 3,
    BooleanType = 4,
    Int16Type = 5,
    Int32Type = 6,
    DoubleType = 7,
    BcdType = 8,
    TimeType = 10,
    DateTimeType = 11,
    UInt16Type = 12,
    UInt32Type = 13,
    Int64Type = 18,
    UInt64Type = 19,
    TimeStampType = 24,
    CurrencyType = 25,
    WideStringType = 26,
    SingleType = 27,
    Int8Type = 28,
    UInt8Type = 29,
    BinaryBlobType = 33,
};
// Sub-types that change what a value means.
enum : int {
    MoneySubType = 21,
    WideMemoSubType = 32,
};
bool isKnown(int type);
} // namespace TDBXDataTypes

// A time stamp as DataSnap writes it: "2026-04-04.0" at midnight, "2026-03-05 14:30:05.5" (5 ms) else.
QString timeStampText(const QDateTime &dateTime);

struct DbxColumn
{
    QString name;
    int type = TDBXDataTypes::WideStringType;
    int ordinal = 0;
    int subType = 0;
    int scale = 0;
    int size = 0;
    int precision = 0;
    int childPosition = 0;
    bool nullable = true;
    bool hidden = false;
    int parameterDirection = 0;
    bool valueParameter = false;
    bool literal = false;

    bool operator==(const DbxColumn &) const = default;
};

class DbxTable
{
public:
    DbxTable() = default;

    // Builder
    DbxColumn &addColumn(const QString &name, int type, int size = 0, int precision = 0, int scale = 0);
    // Raises EDBXError when the row has another number of values than there are columns.
    void addRow(QVariantList row);

    const QList<DbxColumn> &columns() const { return m_columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    int columnIndex(const QString &name) const;
    const QVariant &value(int row, int column) const { return m_rows[row][column]; }

    // Forward-only reading as the reader of a server method: Next() before the first row.
    bool Next();
    QVariant Value(int column) const;
    void rewind() { m_cursor = -1; }

    // Wire form; values that do not fit their column's type raise EConvertError.
    boost::json::value toJson() const;
    std::string toJsonText() const;
    static DbxTable fromJson(const boost::json::value &json);
    static DbxTable fromJsonText(std::string_view text);

    // True for a table decoded from the wire: every value is null or of its column's C++ type above.
    bool valuesTyped() const { return m_valuesTyped; }

    bool operator==(const DbxTable &other) const
    {
        return m_columns == other.m_columns && m_rows == other.m_rows;
    }

private:
    QList<DbxColumn> m_columns;
    QList<QVariantList> m_rows;
    int m_cursor = -1;
    bool m_valuesTyped = false;
};

// The forward-only table reader of a server method and the data packet are both carried this way.
using TDBXReader = DbxTable;
