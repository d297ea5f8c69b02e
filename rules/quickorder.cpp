/*
 * Turns pasted quick-order text into numbered lines of code, quantity and problem, and compares
 * codes with catalogue rows. Each text row is split on ';', on a tab or on its last run of blanks,
 * and its fields lose their surrounding quotes. The code is checked first and the quantity second.
 * A row with a problem keeps quantity 0 and is still returned. normalizeCode both rejects codes
 * with nothing left in them and matches codes against the six catalogue columns.
 */
#include "rules/quickorder.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

QString unquoted(QString field)
{
    field = field.trimmed();
    // Strips one pair of outer quotes and turns doubled quotes into one, so a field "A""B" becomes
    // A"B.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field =
            field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    return field;
}

// The fields of a spreadsheet line; a separator inside quotes belongs to its field.
QStringList splitFields(const QString &row, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : row) {
        // Each quote flips the state but still stays in the field, so unquoted can strip it later.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == separator && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// A whole number above zero, or -1.
double quantityOf(const QString &text, const QLocale &locale)
{
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // !(value > 0) also turns NaN away; 0, negatives, values above one million and fractions such
    // as 2.5 all give -1.
    if (!ok || !(value > 0) || value > 1e6 || std::floor(value) != value)
        return -1;
    return value;
}

} // namespace

QList<QuickOrderLine> parseQuickOrder(const QString &text, const QLocale &locale)
{
    QList<QuickOrderLine> lines;
    QString all = text;
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList rows = all.split(lineBreak);
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i).trimmed();
        if (row.isEmpty())
            continue;
        QuickOrderLine line;
        // The numbering also counts the skipped empty rows, so lineNo points to the same row in
        // the pasted text.
        line.lineNo = i + 1;
        QString code;
        QString quantity;
        bool hasQuantity = true;
        if (row.contains(QLatin1Char(';')) || row.contains(QLatin1Char('\t'))) {
            // When a row holds both, ';' wins and any tabs stay inside the fields.
            const QChar separator = row.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char('\t');
            const QStringList fields = splitFields(row, separator);
            code = unquoted(fields.value(0));
            quantity = unquoted(fields.value(1));
            hasQuantity = !quantity.isEmpty();
            // A trailing separator (a spreadsheet's empty cells) is no third field.
            for (int f = 2; f < fields.size(); ++f) {
                if (!unquoted(fields.at(f)).isEmpty()) {
                    line.problem = QStringLiteral("Fazla alan var");
                    break;
                }
            }
        } else {
            // The last run of blanks splits the row: 'AB 12 3' gives code 'AB 12' and quantity
            // '3'. A row without blanks is a code alone.
            const int last = int(row.lastIndexOf(blanks));
            if (last < 0) {
                code = unquoted(row);
                hasQuantity = false;
            } else {
                code = unquoted(row.left(last));
                quantity = unquoted(row.mid(last).trimmed());
            }
        }
        line.code = code;
        if (line.problem.isEmpty()) {
            // A code made only of ignored signs, such as '--', normalises to nothing and counts as
            // missing.
            if (code.isEmpty() || normalizeCode(code).isEmpty()) {
                line.problem = QStringLiteral("Kod yok");
            } else if (!hasQuantity) {
                line.quantity = 1;
            } else {
                line.quantity = quantityOf(quantity, locale);
                if (line.quantity < 0) {
                    line.quantity = 0;
                    line.problem = QStringLiteral("Miktar geçersiz: %1").arg(quantity);
                }
            }
        }
        lines << line;
    }
    return lines;
}

QString normalizeCode(const QString &code)
{
    QString out;
    out.reserve(code.size());
    for (const QChar c : code) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/'))
            continue;
        // QChar::toUpper leaves 'İ' as it is, so all three i letters are mapped to 'I' by hand:
        // 'ab-1.i/ı' gives 'AB1II'.
        switch (c.unicode()) {
        case 0x0131: // ı
        case 0x0130: // İ
        case u'i':
            out += QLatin1Char('I');
            break;
        default:
            out += c.toUpper();
        }
    }
    return out;
}

bool codeMatchesRow(const QString &normalizedCode, const QVariantMap &row)
{
    if (normalizedCode.isEmpty())
        return false;
    for (const char *field : {"BARKOD", "OEMNO", "OEM1", "OEM2", "OEM3", "OEM4"}) {
        const QString value = row.value(QLatin1String(field)).toString();
        // An empty column cannot match, so it is skipped before normalising.
        if (!value.isEmpty() && normalizeCode(value) == normalizedCode)
            return true;
    }
    return false;
}
