#pragma once

// The quick order's text rules: lines of code and quantity as a dealer pastes them, and the code
// comparison that finds the item a code means.

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantMap>

// One line of a quick order as typed.
struct QuickOrderLine
{
    int lineNo = 0;      // 1-based line of the text
    QString code;        // as typed, without the blanks around it
    double quantity = 0; // a whole number above zero when the line is usable
    QString problem;     // why the line cannot be used; empty when it can
};

// An item and a quantity to order again (a previous order's line).
struct OrderedItem
{
    QString code; // BARKOD
    double quantity = 0;
    int stokno = 0; // the item the line was for; 0 when not known
};

// Splits the text into lines of `code;quantity`; a tab or blanks also separate them (with blanks the
// last word is the quantity, so a code may contain blanks). A line with a code alone orders one.
// Empty lines are skipped; quotes around a field and a byte order mark are dropped. The quantity is
// read with the locale, then as plain digits.
QList<QuickOrderLine> parseQuickOrder(const QString &text, const QLocale &locale = QLocale());

// The code as the item tables are compared: upper case (Turkish dotted and dotless i alike), without
// blanks, '-', '.' and '/'.
QString normalizeCode(const QString &code);

// True when the catalogue row's item code (BARKOD) or one of its OEM numbers (OEMNO, OEM1..OEM4) is
// the code, both normalised.
bool codeMatchesRow(const QString &normalizedCode, const QVariantMap &row);
