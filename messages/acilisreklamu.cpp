/*
 * Shows a fixed-size window of pages from the server, one at a time, each with a title and a
 * picture, and back and forward arrows. Clicking the picture closes the window with result 1 when
 * the page carries an Arama text; every other way out gives 2. Ac clones the connection and loads
 * page 1. REsimGoster fetches each page through a SekmeYukleyici, and with it the page count,
 * except on the first page when the caller knew the count. Every key press in the window or its
 * children goes through FormKeyDown.
 */
#include "messages/acilisreklamu.h"

#include "core/callframe.h"
#include "messages/hexcoz.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/zoomimage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

struct Sayfa
{
    // Filled on the worker. adet is set only when the count was asked, kayit when a record came
    // back, and resim when its picture decoded.
    std::optional<int> adet;
    std::optional<TAcilisEkran> kayit;
    QImage resim;
};

} // namespace

Tacilisreklam::Tacilisreklam(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowTitle(QString());
    setFixedSize(606, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 10, 3, 0);
    layout->setSpacing(10);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    QFont titleFont = font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    layout->addWidget(Label1);

    cxImage1 = new ZoomImage(this);
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    cxImage1->setCursor(Qt::PointingHandCursor);
    layout->addWidget(cxImage1, 1);
    connect(cxImage1, &ZoomImage::clicked, this, &Tacilisreklam::cxImage1Click);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(41);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(3, 3, 3, 3);
    auto iconButton = [&](const char *name, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(49, 35);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        return button;
    };
    Button1 = iconButton("Button1", QStyle::SP_ArrowLeft);
    Button2 = iconButton("Button2", QStyle::SP_ArrowRight);
    Button1->setAccessibleName(QStringLiteral("Önceki"));
    Button2->setAccessibleName(QStringLiteral("Sonraki"));
    connect(Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    gifstokara = new BusyIndicator(bar);
    gifstokara->setObjectName(QStringLiteral("gifstokara"));
    row->addWidget(gifstokara);
    Label2 = new QLabel(bar);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    row->addWidget(Label2, 1);
    Button1xxx =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"), bar);
    Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
    Button1xxx->setFixedSize(131, 35);
    Button1xxx->setFocusPolicy(Qt::NoFocus);
    Button1xxx->setAutoDefault(false);
    connect(Button1xxx, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);
    row->addWidget(Button1xxx);
    layout->addWidget(bar);

    // Keys reach the window before any of its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // No grid: the arrows are what the load disables.
    m_yukleyici =
        std::make_unique<SekmeYukleyici>(this, SekmeYukleyici::Ayarlar{nullptr, nullptr, gifstokara, false});
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac(QWidget *AOwner, TSQLConnection &_c, TSonucBilgisi &, int bilinenAdet)
{
    // Only a window without a parent takes AOwner. The current window flags are passed because
    // setParent alone would drop them and turn the dialog into a child widget.
    if (AOwner && !parent())
        setParent(AOwner, windowFlags());
    // The clone is held by a shared pointer, and each load's step keeps its own copy of it. A
    // later Ac that replaces con therefore does not free the connection under a running fetch.
    con = std::shared_ptr<TSQLConnection>(_c.CloneConnection());
    sirasi = 1;
    // A known count above zero is used as is, and the first load does not ask for it. Zero or less
    // leaves the count to the server.
    if (bilinenAdet > 0) {
        adet = bilinenAdet;
        m_adetBiliniyor = true;
    }
    REsimGoster(1);
}

QString Tacilisreklam::sayfaYazisi() const
{
    // For example, page 2 of 7 reads 2 / 7.
    return QString::number(sirasi) + QStringLiteral(" / ") + QString::number(adet);
}

void Tacilisreklam::REsimGoster(int i)
{
    // Both arrows turn off before the fetch and turn on again only in bagladiktanSonra. Neither
    // the buttons nor the arrow keys can start another page while one loads.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    const std::shared_ptr<TSQLConnection> baglanti = con;
    const bool adetSor = !m_adetBiliniyor;
    // The known-count flag is used once, so every later page asks the server for the count again.
    m_adetBiliniyor = false;
    // A page that cannot be fetched or shown leaves the window as it was (the count too); no connection
    // shows the connection message here, as the start-up loads do, so the step never reports a failure.
    auto adim = [baglanti, i, adetSor] {
        const CallResult<Sayfa> cagri = CallServerHere(*baglanti, [i, adetSor](TServerMethods1Client &proxy) {
            Sayfa sayfa;
            if (adetSor)
                sayfa.adet = proxy.AcilisReklamAdet();
            // Pages are numbered from 1 on screen and from 0 on the server, so page 1 asks for
            // record 0.
            sayfa.kayit = proxy.AcilisREklamVer(i - 1);
            return sayfa;
        });
        if (cagri.outcome == CallOutcome::NotConnected)
            MesajGoster(BaglantiHatasi, mtError, mbOKOnly, mbOK);
        AdimSonucu<Sayfa> sonuc;
        if (cagri.ok()) {
            sonuc.veri = cagri.value;
            // A picture that does not decode leaves resim null, and the window then keeps the
            // previous picture.
            if (sonuc.veri.kayit)
                sonuc.veri.resim = QImage::fromData(HexCoz(sonuc.veri.kayit->Resim()), "JPEG");
        }
        return sonuc;
    };
    SekmeYukleyici::Gorunum gorunum;
    gorunum.bagladiktanSonra = [this](bool) {
        Button1->setEnabled(true);
        Button2->setEnabled(true);
    };
    gorunum.bitti = [this](bool) { emit pageLoaded(); };
    m_yukleyici->yukle<Sayfa>(
        adim,
        [this](AdimSonucu<Sayfa> &sonuc) {
            const Sayfa &sayfa = sonuc.veri;
            // The count changes only when it came back. The title, picture and page text change
            // only when a record came back.
            if (sayfa.adet)
                adet = *sayfa.adet;
            if (sayfa.kayit) {
                arama = sayfa.kayit->Arama();
                Label1->setText(sayfa.kayit->Baslik());
                if (!sayfa.resim.isNull())
                    cxImage1->setImage(sayfa.resim);
                Label2->setText(sayfaYazisi());
            }
        },
        gorunum);
}

void Tacilisreklam::Button1Click()
{
    if (sirasi == 1)
        return;
    --sirasi;
    REsimGoster(sirasi);
    // The page text changes at once, before the page itself arrives, and is set again when it
    // does.
    Label2->setText(sayfaYazisi());
}

void Tacilisreklam::Button2Click()
{
    // Not past the last page, also when the count never arrived (adet 0).
    if (sirasi >= adet)
        return;
    // For example, with adet 4 and sirasi 3 this moves to page 4. On page 4 the check above stops
    // it.
    ++sirasi;
    REsimGoster(sirasi);
    Label2->setText(sayfaYazisi());
}

void Tacilisreklam::Button1xxxClick()
{
    done(2);
}

void Tacilisreklam::reject()
{
    // Anything that calls reject gives result 2, the same as the Kapat button.
    done(2);
}

void Tacilisreklam::cxImage1Click()
{
    // Clicking the picture gives 1 only when the page's Arama text is not blank. Empty text or
    // spaces only gives 2.
    done(arama.trimmed().isEmpty() ? 2 : 1);
}

void Tacilisreklam::FormKeyDown(QKeyEvent *event)
{
    // Left and right act only while their buttons are enabled, that is, while no page is loading.
    // Any other key closes the window with 2.
    event->accept();
    if (event->key() == Qt::Key_Left) {
        if (Button1->isEnabled())
            Button1Click();
    } else if (event->key() == Qt::Key_Right) {
        if (Button2->isEnabled())
            Button2Click();
    } else {
        done(2);
    }
}

void Tacilisreklam::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

bool Tacilisreklam::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on the window itself arrive through keyPressEvent instead. A press on a child is
    // handled here and consumed, so the child never sees it.
    if (event->type() == QEvent::KeyPress && watched != this) {
        FormKeyDown(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
