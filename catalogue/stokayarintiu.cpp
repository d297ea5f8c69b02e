/*
 * Builds the modal "Sepete Ekle" window, which shows one stock item, takes a quantity and works
 * out the line's amounts; ResimGetir separately loads an item's picture from the server. The
 * opener fills the header labels and amount fields, may call setFiyatHesabi and
 * setBirimFiyatDuzenlenebilir, then reads the dialog result. The result is 1 from "Sipariş ekle"
 * or Enter in the quantity, and 2 from "Vazgeç" or reject. Quantity edits, key releases in the
 * amount fields and a typed unit price all recompute the total. ResimGetir needs no window of this
 * kind and reports its failures in its own message box.
 */
#include "catalogue/stokayarintiu.h"

#include "catalogue/resimalani.h"
#include "core/callframe.h"
#include "core/icons.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"
#include "platform/widgets/amountedit.h"
#include "platform/widgets/fixedwindow.h"
#include "rules/money.h"

#include <QBuffer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QColor kSlate(67, 76, 88);

QFont tahoma(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Every caption and value label goes through here, so all of them share the slate text colour. A
// name is set only when one is given, so plain captions stay unnamed.
QLabel *label(const QString &text, const QFont &font, QWidget *parent, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, kSlate);
    l->setPalette(palette);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

Tstokayarinti::Tstokayarinti(QWidget *owner) : QDialog(owner, fixedWindowFlags())
{
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    setFixedSize(550, 631);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setFixedHeight(97);
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(10, 4, 10, 4);
    headerGrid->setHorizontalSpacing(8);
    headerGrid->setVerticalSpacing(1);
    const QFont small = tahoma(11, true);
    // Each header row pairs a right-aligned caption with a value label, which is stored into the
    // member the pointer names. Values start as "-" and are mouse-selectable.
    const struct
    {
        const char *caption;
        QLabel **value;
        const char *name;
    } rows[] = {{"Barkod:", &barkod, "barkod"},
                {"Açıklama:", &adi, "adi"},
                {"Finish Kod:", &finishkod, "finishkod"},
                {"Marka:", &marka, "marka"},
                {"Model:", &model, "model"}};
    int r = 0;
    for (const auto &row : rows) {
        headerGrid->addWidget(label(QString::fromUtf8(row.caption), small, header), r, 0, Qt::AlignRight);
        *row.value = label(QStringLiteral("-"), small, header, QLatin1String(row.name));
        (*row.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        headerGrid->addWidget(*row.value, r, 1);
        ++r;
    }
    headerGrid->setColumnStretch(1, 1);
    layout->addWidget(header);

    // The picture area takes all remaining height (stretch 1) and shows the logo until a picture
    // is set.
    Image1 = new ResimAlani(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setDefaultPicture(Icons::logo(QSize(300, 150)).toImage());
    layout->addWidget(Image1, 1);

    auto *input = new QWidget(this);
    input->setObjectName(QStringLiteral("Panel2"));
    input->setFixedHeight(190);
    auto *inputRow = new QHBoxLayout(input);
    inputRow->setContentsMargins(10, 4, 10, 4);
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    const QFont big = tahoma(20);

    adet = new QSpinBox(input);
    adet->setObjectName(QStringLiteral("adet"));
    // The range 1 to 10000 is what spinValue falls back to and what adetDegeri clamps into.
    adet->setRange(1, 10000);
    adet->setValue(1);
    adet->setFont(big);
    QPalette pale = adet->palette();
    pale.setColor(QPalette::Base, QColor(246, 249, 251));
    adet->setPalette(pale);
    QLabel *adetLabel = label(QStringLiteral("Adet:"), big, input);
    adetLabel->setBuddy(adet);
    adet->setAccessibleName(QStringLiteral("Adet"));
    fields->addWidget(adetLabel, 0, 0);
    fields->addWidget(adet, 0, 1);

    Label2 = label(QStringLiteral("Fiyat:"), big, input, QStringLiteral("Label2"));
    indirimoran = label(QStringLiteral("İndirim:"), big, input, QStringLiteral("indirimoran"));
    // Four read-only amount fields sit in rows 1 to 4 below the quantity. The dialog filters their
    // keys, so Enter in them is swallowed and each key release recomputes the total.
    const struct
    {
        QLabel *caption;
        AmountEdit **edit;
        const char *name;
    } edits[] = {{Label2, &birimfiyat, "birimfiyat"},
                 {indirimoran, &indtutar, "indtutar"},
                 {label(QStringLiteral("KDV Dahil:"), big, input), &kdvdahiltutar, "kdvdahiltutar"},
                 {label(QStringLiteral("Tutar:"), big, input), &geneltutar, "geneltutar"}};
    r = 1;
    for (const auto &row : edits) {
        *row.edit = new AmountEdit(input);
        (*row.edit)->setObjectName(QLatin1String(row.name));
        (*row.edit)->setFont(big);
        (*row.edit)->setReadOnly(true);
        (*row.edit)->installEventFilter(this);
        fields->addWidget(row.caption, r, 0);
        fields->addWidget(*row.edit, r, 1);
        ++r;
    }
    // Named by their captions as built: the opener rewrites the price and discount captions.
    birimfiyat->setAccessibleName(QStringLiteral("Fiyat"));
    indtutar->setAccessibleName(QStringLiteral("İndirim"));
    kdvdahiltutar->setAccessibleName(QStringLiteral("KDV Dahil"));
    geneltutar->setAccessibleName(QStringLiteral("Tutar"));
    fields->setColumnStretch(1, 1);
    inputRow->addLayout(fields, 1);

    auto *buttons = new QVBoxLayout;
    ParcaliTus1 = new QPushButton(QStringLiteral("Sipariş ekle"), input);
    ParcaliTus1->setObjectName(QStringLiteral("ParcaliTus1"));
    ParcaliTus1->setFixedHeight(81);
    ParcaliTus2 = new QPushButton(QStringLiteral("Vazgeç"), input);
    ParcaliTus2->setObjectName(QStringLiteral("ParcaliTus2"));
    ParcaliTus2->setFixedHeight(65);
    for (QPushButton *button : {ParcaliTus1, ParcaliTus2}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        // As wide as the caption needs in whatever font the window inherits.
        button->setMinimumWidth(100);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Enter confirms only from the quantity, never through a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    inputRow->addLayout(buttons);
    layout->addWidget(input);

    // Both the spinner and its inner line edit are filtered, so a key reaching either one is seen.
    // done also writes corrected text into m_adetEdit.
    adet->installEventFilter(this);
    m_adetEdit = adet->findChild<QLineEdit *>();
    m_adetEdit->installEventFilter(this);
    connect(adet, &QSpinBox::textChanged, this, &Tstokayarinti::adetChange);
    connect(birimfiyat, &QLineEdit::textEdited, this, &Tstokayarinti::birimfiyatChange);
    // Both buttons go through the overridden done, so the quantity correction runs for the add
    // case (1) but not for cancel (2).
    connect(ParcaliTus1, &QPushButton::clicked, this, [this] { done(1); });
    connect(ParcaliTus2, &QPushButton::clicked, this, [this] { done(2); });
    setFocusProxy(adet);
    adet->setFocus();
}

void Tstokayarinti::setBirimFiyatDuzenlenebilir(bool editable)
{
    birimfiyat->setReadOnly(!editable);
}

// m_indirimCarpani multiplies the typed unit price into the net price, and m_kdvOrani is a
// percentage. A negative multiplier turns birimfiyatChange off.
void Tstokayarinti::setFiyatHesabi(double indirimCarpani, double kdvOrani)
{
    m_indirimCarpani = indirimCarpani;
    m_kdvOrani = kdvOrani;
}

void Tstokayarinti::birimfiyatChange()
{
    // The line is booked at the typed price: the net, VAT-inclusive and line amounts follow it.
    if (birimfiyat->isReadOnly() || m_indirimCarpani < 0)
        return;
    // For example, price 100 with multiplier 0.85 and VAT 20 gives net 85 and VAT-inclusive 85 ×
    // 1.2 = 102. With quantity 3, TutarGuncelle then gives a total of 306.
    const double net = Yuvarla(birimfiyat->value() * m_indirimCarpani);
    indtutar->setValue(net);
    kdvlifiyat = Yuvarla(net * (m_kdvOrani / 100 + 1));
    kdvdahiltutar->setValue(kdvlifiyat);
    TutarGuncelle();
}

int Tstokayarinti::spinValue() const
{
    // The spinner reads a text that is not a number as its minimum.
    bool ok = false;
    const int value = adet->cleanText().trimmed().toInt(&ok);
    return ok ? value : adet->minimum();
}

int Tstokayarinti::adetDegeri() const
{
    // Text beyond the maximum, such as 20000, reads as 10000.
    return qBound(adet->minimum(), spinValue(), adet->maximum());
}

double Tstokayarinti::Yuvarla(double value)
{
    // The window rounds as the grids do: through the two-decimal pattern.
    return ::Yuvarla(value);
}

// Computes the total from the stored kdvlifiyat and the quantity text, reading a non-number as 1.
// It does not look at the VAT-inclusive field.
void Tstokayarinti::TutarHesapla()
{
    bool ok = false;
    int q = adet->cleanText().trimmed().toInt(&ok);
    if (!ok)
        q = 1;
    geneltutar->setValue(Yuvarla(q * kdvlifiyat));
}

void Tstokayarinti::TutarGuncelle()
{
    // Computes the total from the VAT-inclusive field as displayed, times the quantity. Key
    // releases in the amount fields call this, so the total follows edits there.
    geneltutar->setValue(Yuvarla(kdvdahiltutar->value() * spinValue()));
}

// TutarGuncelle runs last, so the total left in the field is the one based on kdvdahiltutar.
void Tstokayarinti::adetChange()
{
    TutarHesapla();
    TutarGuncelle();
}

void Tstokayarinti::done(int result)
{
    // A quantity typed outside the spinner's range is brought into it before the opener reads it.
    if (result == 1) {
        // For example, the text "abc" gives n = 1 and is rewritten to "1", while "12" already
        // matches and is left alone. The blocker keeps adetChange from recomputing the totals, and
        // the edit text is written so that text and value agree.
        const int n = adetDegeri();
        if (adet->cleanText().trimmed() != QString::number(n)) {
            QSignalBlocker block(adet);
            adet->setValue(n);
            m_adetEdit->setText(QString::number(n));
        }
    }
    QDialog::done(result);
}

void Tstokayarinti::reject()
{
    done(2);
}

void Tstokayarinti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the window is shown, the total is recomputed from kdvlifiyat as the opener left
    // it. The quantity is then focused and selected, so typing replaces it.
    TutarHesapla();
    adet->setFocus();
    adet->selectAll();
}

bool Tstokayarinti::eventFilter(QObject *watched, QEvent *event)
{
    const bool isAdet = watched == adet || watched == m_adetEdit;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            if (isAdet)
                done(1);
            // Enter in a price field is swallowed and does nothing.
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && !isAdet) {
        // Only key releases outside the quantity recompute here. Quantity changes arrive through
        // textChanged instead.
        TutarGuncelle();
    }
    return QDialog::eventFilter(watched, event);
}

// Fetches the picture of stokno with ResimVer5, which returns the bytes and fills boy with their
// announced size, and puts it into target when a target is given. A raised call or an unreadable
// JPEG is shown in a message box. Any other outcome, such as a zero size or bytes of another
// length, leaves target unchanged and shows nothing.
void ResimGetir(TSQLConnection &bagc, int stokno, ResimAlani *target)
{
    struct Resim
    {
        qint64 boy = 0;
        QByteArray veri;
    };
    const CallResult<Resim> resim = CallServer(bagc, [stokno](TServerMethods1Client &proxy) {
        Resim r;
        r.veri = proxy.ResimVer5(stokno, r.boy);
        return r;
    });
    QString failure;
    if (resim.outcome == CallOutcome::Raised) {
        failure = resim.error.className + QStringLiteral(": ") + resim.error.message;
    } else if (resim.ok() && resim.value.boy != 0 && resim.value.veri.size() == resim.value.boy) {
        // The data is kept only when its length is the announced size.
        QByteArray veri = resim.value.veri;
        // QBuffer needs a non-const byte array, hence the copy out of the const result. The reader
        // is given the format, so the data is decoded only as JPEG.
        QBuffer buffer(&veri);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        QImage image;
        if (!reader.canRead() || !reader.read(&image) || image.isNull())
            failure = EReadError(QString()).ClassName() + QStringLiteral(": ") +
                      QStringLiteral("JPEG resmi okunamadı (%1)").arg(reader.errorString());
        else if (target)
            target->setPicture(image);
    }
    if (!failure.isEmpty()) {
        // The box is parented to target's window when there is a target, and exec blocks until the
        // box is dismissed.
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), failure,
                        QMessageBox::Ok, target ? target->window() : nullptr);
        box.setObjectName(QStringLiteral("resimhatasi"));
        box.exec();
    }
}
