/*
 * Checks how a DBX table, given as parsed wire text or as an in-memory DbxTable, is loaded into a
 * TClientDataSet. Most cases first give the dataset an old two-field, two-row structure with
 * fillOld, then load a table and check that fields, field classes, sizes, positions and row values
 * are replaced. The failure cases instead check that a throwing load leaves that old structure,
 * its rows and its control state intact. loadTableText takes JSON text, while
 * CopyReaderToClientDataSet and AssignPacket take a DbxTable directly, and fillNotifiesOnce checks
 * which change signals a bulk fill emits.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dbx/datasetloader.h"
#include "platform/system/exception.h"

#include <QSignalSpy>
#include <QtTest>

class TestDataSetLoader : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeGetsItsFieldClass_data();
    void everyTypeGetsItsFieldClass();
    void rowsArriveInOrder();
    void realServerValuesDecode_data();
    void realServerValuesDecode();
    void failedDecodeLeavesDataSetAsItWas_data();
    void failedDecodeLeavesDataSetAsItWas();
    void tableWithoutColumnsEmptiesAndKeepsFields();
    void packetReplacesStructure();
    void fillNotifiesOnce();
};

namespace {

// Builds a table with one column per listed DBX type and two rows: the first fills each column,
// and the second puts QVariant() nulls in several columns and negative or zero numbers in others,
// so tests can check both values and nulls after loading. Only the two string columns are given a
// size.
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
    t.addColumn("BCD", TDBXDataTypes::BcdType);
    t.addColumn("SAAT", TDBXDataTypes::TimeType);
    t.addColumn("ZAMAN", TDBXDataTypes::DateTimeType);
    t.addColumn("BUYUK", TDBXDataTypes::Int64Type);
    t.addColumn("DAMGA", TDBXDataTypes::TimeStampType);
    t.addColumn("TUTAR", TDBXDataTypes::CurrencyType);
    // Values sit in column order; 70000 does not fit a 16-bit integer and 1 << 40 needs 64 bits,
    // so SIRANO and BUYUK show whether the wider integer fields keep them exactly.
    t.addRow({QString("OC 90"), QString("Yağ filtresi"), QDate(2024, 2, 29), QByteArray("\x01\x02", 2), true,
              5, 70000, 12.5, 3.25, QTime(10, 11, 12), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)),
              qlonglong(1) << 40, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), 99.99});
    t.addRow({QVariant(), QString("ikinci"), QVariant(), QVariant(), false, -1, -70000, -0.5, 0.0, QVariant(),
              QVariant(), qlonglong(-3), QVariant(), 0.0});
    return t;
}

// Gives the dataset a structure unlike everyType's, with fields ESKI and AD, activates it and
// appends two rows, so later checks can tell whether a load replaced or kept it; row 1, field 1
// holds "iki".
void fillOld(TClientDataSet &ds)
{
    ds.addField("ESKI", TFieldType::ftInteger);
    ds.addField("AD", TFieldType::ftString, 10);
    ds.CreateDataSet();
    ds.appendRow({1, QString("bir")});
    ds.appendRow({2, QString("iki")});
}

} // namespace

// One row per everyType column, giving the field class the loader must create for it and the Size
// that field must report: 20 and 40 for the two string columns, matching their addColumn sizes,
// and 0 for all others.
void TestDataSetLoader::everyTypeGetsItsFieldClass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fieldClass");
    QTest::addColumn<int>("size");
    QTest::newRow("1") << "ANSI"
                       << "TStringField" << 20;
    QTest::newRow("26") << "WIDE"
                        << "TWideStringField" << 40;
    QTest::newRow("2") << "TARIH"
                       << "TDateField" << 0;
    QTest::newRow("3") << "RESIM"
                       << "TBlobField" << 0;
    QTest::newRow("4") << "SEC"
                       << "TBooleanField" << 0;
    QTest::newRow("5") << "KUCUK"
                       << "TSmallintField" << 0;
    QTest::newRow("6") << "SIRANO"
                       << "TIntegerField" << 0;
    QTest::newRow("7") << "FIYAT"
                       << "TFloatField" << 0;
    QTest::newRow("8") << "BCD"
                       << "TFMTBCDField" << 0;
    QTest::newRow("10") << "SAAT"
                        << "TTimeField" << 0;
    QTest::newRow("11") << "ZAMAN"
                        << "TDateTimeField" << 0;
    QTest::newRow("18") << "BUYUK"
                        << "TLargeintField" << 0;
    QTest::newRow("24") << "DAMGA"
                        << "TSQLTimeStampField" << 0;
    QTest::newRow("25") << "TUTAR"
                        << "TBCDField" << 0;
}

void TestDataSetLoader::everyTypeGetsItsFieldClass()
{
    QFETCH(QString, name);
    QFETCH(QString, fieldClass);
    QFETCH(int, size);
    TClientDataSet ds;
    fillOld(ds);
    // Through the wire form, as a server answer arrives.
    loadTableText(everyType().toJsonText(), ds);
    // All 14 columns of everyType become fields, and the two old fields are not kept beside them,
    // which the ESKI check below confirms.
    QCOMPARE(ds.FieldCount(), 14);
    TField *field = ds.FindField(name);
    QVERIFY(field);
    QCOMPARE(field->ClassName(), fieldClass);
    QCOMPARE(field->Size(), size);
    // Field order follows the table's column order, so each field's Index equals its column's
    // position.
    QCOMPARE(field->Index(), everyType().columnIndex(name));
    QVERIFY(!ds.FindField("ESKI"));
}

// Loads everyType straight from the DbxTable rather than through text, and checks that the loader
// opens the dataset and keeps row order: the first record holds row 0's values and the next holds
// row 1's.
void TestDataSetLoader::rowsArriveInOrder()
{
    TClientDataSet ds;
    const DbxTable table = everyType();
    CopyReaderToClientDataSet(table, ds);
    QVERIFY(ds.Active());
    QCOMPARE(ds.RecordCount(), 2);
    ds.First();
    QCOMPARE(ds.FieldByName("ANSI")->AsString(), QStringLiteral("OC 90"));
    QCOMPARE(ds.FieldByName("SIRANO")->AsInteger(), 70000);
    QCOMPARE(ds.FieldByName("BUYUK")->AsLargeInt(), qlonglong(1) << 40);
    QCOMPARE(ds.FieldByName("TUTAR")->AsFloat(), 99.99);
    QCOMPARE(ds.FieldByName("RESIM")->Value().toByteArray(), QByteArray("\x01\x02", 2));
    ds.Next();
    QCOMPARE(ds.FieldByName("WIDE")->AsString(), QStringLiteral("ikinci"));
    // Row 1 has QVariant() for ANSI and TARIH, and those arrive as null fields rather than as an
    // empty string or a default date.
    QVERIFY(ds.FieldByName("ANSI")->IsNull());
    QVERIFY(ds.FieldByName("TARIH")->IsNull());
    QCOMPARE(ds.FieldByName("SIRANO")->AsInteger(), -70000);
}

// Column and value written byte for byte as a DataSnap server's TDataSet reader writes them.
void TestDataSetLoader::realServerValuesDecode_data()
{
    // Each row gives a wire type code and subtype for column A, one raw JSON value for A's first
    // row, the field class expected for that code, and the decoded value; A's second row is null
    // in every case.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("fieldClass");
    QTest::addColumn<QVariant>("expected");
    const QDate mar5(2026, 3, 5);
    // A time stamp at midnight is written as the date plus ".0" with no time part, and decodes to
    // 00:00.
    QTest::newRow("24 midnight") << 24 << 0 << QByteArray(R"("2026-04-04.0")") << "TSQLTimeStampField"
                                 << QVariant(QDateTime(QDate(2026, 4, 4), QTime(0, 0)));
    QTest::newRow("24 whole second") << 24 << 0 << QByteArray(R"("2026-03-05 14:30:05.0")")
                                     << "TSQLTimeStampField" << QVariant(QDateTime(mar5, QTime(14, 30, 5)));
    // The digits after the point are read as a whole count of milliseconds, not as a decimal
    // fraction: ".5" is 5 ms, and ".50" in the next row is 50 ms.
    QTest::newRow("24 .5 is 5 ms") << 24 << 0 << QByteArray(R"("2026-03-05 14:30:05.5")")
                                   << "TSQLTimeStampField" << QVariant(QDateTime(mar5, QTime(14, 30, 5, 5)));
    QTest::newRow("24 .50 is 50 ms") << 24 << 0 << QByteArray(R"("2026-03-05 14:30:05.50")")
                                     << "TSQLTimeStampField"
                                     << QVariant(QDateTime(mar5, QTime(14, 30, 5, 50)));
    QTest::newRow("24 .999") << 24 << 0 << QByteArray(R"("2026-03-05 00:00:01.999")") << "TSQLTimeStampField"
                             << QVariant(QDateTime(mar5, QTime(0, 0, 1, 999)));
    QTest::newRow("11 midnight") << 11 << 0 << QByteArray(R"("2026-04-04.0")") << "TDateTimeField"
                                 << QVariant(QDateTime(QDate(2026, 4, 4), QTime(0, 0)));
    QTest::newRow("11 with time") << 11 << 0 << QByteArray(R"("2026-03-05 09:05:00.120")") << "TDateTimeField"
                                  << QVariant(QDateTime(mar5, QTime(9, 5, 0, 120)));
    QTest::newRow("12 Word") << 12 << 0 << QByteArray("65535") << "TWordField" << QVariant(65535);
    // Code 13 holds values up to 4294967295, which overflow int, so the expected value is a
    // qlonglong.
    QTest::newRow("13 UInt32") << 13 << 0 << QByteArray("4294967295") << "TLongWordField"
                               << QVariant(qlonglong(4294967295LL));
    // 9007199254740993 is one more than 2^53 and cannot be held exactly in a double, so this row
    // fails if the value passes through a double.
    QTest::newRow("19 UInt64") << 19 << 0 << QByteArray("9007199254740993") << "TLargeintField"
                               << QVariant(qlonglong(9007199254740993LL));
    QTest::newRow("27 Single") << 27 << 0 << QByteArray("0.5") << "TFloatField" << QVariant(0.5);
    QTest::newRow("28 ShortInt") << 28 << 0 << QByteArray("-128") << "TShortintField" << QVariant(-128);
    QTest::newRow("29 Byte") << 29 << 0 << QByteArray("255") << "TByteField" << QVariant(255);
    QTest::newRow("33 stream") << 33 << 0 << QByteArray("[0,255,16]") << "TBlobField"
                               << QVariant(QByteArray("\x00\xff\x10", 3));
    QTest::newRow("7 Double") << 7 << 0 << QByteArray("1234.5") << "TFloatField" << QVariant(1234.5);
    // Same type code 7 as Double, but subtype 21 changes the field class to TCurrencyField; the
    // subtype is the fourth column property, where the JSON builder in realServerValuesDecode
    // places it.
    QTest::newRow("7 Currency") << 7 << 21 << QByteArray("12.34") << "TCurrencyField" << QVariant(12.34);
    QTest::newRow("25 BCD") << 25 << 0 << QByteArray("1234.5678") << "TBCDField" << QVariant(1234.5678);
    QTest::newRow("8 FMTBcd") << 8 << 0 << QByteArray("-0.25") << "TFMTBCDField" << QVariant(-0.25);
    // "Yağ 1/2" in UTF-16LE.
    QTest::newRow("3/32 WideMemo") << 3 << 32 << QByteArray("[89,0,97,0,31,1,32,0,49,0,47,0,50,0]")
                                   << "TWideMemoField" << QVariant(QStringLiteral("Yağ 1/2"));
    // With subtype 0, code 3 yields raw bytes in a TBlobField, while subtype 32 above decodes the
    // same kind of byte array as UTF-16LE text.
    QTest::newRow("3 Blob") << 3 << 0 << QByteArray("[89,0]") << "TBlobField"
                            << QVariant(QByteArray("Y\0", 2));
    // The JSON escape \/ must decode to a plain slash, and non-ASCII letters must survive.
    QTest::newRow("26 escapes") << 26 << 0 << QByteArray(R"("İstanbul Şube 1\/2")") << "TWideStringField"
                                << QVariant(QStringLiteral("İstanbul Şube 1/2"));
}

void TestDataSetLoader::realServerValuesDecode()
{
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(QByteArray, value);
    QFETCH(QString, fieldClass);
    QFETCH(QVariant, expected);
    // Builds a two-column table text: A gets the row's type code and subtype with values [value,
    // null], and B is a code 6 column with values [1, 2] that shows the second row lines up across
    // columns.
    const QByteArray json = "{\"table\":[[\"A\"," + QByteArray::number(type) + ",0," +
                            QByteArray::number(subType) +
                            ",0,0,0,0,true,false,0,false,false],"
                            "[\"B\",6,1,0,0,4,4,0,true,false,0,false,false]],"
                            "\"A\":[" +
                            value + ",null],\"B\":[1,2]}";
    TClientDataSet ds;
    fillOld(ds);
    loadTableText(json.toStdString(), ds);
    // The old ESKI and AD fields from fillOld are replaced, so A and B are found by name in the
    // new structure.
    QCOMPARE(ds.FieldByName("A")->ClassName(), fieldClass);
    QCOMPARE(ds.RecordCount(), 2);
    ds.First();
    QCOMPARE(ds.FieldByName("A")->Value(), expected);
    ds.Next();
    QVERIFY(ds.FieldByName("A")->IsNull());
    QCOMPARE(ds.FieldByName("B")->AsInteger(), 2);
}

// Each input must make loadTableText throw: text that is not JSON, columns of unequal length, type
// codes the loader refuses, and bad values in the last row, so earlier rows have already decoded
// when the error is found.
void TestDataSetLoader::failedDecodeLeavesDataSetAsItWas_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not json") << QByteArray("<html>");
    QTest::newRow("short column") << QByteArray(
        R"({"table":[["A",6,0,0,0,0,0,0,true,false,0,false,false],)"
        R"(["B",6,1,0,0,0,0,0,true,false,0,false,false]],"A":[1,2],"B":[1]})");
    QTest::newRow("unknown type") << QByteArray(
        R"({"table":[["A",77,0,0,0,0,0,0,true,false,0,false,false]],"A":[1]})");
    QTest::newRow("Variant column") << QByteArray(
        R"({"table":[["A",6,0,0,0,0,0,0,true,false,0,false,false],)"
        R"(["V",35,1,0,0,0,0,0,true,false,0,false,false]],"A":[1],"V":[1]})");
    QTest::newRow("byte out of range in last row")
        << QByteArray(R"({"table":[["A",29,0,0,0,0,0,0,true,false,0,false,false]],"A":[1,2,256]})");
    QTest::newRow("string for number in last row")
        << QByteArray(R"({"table":[["A",6,0,0,0,0,0,0,true,false,0,false,false]],"A":[1,2,3,"4"]})");
}

void TestDataSetLoader::failedDecodeLeavesDataSetAsItWas()
{
    QFETCH(QByteArray, json);
    TClientDataSet ds;
    fillOld(ds);
    // After the throw the dataset must still be active, with the two fields, two rows and values
    // fillOld gave it, so no part of a failed load reaches it, even when rows before the bad one
    // decoded.
    QVERIFY_THROWS_EXCEPTION(Exception, loadTableText(json.toStdString(), ds));
    QVERIFY(ds.Active());
    QCOMPARE(ds.FieldCount(), 2);
    QCOMPARE(ds.field(0)->FieldName(), QStringLiteral("ESKI"));
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.value(1, 1).toString(), QStringLiteral("iki"));
    // Controls must not be left disabled after a failed load.
    QVERIFY(!ds.ControlsDisabled());
}

void TestDataSetLoader::tableWithoutColumnsEmptiesAndKeepsFields()
{
    TClientDataSet ds;
    fillOld(ds);
    // A table with no columns, loaded into an active dataset, removes its rows but keeps its two
    // fields and leaves it open.
    loadTableText(R"({"table":[]})", ds);
    QVERIFY(ds.Active());
    QCOMPARE(ds.FieldCount(), 2);
    QCOMPARE(ds.RecordCount(), 0);

    TClientDataSet fresh;
    // The same empty table loaded into a dataset that has no structure leaves it closed with no
    // fields.
    loadTableText(R"({"table":[]})", fresh);
    QVERIFY(!fresh.Active());
    QCOMPARE(fresh.FieldCount(), 0);
}

void TestDataSetLoader::packetReplacesStructure()
{
    TClientDataSet ds;
    // The second AssignPacket must drop all 14 fields from the first and leave only STOK_KODU with
    // its one row.
    AssignPacket(everyType(), ds);
    DbxTable second;
    second.addColumn("STOK_KODU", TDBXDataTypes::WideStringType, 30);
    second.addRow({QString("X1")});
    AssignPacket(second, ds);
    QCOMPARE(ds.FieldCount(), 1);
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.value(0, 0).toString(), QStringLiteral("X1"));
}

void TestDataSetLoader::fillNotifiesOnce()
{
    TClientDataSet ds;
    fillOld(ds);
    // A full fill must emit dataSetChanged once and rowsAppended not at all, so views refresh once
    // rather than once per appended row.
    QSignalSpy changed(&ds, &TClientDataSet::dataSetChanged);
    QSignalSpy appended(&ds, &TClientDataSet::rowsAppended);
    CopyReaderToClientDataSet(everyType(), ds);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(appended.count(), 0);
}

QTEST_GUILESS_MAIN(TestDataSetLoader)
#include "tst_datasetloader.moc"
