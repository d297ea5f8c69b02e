/*
 * Builds and drives the stock list tab. The constructor creates the dataset, its data source and
 * the grid, sets up the combined price cell, and gathers the price and OEM columns into m_duzen
 * for the wide/narrow switch. A search starts in araeditEnter, which enforces the two-letter
 * minimum. Ara then disables the search box and hands the server step and the packet handling to
 * the SekmeYukleyici, whose continuation re-enables the box and sets the tab caption. The key
 * filter moves focus between the search box and the grid, and a double click, Enter or S3Click
 * turns the focused row into a signal.
 */
#include "catalogue/stoklistesi.h"

#include "catalogue/aramafiltresi.h"
#include "catalogue/fiyatbilgisi.h"
#include "catalogue/katalogkolonlari.h"
#include "catalogue/katalogsatiri.h"
#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridview.h"
#include "platform/system/async.h"
#include "platform/widgets/busyindicator.h"
#include "rules/money.h"
#include "server/baglantiu.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The caption when the list is empty or failed; after a good search it goes to SayiBasligi
// together with the record count.
const QString kEtiket = QStringLiteral("Stok Listesi");

} // namespace

StokListesi::StokListesi(MainWindowHost &host, QWidget *sstoklistesi, BusyIndicator *gifstokara,
                         QMenu *popstok, QObject *parent)
    : QObject(parent), m_host(host), m_sheet(sstoklistesi), m_busy(gifstokara), m_menu(popstok)
{
    // The dataset and its source are children of this object and are deleted with it.
    m_stok = new TClientDataSet(this);
    m_stok->setObjectName(QStringLiteral("stok"));
    m_source = new TDataSource(m_stok, this);
    m_source->setObjectName(QStringLiteral("DataSource1"));

    // The grid is a child of the sheet, not of this object; with a null sheet it is created but
    // placed in no layout.
    m_grid = new GridView(sstoklistesi);
    StokKolonlariniKur(m_grid);
    GridColumn *fiyat = m_grid->columnByName(FiyatBilgisiKolonu);
    // Its four price lines, while it is shown (the narrow layout).
    fiyat->setMinRowHeight(4 * QFontMetrics(m_grid->gridStyle().cellFont).lineSpacing() + 8);
    // The draw callback captures the grid pointer rather than this, so it reads the grid's current
    // style on each paint.
    fiyat->setCustomDraw([grid = m_grid](QPainter *painter, const GridCustomDrawArgs &args) {
        FiyatBilgisiCiz(painter, args, grid->gridStyle());
    });
    m_grid->setDataSource(m_source);
    if (sstoklistesi) {
        // The sheet's existing vertical layout is reused; a sheet without one gets a new layout
        // with no margins.
        auto *layout = qobject_cast<QVBoxLayout *>(sstoklistesi->layout());
        if (!layout) {
            layout = new QVBoxLayout(sstoklistesi);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_grid);
    }
    // The columns are found by field name so that ::StokEnIyile can show or hide them together
    // with the combined price cell.
    for (const char *field : {"KDVDAHIL", "NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"})
        m_duzen.fiyatKolonlari << m_grid->columnByField(QLatin1String(field));
    m_duzen.fiyatBilgisi = fiyat;
    for (const char *field : {"OEM1", "OEM2", "OEM3"})
        m_duzen.oemKolonlari << m_grid->columnByField(QLatin1String(field));

    // The grid stays enabled during a search: the disabled search box is what keeps it idle.
    m_yukleyici =
        std::make_unique<SekmeYukleyici>(this, SekmeYukleyici::Ayarlar{m_grid, m_source, gifstokara, false});
    connect(m_grid, &GridView::resized, this, [this] {
        // Not while a search runs: the grid is detached then.
        if (m_host.searchBox()->isEnabled())
            StokEnIyile();
    });
    connect(m_grid, &GridView::recordDoubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    // The row argument is not used; the menu is a QPointer, so a deleted menu simply shows
    // nothing.
    connect(m_grid, &GridView::contextMenuRequested, this, [this](const QPoint &pos, int) {
        if (m_menu)
            m_menu->popup(pos);
    });
    // Qt calls the filter installed last first, so this object sees the search box's keys before
    // m_filter does.
    m_filter = new AramaFiltresi(this);
    m_host.searchBox()->installEventFilter(m_filter);
    m_host.searchBox()->installEventFilter(this);
    m_grid->tableView()->installEventFilter(this);
}

// The key filter goes with this object; the search box may already be gone when the window closes.
StokListesi::~StokListesi() = default;

// Only key presses without modifiers are handled; the keypad flag is masked out so that keypad
// arrows and Enter count as plain keys.
bool StokListesi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    QLineEdit *araedit = m_host.searchBox();
    QTableView *table = m_grid->tableView();
    // Down in the search box: with no shown rows it returns false and the box handles the key
    // itself. Otherwise it brings the tab forward, focuses the first shown row if no row has
    // focus, and moves to the table.
    if (watched == araedit && key->key() == Qt::Key_Down) {
        const QVector<int> shown = m_grid->shownRecords();
        if (shown.isEmpty())
            return false;
        if (m_host.activeTab() != m_sheet)
            m_host.activateTab(m_sheet);
        if (m_grid->focusedRecord() < 0)
            m_grid->setFocusedRecord(shown.first());
        table->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched != table)
        return QObject::eventFilter(watched, event);
    // Up leaves the table only from the first shown row and only while the box is enabled; from
    // any other row the table moves up as usual.
    if (key->key() == Qt::Key_Up && araedit->isEnabled()) {
        const QVector<int> shown = m_grid->shownRecords();
        if (shown.isEmpty() || m_grid->focusedRecord() != shown.first())
            return false;
        araedit->selectAll();
        araedit->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The QPointer guards against this object being deleted while the emitted signal is handled.
    // Enter is consumed in both cases, so the table never acts on it itself.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_grid->focusedRecord() >= 0) {
        const QPointer<StokListesi> self(this);
        cxGrid1DBTableView1DblClick();
        // The detail window has been answered; the next code is typed into the search box.
        if (self && araedit->isEnabled()) {
            araedit->selectAll();
            araedit->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StokListesi::KullaniciTipiUygula(int musteriTipi)
{
    KatalogKullaniciTipi(m_grid, musteriTipi, true);
}

void StokListesi::StokEnIyile()
{
    // The switch follows the main window's own width, not the screen's.
    ::StokEnIyile(m_grid, m_host.window()->width(), m_duzen);
}

// Ignored while a search runs, because the box is disabled then. The length is checked on the
// trimmed text: " a " trims to "a" (1) and gets the warning, while "ab" searches.
void StokListesi::araeditEnter()
{
    QLineEdit *araedit = m_host.searchBox();
    if (!araedit->isEnabled())
        return;
    if (m_host.activeTab() != m_sheet)
        m_host.activateTab(m_sheet);
    if (araedit->text().trimmed().size() < 2) {
        MesajGoster(QStringLiteral("Lütfen en az 2 harf giriniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    Ara();
}

// The box is disabled and m_searching is set before the load starts, and both are undone in
// bagladiktanSonra on success and on failure alike. Old grid filters are cleared so that they
// cannot hide new rows.
void StokListesi::Ara()
{
    QLineEdit *araedit = m_host.searchBox();
    araedit->setEnabled(false);
    m_searching = true;
    m_grid->clearFilters();

    SekmeYukleyici::Gorunum gorunum;
    gorunum.bagladiktanSonra = [this](bool hata) {
        QLineEdit *box = m_host.searchBox();
        box->setEnabled(true);
        box->selectAll();
        box->setFocus();
        m_searching = false;
        if (!hata) {
            m_host.setTabCaption(m_sheet, SayiBasligi(m_stok->RecordCount(), kEtiket));
        } else {
            // On failure the old rows are removed, so that the grid never shows rows under a
            // caption without a count.
            if (m_stok->Active())
                m_stok->EmptyDataSet();
            m_host.setTabCaption(m_sheet, kEtiket);
        }
    };
    gorunum.bitti = [this](bool hata) { emit aramaBitti(!hata); };
    // The text goes as it is, blanks included.
    m_yukleyici->yukle<DbxTable>(
        StokListesiGetir(araedit->text()),
        [this](TabloSonucu &sonuc) {
            AssignPacket(sonuc.veri, *m_stok);
            // A packet without IND1 is treated as a failed search: setting hata skips
            // FormatAyarla, and the continuation then empties the dataset.
            if (!m_stok->FindField(QStringLiteral("IND1"))) {
                sonuc.hata = true;
                return;
            }
            FormatAyarla(m_stok);
        },
        gorunum);
}

// The step holds its own copies of the text and the session, not references to the host, so the
// worker reads nothing from the window.
std::function<TabloSonucu()> StokListesi::StokListesiGetir(const QString &kod) const
{
    // The session travels as a copy of its own.
    TSonucBilgisi bilgi;
    bilgi.Kopyala(m_host.session());
    return TabloAdimi(m_host.connection(),
                      [kod, bilgi](TServerMethods1Client &proxy) { return proxy.StokAraGetir(kod, bilgi); });
}

// Ignored during a search. The dataset is emptied only when it is active, but the tab is always
// activated and the box is always cleared and focused.
void StokListesi::SpeedButton1Click()
{
    QLineEdit *araedit = m_host.searchBox();
    if (!araedit->isEnabled())
        return;
    if (m_stok->Active()) {
        m_stok->EmptyDataSet();
        m_host.setTabCaption(m_sheet, kEtiket);
    }
    m_host.activateTab(m_sheet);
    m_grid->clearFilters();
    araedit->clear();
    araedit->setFocus();
}

// OdakliKatalogSatiri gives an empty map when no row has focus, and then nothing is emitted.
void StokListesi::cxGrid1DBTableView1DblClick()
{
    const QVariantMap row = OdakliKatalogSatiri(m_grid);
    if (!row.isEmpty())
        emit sepeteEkleIstendi(row, SepetKaynagi::StokListesi);
}

void StokListesi::S3Click()
{
    const QVariantMap row = OdakliKatalogSatiri(m_grid);
    // QVariant::toInt gives 0 when STOK_STOKNO is missing or is not a number.
    if (!row.isEmpty())
        emit siparisleriGosterIstendi(row.value(QStringLiteral("STOK_STOKNO")).toInt());
}
