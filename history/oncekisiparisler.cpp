#include "history/oncekisiparisler.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "core/utils.h"
#include "history/ayrinti_siparisu.h"
#include "history/bakiyesiparisleru.h"
#include "history/siparisgrid.h"
#include "history/tumsiparisleru.h"
#include "platform/dbx/datasetloader.h"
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

const struct
{
    const char *field;
    const char *caption;
    int gorunum; // 0 shown, 1 hidden, 2 never
} kKolonlar[] = {
    {"CARINO", "", 2},
    {"IDNO", "Sipariş No", 0},
    {"TARIH", "Tarih", 0},
    {"KUR", "Kur", 2},
    {"KURTL", "Kur TL", 2},
    {"VERENIDNO", "", 2},
    {"KARGO", "Kargo Türü", 0},
    {"TESLIM", "Teslim", 0},
    {"VEREN", "Veren", 0},
    {"CARIKOD", "Cari Kod", 1},
    {"CARIADI", "Cari Adı", 1},
    {"VERGI", "Vergi Tutarı", 0},
    {"NETTUTAR", "Net Tutar", 0},
    {"TUTAR", "Tutar", 0},
    {"DURUM", "Durum", 0},
    {"KARGOADI", "Kargo Adı", 0},
    {"VERENINNOTU", "Verenin Notu", 0},
    {"ALANNOTU", "Alanın Notu", 0},
};

} // namespace

OncekiSiparislerSekmesi::OncekiSiparislerSekmesi(MainWindowHost &host, QWidget *sheet,
                                                 BusyIndicator *gifoncekiler, QMenu *poponceki)
    : QObject(sheet), m_host(host), m_sheet(sheet), m_busy(gifoncekiler), m_menu(poponceki)
{
    m_grid = new GridView(sheet);
    m_yukleyici = std::make_unique<SekmeYukleyici>(
        this, SekmeYukleyici::Ayarlar{m_grid, &DataSource_ONCEKI, m_busy, true});
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView2"));
    m_grid->tableView()->setAccessibleName(QStringLiteral("Önceki Siparişler"));
    GecmisGridGorunumu(m_grid);
    for (const auto &k : kKolonlar) {
        const QString field = QString::fromLatin1(k.field);
        GridColumn *c = m_grid->createColumn(QStringLiteral("cxGridDBTableView2") + field, field);
        const QString caption = QString::fromUtf8(k.caption);
        if (!caption.isEmpty())
            c->setCaption(caption);
        c->setTag(1);
        c->setVisible(k.gorunum == 0);
        c->setVisibleForCustomization(k.gorunum != 2);
        if (field == QLatin1String("VERENINNOTU") || field == QLatin1String("ALANNOTU"))
            c->setWordWrap(true);
    }
    m_grid->setDataSource(&DataSource_ONCEKI);
    if (!sheet->layout())
        new QVBoxLayout(sheet);
    sheet->layout()->addWidget(m_grid);

    connect(m_grid, &GridView::contextMenuRequested, this, [this](const QPoint &pos, int) {
        if (m_menu)
            m_menu->popup(pos);
    });
    connect(m_grid, &GridView::recordDoubleClicked, this,
            [this](int, GridColumn *) { cxGridDBTableView2DblClick(); });
    sheet->installEventFilter(this);
}

OncekiSiparislerSekmesi::~OncekiSiparislerSekmesi()
{
    // The grid lives in the tab sheet; it goes with the data set it shows.
    delete m_grid.data();
}

bool OncekiSiparislerSekmesi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet && event->type() == QEvent::Show && !event->spontaneous())
        soncekiShow();
    return QObject::eventFilter(watched, event);
}

void OncekiSiparislerSekmesi::soncekiShow()
{
    SekmeYukleyici::Gorunum gorunum;
    gorunum.bagladiktanSonra = [this](bool) {
        m_grid->ApplyBestFit();
        for (const char *field : {"VERENINNOTU", "ALANNOTU"})
            if (GridColumn *c = m_grid->columnByField(QLatin1String(field)))
                c->setWidth(200);
    };
    gorunum.bitti = [this](bool failed) { emit loadFinished(failed); };
    gorunum.yeniden = [this] { soncekiShow(); };
    m_yukleyici->yukle<DbxTable>(
        OncekileriGetir(),
        [this](TabloSonucu &sonuc) {
            CopyReaderToClientDataSet(sonuc.veri, m_onceki);
            FormatAyarla(&m_onceki);
        },
        gorunum);
}

std::function<TabloSonucu()> OncekiSiparislerSekmesi::OncekileriGetir()
{
    const int carino = m_host.session().CARINO();
    return TabloAdimi(m_host.connection(),
                      [carino](TServerMethods1Client &p) { return p.OncekiSiparisler(carino); });
}

void OncekiSiparislerSekmesi::S1Click()
{
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    const int idnosu = m_grid->rawValue(m_grid->columnByField(QStringLiteral("IDNO")), record).toInt();
    Tayrinti_siparis window(m_host.window());
    connect(&window, &Tayrinti_siparis::tekrarSiparisIstendi, this,
            &OncekiSiparislerSekmesi::tekrarSiparisIstendi);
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
    TClientDataSet lines;
    SiparisAyrintiGetir(lines, idnosu);
    const QList<OrderedItem> items = TekrarSiparisSatirlari(lines);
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
