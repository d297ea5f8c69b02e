/*
 * Fills the main window at start-up from the server: the main info, the scrolling text, three
 * banners, the advertisement count and the tab balloon captions, then shows the opening
 * advertisements. Baslat runs every load in order on a worker over a clone of the main connection,
 * and each result is handed to the window thread through Synchronize or pencerede. A load that
 * fails ends only itself; the ones after it still run. Once all loads have run, AcilisReklamGoster
 * runs on the window thread and reads the count that AcilisReklamAdetAl stored.
 */
#include "messages/acilisyukleri.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "messages/acilisreklamu.h"
#include "messages/hedefyonlendir.h"
#include "platform/system/async.h"
#include "platform/system/formatfloat.h"
#include "platform/widgets/realtimemarquee.h"
#include "platform/widgets/rxgifanimator.h"
#include "rules/layout.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// The sheets the balloon captions go to, in the order of the server's row.
QWidget *TabSheets::*const kSekmeler[] = {&TabSheets::ssepet, &TabSheets::syeniler, &TabSheets::skampanyali,
                                          &TabSheets::sTabSheetduyuru, &TabSheets::sTabbakiyeler};

// Downloads one banner; empty when there is none (size 0) or the download was not complete. The
// call's own errors are swallowed here: the banner stays as it was.
struct Banner
{
    // False when the call did not return. The banners then leave their widgets untouched.
    bool var = false; // the call succeeded
    // Filled in by the server call through the reference that bannerIndir passes in.
    qint64 boy = 0;   // announced size
    QByteArray resim; // complete download, else empty
};

// A start-up load that cannot open its connection says so itself (the loads run on a worker; the
// message waits for the window thread). Whether the call returned.
template<class T>
bool dondu(const CallResult<T> &cagri)
{
    if (cagri.outcome == CallOutcome::NotConnected)
        MesajGoster(BaglantiHatasi, mtError, mbOKOnly, mbOK);
    return cagri.ok();
}

// The call lambda returns the bytes and writes the announced size into its second argument. The
// bytes are kept only when their length equals that size. For example, 4096 announced but 4000
// received gives an empty resim with boy still 4096.
template<class Call>
Banner bannerIndir(const TSQLConnection &bagc, Call call)
{
    const CallResult<Banner> cagri = CallServerHere(bagc, [call](TServerMethods1Client &proxy) {
        Banner indirilen;
        indirilen.resim = call(proxy, indirilen.boy);
        return indirilen;
    });
    Banner banner;
    banner.var = dondu(cagri);
    if (banner.var) {
        banner.boy = cagri.value.boy;
        if (cagri.value.resim.size() == banner.boy)
            banner.resim = cagri.value.resim;
    }
    return banner;
}

} // namespace

// Turns one balloon row into five captions, in the order of kSekmeler. The first four are counts
// put through SayiBasligi. The fifth is the balance as "<number>=Bakiyeler". A row with fewer than
// five values reads the missing ones as 0, because QVariantList::value gives an invalid variant
// for them.
QStringList BalonBasliklari(const QVariantList &satir)
{
    static const char *const etiketler[] = {"Sepet", "Yeni Stoklar", "Kampanyalı", "Duyurular"};
    QStringList basliklar;
    for (int i = 0; i < 4; ++i)
        basliklar.append(SayiBasligi(satir.value(i).toInt(), QString::fromUtf8(etiketler[i])));
    basliklar.append(FloatToStr(satir.value(4).toDouble()) + QStringLiteral("=Bakiyeler"));
    return basliklar;
}

TAcilisYukleri::TAcilisYukleri(MainWindowHost &host, AcilisHedefleri hedefler)
    : m_host(host)
    , m_window(host.window())
    , m_bagc(host.connection().CloneConnection())
    , m_hedef(std::move(hedefler))
{
    // The marquee's owner-drawn item paints whatever picture Image3 holds at draw time, so
    // BannerREsimAlAlt only has to swap the label's pixmap. The QPointer leaves the bitmap
    // unchanged once the label is gone.
    if (m_hedef.RealTimeMarquee1) {
        QPointer<QLabel> image3 = m_hedef.Image3;
        m_hedef.RealTimeMarquee1->setDrawItem([image3](int, QImage &bitmap) {
            if (image3)
                bitmap = image3->pixmap().toImage();
        });
    }
}

TAcilisYukleri::~TAcilisYukleri() = default;

void TAcilisYukleri::Baslat()
{
    // The shared pointer in both lambdas keeps this object alive until the continuation has run,
    // even if the caller drops its own reference.
    const std::shared_ptr<TAcilisYukleri> self = shared_from_this();
    // AcilisReklamGoster waits for the whole worker run, so it always sees the count set by
    // AcilisReklamAdetAl.
    Async([self] { self->yukle(); })->Await(m_window, [self] { self->AcilisReklamGoster(); });
}

// Runs proc on the window thread, and only while the window still exists. proc is captured by
// reference, so it must not outlive this call.
void TAcilisYukleri::pencerede(const std::function<void()> &proc)
{
    Synchronize([this, &proc] {
        if (m_window)
            proc();
    });
}

void TAcilisYukleri::yukle()
{
    pencerede([this] {
        if (m_hedef.AnaBilgiAl)
            m_hedef.AnaBilgiAl();
    });
    KayanYaziAl();
    BannerREsimAl();
    BannerREsimAlUst();
    BannerREsimAlAlt();
    // Must come before AcilisReklamGoster reads the count, which the Await in Baslat guarantees.
    AcilisReklamAdetAl();
    BalonYaz();
}

void TAcilisYukleri::KayanYaziAl()
{
    const CallResult<QString> cagri =
        CallServerHere(*m_bagc, [](TServerMethods1Client &proxy) { return proxy.KayanYaziGetir(); });
    // A server error here ends only this load; the others and the advertisements still follow.
    if (!dondu(cagri))
        return;
    const QString yazi = cagri.value;
    const QPointer<TRealTimeMarquee> kayanyazi = m_hedef.kayanyazi;
    Synchronize([kayanyazi, yazi] {
        if (!kayanyazi)
            return;
        // The marquee is stopped and cleared even when the new text is blank. In that case it
        // restarts with no items.
        kayanyazi->stop();
        kayanyazi->clearItems();
        if (!yazi.trimmed().isEmpty())
            kayanyazi->addItem(yazi, TRealTimeMarquee::ItemStyle::Html);
        kayanyazi->start();
    });
}

void TAcilisYukleri::BannerREsimAl()
{
    const Banner banner =
        bannerIndir(*m_bagc, [](TServerMethods1Client &p, qint64 &size) { return p.BannerResimVer(size); });
    // Covers three cases: a failed call, no banner (size 0) and an incomplete download. In each
    // one the animator keeps its current picture.
    if (banner.resim.isEmpty())
        return;
    const QPointer<TRxGIFAnimator> hedef = m_hedef.RxGIFAnimator1;
    Synchronize([hedef, banner] {
        if (hedef)
            hedef->loadGif(banner.resim);
    });
}

void TAcilisYukleri::BannerREsimAlUst()
{
    const Banner banner =
        bannerIndir(*m_bagc, [](TServerMethods1Client &p, qint64 &size) { return p.BannerResimVer2(size); });
    if (!banner.var)
        return;
    const QPointer<TRxGIFAnimator> hedef = m_hedef.RxGIFAnimator2;
    // An announced size of 0 means there is no top banner. The animator is emptied and collapsed
    // to zero height.
    if (banner.boy == 0) {
        Synchronize([hedef] {
            if (!hedef)
                return;
            hedef->clearPicture();
            hedef->setFixedHeight(0);
        });
        return;
    }
    if (banner.resim.isEmpty())
        return;
    Synchronize([hedef, banner] {
        if (!hedef)
            return;
        hedef->setAutoSize(true);
        hedef->loadGif(banner.resim);
    });
}

void TAcilisYukleri::BannerREsimAlAlt()
{
    const Banner banner =
        bannerIndir(*m_bagc, [](TServerMethods1Client &p, qint64 &size) { return p.BannerResimVer3(size); });
    if (!banner.var)
        return;
    const QPointer<QWidget> panel = m_hedef.Panel5;
    // With no bottom banner, only the panel's 40-pixel remainder is kept.
    if (banner.boy == 0) {
        Synchronize([panel] {
            if (panel)
                panel->setFixedHeight(40);
        });
        return;
    }
    // Data shorter than this is not decoded at all, and the panel stays as it was.
    if (banner.resim.size() < 11)
        return;
    const QImage bitmap = QImage::fromData(banner.resim, "BMP");
    if (bitmap.isNull())
        return;
    const QPointer<TRealTimeMarquee> marquee = m_hedef.RealTimeMarquee1;
    const QPointer<QLabel> image3 = m_hedef.Image3;
    Synchronize([panel, marquee, image3, bitmap] {
        if (!panel || !marquee || !image3)
            return;
        image3->setPixmap(QPixmap::fromImage(bitmap));
        // The first banner adds the single owner-drawn item. Later ones only repaint it from the
        // new pixmap.
        if (marquee->itemCount() == 0)
            marquee->addItem(QString(), TRealTimeMarquee::ItemStyle::OwnerDraw);
        else
            marquee->refreshItems();
        marquee->setVisible(true);
        marquee->start();
        marquee->setFixedHeight(bitmap.height());
        // The panel is the banner plus 40 pixels. A 60-pixel-high bitmap, for example, gives a
        // 60-pixel marquee and a 100-pixel panel.
        panel->setFixedHeight(bitmap.height() + 40);
    });
}

void TAcilisYukleri::AcilisReklamAdetAl()
{
    // Reset first, so that a failed call leaves the count at 0 and no advertisements are shown.
    pencerede([this] { m_hedef.setAcilisAdet(0); });
    const CallResult<int> cagri =
        CallServerHere(*m_bagc, [](TServerMethods1Client &proxy) { return proxy.AcilisReklamAdet(); });
    if (!dondu(cagri))
        return;
    const int adet = cagri.value;
    pencerede([this, adet] {
        m_hedef.setAcilisAdet(adet);
        m_host.setTabCaption(m_host.sheets().sTabSheetduyuru, SayiBasligi(adet, QStringLiteral("Duyurular")));
    });
}

void TAcilisYukleri::BalonYaz()
{
    std::optional<TSonucBilgisi> bilgi;
    // The record is the window thread's; its copy is taken there.
    pencerede([this, &bilgi] { bilgi = m_host.session(); });
    // Empty when the window was gone and pencerede did not run.
    if (!bilgi)
        return;
    const CallResult<TDBXReader> satirlar =
        CallServerHere(*m_bagc, [bilgi](TServerMethods1Client &proxy) { return proxy.BalonGetir(bilgi); });
    if (!dondu(satirlar))
        return;
    // Each row overwrites all five captions, so with several rows the last one stands.
    for (const QVariantList &satir : satirlar.value.rows()) {
        const QStringList basliklar = BalonBasliklari(satir);
        pencerede([this, basliklar] {
            for (int i = 0; i < 5; ++i)
                m_host.setTabCaption(m_host.sheets().*kSekmeler[i], basliklar[i]);
        });
    }
}

void TAcilisYukleri::AcilisReklamGoster()
{
    // Shown at most once per flag, and never when the count is 0.
    if (m_hedef.acilisGoruldu() || m_hedef.acilisAdet() == 0)
        return;
    m_hedef.setAcilisGoruldu(true);
    int sonuc = 2;
    QString arama;
    if (m_gosterici) {
        // A replacement shower, when one is set, returns the result code and the target in place
        // of the dialog.
        sonuc = m_gosterici(m_host, arama);
    } else {
        // Freed before the search starts.
        Tacilisreklam acilisreklam(m_host.window());
        // The count was fetched by the start-up loads a moment ago.
        acilisreklam.Ac(m_host.window(), m_host.connection(), m_host.session(), m_hedef.acilisAdet());
        sonuc = acilisreklam.exec();
        arama = acilisreklam.arama;
    }
    // 1 means a picture with a target was clicked. Any other result ends here.
    if (sonuc == 1)
        HedefYonlendir(m_host, arama);
}
