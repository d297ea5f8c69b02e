/*
 * Checks DbxTable and its JSON wire form, in which a "table" member lists each column as a
 * 13-entry property array and one member per column name holds that column's values in row order.
 * Tests build tables with addColumn and addRow, write them with toJson or toJsonText, read them
 * back with fromJson or fromJsonText, and compare both the values and their QVariant types. Other
 * cases pin down the exact text written, the time-stamp format, the forward-only TDBXReader walk
 * over the rows, and the message and exception type raised for each malformed input or bad row.
 */
#include "platform/dbx/dbxtable.h"
#include "platform/system/exception.h"

#include <QtTest>

#include <boost/json.hpp>

class TestDbxTable : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeRoundTrips();
    void exactWireForm();
    void emptyTableWithoutColumns();
    void int64IsNeverADouble();
    void timeStampsWrittenAsDataSnap_data();
    void timeStampsWrittenAsDataSnap();
    void readerWalksRowsForward();
    void badShapesRaise_data();
    void badShapesRaise();
    void builderRefusesBadRows();
};

namespace {

// One column per supported DBX type, with two rows of edge values: type limits, a leap day, bytes
// 0x00 and 0xff, non-ASCII text and a time stamp with milliseconds, then in row 1 nulls beside an
// empty string, empty bytes and midnight, so the round trip has to keep null and empty apart.
DbxTable everyType()
{
    DbxTable t;
    t.addColumn("ANSI", TDBXDataTypes::AnsiStringType, 20);
    t.addColumn("WIDE", TDBXDataTypes::WideStringType, 40);
    t.addColumn("TARIH", TDBXDataTypes::DateType);
    t.addColumn("RESIM", TDBXDataTypes::BlobType);
    t.addColumn("SEC", TDBXDataTypes::BooleanType);
    t.addColumn("KUCUK", TDBXDataTypes::Int16Type);
    t.addColumn("SIRANO", TDBXDataTypes::Int32Type);
    t.addColumn("FIYAT", TDBXDataTypes::DoubleType);
    t.addColumn("BCD", TDBXDataTypes::BcdType, 0, 18, 4);
    t.addColumn("SAAT", TDBXDataTypes::TimeType);
    t.addColumn("ZAMAN", TDBXDataTypes::DateTimeType);
    t.addColumn("BUYUK", TDBXDataTypes::Int64Type);
    t.addColumn("DAMGA", TDBXDataTypes::TimeStampType);
    t.addColumn("TUTAR", TDBXDataTypes::CurrencyType);
    // -32768 and 2147483647 are the 16- and 32-bit limits, and -9007199254740993 is beyond what a
    // double holds exactly.
    t.addRow({QString("OC 90"), QString("Yağ filtresi İğne"), QDate(2024, 2, 29),
              QByteArray("\x00\xff\x10", 3), true, -32768, 2147483647, 12.5, 1234.5678, QTime(23, 59, 58),
              QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), qlonglong(-9007199254740993LL),
              QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 120)), 0.1});
    t.addRow({QVariant(), QString(""), QVariant(), QByteArray(), false, 0, 0, -0.25, 0.0, QTime(0, 0),
              QVariant(), qlonglong(0), QVariant(), 1e9});
    return t;
}

} // namespace

void TestDbxTable::everyTypeRoundTrips()
{
    const DbxTable table = everyType();
    // Round trip through text: every value and the column list must come back equal.
    const DbxTable back = DbxTable::fromJsonText(table.toJsonText());
    QCOMPARE(back.columnCount(), 14);
    QCOMPARE(back.rowCount(), 2);
    QVERIFY(back.columns() == table.columns());
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            QVERIFY2(back.value(r, c) == table.value(r, c), qPrintable(table.columns()[c].name));
    }
    // Equality alone could pass after a type change, so the QVariant type of each decoded value is
    // checked too; Int32 reads back as Int and Int64 as LongLong.
    QCOMPARE(back.value(0, 0).typeId(), QMetaType::QString);
    QCOMPARE(back.value(0, 2).typeId(), QMetaType::QDate);
    QCOMPARE(back.value(0, 3).typeId(), QMetaType::QByteArray);
    QCOMPARE(back.value(0, 4).typeId(), QMetaType::Bool);
    QCOMPARE(back.value(0, 6).typeId(), QMetaType::Int);
    QCOMPARE(back.value(0, 7).typeId(), QMetaType::Double);
    QCOMPARE(back.value(0, 9).typeId(), QMetaType::QTime);
    QCOMPARE(back.value(0, 10).typeId(), QMetaType::QDateTime);
    QCOMPARE(back.value(0, 11).typeId(), QMetaType::LongLong);
    // Row 1's QVariant() in ANSI reads back invalid, while the empty string in WIDE reads back as
    // an empty string, so null and empty stay distinct.
    QVERIFY(!back.value(1, 0).isValid());
    QCOMPARE(back.value(1, 1).toString(), QString());
    // The 120 ms in DAMGA must survive the time-stamp text form.
    QCOMPARE(back.value(0, 12).toDateTime().time().msec(), 120);
}

void TestDbxTable::exactWireForm()
{
    DbxTable t;
    t.addColumn("STOKNO", TDBXDataTypes::Int32Type);
    t.addColumn("FIYAT", TDBXDataTypes::DoubleType);
    t.addColumn("TARIH", TDBXDataTypes::DateType);
    t.addRow({7, 18.0, QDate(2025, 3, 1)});
    t.addRow({8, 1.25, QVariant()});
    // Column ordinals 0, 1 and 2 follow the type code in each property array; 18.0 is written as
    // the integer 18, the date as yyyy-MM-dd, and a null as JSON null.
    QCOMPARE(QByteArray::fromStdString(t.toJsonText()),
             QByteArray(R"({"table":[["STOKNO",6,0,0,0,0,0,0,true,false,0,false,false],)"
                        R"(["FIYAT",7,1,0,0,0,0,0,true,false,0,false,false],)"
                        R"(["TARIH",2,2,0,0,0,0,0,true,false,0,false,false]],)"
                        R"("STOKNO":[7,8],"FIYAT":[18,1.25],"TARIH":["2025-03-01",null]})"));
}

void TestDbxTable::emptyTableWithoutColumns()
{
    // A "table" with no columns and no other members reads as an empty table, and a column with an
    // empty value array reads as one column and zero rows.
    const DbxTable t = DbxTable::fromJsonText(R"({"table":[]})");
    QCOMPARE(t.columnCount(), 0);
    QCOMPARE(t.rowCount(), 0);
    const DbxTable columnsOnly =
        DbxTable::fromJsonText(R"({"table":[["A",26,0,0,0,10,0,0,true,false,0,false,false]],"A":[]})");
    QCOMPARE(columnsOnly.columnCount(), 1);
    QCOMPARE(columnsOnly.rowCount(), 0);
}

void TestDbxTable::int64IsNeverADouble()
{
    // 9007199254740993 cannot be held exactly in a double, and 9223372036854775807 is the qint64
    // maximum, so both must be read as integers.
    const DbxTable t = DbxTable::fromJsonText(
        R"({"table":[["BOY",18,0,0,0,0,0,0,true,false,0,false,false]],"BOY":[9007199254740993,9223372036854775807]})");
    QCOMPARE(t.value(0, 0).toLongLong(), 9007199254740993LL);
    QCOMPARE(t.value(1, 0).toLongLong(), std::numeric_limits<qint64>::max());
}

void TestDbxTable::timeStampsWrittenAsDataSnap_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("wire");
    const QDate day(2026, 3, 5);
    // Midnight is written as the date followed by ".0" with no time. Any other instant carries its
    // time and its milliseconds written without leading zeros, so 5 ms gives ".5" and 50 ms gives
    // ".50".
    QTest::newRow("midnight") << QDateTime(day, QTime(0, 0)) << "2026-03-05.0";
    QTest::newRow("whole second") << QDateTime(day, QTime(14, 30, 5)) << "2026-03-05 14:30:05.0";
    QTest::newRow("5 ms") << QDateTime(day, QTime(14, 30, 5, 5)) << "2026-03-05 14:30:05.5";
    QTest::newRow("50 ms") << QDateTime(day, QTime(14, 30, 5, 50)) << "2026-03-05 14:30:05.50";
    QTest::newRow("one second past midnight") << QDateTime(day, QTime(0, 0, 1)) << "2026-03-05 00:00:01.0";
}

void TestDbxTable::timeStampsWrittenAsDataSnap()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, wire);
    // Time-stamp and date-time columns must be written in the same form.
    for (const int type : {int(TDBXDataTypes::TimeStampType), int(TDBXDataTypes::DateTimeType)}) {
        DbxTable t;
        t.addColumn("D", type);
        t.addRow({value});
        const boost::json::value json = t.toJson();
        QCOMPARE(QString::fromStdString(std::string(json.as_object().at("D").as_array().at(0).as_string())),
                 wire);
        // Reads back from the JSON value itself, without text, and must give the same instant.
        QCOMPARE(DbxTable::fromJson(json).value(0, 0).toDateTime(), value);
    }
}

void TestDbxTable::readerWalksRowsForward()
{
    // The reader starts before the first row. Value throws until Next moves onto row 0, and once
    // Next returns false past the last row, further Next calls also return false and Value throws
    // again.
    TDBXReader reader = everyType();
    QVERIFY_THROWS_EXCEPTION(EDBXError, reader.Value(0));
    QVERIFY(reader.Next());
    QCOMPARE(reader.Value(6).toInt(), 2147483647);
    QVERIFY(reader.Next());
    QCOMPARE(reader.Value(4).toBool(), false);
    QVERIFY(!reader.Next());
    QVERIFY(!reader.Next());
    QVERIFY_THROWS_EXCEPTION(EDBXError, reader.Value(0));
}

void TestDbxTable::badShapesRaise_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("messagePart");
    // a is an Int32 column A and b a WideString column B, both complete 13-entry property arrays,
    // reused to build the shape errors below.
    const QByteArray a = R"(["A",6,0,0,0,0,0,0,true,false,0,false,false])";
    const QByteArray b = R"(["B",26,1,0,0,0,0,0,true,false,0,false,false])";
    // Each row pairs malformed input with a piece of the expected message; the failures come from
    // the JSON shape, the column properties, member names and column lengths, and from "string for
    // number" on, from single values.
    QTest::newRow("not json") << QByteArray("{\"table\":[") << "not valid JSON";
    QTest::newRow("array") << QByteArray("[1,2]") << "table object expected";
    QTest::newRow("no table") << QByteArray(R"({"A":[1]})") << "no \"table\"";
    QTest::newRow("short column info")
        << QByteArray(R"({"table":[["A",6,0]],"A":[1]})") << "13 column properties";
    QTest::newRow("unknown type code")
        << QByteArray(R"({"table":[["A",99,0,0,0,0,0,0,true,false,0,false,false]],"A":[1]})")
        << "unknown DBX type code 99";
    QTest::newRow("type code as text")
        << QByteArray(R"({"table":[["A","6",0,0,0,0,0,0,true,false,0,false,false]],"A":[1]})")
        << "the type must be an integer";
    QTest::newRow("nullable as number")
        << QByteArray(R"({"table":[["A",6,0,0,0,0,0,0,1,false,0,false,false]],"A":[1]})")
        << "nullable must be true or false";
    QTest::newRow("column named table")
        << QByteArray(R"({"table":[["table",6,0,0,0,0,0,0,true,false,0,false,false]]})")
        << "cannot name a column";
    // Duplicate column names, value members with no matching column, and columns with no value
    // member are all refused, as is a column named "table", which would clash with the column-list
    // member.
    QTest::newRow("duplicate column") << "{\"table\":[" + a + "," + a + "],\"A\":[1]}"
                                      << "appears twice";
    QTest::newRow("missing values") << "{\"table\":[" + a + "," + b + "],\"A\":[1]}"
                                    << "B has no values";
    QTest::newRow("values not array") << "{\"table\":[" + a + "],\"A\":1}"
                                      << "an array of values expected";
    QTest::newRow("extra member") << "{\"table\":[" + a + "],\"A\":[1],\"C\":[2]}"
                                  << "C, which is not a column";
    QTest::newRow("values without columns")
        << QByteArray(R"({"table":[],"A":[1]})") << "A, which is not a column";
    // All columns must have the same number of values, and the message names both counts.
    QTest::newRow("shorter column") << "{\"table\":[" + a + "," + b + "],\"A\":[1,2],\"B\":[\"x\"]}"
                                    << "B has 1 values, column A has 2";
    QTest::newRow("longer column") << "{\"table\":[" + a + "," + b + "],\"A\":[1],\"B\":[\"x\",\"y\"]}"
                                   << "B has 2 values, column A has 1";
    QTest::newRow("string for number") << "{\"table\":[" + a + "],\"A\":[\"12\"]}"
                                       << "integer expected, got string";
    QTest::newRow("double for integer") << "{\"table\":[" + a + "],\"A\":[1.5]}"
                                        << "integer expected, got number";
    QTest::newRow("int32 overflow") << "{\"table\":[" + a + "],\"A\":[2147483648]}"
                                    << "out of range";
    QTest::newRow("number for string") << "{\"table\":[" + b + "],\"B\":[5]}"
                                       << "string expected, got integer";
    // 2025-02-30 does not exist and 25 is not an hour, so the text must parse as a real date or
    // time, not merely match a pattern.
    QTest::newRow("bad date")
        << QByteArray(R"({"table":[["D",2,0,0,0,0,0,0,true,false,0,false,false]],"D":["2025-02-30"]})")
        << "is not a date";
    QTest::newRow("bad time")
        << QByteArray(R"({"table":[["T",10,0,0,0,0,0,0,true,false,0,false,false]],"T":["25:00:00"]})")
        << "is not a time";
    // Byte arrays are checked byte by byte, and the message gives the zero-based byte index.
    QTest::newRow("byte 256")
        << QByteArray(R"({"table":[["R",3,0,0,0,0,0,0,true,false,0,false,false]],"R":[[1,256]]})")
        << "byte 1 is not a value from 0 to 255";
    QTest::newRow("byte -1") << QByteArray(
                                    R"({"table":[["R",3,0,0,0,0,0,0,true,false,0,false,false]],"R":[[-1]]})")
                             << "byte 0 is not a value from 0 to 255";
    // -1e400 overflows a double; the message gives the zero-based row, here 1.
    QTest::newRow("number beyond double")
        << QByteArray(R"({"table":[["F",7,0,0,0,0,0,0,true,false,0,false,false]],"F":[1.5,-1e400]})")
        << "row 1: number out of range";
    // Time-stamp fractions allow at most three digits, and the seconds are required.
    QTest::newRow("time stamp with four fraction digits")
        << QByteArray(
               R"({"table":[["D",24,0,0,0,0,0,0,true,false,0,false,false]],"D":["2026-03-05 14:30:05.1000"]})")
        << "is not a date-time";
    QTest::newRow("time stamp without seconds")
        << QByteArray(
               R"({"table":[["D",24,0,0,0,0,0,0,true,false,0,false,false]],"D":["2026-03-05 14:30.0"]})")
        << "is not a date-time";
    // Each integer type is range-checked for its own width and sign: 128 is over ShortInt, -1 is
    // under Word, and 9223372036854775808 exceeds qint64 even for a UInt64 column.
    QTest::newRow("ShortInt 128")
        << QByteArray(R"({"table":[["K",28,0,0,0,0,0,0,true,false,0,false,false]],"K":[128]})")
        << "out of range";
    QTest::newRow("Word -1") << QByteArray(
                                    R"({"table":[["K",12,0,0,0,0,0,0,true,false,0,false,false]],"K":[-1]})")
                             << "out of range";
    QTest::newRow("UInt64 above Int64")
        << QByteArray(
               R"({"table":[["K",19,0,0,0,0,0,0,true,false,0,false,false]],"K":[9223372036854775808]})")
        << "out of range";
    // A wide memo with subtype 32 holds UTF-16 text, so its byte count must be even.
    QTest::newRow("wide memo of odd length")
        << QByteArray(R"({"table":[["M",3,0,32,0,0,0,0,true,false,0,false,false]],"M":[[89,0,97]]})")
        << "odd number of bytes";
    QTest::newRow("Variant column")
        << QByteArray(R"({"table":[["V",35,0,0,0,0,0,0,true,false,0,false,false]],"V":[1]})")
        << "unknown DBX type code 35";
    // Booleans must be JSON true or false, so 1 is refused.
    QTest::newRow("boolean as 1")
        << QByteArray(R"({"table":[["S",4,0,0,0,0,0,0,true,false,0,false,false]],"S":[1]})")
        << "boolean expected";
}

void TestDbxTable::badShapesRaise()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, messagePart);
    // fromJsonText must throw; reaching QFAIL means the input was accepted.
    try {
        DbxTable::fromJsonText(json.toStdString());
        QFAIL("a bad table was accepted");
    } catch (const Exception &error) {
        QVERIFY2(error.Message().contains(messagePart), qPrintable(error.Message()));
        // Errors must be EDBXError or EConvertError, not any other Exception subclass.
        QVERIFY(dynamic_cast<const EDBXError *>(&error) || dynamic_cast<const EConvertError *>(&error));
    }
}

void TestDbxTable::builderRefusesBadRows()
{
    DbxTable t;
    t.addColumn("A", TDBXDataTypes::Int32Type);
    // addColumn refuses a repeated name, the unknown type code 42, the name "table" and an empty
    // name, and addRow refuses a row whose length differs from the column count.
    QVERIFY_THROWS_EXCEPTION(EDBXError, t.addColumn("A", TDBXDataTypes::Int32Type));
    QVERIFY_THROWS_EXCEPTION(EDBXError, t.addColumn("Z", 42));
    QVERIFY_THROWS_EXCEPTION(EDBXError, t.addColumn("table", TDBXDataTypes::Int32Type));
    QVERIFY_THROWS_EXCEPTION(EDBXError, t.addColumn("", TDBXDataTypes::Int32Type));
    QVERIFY_THROWS_EXCEPTION(EDBXError, t.addRow({1, 2}));
    // addRow does not check value types: a string in an Int32 column is accepted here and only
    // fails, with EConvertError, when toJson converts it.
    t.addRow({QString("yedi")});
    QVERIFY_THROWS_EXCEPTION(EConvertError, t.toJson());
}

QTEST_GUILESS_MAIN(TestDbxTable)
#include "tst_dbxtable.moc"
