/*
 * Lets the user type a price and a discount rate and shows the net and VAT-included prices. Both
 * are worked out again by FiyatHesapla on every key release in either amount field, through the
 * dialog's own event filter. The two labels keep their starting text until the first key release.
 * The Değiştir and Vazgeç buttons only close the dialog with the matching result.
 */
#include "history/fiyatdegistiru.h"

#include "platform/system/formatfloat.h"
#include "platform/widgets/amountedit.h"
#include "rules/hesaplar.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    _fiyat = new AmountEdit(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _fiyat->setAccessibleName(QStringLiteral("Fiyat"));
    _iskonto = new AmountEdit(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    _iskonto->setAccessibleName(QStringLiteral("İndirim Oranı %"));
    // The rate is capped at 100. The price has no upper bound set here.
    _iskonto->setMaxValue(100);
    for (AmountEdit *e : {_fiyat, _iskonto}) {
        e->setDisplayFormat(QStringLiteral(",0.00 TL;-,0.00 TL"));
        // Both edits show the TL format when idle and the plain number while typing. The filter
        // installed on them is what drives Hesapla.
        e->setPlainWhileEditing(true);
        e->setMinimumWidth(180);
        e->installEventFilter(this);
    }
    LBLNET = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LBLNET->setObjectName(QStringLiteral("LBLNET"));
    LABELKDV = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LABELKDV->setObjectName(QStringLiteral("LABELKDV"));
    form->addRow(QStringLiteral("Fiyat:"), _fiyat);
    form->addRow(QStringLiteral("İndirim Oranı %:"), _iskonto);
    form->addRow(QStringLiteral("Net Fiyat:"), LBLNET);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), LABELKDV);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *degistir = buttons->addButton(QStringLiteral("Değiştir"), QDialogButtonBox::AcceptRole);
    degistir->setObjectName(QStringLiteral("Button1"));
    QPushButton *vazgec = buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    vazgec->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void Tfiyatdegistir::Hesapla()
{
    // Both results come from one FiyatHesapla call on the edits' current values, so the two labels
    // always match each other.
    const FiyatSonucu s = FiyatHesapla(_fiyat->value(), _iskonto->value());
    LBLNET->setText(FormatFloat(QStringLiteral("#,###,##00.00"), s.net));
    LABELKDV->setText(FormatFloat(QStringLiteral("#,###,##00.00"), s.kdvDahil));
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *event)
{
    // The filter waits for the release because by then the edit already holds the new character,
    // so the value Hesapla reads is current. The event is still passed on, so the edits handle it
    // as usual.
    if ((watched == _fiyat || watched == _iskonto) && event->type() == QEvent::KeyRelease)
        Hesapla();
    return QDialog::eventFilter(watched, event);
}
