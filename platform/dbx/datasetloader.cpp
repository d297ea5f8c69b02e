/*
 * Turns a DBX reader's result into the contents of a client data set. Each column's type code
 * picks a field type, the set's fields are rebuilt from the columns and the rows are appended. The
 * rebuild runs inside one DataSetUpdate, so attached views get one notice when it ends, even when
 * it throws. AssignPacket and loadTableText are thin entry points that pass a table, or a table
 * parsed from JSON text, to the same copy.
 */
#include "platform/dbx/datasetloader.h"

#include "platform/dataset/clientdataset.h"
#include "platform/system/exception.h"

// The field classes a DBX reader's column types become in a client data set. DBX names the BCD
// field's code CurrencyType (25) and FMTBcd's BcdType (8); a Currency field is a Double of the money
// sub-type. Single stays a plain float field, so it gets the money format like Double.
TFieldType fieldTypeForDbxType(int dbxType, int subType)
{
    // Any code not listed throws EDBXError.
    switch (dbxType) {
    case TDBXDataTypes::AnsiStringType:
        return TFieldType::ftString;
    case TDBXDataTypes::WideStringType:
        return TFieldType::ftWideString;
    case TDBXDataTypes::DateType:
        return TFieldType::ftDate;
    case TDBXDataTypes::BlobType:
        // A blob is a wide memo only for the wide-memo sub-type.
        return subType == TDBXDataTypes::WideMemoSubType ? TFieldType::ftWideMemo : TFieldType::ftBlob;
    case TDBXDataTypes::BinaryBlobType:
        return TFieldType::ftBlob;
    case TDBXDataTypes::BooleanType:
        return TFieldType::ftBoolean;
    case TDBXDataTypes::Int8Type:
        return TFieldType::ftShortint;
    case TDBXDataTypes::UInt8Type:
        return TFieldType::ftByte;
    case TDBXDataTypes::Int16Type:
        return TFieldType::ftSmallint;
    case TDBXDataTypes::UInt16Type:
        return TFieldType::ftWord;
    case TDBXDataTypes::Int32Type:
        return TFieldType::ftInteger;
    case TDBXDataTypes::UInt32Type:
        return TFieldType::ftLongWord;
    case TDBXDataTypes::Int64Type:
    // Unsigned 64-bit columns share the signed 64-bit field.
    case TDBXDataTypes::UInt64Type:
        return TFieldType::ftLargeint;
    case TDBXDataTypes::DoubleType:
        return subType == TDBXDataTypes::MoneySubType ? TFieldType::ftCurrency : TFieldType::ftFloat;
    case TDBXDataTypes::SingleType:
        return TFieldType::ftFloat;
    case TDBXDataTypes::CurrencyType:
        return TFieldType::ftBCD;
    case TDBXDataTypes::BcdType:
        return TFieldType::ftFMTBcd;
    case TDBXDataTypes::TimeType:
        return TFieldType::ftTime;
    case TDBXDataTypes::DateTimeType:
        return TFieldType::ftDateTime;
    case TDBXDataTypes::TimeStampType:
        return TFieldType::ftTimeStamp;
    }
    throw EDBXError(QStringLiteral("No field type for DBX type code %1").arg(dbxType));
}

void CopyReaderToClientDataSet(const TDBXReader &reader, TClientDataSet &dataSet)
{
    // Field types are worked out first, so an unknown type code throws while the data set still
    // holds its old fields and rows.
    std::vector<TFieldType> types;
    types.reserve(size_t(reader.columnCount()));
    for (const DbxColumn &column : reader.columns())
        types.push_back(fieldTypeForDbxType(column.type, column.subType));

    DataSetUpdate quiet(dataSet);
    // A result with no columns keeps the set's existing fields: the set is closed and, when it had
    // fields, created again from them.
    if (reader.columnCount() == 0) {
        const bool hasFields = dataSet.FieldCount() > 0;
        dataSet.Close();
        if (hasFields)
            dataSet.CreateDataSet();
        return;
    }
    // The set is closed before its fields are cleared and replaced.
    dataSet.Close();
    dataSet.clearFields();
    for (qsizetype i = 0; i < reader.columns().size(); ++i) {
        const DbxColumn &column = reader.columns()[i];
        // types was filled in the same column order, so index i matches this column.
        dataSet.addField(column.name, types[size_t(i)], column.size);
    }
    dataSet.CreateDataSet();
    // valuesTyped selects the AlreadyStored path, which takes the rows without coercing each
    // value.
    dataSet.appendRows(reader.rows(), reader.valuesTyped() ? TClientDataSet::RowTypes::AlreadyStored
                                                           : TClientDataSet::RowTypes::Check);
}

void AssignPacket(const DbxTable &packet, TClientDataSet &dataSet)
{
    CopyReaderToClientDataSet(packet, dataSet);
}

void loadTableText(std::string_view json, TClientDataSet &dataSet)
{
    // The JSON is parsed before the copy starts, so a parse error leaves the data set unchanged.
    CopyReaderToClientDataSet(DbxTable::fromJsonText(json), dataSet);
}
