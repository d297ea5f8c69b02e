/*
 * Runs one list tab, either the new-stock list or the campaign list, chosen once by Tur. The
 * dataset names, the columns, the server call, the caption and the basket source all follow that
 * choice. Every Show event of the tab sheet calls Goster. Goster passes the server step from Getir
 * and the packet handling to SekmeYukleyici, whose continuation puts the record count in the
 * caption and emits yuklemeBitti. A double click sends the focused row to the basket.
 */
#include "catalogue/urunlistesi.h"

#include "catalogue/katalogkolonlari.h"
#include "catalogue/katalogsatiri.h"
#include "core/callframe.h"
#include "core/gridlayouts.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridview.h"
#include "platform/system/async.h"
#include "platform/widgets/busyindicator.h"
#include "rules/money.h"
#include "server/baglantiu.h"

#include <QEvent>
#include <QTableView>
#include <QVBoxLayout>

UrunListesi::UrunListesi(Tur tur, MainWindowHost &host, QWidget *tabSheet, BusyIndicator *busy,
                         QObject *parent)
    : QObject(parent), m_tur(tur), m_host(host), m_sheet(tabSheet), m_busy(busy)
{
    const bool yeni = tur == Tur::Yeniler;
    m_data = new TClientDataSet(this);
    m_data->setObjectName(yeni ? QStringLiteral("YENILER") : QStringLiteral("kampstok"));
    m_source = new TDataSource(m_data, this);
    m_source->setObjectName(yeni ? QStringLiteral("DataSource_yeniler") : QStringLiteral("kampsource"));
    m_grid = new GridView(tabSheet);
    if (yeni)
        YeniKolonlariniKur(m_grid);
    else
        KampanyaKolonlariniKur(m_grid);
    m_grid->setDataSource(m_source);
    if (tabSheet) {
        auto *layout = qobject_cast<QVBoxLayout *>(tabSheet->layout());
        if (!layout) {
            layout = new QVBoxLayout(tabSheet);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_grid);
    }
    // The last flag is true here and false in the stock list, so this grid is disabled while a
    // load runs, which the resized handler checks.
    m_yukleyici =
        std::make_unique<SekmeYukleyici>(this, SekmeYukleyici::Ayarlar{m_grid, m_source, m_busy, true});
    // The new-stock grid always re-applies its widths; the campaign grid does so only while it is
    // enabled.
    connect(m_grid, &GridView::resized, this, [this] {
        // The campaign grid skips its width rule while it is disabled for a load.
        if (m_tur == Tur::Yeniler || m_grid->isEnabled())
            EnIyile();
    });
    connect(m_grid, &GridView::recordDoubleClicked, this, &UrunListesi::DblClick);
    if (tabSheet)
        tabSheet->installEventFilter(this);
}

// Only Show events of this tab's sheet are handled, and the base result is returned so the show
// goes on. Switching back to the tab therefore reloads it.
bool UrunListesi::eventFilter(QObject *watched, QEvent *event)
{
    // syenilerShow / skampanyaliShow: every show of the tab loads the list afresh.
    if (watched == m_sheet && event->type() == QEvent::Show)
        Goster();
    return QObject::eventFilter(watched, event);
}

void UrunListesi::KullaniciTipiUygula(int musteriTipi)
{
    // The third argument is true only for the new-stock list; the stock list always passes true.
    KatalogKullaniciTipi(m_grid, musteriTipi, m_tur == Tur::Yeniler);
}

void UrunListesi::EnIyile()
{
    if (m_tur == Tur::Yeniler)
        YenilerEnIyile(m_grid);
    else
        KampanyaliEnIyile(m_grid);
}

void UrunListesi::Goster()
{
    SekmeYukleyici::Gorunum gorunum;
    gorunum.bagladiktanSonra = [this](bool hata) {
        // On failure the caption and rows are left as they were, unlike the stock list, which
        // empties its rows.
        if (hata)
            return;
        const QString etiket =
            m_tur == Tur::Yeniler ? QStringLiteral("Yeni Stoklar") : QStringLiteral("Kampanyalı");
        m_host.setTabCaption(m_sheet, SayiBasligi(m_data->RecordCount(), etiket));
    };
    gorunum.bitti = [this](bool hata) { emit yuklemeBitti(!hata); };
    // Handed to the loader as the way to start the same load again; it simply calls Goster.
    gorunum.yeniden = [this] { Goster(); };
    m_yukleyici->yukle<DbxTable>(
        Getir(),
        [this](TabloSonucu &sonuc) {
            AssignPacket(sonuc.veri, *m_data);
            FormatAyarla(m_data);
        },
        gorunum);
}

// The customer number and type are read from the session when the step is built, on the window
// thread; the step captures only these ints. Only the campaign call also sends the customer type.
std::function<TabloSonucu()> UrunListesi::Getir() const
{
    const TSonucBilgisi &s = m_host.session();
    const int carino = s.CARINO();
    const int tip = s.MusteriTipi();
    if (m_tur == Tur::Yeniler)
        return TabloAdimi(m_host.connection(),
                          [carino](TServerMethods1Client &p) { return p.YenilerVer2(carino); });
    return TabloAdimi(m_host.connection(),
                      [carino, tip](TServerMethods1Client &p) { return p.KampanyaliVer2(carino, tip); });
}

void UrunListesi::DblClick()
{
    const QVariantMap row = OdakliKatalogSatiri(m_grid);
    if (!row.isEmpty())
        emit sepeteEkleIstendi(row, m_tur == Tur::Yeniler ? SepetKaynagi::Yeniler : SepetKaynagi::Kampanyali);
}
