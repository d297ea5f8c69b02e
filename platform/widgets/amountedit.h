#pragma once

#include <QLineEdit>

// The program's one amount field: shows its value with a display pattern ("#,###,##0.00",
// ",0.00 TL;-,0.00 TL") and reads typed text in the user's locale, grouping separators and a "TL"
// allowed; text that is no number reads as 0. Optionally the plain number while it is being edited,
// and an upper limit.
class AmountEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountEdit(QWidget *parent = nullptr);

    QString displayFormat() const { return m_pattern; }
    // The value stays; it is shown in the new pattern.
    void setDisplayFormat(const QString &pattern);
    // True: the plain number while the field has the focus, the pattern when it leaves.
    void setPlainWhileEditing(bool plain) { m_plainWhileEditing = plain; }
    // Values above are read and set as the limit; 0: no limit.
    void setMaxValue(double max) { m_max = max; }

    double value() const;
    void setValue(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFormatted(double value);

    QString m_pattern = QStringLiteral("#,###,##0.00");
    bool m_plainWhileEditing = false;
    double m_max = 0;
};
