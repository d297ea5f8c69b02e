/*
 * Shows the account's earlier orders in a grid on a tab sheet and reloads them whenever the
 * program shows that sheet. The SekmeYukleyici runs the fetch from OncekileriGetir in the
 * background and then copies the rows into m_onceki, which the grid reads through
 * DataSource_ONCEKI. The focused row's IDNO drives both the detail window and the repeat-order
 * request. Both of these fetch the order's lines with SiparisAyrintiGetir over the main connection
 * on the window thread. The balances and all-orders windows are opened through helpers.
 */
#include "history/oncekisiparisler.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "core/utils.h"
#include "history/ayrinti_siparisu.h"
#include "history/bakiyesiparisleru.h"
#include "history/siparisgrid.h"
#include "history/tumsiparisleru.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "rules/money.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Every column built here gets tag 1. Only the field, caption, kind and visibility differ.
GridColumnSpec kolon(const char *field, const char *caption, GridColumnSpec::Show show,
                     GridValueKind kind = GridValueKind::Text)
{
    return GridColumnSpec(QLatin1String(field), QString::fromUtf8(caption), kind, 1, show);
}

// CARINO, KUR, KURTL and VERENIDNO are loaded but hidden. CARIKOD and CARIADI are Offered rather
// than Shown. The two note columns wrap.
const GridColumnSpec kKolonlar[] = {
    kolon("CARINO", "", GridColumnSpec::Hidden),
    kolon("IDNO", "Sipariş No", GridColumnSpec::Shown),
    kolon("TARIH", "Tarih", GridColumnSpec::Shown, GridValueKind::Date),
    kolon("KUR", "Kur", GridColumnSpec::Hidden),
    kolon("KURTL", "Kur TL", GridColumnSpec::Hidden),
    kolon("VERENIDNO", "", GridColumnSpec::Hidden),
    kolon("KARGO", "Kargo Türü", GridColumnSpec::Shown),
    kolon("TESLIM", "Teslim", GridColumnSpec::Shown),
    kolon("VEREN", "Veren", GridColumnSpec::Shown),
    kolon("CARIKOD", "Cari Kod", GridColumnSpec::Offered),
    kolon("CARIADI", "Cari Adı", GridColumnSpec::Offered),
    kolon("VERGI", "Vergi Tutarı", GridColumnSpec::Shown, GridValueKind::Money),
    kolon("NETTUTAR", "Net Tutar", GridColumnSpec::Shown, GridValueKind::Money),
    kolon("TUTAR", "Tutar", GridColumnSpec::Shown, GridValueKind::Money),
    kolon("DURUM", "Durum", GridColumnSpec::Shown),
    kolon("KARGOADI", "Kargo Adı", GridColumnSpec::Shown),
    kolon("VERENINNOTU", "Verenin Notu", GridColumnSpec::Shown).wrapped(),
    kolon("ALANNOTU", "Alanın Notu", GridColumnSpec::Shown).wrapped(),
};

} // namespace

OncekiSiparislerSekmesi::OncekiSiparislerSekmesi(MainWindowHost &host, QWidget *sheet,
                                                 BusyIndicator *gifoncekiler, QMenu *poponceki)
    : QObject(sheet), m_host(host), m_sheet(sheet), m_busy(gifoncekiler), m_menu(poponceki)
{
    m_grid = new GridView(sheet);
    // The loader is given the grid, the data source and the busy indicator, which it disables,
    // holds and animates while a load runs.
    m_yukleyici = std::make_unique<SekmeYukleyici>(
        this, SekmeYukleyici::Ayarlar{m_grid, &DataSource_ONCEKI, m_busy, true});
    GridSpec spec;
    spec.key = QStringLiteral("oncekisiparisler");
    spec.objectName = QStringLiteral("cxGridDBTableView2");
    spec.accessibleName = QStringLiteral("Önceki Siparişler");
    // Column names are built from the grid's object name, as in cxGridDBTableView2IDNO.
    spec.columnPrefix = spec.objectName;
    spec.look = GecmisGridGorunumu;
    spec.columns = {std::begin(kKolonlar), std::end(kKolonlar)};
    applyGridSpec(m_grid, spec);
    m_grid->setDataSource(&DataSource_ONCEKI);
    // The sheet may already carry a layout. One is made only when it has none, so the grid is
    // appended either way.
    if (!sheet->layout())
        new QVBoxLayout(sheet);
    sheet->layout()->addWidget(m_grid);

    // Without a menu the request is ignored.
    connect(m_grid, &GridView::contextMenuRequested, this, [this](const QPoint &pos, int) {
        if (m_menu)
            m_menu->popup(pos);
    });
    connect(m_grid, &GridView::recordDoubleClicked, this,
            [this](int, GridColumn *) { cxGridDBTableView2DblClick(); });
    // Watching the sheet is how each show of the tab starts a reload.
    sheet->installEventFilter(this);
}

OncekiSiparislerSekmesi::~OncekiSiparislerSekmesi()
{
    // The grid lives in the tab sheet; it goes with the data set it shows.
    delete m_grid.data();
}

bool OncekiSiparislerSekmesi::eventFilter(QObject *watched, QEvent *event)
{
    // Only shows sent by the program reload the list. Spontaneous shows from the window system,
    // such as restoring a minimised window, do not fetch again.
    if (watched == m_sheet && event->type() == QEvent::Show && !event->spontaneous())
        soncekiShow();
    return QObject::eventFilter(watched, event);
}

void OncekiSiparislerSekmesi::soncekiShow()
{
    SekmeYukleyici::Gorunum gorunum;
    // After the rows are bound, the columns are fitted to their content. The two wrapped note
    // columns are then set back to 200, so their width does not follow long notes.
    gorunum.bagladiktanSonra = [this](bool) {
        m_grid->ApplyBestFit();
        for (const char *field : {"VERENINNOTU", "ALANNOTU"})
            if (GridColumn *c = m_grid->columnByField(QLatin1String(field)))
                c->setWidth(200);
    };
    gorunum.bitti = [this](bool failed) { emit loadFinished(failed); };
    // If the tab is shown again while a load runs, the loader calls this once more after the
    // current load ends, so the later show still gets fresh rows.
    gorunum.yeniden = [this] { soncekiShow(); };
    m_yukleyici->yukle<DbxTable>(
        OncekileriGetir(),
        [this](TabloSonucu &sonuc) {
            // This runs on the window thread after the fetch. FormatAyarla is applied after each
            // copy into m_onceki.
            CopyReaderToClientDataSet(sonuc.veri, m_onceki);
            FormatAyarla(&m_onceki);
        },
        gorunum);
}

std::function<TabloSonucu()> OncekiSiparislerSekmesi::OncekileriGetir()
{
    // The account number is read here, on the window thread, and captured by value, so the worker
    // step never touches the session.
    const int carino = m_host.session().CARINO();
    return TabloAdimi(m_host.connection(),
                      [carino](TServerMethods1Client &p) { return p.OncekiSiparisler(carino); });
}

void OncekiSiparislerSekmesi::S1Click()
{
    // A focused record of -1 means no row, so there is nothing to open.
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    // The order number is read raw from the IDNO cell of the focused record.
    const int idnosu = m_grid->rawValue(m_grid->columnByField(QStringLiteral("IDNO")), record).toInt();
    Tayrinti_siparis window(m_host.window());
    // A repeat-order request from the detail window is passed on as this tab's own signal. The
    // shell's connection to the tab therefore covers it too.
    connect(&window, &Tayrinti_siparis::tekrarSiparisIstendi, this,
            &OncekiSiparislerSekmesi::tekrarSiparisIstendi);
    // The basket and footer are filled before SepetHesapla, which works on them, and before exec,
    // because the window is modal and lives on the stack.
    SiparisAyrintiGetir(window.sepet(), idnosu);
    SiparisDipGetir(window.asagi(), idnosu);
    window.SepetHesapla();
    window.exec();
}

void OncekiSiparislerSekmesi::TekrarSiparisClick()
{
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    const int idnosu = m_grid->rawValue(m_grid->columnByField(QStringLiteral("IDNO")), record).toInt();
    // The lines go into a local data set that ends with this call. Only the items built from them
    // leave.
    TClientDataSet lines;
    SiparisAyrintiGetir(lines, idnosu);
    const QList<OrderedItem> items = TekrarSiparisSatirlari(lines);
    // An empty item list sends no signal, so the basket is never handed an empty order.
    if (items.isEmpty())
        return;
    emit tekrarSiparisIstendi(items);
}

void OncekiSiparislerSekmesi::SiparisAyrintiGetir(TClientDataSet &rows, int idnosu)
{
    const int carino = m_host.session().CARINO();
    const CallResult<DbxTable> reader =
        CallServer(m_host.connection(), [carino, idnosu](TServerMethods1Client &p) {
            return p.SiparisAyrintisi2(carino, idnosu);
        });
    // RaiseIfRaised runs on the result before the ok check. A result that is not ok leaves rows as
    // they were.
    RaiseIfRaised(reader);
    if (!reader.ok())
        return;
    CopyReaderToClientDataSet(reader.value, rows);
    FormatAyarla(&rows);
}

void OncekiSiparislerSekmesi::SiparisDipGetir(TSiparisDipAyrinti &footer, int idnosu)
{
    const CallResult<std::optional<TSiparisDipAyrinti>> dip = CallServer(
        m_host.connection(), [idnosu](TServerMethods1Client &p) { return p.SiparisAytintisiDip(0, idnosu); });
    RaiseIfRaised(dip);
    if (!dip.ok())
        return;
    // A successful call with no footer still resets the given footer by copying a default one into
    // it.
    footer.Kopyala(dip.value.value_or(TSiparisDipAyrinti()));
}

void OncekiSiparislerSekmesi::SipariBakiyeleriniz1Click()
{
    BakiyeleriGoster(m_host);
}

void OncekiSiparislerSekmesi::T1Click()
{
    TumSiparisleriGoster(m_host, 0);
}
