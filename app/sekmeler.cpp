/*
 * Builds the main window's tabs and wires them to the window. Each tab object is given the sheet,
 * busy indicator and menu that the window finds by object name. Once built, the tabs and the
 * window talk only through the window's signals and the callbacks stored on it: adding to the
 * basket, reloading the basket and emptying the stock list. Requests for mail, a password, reports
 * or a customer change open modal dialogs. AcilisYukleriniBaslat gathers the window's banner
 * widgets and counters into one target record and starts the start-up loader on them.
 */
#include "app/sekmeler.h"

#include "app/login/kullanicikayitu.h"
#include "app/unit1.h"
#include "basket/baskettab.h"
#include "catalogue/stoklistesi.h"
#include "catalogue/urunlistesi.h"
#include "history/bakiyelersekmesi.h"
#include "history/cariekstre.h"
#include "history/oncekisiparisler.h"
#include "history/tumsiparisleru.h"
#include "messages/acilisyukleri.h"
#include "messages/duyurusekmesi.h"
#include "messages/mailformu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/realtimemarquee.h"
#include "platform/widgets/rxgifanimator.h"
#include "sales/caridegistir.h"
#include "sales/raporformu.h"

#include <QLabel>
#include <QToolButton>

#include <memory>

void SekmeleriKur(TForm1 &form)
{
    // Read once and passed to each catalogue tab, so the grids' columns follow the same customer
    // type as the window's own controls.
    const int musteriTipi = form.session().MusteriTipi();
    // The names passed here must match the object names the window gives its sheets, busy
    // indicators and menus; a lookup that finds no match yields a null pointer.
    auto *stokListesi = new StokListesi(form, form.tabSheet(QStringLiteral("sstoklistesi")),
                                        form.busyAnimation(QStringLiteral("gifstokara")),
                                        form.menu(QStringLiteral("popstok")), &form);
    stokListesi->KullaniciTipiUygula(musteriTipi);
    QObject::connect(&form, &TForm1::searchRequested, stokListesi, &StokListesi::araeditEnter);
    // "Temizle" belongs to the stock list: it does nothing while a search runs.
    if (auto *temizle = form.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))) {
        // Without this disconnect the window's own handler would still run alongside the stock
        // list's, so one click would clear twice.
        QObject::disconnect(temizle, &QToolButton::clicked, &form, &TForm1::SpeedButton1Click);
        QObject::connect(temizle, &QToolButton::clicked, stokListesi, &StokListesi::SpeedButton1Click);
    }
    QObject::connect(stokListesi, &StokListesi::bakiyelerIstendi, &form,
                     [&form] { form.activateTab(form.tabSheet(QStringLiteral("sTabbakiyeler"))); });
    auto *yeniler =
        new UrunListesi(UrunListesi::Tur::Yeniler, form, form.tabSheet(QStringLiteral("syeniler")),
                        form.busyAnimation(QStringLiteral("gifyeniler")), &form);
    yeniler->KullaniciTipiUygula(musteriTipi);
    auto *kampanyali =
        new UrunListesi(UrunListesi::Tur::Kampanyali, form, form.tabSheet(QStringLiteral("skampanyali")),
                        form.busyAnimation(QStringLiteral("gifkampanyali")), &form);
    kampanyali->KullaniciTipiUygula(musteriTipi);

    auto *sepet = new BasketTab(form, form.tabSheet(QStringLiteral("ssepet")),
                                form.menu(QStringLiteral("PopupMenu1")), &form);
    // The window keeps this callback and calls it with a catalogue row and its source. The lambda
    // holds the basket pointer, and the basket is a child of the window, so both go away together.
    form.setSepeteEkle(
        [sepet](const QVariantMap &row, SepetKaynagi kaynak) { sepet->katalogdanEkle(row, kaynak); });

    // The returned pointer is not kept here; after construction the window's signals and the tab's
    // own code are its only links.
    new OncekiSiparislerSekmesi(form, form.tabSheet(QStringLiteral("sonceki")),
                                form.busyAnimation(QStringLiteral("gifoncekiler")),
                                form.menu(QStringLiteral("poponceki")));
    new CariEkstreSekmesi(form, form.tabSheet(QStringLiteral("sccariekstre")),
                          form.busyAnimation(QStringLiteral("gifekstre")),
                          form.menu(QStringLiteral("popekstre")));
    new BakiyelerSekmesi(form, form.tabSheet(QStringLiteral("sTabbakiyeler")));
    QObject::connect(stokListesi, &StokListesi::siparisleriGosterIstendi, &form,
                     [&form](int stokno) { TumSiparisleriGoster(form, stokno); });

    // The window calls this to make the basket fetch its lines again.
    form.setSepetiYenile([sepet] { sepet->SepetGetir(); });
    form.setStokListesiniBosalt([stokListesi] {
        // Only an open dataset is emptied; a closed one is left as it is.
        if (stokListesi->stok()->Active())
            stokListesi->stok()->EmptyDataSet();
    });
    QObject::connect(&form, &TForm1::customerChangeRequested, &form, [&form] { CariDegistir(form); });
    QObject::connect(&form, &TForm1::reportsRequested, &form, [&form] {
        // The report window gets a clone of the connection rather than the main one, and the
        // session record.
        Traporform raporform(&form, form.connection().CloneConnection(), form.session());
        // The maximized flag is OR-ed in, so the other window-state bits stay as they were.
        raporform.setWindowState(raporform.windowState() | Qt::WindowMaximized);
        raporform.exec();
    });

    new TDuyuruSekmesi(form, form.tabSheet(QStringLiteral("sTabSheetduyuru")),
                       form.busyAnimation(QStringLiteral("gifduyuru")), &form);
    QObject::connect(&form, &TForm1::mailRequested, &form, [&form] {
        Tmailform mailform(&form, form.connection(), form.session());
        mailform.exec();
    });
    QObject::connect(&form, &TForm1::passwordRequestRequested, &form, [&form] {
        // Ac hands back a raw pointer; the unique_ptr deletes the dialog as soon as exec returns.
        const std::unique_ptr<Tkullanicikayit> kayit(
            Tkullanicikayit::Ac(&form, form.connection(), form.session()));
        kayit->exec();
    });
}

void AcilisYukleriniBaslat(TForm1 &form)
{
    AcilisHedefleri hedef;
    // Every callback captures the window by reference, so it is valid only while the window lives.
    hedef.AnaBilgiAl = [&form] { form.AnaBilgiAl(); };
    // qobject_cast yields a null pointer when the widget is not a TRealTimeMarquee, and likewise
    // for the banner casts below.
    hedef.kayanyazi = qobject_cast<TRealTimeMarquee *>(form.marquee());
    hedef.RxGIFAnimator1 = qobject_cast<TRxGIFAnimator *>(form.headerBanner());
    hedef.RxGIFAnimator2 = qobject_cast<TRxGIFAnimator *>(form.upperBanner());
    hedef.Panel5 = form.bottomPanel();
    // Found by the object names the window sets when it builds its bottom panel.
    hedef.RealTimeMarquee1 = form.findChild<TRealTimeMarquee *>(QStringLiteral("RealTimeMarquee1"));
    hedef.Image3 = form.findChild<QLabel *>(QStringLiteral("Image3"));
    hedef.acilisAdet = [&form] { return form.acilisAdet(); };
    hedef.setAcilisAdet = [&form](int adet) { form.setAcilisAdet(adet); };
    hedef.acilisGoruldu = [&form] { return form.acilisGoruldu(); };
    hedef.setAcilisGoruldu = [&form](bool goruldu) { form.setAcilisGoruldu(goruldu); };
    // The loader is made in a shared_ptr and started at once; this function keeps no reference to
    // it.
    std::make_shared<TAcilisYukleri>(form, std::move(hedef))->Baslat();
}
