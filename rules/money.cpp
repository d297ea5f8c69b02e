/*
 * Sets the money display pattern on a data set's float fields, and rounds amounts to two decimals
 * by formatting them and parsing the text back with the same locale.
 */
#include "rules/money.h"

#include "platform/dataset/clientdataset.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"

#include <QLocale>

void OndalikBicimle(TClientDataSet &dataSet)
{
    for (const auto &field : dataSet.Fields()) {
        if (field->DataType() == TFieldType::ftFloat)
            field->setDisplayFormat(ParaBicimi);
    }
}

void FormatAyarla(TClientDataSet *dataSet)
{
    if (dataSet)
        OndalikBicimle(*dataSet);
}

double Yuvarla(double value)
{
    const QLocale locale;
    QString text = FormatFloat(QStringLiteral("#,###,##.00"), value, locale);
    // Group separators are removed because the parse would not take them: 1234.5 formats with one
    // and reads back as 1234.5. 0.5 formats with no digit before the decimal point and is fixed
    // below.
    text.remove(locale.groupSeparator());
    // The pattern drops a lone zero before the separator (",50"); the parse wants a digit there.
    const QString point = locale.decimalPoint();
    if (text.startsWith(point))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1Char('-') + point))
        text.insert(1, QLatin1Char('0'));
    bool ok = false;
    const double result = locale.toDouble(text, &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return result;
}
