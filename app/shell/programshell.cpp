/*
 * Puts the program together. ShellSettings::program supplies the server address, a login callback
 * that opens the login window, and the start-up loads. ProgramShell::start then runs the steps in
 * a fixed order: program settings, session, login and its check, the user's grid layout store, the
 * main window, the tabs, and the connections of menus and requests. Last come the start-up loads,
 * or just the header labels if none are set. The tabs and the window are remembered in member
 * pointers, and the slots use them to open modal dialogs or forward to a tab. All of the wiring
 * between tabs happens here.
 */
#include "app/shell/programshell.h"

#include "app/login/girisformu.h"
#include "app/login/kullanicikayitu.h"
#include "app/shell/mainsession.h"
#include "app/unit1.h"
#include "basket/baskettab.h"
#include "basket/quickorderwindow.h"
#include "catalogue/stoklistesi.h"
#include "catalogue/urunlistesi.h"
#include "core/buildconfig.h"
#include "core/utils.h"
#include "history/bakiyelersekmesi.h"
#include "history/cariekstre.h"
#include "history/oncekisiparisler.h"
#include "history/tumsiparisleru.h"
#include "messages/acilisyukleri.h"
#include "messages/duyurusekmesi.h"
#include "messages/mailformu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridlayoutstore.h"
#include "platform/system/async.h"
#include "platform/system/processend.h"
#include "platform/widgets/realtimemarquee.h"
#include "platform/widgets/rxgifanimator.h"
#include "sales/caridegistir.h"
#include "sales/raporformu.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

ShellSettings ShellSettings::program()
{
    ShellSettings settings;
    settings.host = serverHost();
    settings.port = serverPort();
    GirisOrtami ortam = GirisOrtami::varsayilan();
    // Sales staff pick a customer inside the login when this flag is set.
    ortam.musteriSecimi = GiristeCariSec;
    settings.login = loginWindow(std::move(ortam));
    settings.startupLoads = AcilisYukleriniBaslat;
    return settings;
}

std::function<bool(TSQLConnection &, TSonucBilgisi &)> ShellSettings::loginWindow(GirisOrtami ortam)
{
    // The surroundings are captured by value, so the callback can outlive the argument. Each call
    // builds a new login dialog with no parent and counts as a login only when the dialog is
    // accepted.
    return [ortam](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        Tgirisform giris(nullptr, bagc, sbilgi, ortam);
        return giris.exec() == QDialog::Accepted;
    };
}

ProgramShell::ProgramShell(ShellSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{}

// The tabs are children of the window; they go with it.
ProgramShell::~ProgramShell()
{
    // m_form is a QPointer: if the window was deleted earlier, data() is null and the delete does
    // nothing. The layout store is destroyed after this body, so it outlives the window.
    delete m_form.data();
}

bool ProgramShell::start()
{
    // The login's own messages already use the program's font.
    applyProgramSettings();
    std::unique_ptr<MainSession> session = MainSession::create(m_settings.host, m_settings.port);
    // An empty login callback skips both the login and the check of the session record below.
    if (m_settings.login) {
        if (!m_settings.login(session->bagc, session->sbilgi)) {
            ProgramiSonlandir();
            return false;
        }
        // A login that is accepted but leaves Disip blank is treated as a failed one: the end of
        // the process is requested and no window is built.
        if (session->sbilgi.Disip().trimmed().isEmpty()) {
            ProgramiSonlandir();
            return false;
        }
    }
    // Before any grid is built: each grid set up from now on finds its user's layout.
    m_layouts =
        std::make_unique<GridLayoutStore>(GridLayoutStore::fileFor(AyarKlasoru(), session->sbilgi.ADI()));
    // The window takes over the session; the local unique_ptr is empty from here on.
    m_form = new TForm1(std::move(session));
    // The order matters: connectMenus and connectRequests connect to the tab pointers that
    // buildTabs sets, and they are null before it runs.
    buildTabs();
    connectMenus();
    connectRequests();
    if (m_settings.startupLoads) {
        m_settings.startupLoads(*m_form);
    } else {
        // The QPointer copy lets the queued call skip AnaBilgiAl when the window has been deleted
        // before the call runs.
        QPointer<TForm1> form(m_form);
        Async([form] {
            Synchronize([form] {
                if (form)
                    form->AnaBilgiAl();
            });
        })->Await(m_form, [] {});
    }
    return true;
}

void ProgramShell::buildTabs()
{
    TForm1 &form = *m_form;
    const TForm1::TabSheets &sheets = form.sheets();
    const TForm1::BusyAnimations &busy = form.busyAnimations();
    // Read once and applied to each catalogue tab, so their columns match the window's own
    // controls.
    const int musteriTipi = form.session().MusteriTipi();

    m_stokListesi = new StokListesi(form, sheets.sstoklistesi, busy.gifstokara, form.stockMenu(), &form);
    m_stokListesi->KullaniciTipiUygula(musteriTipi);
    m_yeniler = new UrunListesi(UrunListesi::Tur::Yeniler, form, sheets.syeniler, busy.gifyeniler, &form);
    m_yeniler->KullaniciTipiUygula(musteriTipi);
    m_kampanyali =
        new UrunListesi(UrunListesi::Tur::Kampanyali, form, sheets.skampanyali, busy.gifkampanyali, &form);
    m_kampanyali->KullaniciTipiUygula(musteriTipi);
    m_sepet = new BasketTab(form, sheets.ssepet, form.basketMenu(), &form);
    m_onceki =
        new OncekiSiparislerSekmesi(form, sheets.sonceki, busy.gifoncekiler, form.previousOrdersMenu());
    m_ekstre = new CariEkstreSekmesi(form, sheets.sccariekstre, busy.gifekstre, form.statementMenu());
    m_bakiyeler = new BakiyelerSekmesi(form, sheets.sTabbakiyeler);
    m_duyurular = new TDuyuruSekmesi(form, sheets.sTabSheetduyuru, busy.gifduyuru, &form);
}

void ProgramShell::connectMenus()
{
    TForm1 &form = *m_form;
    const TForm1::MenuItems &items = form.menuItems();
    // Genelmenu
    connect(items.HizliSiparis1, &QAction::triggered, this, &ProgramShell::openQuickOrder);
    connect(items.M1, &QAction::triggered, this, &ProgramShell::openMail);
    connect(items.N4, &QAction::triggered, this, &ProgramShell::openPasswordRequest);
    // W1 and G1 go to the window's own handlers: W1 opens the web address and G1 closes the
    // window.
    connect(items.W1, &QAction::triggered, &form, &TForm1::W1Click);
    connect(items.G1, &QAction::triggered, &form, &TForm1::G1Click);
    connect(items.R1, &QAction::triggered, this, &ProgramShell::openReports);
    // popstok
    connect(items.S2, &QAction::triggered, m_stokListesi, &StokListesi::cxGrid1DBTableView1DblClick);
    connect(items.SipariBakiyeleriniz2, &QAction::triggered, this, &ProgramShell::showBalancesTab);
    connect(items.S3, &QAction::triggered, m_stokListesi, &StokListesi::S3Click);
    // PopupMenu1
    connect(items.Deitir1, &QAction::triggered, m_sepet, &BasketTab::Deitir1Click);
    connect(items.SatrSil1, &QAction::triggered, m_sepet, &BasketTab::SatrSil1Click);
    connect(items.HepsiniSil1, &QAction::triggered, m_sepet, &BasketTab::HepsiniSil1Click);
    // poponceki
    connect(items.S1, &QAction::triggered, m_onceki, &OncekiSiparislerSekmesi::S1Click);
    connect(items.TekrarSiparis1, &QAction::triggered, m_onceki,
            &OncekiSiparislerSekmesi::TekrarSiparisClick);
    connect(items.SipariBakiyeleriniz1, &QAction::triggered, m_onceki,
            &OncekiSiparislerSekmesi::SipariBakiyeleriniz1Click);
    connect(items.T1, &QAction::triggered, m_onceki, &OncekiSiparislerSekmesi::T1Click);
    // popekstre
    connect(items.H1, &QAction::triggered, m_ekstre, &CariEkstreSekmesi::H1Click);
}

void ProgramShell::connectRequests()
{
    TForm1 &form = *m_form;
    // The search bar: "Ara"/Enter and "Temizle" belong to the stock list.
    connect(&form, &TForm1::searchRequested, m_stokListesi, &StokListesi::araeditEnter);
    // The window emits clearRequested only while the search box is enabled.
    connect(&form, &TForm1::clearRequested, m_stokListesi, &StokListesi::SpeedButton1Click);
    connect(&form, &TForm1::customerChangeRequested, this, &ProgramShell::changeCustomer);
    // Catalogue rows into the basket.
    connect(m_stokListesi, &StokListesi::sepeteEkleIstendi, m_sepet, &BasketTab::katalogdanEkle);
    connect(m_yeniler, &UrunListesi::sepeteEkleIstendi, m_sepet, &BasketTab::katalogdanEkle);
    connect(m_kampanyali, &UrunListesi::sepeteEkleIstendi, m_sepet, &BasketTab::katalogdanEkle);
    // A previous order (its tab's menu or its detail window) into the basket again.
    connect(m_onceki, &OncekiSiparislerSekmesi::tekrarSiparisIstendi, this, &ProgramShell::reorder);
    connect(m_stokListesi, &StokListesi::siparisleriGosterIstendi, &form,
            [&form](int stokno) { TumSiparisleriGoster(form, stokno); });
    // A customer change reaches the basket and the stock list.
    connect(&form, &TForm1::basketReloadRequested, m_sepet, [this] { m_sepet->SepetGetir(); });
    connect(&form, &TForm1::stockListEmptyRequested, this, &ProgramShell::emptyStockList);
}

void ProgramShell::openMail()
{
    Tmailform mailform(m_form.data(), m_form->connection(), m_form->session());
    // Modal; it returns when the mail window closes.
    mailform.exec();
}

void ProgramShell::openPasswordRequest()
{
    const std::unique_ptr<Tkullanicikayit> kayit(
        Tkullanicikayit::Ac(m_form.data(), m_form->connection(), m_form->session()));
    // Ac hands back a raw pointer, which the unique_ptr deletes after exec.
    kayit->exec();
}

void ProgramShell::openReports()
{
    // The report window works on a clone of the window's connection, not on the main connection
    // itself.
    Traporform raporform(m_form.data(), m_form->connection().CloneConnection(), m_form->session());
    raporform.setWindowState(raporform.windowState() | Qt::WindowMaximized);
    raporform.exec();
}

void ProgramShell::openQuickOrder()
{
    // Works on the basket's controller, so lines confirmed here go into the same basket.
    QuickOrderWindow window(m_sepet->controller(), m_form.data());
    window.exec();
}

void ProgramShell::reorder(const QList<OrderedItem> &items)
{
    // From the order's detail window the quick order comes on top of it.
    QWidget *parent = QApplication::activeModalWidget();
    // activeModalWidget is null when no modal window is open, and the main window is the parent
    // then.
    QuickOrderWindow window(m_sepet->controller(), parent ? parent : m_form.data());
    window.setOrderedItems(items);
    window.exec();
}

void ProgramShell::changeCustomer()
{
    CariDegistir(*m_form);
}

void ProgramShell::showBalancesTab()
{
    m_form->activateTab(m_form->sheets().sTabbakiyeler);
}

void ProgramShell::emptyStockList()
{
    // Only an open dataset is emptied.
    if (m_stokListesi->stok()->Active())
        m_stokListesi->stok()->EmptyDataSet();
}

void AcilisYukleriniBaslat(TForm1 &form)
{
    AcilisHedefleri hedef;
    // The callbacks capture the window by reference, so they are valid only while it lives.
    hedef.AnaBilgiAl = [&form] { form.AnaBilgiAl(); };
    hedef.kayanyazi = qobject_cast<TRealTimeMarquee *>(form.marquee());
    hedef.RxGIFAnimator1 = qobject_cast<TRxGIFAnimator *>(form.headerBanner());
    hedef.RxGIFAnimator2 = qobject_cast<TRxGIFAnimator *>(form.upperBanner());
    hedef.Panel5 = form.bottomPanel();
    hedef.RealTimeMarquee1 = form.pictureMarquee();
    hedef.Image3 = form.bottomBannerImage();
    hedef.acilisAdet = [&form] { return form.acilisAdet(); };
    hedef.setAcilisAdet = [&form](int adet) { form.setAcilisAdet(adet); };
    hedef.acilisGoruldu = [&form] { return form.acilisGoruldu(); };
    hedef.setAcilisGoruldu = [&form](bool goruldu) { form.setAcilisGoruldu(goruldu); };
    // The loader is made in a shared_ptr and started at once; nothing here keeps a reference to
    // it.
    std::make_shared<TAcilisYukleri>(form, std::move(hedef))->Baslat();
}
