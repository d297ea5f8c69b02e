/*
 * Dialog that asks for one or two dates through calendar-popup editors and closes as accepted when
 * its single button is pressed. Callers run it and then read tarih1() and tarih2().
 * ikinciTarihiGizle() shrinks it to one date, and showEvent centres it on its owner's window.
 * GunDegeri turns a QDate into a day count for numeric date parameters.
 */
#include "sales/tarihsecu.h"

#include "platform/widgets/fixedwindow.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

Ttarihsec::Ttarihsec(QWidget *owner) : QDialog(owner, fixedWindowFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    auto *layout = new QGridLayout(this);
    // Each picker starts at the current date and time but shows only day, month and year; date()
    // later drops the hidden time part.
    auto picker = [this](const char *name) {
        auto *p = new QDateTimeEdit(QDateTime::currentDateTime(), this);
        p->setObjectName(QLatin1String(name));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return p;
    };
    Label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DateTimePicker1 = picker("DateTimePicker1");
    Label1->setBuddy(DateTimePicker1);
    DateTimePicker1->setAccessibleName(QStringLiteral("Tarih 1"));
    Label2 = new QLabel(QStringLiteral("Tarih 2:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker2 = picker("DateTimePicker2");
    Label2->setBuddy(DateTimePicker2);
    DateTimePicker2->setAccessibleName(QStringLiteral("Tarih 2"));
    auto *sec = new QPushButton(QStringLiteral("Seç"), this);
    sec->setObjectName(QStringLiteral("Button1"));
    // Enter triggers this default button; there is no cancel button, so closing the window is the
    // only way to reject.
    sec->setDefault(true);
    connect(sec, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(DateTimePicker1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(DateTimePicker2, 1, 1);
    layout->addWidget(sec, 2, 0, 1, 2, Qt::AlignRight);
    // As large as its contents, also when the second date is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Hides the whole second row; the fixed-size layout then shrinks the dialog. tarih2() still
// answers with that hidden picker's date, today unless set.
void Ttarihsec::ikinciTarihiGizle()
{
    Label2->hide();
    DateTimePicker2->hide();
}

QDate Ttarihsec::tarih1() const
{
    return DateTimePicker1->date();
}

QDate Ttarihsec::tarih2() const
{
    return DateTimePicker2->date();
}

void Ttarihsec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Sizing comes first so width() and height() already reflect a hidden second row when the
    // centre offset is taken; without an owner the default placement stays.
    adjustSize();
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// Whole days counted from 30 December 1899 as a double: that day gives 0.0, the next 1.0, the day
// before -1.0, and the fraction is always zero.
double GunDegeri(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}
