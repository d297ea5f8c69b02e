/*
 * A right-aligned line edit whose text is either the value formatted with m_pattern through
 * FormatFloat or, while focused with plain editing on, the bare number from FloatToStr; value()
 * always parses whatever text is shown back into a number.
 */
#include "platform/widgets/amountedit.h"

#include "platform/system/formatfloat.h"

#include <QLocale>

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showFormatted(0);
}

void AmountEdit::setDisplayFormat(const QString &pattern)
{
    // The value is read before the pattern changes, because value() parses the text shown in the
    // old pattern.
    const double current = value();
    m_pattern = pattern;
    showFormatted(current);
}

double AmountEdit::value() const
{
    const QLocale locale;
    QString plain = text();
    // Example: in a Turkish locale "1.234,50 TL" becomes "1234,50", which reads as 1234.5.
    plain.remove(QStringLiteral("TL")).remove(locale.groupSeparator());
    plain = plain.trimmed();
    if (plain.isEmpty())
        return 0;
    bool ok = false;
    const double v = locale.toDouble(plain, &ok);
    if (!ok)
        return 0;
    // The limit also applies when reading, so a typed value above it reads as the limit.
    return m_max > 0 && v > m_max ? m_max : v;
}

void AmountEdit::setValue(double value)
{
    if (m_max > 0 && value > m_max)
        value = m_max;
    if (m_plainWhileEditing && hasFocus())
        setText(FloatToStr(value));
    else
        showFormatted(value);
}

void AmountEdit::focusInEvent(QFocusEvent *event)
{
    if (m_plainWhileEditing)
        setText(FloatToStr(value()));
    QLineEdit::focusInEvent(event);
}

void AmountEdit::focusOutEvent(QFocusEvent *event)
{
    // Typed text is shown in the pattern again once the user leaves the field.
    if (m_plainWhileEditing || !isReadOnly())
        showFormatted(value());
    QLineEdit::focusOutEvent(event);
}

void AmountEdit::showFormatted(double value)
{
    setText(FormatFloat(m_pattern, value));
}
