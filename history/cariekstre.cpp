/*
 * Drives the account statement tab. It builds a grid with the fixed kKolonlar columns inside the
 * tab sheet, reloads the statement each time the sheet is shown, and opens a detail window for the
 * focused line. Loading goes through SekmeYukleyici with the busy indicator. The fetch step asks
 * for the statement of the session's CARINO, and the apply step copies it into m_ekstre, computes
 * balances and formats it; loadFinished then reports whether the load failed. H1Click chooses by
 * the line's TURADI between the invoice window, filled with lines and totals, and the collection
 * window, filled with its rows and a receipt number.
 */
#include "history/cariekstre.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "core/utils.h"
#include "history/ayrinti_faturau.h"
#include "history/ayrinti_tahsilatu.h"
#include "history/siparisgrid.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "rules/hesaplar.h"
#include "rules/money.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Every column keeps the order of the statement: none sorts.
GridColumnSpec kolon(const char *field, const char *caption, bool shown, Qt::Alignment alignment, int width,
                     GridValueKind kind = GridValueKind::Text)
{
    GridColumnSpec c(QLatin1String(field), QString::fromUtf8(caption), kind, 1,
                     shown ? GridColumnSpec::Shown : GridColumnSpec::Hidden);
    // Vertical centring is added to whatever alignment is given, so AlignRight becomes
    // right-aligned and vertically centred.
    c.align = alignment | Qt::AlignVCenter;
    c.headerAlign = Qt::AlignCenter;
    c.width = width;
    c.sortable = false;
    return c;
}

// CARINO and IDNO are hidden; H1Click reads IDNO back to open a document. Only BORC and ALACAK get
// a footer sum, and BAKIYE is not summed.
const GridColumnSpec kKolonlar[] = {
    kolon("CARINO", "", false, Qt::AlignLeft, 60),
    kolon("TARIH", "Tarih", true, Qt::AlignLeft, 110, GridValueKind::Date),
    kolon("TURADI", "Tür Adı", true, Qt::AlignLeft, 200),
    kolon("EVRAK", "Evrak No", true, Qt::AlignLeft, 150),
    kolon("BORC", "Borç", true, Qt::AlignRight, 140, GridValueKind::Money).sum(),
    kolon("ALACAK", "Alacak", true, Qt::AlignRight, 140, GridValueKind::Money).sum(),
    kolon("KUR", "Kur", true, Qt::AlignLeft, 60),
    kolon("BAKIYE", "Bakiye", true, Qt::AlignRight, 140, GridValueKind::Money),
    kolon("D", "", true, Qt::AlignHCenter, 50),
    kolon("IDNO", "", false, Qt::AlignLeft, 60),
    kolon("ACIKLAMA", "Açıklama", true, Qt::AlignLeft, 300),
};

} // namespace

CariEkstreSekmesi::CariEkstreSekmesi(MainWindowHost &host, QWidget *sheet, BusyIndicator *gifekstre,
                                     QMenu *popekstre)
    : QObject(sheet), m_host(host), m_sheet(sheet), m_busy(gifekstre), m_menu(popekstre)
{
    // Parented to the sheet rather than to this object, so the destructor deletes it explicitly.
    m_grid = new GridView(sheet);
    m_yukleyici = std::make_unique<SekmeYukleyici>(
        this, SekmeYukleyici::Ayarlar{m_grid, &DataSource_EKSTRE, m_busy, true});
    GridSpec spec;
    spec.key = QStringLiteral("cariekstre");
    spec.objectName = QStringLiteral("cxGridDBTableView4");
    spec.accessibleName = QStringLiteral("Cari Ekstre");
    spec.columnPrefix = spec.objectName;
    spec.look = GecmisGridGorunumu;
    spec.sorting = false;
    spec.columns = {std::begin(kKolonlar), std::end(kKolonlar)};
    applyGridSpec(m_grid, spec);
    m_grid->setDataSource(&DataSource_EKSTRE);
    // A sheet without a layout gets a vertical one so the grid can be added.
    if (!sheet->layout())
        new QVBoxLayout(sheet);
    sheet->layout()->addWidget(m_grid);

    // popekstre may be null, and then a right-click does nothing.
    connect(m_grid, &GridView::contextMenuRequested, this, [this](const QPoint &pos, int) {
        if (m_menu)
            m_menu->popup(pos);
    });
    connect(m_grid, &GridView::recordDoubleClicked, this,
            [this](int, GridColumn *) { cxGridDBTableView4DblClick(); });
    sheet->installEventFilter(this);
}

CariEkstreSekmesi::~CariEkstreSekmesi()
{
    // The grid lives in the tab sheet; it goes with the data set it shows.
    delete m_grid.data();
}

bool CariEkstreSekmesi::eventFilter(QObject *watched, QEvent *event)
{
    // Each non-spontaneous show reloads, so coming back to the tab fetches the statement again,
    // while a show from restoring the window does not.
    if (watched == m_sheet && event->type() == QEvent::Show && !event->spontaneous())
        sccariekstreShow();
    return QObject::eventFilter(watched, event);
}

void CariEkstreSekmesi::sccariekstreShow()
{
    SekmeYukleyici::Gorunum gorunum;
    // bitti reports through loadFinished whether the load failed, and yeniden lets the loader
    // retry by running this whole show handler again.
    gorunum.bitti = [this](bool failed) { emit loadFinished(failed); };
    gorunum.yeniden = [this] { sccariekstreShow(); };
    m_yukleyici->yukle<DbxTable>(
        EkstreGetir(),
        [this](TabloSonucu &sonuc) {
            // The rows are copied first so that BakiyeHesapla and FormatAyarla work on the new
            // statement.
            CopyReaderToClientDataSet(sonuc.veri, m_ekstre);
            BakiyeHesapla(m_ekstre);
            FormatAyarla(&m_ekstre);
        },
        gorunum);
}

std::function<TabloSonucu()> CariEkstreSekmesi::EkstreGetir()
{
    // CARINO is read each time a load step is built, so a changed session account shows on the
    // next load.
    const int carino = m_host.session().CARINO();
    return TabloAdimi(m_host.connection(),
                      [carino](TServerMethods1Client &p) { return p.CariEkstreVer(carino); });
}

void CariEkstreSekmesi::H1Click()
{
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    // Both values are read through grid columns, so TURADI and IDNO must stay in kKolonlar, even
    // if hidden.
    const QString turadi =
        m_grid->rawValue(m_grid->columnByField(QStringLiteral("TURADI")), record).toString();
    const int idno = m_grid->rawValue(m_grid->columnByField(QStringLiteral("IDNO")), record).toInt();
    // 2 opens the invoice window, 1 the collection window, and any other value does nothing.
    switch (EvrakTuru(turadi)) {
    case 2:
        FaturaGoster(idno);
        break;
    case 1:
        TahsilatGoster(idno);
        break;
    default:
        break;
    }
}

void CariEkstreSekmesi::FaturaGoster(int idno)
{
    Tayrinti_fatura window(m_host.window());
    const int carino = m_host.session().CARINO();
    const CallResult<DbxTable> lines =
        CallServer(m_host.connection(),
                   [carino, idno](TServerMethods1Client &p) { return p.FaturaGetir(carino, idno); });
    // Each call raises its own error, and a failed call leaves its set unfilled while the window
    // still opens.
    RaiseIfRaised(lines);
    if (lines.ok())
        CopyReaderToClientDataSet(lines.value, window.fatura());
    const CallResult<DbxTable> totals =
        CallServer(m_host.connection(), [idno](TServerMethods1Client &p) { return p.FaturaAltGetir(idno); });
    RaiseIfRaised(totals);
    if (totals.ok())
        CopyReaderToClientDataSet(totals.value, window.alt());
    window.EnIyile();
    window.exec();
}

void CariEkstreSekmesi::TahsilatGoster(int idno)
{
    Tayrinti_tahsilat window(m_host.window());
    struct Tahsilat
    {
        DbxTable rows;
        int sirano = 0;
    };
    // The rows and the number come from a single call, so if either part fails neither is used and
    // sirano stays 0.
    const CallResult<Tahsilat> tahsilat = CallServer(m_host.connection(), [idno](TServerMethods1Client &p) {
        Tahsilat t;
        t.rows = p.Tahsilat(idno);
        t.sirano = p.SanalposSiranoVer(idno);
        return t;
    });
    RaiseIfRaised(tahsilat);
    const int sirano = tahsilat.ok() ? tahsilat.value.sirano : 0;
    if (tahsilat.ok())
        CopyReaderToClientDataSet(tahsilat.value.rows, window.TAH());
    window.EnIyile();
    // PDF Al appears only when a positive sirano came back.
    window.belgeyaz()->setVisible(sirano > 0);
    // con and sirano must be set before exec, because belgeyazClick reads both and returns early
    // when con is null.
    window.con = &m_host.connection();
    window.sirano = sirano;
    window.exec();
}
