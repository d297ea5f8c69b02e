/*
 * Converts raw QVariants into the single stored type each field type keeps, and turns stored
 * values back into numbers, dates and text. TField reads and writes go through its owning
 * TClientDataSet's current row. setValue runs coerce before storing, so every stored value has the
 * type storedTypeId names. The As* readers convert back and give 0, false or an invalid value for
 * null. The anonymous helpers do the parsing for each kind and throw EConvertError through
 * badValue, and delphiToQtDateFormat lets display formats written in the day-number pattern style
 * drive QLocale.
 */
#include "platform/dataset/field.h"

#include "platform/dataset/clientdataset.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Day 0 of the day numbers; a bare QTime is placed on this date whenever a full QDateTime is
// needed.
const QDate delphiEpoch(1899, 12, 30);

QString typeText(const QVariant &value)
{
    return value.toString();
}

// Every conversion failure ends here, with the offending value's text and the expected kind in the
// EConvertError message.
[[noreturn]] void badValue(const QVariant &value, const char *kind)
{
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2 value").arg(typeText(value), QLatin1String(kind)));
}

bool isTextVariant(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isFloatVariant(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Bools become 0 or 1, floats round to the nearest integer, trimmed text must parse as a whole
// number, and other types ask QVariant; the final check applies the range to all four paths.
// Example with -128..127: 3.6 gives 4, 127.6 fails the float check before rounding, and " 300 "
// fails the last check.
qlonglong toInteger(const QVariant &value, qlonglong low, qlonglong high)
{
    qlonglong result = 0;
    if (value.metaType().id() == QMetaType::Bool) {
        result = value.toBool() ? 1 : 0;
    } else if (isFloatVariant(value)) {
        const double d = value.toDouble();
        // Non-finite or out-of-range doubles are refused before llround is called on them.
        if (!std::isfinite(d) || d < double(low) || d > double(high))
            badValue(value, "integer");
        result = qlonglong(std::llround(d));
    } else if (isTextVariant(value)) {
        bool ok = false;
        result = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            badValue(value, "integer");
    } else {
        bool ok = false;
        result = value.toLongLong(&ok);
        if (!ok)
            badValue(value, "integer");
    }
    if (result < low || result > high)
        badValue(value, "integer");
    return result;
}

double toFloat(const QVariant &value)
{
    // Text is read with the C locale first and the user's locale second, so a dot decimal is
    // accepted in any locale.
    if (isTextVariant(value)) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        double d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            d = QLocale().toDouble(text, &ok);
        if (!ok)
            badValue(value, "floating point");
        return d;
    }
    // Dates become day numbers from delphiEpoch, e.g. 1900-01-01 00:00 gives 2.0.
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return dateTimeToDelphi(value.toDateTime());
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        badValue(value, "floating point");
    return d;
}

// Tries the fixed patterns in order and returns the first valid result; an invalid QDateTime means
// the text was not understood.
QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *pattern : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss.zzz",
                                "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(pattern));
        if (dt.isValid())
            return dt;
    }
    // Fractions of a second given with fewer or more than three digits.
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    // The part before the last dot is parsed recursively and the digits after it are read as a
    // decimal fraction of a second, e.g. "2024-01-02 10:11:12.1234" adds 0.1234 s, rounded to 123
    // ms.
    if (dot > 0) {
        const QDateTime dt = parseDateTime(t.left(dot));
        bool ok = false;
        const QString frac = t.mid(dot + 1);
        frac.toInt(&ok);
        if (dt.isValid() && ok && !frac.isEmpty())
            return dt.addMSecs(qRound((QLatin1String("0.") + frac).toDouble() * 1000.0));
    }
    return {};
}

// A QDate starts at midnight, a QTime lands on delphiEpoch, text goes through parseDateTime, and
// anything numeric is taken as a day number, e.g. 1.5 gives 1899-12-31 12:00.
QDateTime toDateTime(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(delphiEpoch, value.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QDateTime dt = parseDateTime(value.toString());
        if (!dt.isValid())
            badValue(value, "date and time");
        return dt;
    }
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        badValue(value, "date and time");
    return dateTimeFromDelphi(d);
}

// Time-only patterns are tried before full date-time text, whose date is then dropped; non-text
// values go through toDateTime and keep only the time.
QTime toTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QTime)
        return value.toTime();
    if (isTextVariant(value)) {
        const QString t = value.toString().trimmed();
        for (const char *pattern : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
            const QTime time = QTime::fromString(t, QLatin1String(pattern));
            if (time.isValid())
                return time;
        }
        const QDateTime dt = parseDateTime(t);
        if (!dt.isValid())
            badValue(value, "time");
        return dt.time();
    }
    return toDateTime(value).time();
}

// A list is read as byte values, each 0..255, so [0, 255] gives two bytes and 256 throws; strings
// are UTF-8 encoded, and other types use QVariant's own byte-array conversion.
QByteArray toBytes(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        QByteArray bytes;
        bytes.reserve(list.size());
        for (const QVariant &b : list) {
            bool ok = false;
            const int v = b.toInt(&ok);
            if (!ok || v < 0 || v > 255)
                throw EConvertError(QStringLiteral("Invalid byte value in a blob"));
            bytes.append(char(v));
        }
        return bytes;
    }
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}

// Text accepts only true/false in any case, or 1/0, and throws otherwise; floats are true when
// non-zero, and other types use QVariant::toBool.
bool toBool(const QVariant &value)
{
    if (isTextVariant(value)) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return false;
        badValue(value, "boolean");
    }
    if (isFloatVariant(value))
        return value.toDouble() != 0.0;
    return value.toBool();
}

} // namespace

QDateTime dateTimeFromDelphi(double value)
{
    double days = std::trunc(value);
    // Negative values count days backwards but the time of day forwards.
    double fraction = std::fabs(value - days);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    // Rounding can reach a full day, e.g. 0.9999999999 gives 86400000 ms; that carries one day
    // away from zero so the time passed on stays below a day.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(delphiEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Inverse of dateTimeFromDelphi: before the epoch the time fraction is subtracted, so 1899-12-29
// 06:00 gives -1.25 again. Only the value's date and time are read, with no time-zone conversion.
double dateTimeToDelphi(const QDateTime &value)
{
    const double days = double(delphiEpoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - fraction : days + fraction;
}

// Walks the pattern in runs of one letter regardless of case and emits the Qt form of each run.
// Example: "dd.mm.yyyy hh:nn" becomes "dd.MM.yyyy HH:mm".
QString delphiToQtDateFormat(const QString &pattern)
{
    QString out;
    // A run of one or two m means minutes when the last letter run was h; separators between them
    // keep this flag, and any other letter clears it.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;
        // Quoted text becomes a Qt literal with inner single quotes doubled; an unclosed quote
        // takes the rest of the pattern.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = pattern.indexOf(c, i + 1);
            const QString literal = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) +
                   QLatin1Char('\'');
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // Runs are capped at the longest Qt form of each letter, y collapses to yy or yyyy, and
        // hours map to the 24-hour H.
        if (lower == QLatin1Char('d')) {
            out += QString(qMin(run, 4), QLatin1Char('d'));
        } else if (lower == QLatin1Char('y')) {
            out += run <= 2 ? QLatin1String("yy") : QLatin1String("yyyy");
        } else if (lower == QLatin1Char('m')) {
            out += QString(qMin(run, 4), afterHour && run <= 2 ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (lower == QLatin1Char('n')) {
            out += QString(qMin(run, 2), QLatin1Char('m'));
        } else if (lower == QLatin1Char('h')) {
            out += QString(qMin(run, 2), QLatin1Char('H'));
        } else if (lower == QLatin1Char('s')) {
            out += QString(qMin(run, 2), QLatin1Char('s'));
        } else if (lower == QLatin1Char('z')) {
            out += run >= 3 ? QLatin1String("zzz") : QLatin1String("z");
        } else if (c.isLetter()) {
            out += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
        } else {
            out += QString(run, c);
        }
        if (lower == QLatin1Char('h'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

// The data set owns its fields; index is the column position used for every read and write.
TField::TField(TClientDataSet *dataSet, int index, QString name, TFieldType type, int size)
    : m_dataSet(dataSet), m_index(index), m_name(std::move(name)), m_type(type), m_size(size)
{}

// Names the field class for each type; a value outside the enum gets the base name.
QString TField::ClassName() const
{
    switch (m_type) {
    case TFieldType::ftString:
        return QStringLiteral("TStringField");
    case TFieldType::ftWideString:
        return QStringLiteral("TWideStringField");
    case TFieldType::ftSmallint:
        return QStringLiteral("TSmallintField");
    case TFieldType::ftInteger:
        return QStringLiteral("TIntegerField");
    case TFieldType::ftLargeint:
        return QStringLiteral("TLargeintField");
    case TFieldType::ftShortint:
        return QStringLiteral("TShortintField");
    case TFieldType::ftByte:
        return QStringLiteral("TByteField");
    case TFieldType::ftWord:
        return QStringLiteral("TWordField");
    case TFieldType::ftLongWord:
        return QStringLiteral("TLongWordField");
    case TFieldType::ftBoolean:
        return QStringLiteral("TBooleanField");
    case TFieldType::ftFloat:
        return QStringLiteral("TFloatField");
    case TFieldType::ftCurrency:
        return QStringLiteral("TCurrencyField");
    case TFieldType::ftBCD:
        return QStringLiteral("TBCDField");
    case TFieldType::ftFMTBcd:
        return QStringLiteral("TFMTBCDField");
    case TFieldType::ftDate:
        return QStringLiteral("TDateField");
    case TFieldType::ftTime:
        return QStringLiteral("TTimeField");
    case TFieldType::ftDateTime:
        return QStringLiteral("TDateTimeField");
    case TFieldType::ftTimeStamp:
        return QStringLiteral("TSQLTimeStampField");
    case TFieldType::ftBlob:
        return QStringLiteral("TBlobField");
    case TFieldType::ftWideMemo:
        return QStringLiteral("TWideMemoField");
    }
    return QStringLiteral("TField");
}

// Integer and floating kinds count as numeric, which decides whether displayText sends a display
// format through FormatFloat.
bool TField::isNumeric() const
{
    switch (m_type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftWord:
    case TFieldType::ftLongWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return true;
    default:
        return false;
    }
}

bool TField::isFloat() const
{
    return m_type == TFieldType::ftFloat || m_type == TFieldType::ftCurrency || m_type == TFieldType::ftBCD ||
           m_type == TFieldType::ftFMTBcd;
}

bool TField::isDateTime() const
{
    return m_type == TFieldType::ftDate || m_type == TFieldType::ftTime || m_type == TFieldType::ftDateTime ||
           m_type == TFieldType::ftTimeStamp;
}

// Reads the data set's current row at this field's index; IsNull and every As* reader start here.
QVariant TField::Value() const
{
    return m_dataSet->currentValue(m_index);
}

bool TField::IsNull() const
{
    return !Value().isValid();
}

QString TField::AsString() const
{
    return asString(Value());
}

// Null reads as 0. A stored value outside int's range, possible for ftLargeint or ftLongWord,
// throws EConvertError rather than being cut.
int TField::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    return int(toInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qlonglong TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    return toInteger(v, std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max());
}

// Null gives 0.0; text is parsed, and date values become day numbers through toFloat.
double TField::AsFloat() const
{
    const QVariant v = Value();
    return v.isValid() ? toFloat(v) : 0.0;
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    return v.isValid() ? toBool(v) : false;
}

// Null gives an invalid QDateTime.
QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    return v.isValid() ? toDateTime(v) : QDateTime();
}

QString TField::DisplayText() const
{
    return displayText(Value());
}

// Coercion comes before the store, so a failed conversion throws without touching the row, and the
// stored value always has storedTypeId's type.
void TField::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, coerce(m_type, value));
}

// Formats with the user's locale; blobs map each byte to one character.
QString TField::asString(const QVariant &value) const
{
    if (!value.isValid())
        return {};
    const QLocale locale;
    switch (m_type) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return FloatToStr(value.toDouble(), locale);
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case TFieldType::ftTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: {
        const QDateTime dt = value.toDateTime();
        const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
        // A date-time at exactly midnight shows only its date.
        if (dt.time().msecsSinceStartOfDay() == 0)
            return date;
        return date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case TFieldType::ftBlob:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

// A blob never shows its bytes, only a marker whose case tells a null blob from a filled one.
QString TField::displayText(const QVariant &value) const
{
    if (m_type == TFieldType::ftBlob)
        return value.isValid() ? QStringLiteral("(BLOB)") : QStringLiteral("(blob)");
    if (!value.isValid())
        return {};
    const QLocale locale;
    // The display format applies only to numeric and date-time fields; integers also go through
    // FormatFloat as doubles, and other types ignore the format.
    if (!m_displayFormat.isEmpty()) {
        if (isNumeric())
            return FormatFloat(m_displayFormat, value.toDouble(), locale);
        if (isDateTime()) {
            const QString pattern = delphiToQtDateFormat(m_displayFormat);
            if (m_type == TFieldType::ftDate)
                return locale.toString(value.toDate().startOfDay(), pattern);
            // A time is put on delphiEpoch so the converted pattern works; date parts in the
            // pattern then show that date.
            if (m_type == TFieldType::ftTime)
                return locale.toString(QDateTime(delphiEpoch, value.toTime()), pattern);
            return locale.toString(value.toDateTime(), pattern);
        }
    }
    // Without a format, currency uses the locale's style with an empty symbol and two decimals.
    if (m_type == TFieldType::ftCurrency)
        return locale.toCurrencyString(value.toDouble(), QString(), 2);
    return asString(value);
}

// Names the one QVariant type each field type is stored as. ftWord fits in int, while ftLongWord
// can exceed int's maximum and so is stored as LongLong.
int TField::storedTypeId(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
        return QMetaType::QString;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftWord:
        return QMetaType::Int;
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
        return QMetaType::LongLong;
    case TFieldType::ftBoolean:
        return QMetaType::Bool;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return QMetaType::Double;
    case TFieldType::ftDate:
        return QMetaType::QDate;
    case TFieldType::ftTime:
        return QMetaType::QTime;
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return QMetaType::QDateTime;
    case TFieldType::ftBlob:
        return QMetaType::QByteArray;
    case TFieldType::ftWideMemo:
        return QMetaType::QString;
    }
    return QMetaType::UnknownType;
}

// Null and invalid input stay null for every type. Integer kinds are range-checked per type, e.g.
// "300" for ftByte throws while 3.6 for ftSmallint stores 4.
QVariant TField::coerce(TFieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftWideMemo:
        // Byte arrays decode as UTF-8, and floats are formatted in the user's locale.
        if (value.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        if (isFloatVariant(value))
            return FloatToStr(value.toDouble(), QLocale());
        return value.toString();
    case TFieldType::ftSmallint:
        return int(toInteger(value, -32768, 32767));
    case TFieldType::ftInteger:
        return int(toInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case TFieldType::ftLargeint:
        return toInteger(value, std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max());
    case TFieldType::ftShortint:
        return int(toInteger(value, -128, 127));
    case TFieldType::ftByte:
        return int(toInteger(value, 0, 255));
    case TFieldType::ftWord:
        return int(toInteger(value, 0, 65535));
    case TFieldType::ftLongWord:
        return toInteger(value, 0, std::numeric_limits<quint32>::max());
    case TFieldType::ftBoolean:
        return toBool(value);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return toFloat(value);
    case TFieldType::ftDate:
        // A date field drops the time of day.
        return toDateTime(value).date();
    case TFieldType::ftTime:
        return toTime(value);
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return toDateTime(value);
    case TFieldType::ftBlob:
        return toBytes(value);
    }
    // Reached only for a type outside the enum; the value is then kept as given.
    return value;
}
