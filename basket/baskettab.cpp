/*
 * Builds the basket sheet and turns its clicks and keys into calls on a BasketController that owns
 * the data set the grid shows. The sheet holds the grid, the tick buttons beside the overdue
 * warning, the note, the totals and the send and Excel buttons. Showing the sheet posts
 * ssepetShow, which starts the overdue check and reloads; the controller's loaded signal then sets
 * the tab caption and the totals. An add goes through katalogdanEkle, which edits a line already
 * holding the stock or else opens the detail window and calls addLine, then reloads. A send checks
 * the controller's running and old flags before the confirmation window and saveOrder.
 */
#include "basket/baskettab.h"

#include "basket/onaysipu.h"
#include "basket/stokdetaypenceresi.h"
#include "core/callframe.h"
#include "core/gridlayouts.h"
#include "core/icons.h"
#include "core/utils.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"
#include "platform/widgets/totalspanel.h"
#include "rules/money.h"
#include "rules/sepettoplam.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// Number format used by every totals label.
const QString kMoney = QStringLiteral("#,###,##0.00");
// Compared with a column's caption to tell a tick from an edit; it must stay equal to the caption
// of the SEC column below.
const QString kSecCaption = QStringLiteral("Seç");

// Always: shown and not offered in the chooser; Yes: shown; Hidden: offered; Never: neither.
namespace Shown {
constexpr auto Always = GridColumnSpec::Fixed;
constexpr auto Yes = GridColumnSpec::Shown;
constexpr auto Hidden = GridColumnSpec::Offered;
constexpr auto Never = GridColumnSpec::Hidden;
} // namespace Shown

// Builds one column spec; the caption is read as UTF-8 so the Turkish letters in the table come
// through.
GridColumnSpec column(const char *field, const char *caption, GridColumnSpec::Show shown, int tag,
                      GridValueKind kind = GridValueKind::Text)
{
    return GridColumnSpec(QLatin1String(field), QString::fromUtf8(caption), kind, tag, shown);
}

// The basket grid's columns in their order.
const GridColumnSpec kColumns[] = {
    column("SEC", "Seç", Shown::Always, 1, GridValueKind::Check).unfiltered(),
    column("VERILISTARIHI", "Sipariş Tarihi", Shown::Yes, 1, GridValueKind::Date).count(),
    column("SIRANO", "", Shown::Never, 1),
    column("SIPARISNO", "Sipariş No", Shown::Hidden, 1),
    column("CARINO", "", Shown::Never, 1),
    column("TARIH", "Tarih", Shown::Hidden, 1, GridValueKind::Date),
    column("AKTAR", "", Shown::Never, 1),
    column("STOKNO", "", Shown::Never, 1),
    column("BARKOD", "Barkod", Shown::Yes, 2),
    column("FINISHKOD", "FinishKod", Shown::Yes, 2),
    column("OEMNO", "OEMNo", Shown::Yes, 2),
    column("STOKADI", "Stok Açıklama", Shown::Yes, 3).wrapped(),
    column("MIKTAR", "Miktar", Shown::Yes, 1, GridValueKind::Qty).sum(),
    column("BIRIMFIYAT", "Birim Fiyat", Shown::Yes, 1, GridValueKind::Money),
    column("TUTAR", "Tutar", Shown::Yes, 1, GridValueKind::Money),
    column("INDIRIMYAZI", "İndirim Oran", Shown::Yes, 2).aligned(Qt::AlignCenter),
    column("INDIRIMORANI1", "İndirim Oranı %", Shown::Never, 1),
    column("INDIRIMORANI2", "", Shown::Never, 1),
    column("INDIRIMORANI3", "", Shown::Never, 1),
    column("INDIRIMTUTAR", "İndirim Tutar", Shown::Never, 1, GridValueKind::Money),
    column("NETBIRIMFIYAT", "Net Fiyat", Shown::Yes, 1, GridValueKind::Money),
    column("KDV", "KDV", Shown::Yes, 1),
    column("VERGITUTARI", "Vergi Tutarı", Shown::Yes, 1, GridValueKind::Money),
    column("NETTUTAR", "Net Tutar", Shown::Yes, 1, GridValueKind::Money).sum(),
    column("KUR", "Kur", Shown::Hidden, 1),
    column("KURTL", "", Shown::Never, 1),
    column("VERENIDNO", "", Shown::Never, 1),
    column("SAAT", "Saat", Shown::Hidden, 1),
    column("TESLIMID", "", Shown::Never, 1),
    column("KARGOID", "", Shown::Never, 1),
    column("ACIKLAMA", "Açıklama", Shown::Hidden, 1),
    column("IDNO", "", Shown::Never, 1),
    column("VERENSIRANO", "", Shown::Never, 1),
    column("VEREN", "Veren", Shown::Yes, 1),
    column("CARIKOD", "Cari Kod", Shown::Never, 1),
    column("CARIADI", "Cari Adı", Shown::Never, 1),
    column("OEM1", "", Shown::Hidden, 1),
    column("OEM2", "", Shown::Hidden, 1),
    column("OEM3", "", Shown::Hidden, 1),
    column("OEM4", "", Shown::Hidden, 1),
    column("STOK_STOKNO", "", Shown::Never, 1),
    column("URETICIKODU", "", Shown::Never, 1),
    column("DIGERADI", "", Shown::Hidden, 1),
    column("DPKOD", "", Shown::Hidden, 1),
    column("PKOD", "", Shown::Hidden, 1),
    column("MARKA", "Marka", Shown::Hidden, 1),
    column("MODEL", "Model", Shown::Hidden, 1),
    column("ANAGRUP", "Ana Grup", Shown::Hidden, 1),
    column("OZELKOD", "Özel Kod", Shown::Hidden, 1),
    column("DURUM", "Durum", Shown::Yes, 1, GridValueKind::Flag),
    column("KALAN", "Kalan", Shown::Yes, 1),
    column("INDIRIMORANI4", "", Shown::Hidden, 1),
};

// A quantity typed in the detail window, read with the user's locale; a text that is not a number
// stops the add before anything is sent.
double adetOku(const QString &text)
{
    bool ok = false;
    // Spaces around the text are dropped, and the user's locale decides the decimal sign: in a
    // locale with a decimal comma, "2,5" reads as 2.5.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

} // namespace

// An empty window function falls back to StokDetayGoster.
BasketTab::BasketTab(MainWindowHost &host, QWidget *sheet, QMenu *popup, QObject *parent,
                     DetayPenceresi detay)
    : QObject(parent)
    , m_host(host)
    , m_sheet(sheet)
    , m_popup(popup)
    , m_controller(host)
    , DataSource_SEPET(&m_controller.sepet())
    , m_detay(detay ? std::move(detay) : DetayPenceresi(StokDetayGoster))
{
    DataSource_SEPET.setObjectName(QStringLiteral("DataSource_SEPET"));
    // buildColumns and applyUserType look columns up in the grid that buildControls makes, so they
    // must come after it.
    buildControls();
    buildColumns();
    applyUserType(m_host.session().MusteriTipi());
    connect(&m_controller, &BasketController::loaded, this, &BasketTab::yuklendi);
    connect(&m_controller, &BasketController::selectionChanged, this, &BasketTab::SepetToplamHesapla);
    connect(&m_controller, &BasketController::sendRunningChanged, this,
            [this](bool running) { Button1->setEnabled(!running); });
    // The overdue text goes straight into the warning label, so an empty text clears it.
    connect(&m_controller, &BasketController::overdueWarning, lbluyarbakiye, &QLabel::setText);
    // The sheet sees its own show and the keys its controls leave unused on their way up.
    m_sheet->installEventFilter(this);
    // Keys the grid would use for itself: Space.
    cxGrid2->tableView()->installEventFilter(this);
}

BasketTab::~BasketTab() = default;

void BasketTab::setDetayPenceresi(DetayPenceresi window)
{
    m_detay = window ? std::move(window) : DetayPenceresi(StokDetayGoster);
}

void BasketTab::buildControls()
{
    GridSpec spec;
    spec.key = QStringLiteral("sepet");
    spec.objectName = QStringLiteral("cxGrid2");
    spec.accessibleName = QStringLiteral("Sepet");
    spec.columnPrefix = QStringLiteral("cxGridDBTableView1");
    spec.look = applyCatalogueLook;
    spec.focusFollowsMouse = false;
    spec.autoRowHeight = true;
    spec.headerHeight = 40;
    spec.readOnly = true;
    spec.incrementalSearch = true;
    spec.filterButtons = true;
    spec.footer = true;
    spec.columns = {std::begin(kColumns), std::end(kColumns)};
    cxGrid2 = applyGridSpec(new GridView(m_sheet), spec);
    cxGrid2->setDataSource(&DataSource_SEPET);
    connect(cxGrid2, &GridView::resized, this, [this] { SepetEnIyile(cxGrid2); });
    connect(cxGrid2, &GridView::recordDoubleClicked, this, &BasketTab::cxGridDBTableView1DblClick);
    // Without a popup menu, the grid's context menu requests are not connected.
    if (m_popup) {
        connect(cxGrid2, &GridView::contextMenuRequested, this,
                [this](const QPoint &pos) { m_popup->popup(pos); });
    }

    auto *panelsec = new QWidget(m_sheet);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    Button4 = new QPushButton(QStringLiteral("Hepsini Seç"), panelsec);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Seçimleri Kaldır"), panelsec);
    Button5->setObjectName(QStringLiteral("Button5"));
    lbluyarbakiye = new QLabel(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lbluyarbakiye->setTextFormat(Qt::PlainText);
    QFont uyari = lbluyarbakiye->font();
    uyari.setBold(true);
    lbluyarbakiye->setFont(uyari);
    QPalette red = lbluyarbakiye->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbluyarbakiye->setPalette(red);
    auto *strip = new QHBoxLayout(panelsec);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->addWidget(Button4);
    strip->addWidget(Button5);
    strip->addWidget(lbluyarbakiye, 1);
    // Only Gönder is a default button; these two never take Enter.
    for (QPushButton *b : {Button4, Button5}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }
    connect(Button4, &QPushButton::clicked, this, &BasketTab::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &BasketTab::Button5Click);

    auto *bottom = new QWidget(m_sheet);
    bottom->setObjectName(QStringLiteral("Panel4"));
    notGroup = new QGroupBox(QStringLiteral(" Notunuz"), bottom);
    aciklamagir = new QPlainTextEdit(notGroup);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setAccessibleName(QStringLiteral("Notunuz"));
    aciklamagir->setTabChangesFocus(true);
    auto *notLayout = new QVBoxLayout(notGroup);
    notLayout->setContentsMargins(4, 2, 4, 2);
    notLayout->addWidget(aciklamagir);

    // A compact totals block beside the note: the net amount's column, then the tax and the total.
    auto *totals = new TotalsPanel(bottom, 100);
    // The five labels read zero until the first totals pass.
    const QString zero = QStringLiteral("0,00");
    totals->setTexts({zero, zero, zero, zero, zero});
    static_cast<QGridLayout *>(totals->layout())->setColumnMinimumWidth(2, 110);
    aratoplaml = totals->aratoplaml;
    indiriml = totals->indiriml;
    nettutarl = totals->nettutarl;
    vergil = totals->vergil;
    geneltoplaml = totals->geneltoplaml;

    Button1 = new QPushButton(QStringLiteral("Gönder"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setMinimumSize(120, 30);
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), bottom);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumSize(120, 30);
    connect(Button1, &QPushButton::clicked, this, &BasketTab::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &BasketTab::Button2Click);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 2, 4, 2);
    bottomLayout->addWidget(notGroup, 1);
    bottomLayout->addWidget(totals);
    bottomLayout->addLayout(buttons);
    // The grid takes the rest of the sheet: the note, the totals and the buttons share one band.
    bottom->setFixedHeight(76);

    // The main window gives its sheets a layout; a bare sheet (tests) gets one here.
    auto *layout = qobject_cast<QBoxLayout *>(m_sheet->layout());
    if (!layout)
        layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The grid gets stretch 1, so it takes whatever the strip and the fixed band leave.
    layout->addWidget(cxGrid2, 1);
    layout->addWidget(panelsec);
    layout->addWidget(bottom);
}

void BasketTab::buildColumns()
{
    GridColumn *durum = cxGrid2->columnByField(QStringLiteral("DURUM"));
    const char *const descriptions[] = {"Yok",   "Var",          "Telefon Açınız",
                                        "Yolda", "Özel Sipariş", "Tedarik Sürecinde"};
    // DURUM codes 0 to 5 each get an icon and a description. A null value and any other code show
    // the empty icon, and the descriptions are not shown.
    for (int code = 0; code < 6; ++code)
        durum->addIconValue(code, Icons::durum(code).pixmap(32, 32), QString::fromUtf8(descriptions[code]));
    durum->setNullIcon(Icons::durumBos().pixmap(32, 32));
    durum->setOtherIcon(Icons::durumBos().pixmap(32, 32));
    durum->setShowDescriptions(false);
}

void BasketTab::applyUserType(int musteriTipi)
{
    GridColumn *durum = cxGrid2->columnByField(QStringLiteral("DURUM"));
    // Type 3 neither sees DURUM nor can choose it. KALAN is offered only to types 1 and 2. So type
    // 1 gets both columns, type 3 gets neither, and any other type gets DURUM alone.
    durum->setVisible(musteriTipi != 3);
    durum->setVisibleForCustomization(musteriTipi != 3);
    GridColumn *kalan = cxGrid2->columnByField(QStringLiteral("KALAN"));
    const bool satisci = musteriTipi == 1 || musteriTipi == 2;
    kalan->setVisible(satisci);
    kalan->setVisibleForCustomization(satisci);
}

bool BasketTab::eventFilter(QObject *watched, QEvent *event)
{
    // Keys on the grid are handled first; only Space is taken and everything else goes on to the
    // grid.
    if (watched == cxGrid2->tableView()) {
        if (event->type() == QEvent::KeyPress && satirTusu(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_sheet)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        // Posted so that the tab is on screen before the reload blocks the window thread.
        QMetaObject::invokeMethod(this, &BasketTab::ssepetShow, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        if (tusBasildi(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool BasketTab::tusBasildi(QKeyEvent *key)
{
    // "Gönder" is the tab's default button: Enter or Ctrl+Enter that no control of the tab used (the
    // grid leaves both) sends the order.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is dropped so that the keypad's Enter counts too. Shift or Alt with Enter is
    // not taken, and no Enter is taken while Gönder is disabled.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) && Button1->isEnabled()) {
        // animateClick shows the press and then emits clicked, which runs Button1Click.
        Button1->animateClick();
        return true;
    }
    return false;
}

bool BasketTab::satirTusu(QKeyEvent *key)
{
    // Space ticks the focused line, as a double click on its "Seç" cell does.
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return false;
    const int record = cxGrid2->focusedRecord();
    // The SEC column is passed so that the tick path is taken rather than the edit window.
    satirDegistirVeyaSec(cxGrid2->columnByField(QStringLiteral("SEC")));
    // The totals walk the lines; the keyboard stays on the line it ticked.
    if (record >= 0 && record < cxGrid2->recordCount())
        cxGrid2->setFocusedRecord(record);
    // Space is swallowed even when no line was focused, so the grid never acts on it.
    return true;
}

// Basket view ------------------------------------------------------------------------------------

void BasketTab::ssepetShow()
{
    // The old warning is cleared first. The overdue check runs on its own thread while the reload
    // waits on the window thread.
    lbluyarbakiye->clear();
    CariBakiyeUyariBak();
    SepetGetir();
}

bool BasketTab::SepetGetir()
{
    return m_controller.load();
}

void BasketTab::yuklendi()
{
    // The caption carries the line count.
    m_host.setTabCaption(m_sheet, SayiBasligi(sepet().RecordCount(), QStringLiteral("Sepet")));
    SepetToplamHesapla();
}

void BasketTab::SepetToplamHesapla()
{
    // The pass leaves the cursor after the last line; the grid's focus follows the cursor, so it is put
    // back on the user's line, where the popup menu and the next double click expect it.
    const int focused = cxGrid2->focusedRecord();
    // Painting is held while the labels are set and released afterwards.
    cxGrid2->BeginUpdate();
    const SepetToplamlari t = m_controller.totals();
    aratoplaml->setText(FormatFloat(kMoney, t.toplam));
    indiriml->setText(FormatFloat(kMoney, t.indirim));
    vergil->setText(FormatFloat(kMoney, t.vergi));
    nettutarl->setText(FormatFloat(kMoney, t.net));
    geneltoplaml->setText(FormatFloat(kMoney, t.genel));
    cxGrid2->EndUpdate();
    // The old focus is restored only while it is still a line of the basket, since the basket may
    // now hold fewer lines.
    if (focused >= 0 && focused < sepet().RecordCount())
        cxGrid2->setFocusedRecord(focused);
}

bool BasketTab::SecimGonder(int sirano, int secim)
{
    return m_controller.select(sirano, secim);
}

void BasketTab::CariBakiyeUyariBak()
{
    m_controller.checkOverdue();
}

void BasketTab::hepsiniIsaretle(int secim)
{
    m_controller.selectAll(secim);
    SepetToplamHesapla();
    // Afterwards the search box takes the focus with its text selected, but only if the host has
    // one and it is enabled.
    QLineEdit *araedit = m_host.searchBox();
    if (araedit && araedit->isEnabled()) {
        araedit->selectAll();
        araedit->setFocus();
    }
}

void BasketTab::Button4Click()
{
    hepsiniIsaretle(1);
}

void BasketTab::Button5Click()
{
    hepsiniIsaretle(0);
}

void BasketTab::Button2Click()
{
    ExcelKaydet(cxGrid2, m_host.window());
}

// Adding and editing lines -----------------------------------------------------------------------

void BasketTab::katalogdanEkle(const QVariantMap &row, SepetKaynagi kaynak)
{
    const int stokno = row.value(QStringLiteral("STOK_STOKNO")).toInt();
    TClientDataSet &s = sepet();
    // A basket not yet loaded is loaded first so that the duplicate check sees its lines. If that
    // load fails, the row goes on to be added.
    if (!s.Active())
        SepetGetir();
    // The catalogue's STOK_STOKNO is matched against the basket's STOKNO; a basket without that
    // column never matches.
    if (s.Active() && s.FindField(QStringLiteral("STOKNO")) && s.Locate(QStringLiteral("STOKNO"), stokno)) {
        // Already in the basket: its line is edited, no second line is added.
        SatirDegistir(s.FieldByName(QStringLiteral("SIRANO"))->AsInteger());
        return;
    }
    // All three sources end in ekle with the source passed on; only KatalogDetayi treats them
    // differently.
    switch (kaynak) {
    case SepetKaynagi::StokListesi:
        StokListesindenEkle(row);
        break;
    case SepetKaynagi::Yeniler:
        YenilerdenEkle(row);
        break;
    case SepetKaynagi::Kampanyali:
        KampanyalilardanEkle(row);
        break;
    }
}

void BasketTab::StokListesindenEkle(const QVariantMap &row)
{
    ekle(row, SepetKaynagi::StokListesi);
}

void BasketTab::YenilerdenEkle(const QVariantMap &row)
{
    ekle(row, SepetKaynagi::Yeniler);
}

void BasketTab::KampanyalilardanEkle(const QVariantMap &row)
{
    ekle(row, SepetKaynagi::Kampanyali);
}

void BasketTab::ekle(const QVariantMap &row, SepetKaynagi kaynak)
{
    const StokDetayDegerleri degerler = KatalogDetayi(row, kaynak, m_host.session().MusteriTipi());
    const std::optional<DetayCevabi> cevap = m_detay(m_host.window(), m_host.connection(), degerler);
    // A closed detail window gives no answer, and nothing is sent.
    if (!cevap)
        return;
    // A quantity that is not a number throws here, before the server is called.
    const double miktar = adetOku(cevap->adet);
    // Sales staff who may change the price send the price they typed; everyone else the list price.
    const double fiyat =
        degerler.fiyatDegisir ? cevap->birimfiyat : row.value(QStringLiteral("FIYAT")).toDouble();
    SepeteEkle(row, miktar, fiyat);
}

void BasketTab::SepeteEkle(const QVariantMap &row, double quantity, double unitPrice)
{
    // No late finish is given; a given-up add is covered by the reload below.
    const CallResult<int> sonuc = m_controller.addLine(row, quantity, unitPrice);
    if (!sonuc.ok()) {
        ShowCallError(sonuc);
        // Given up: the line may have been added; the basket shows what the server holds.
        if (sonuc.outcome == CallOutcome::GivenUp)
            SepetGetir();
        return;
    }
    // Only 1 means the line was added; any other value leaves the shown basket as it is.
    if (sonuc.value == 1)
        SepetGetir();
}

void BasketTab::SatirDegistir(int sirano)
{
    // The detail window is filled from the basket line; an unknown sirano gives an empty map.
    const StokDetayDegerleri degerler = SepetSatirDetayi(m_controller.line(sirano));
    const std::optional<DetayCevabi> cevap = m_detay(m_host.window(), m_host.connection(), degerler);
    if (!cevap)
        return;
    SepetSatirGuncelle(sirano, adetOku(cevap->adet), cevap->birimfiyat);
    // Reloaded after the update whatever its outcome, so the grid shows the line as the server
    // holds it.
    SepetGetir();
}

void BasketTab::SepetSatirGuncelle(int sirano, double quantity, double unitPrice)
{
    const CallResult<int> sonuc = m_controller.updateLine(sirano, quantity, unitPrice);
    if (!sonuc.ok()) {
        ShowCallError(sonuc);
        return;
    }
    if (sonuc.value == 1)
        SepetGetir();
}

int BasketTab::focusedLine() const
{
    // The grid's focused record is turned into the line's SIRANO by index. The result is -1 when
    // nothing is focused or the index is past the data set.
    const int record = cxGrid2->focusedRecord();
    TClientDataSet &s = const_cast<BasketTab *>(this)->sepet();
    if (record < 0 || !s.Active() || record >= s.RecordCount())
        return -1;
    return s.value(record, s.fieldIndex(QStringLiteral("SIRANO"))).toInt();
}

void BasketTab::satirDegistirVeyaSec(GridColumn *column)
{
    const int sirano = focusedLine();
    // A line that a reload has removed stops here.
    if (sirano < 0 || !sepet().Locate(QStringLiteral("SIRANO"), sirano))
        return;
    // A missing column, or any column but Seç, opens the edit window; the Seç column flips the
    // tick.
    if (!column || column->Caption() != kSecCaption) {
        SatirDegistir(sirano);
        return;
    }
    m_controller.toggleSelection(sirano);
}

void BasketTab::cxGridDBTableView1DblClick(int record, GridColumn *column)
{
    Q_UNUSED(record);
    satirDegistirVeyaSec(column);
}

void BasketTab::Deitir1Click()
{
    // The current cell's column decides: the menu's edit on a Seç cell ticks the line as a double
    // click does, and without a current cell the edit window opens.
    const QModelIndex current = cxGrid2->tableView()->currentIndex();
    satirDegistirVeyaSec(current.isValid() ? cxGrid2->columnAt(current.column()) : nullptr);
}

void BasketTab::SatrSil1Click()
{
    const int sirano = focusedLine();
    if (sirano < 0 || !sepet().Locate(QStringLiteral("SIRANO"), sirano))
        return;
    // No is the default answer.
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    const CallResult<int> silindi = m_controller.deleteLine(sirano);
    if (!silindi.ok()) {
        ShowCallError(silindi);
        return;
    }
    // Reloaded before the message, so the grid already shows the line gone.
    SepetGetir();
    MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, mbOKOnly, mbOK);
}

void BasketTab::HepsiniSil1Click()
{
    // An empty basket asks nothing.
    if (!DoluMu(sepet()))
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation, mbYesNo, mbNo) !=
        mrYes)
        return;
    const CallResult<int> silindi = m_controller.deleteAll();
    if (!silindi.ok()) {
        ShowCallError(silindi);
        return;
    }
    MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, mbOKOnly, mbOK);
    SepetGetir();
}

// Sending the order ------------------------------------------------------------------------------

namespace {
const QString kGonderimSuruyor =
    QStringLiteral("Siparişin sonucu henüz gelmedi. Sepet, sunucunun cevabı gelince yeniden yüklenecek; o "
                   "zamana kadar sipariş tekrar gönderilemez.");
}

// For a note of two lines "a" and "b", the server gets "a\r\nb".
QString BasketTab::aciklama() const
{
    // The memo keeps "\n"; the server gets the lines separated by CR LF.
    return aciklamagir->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void BasketTab::Button1Click()
{
    // An order the user stopped waiting for may still be on its way: nothing is sent before its end.
    if (m_controller.sendRunning()) {
        MesajGoster(kGonderimSuruyor, mtWarning, mbOKOnly, mbOK);
        return;
    }
    // The lines shown may already be ordered: the user sees the server's basket before sending again.
    // (An error raised by the reload leaves the basket marked as old.)
    if (m_controller.basketOld()) {
        // This press only reloads; the basket stays old when the reload fails.
        m_controller.setBasketOld(!SepetGetir());
        return;
    }
    // Only ticked lines are sent; with none ticked, nothing is asked.
    if (!SecimVarMi(sepet())) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtWarning, mbOKOnly, mbOK);
        return;
    }
    const TSonucBilgisi &s = m_host.session();
    TONAYSIP onay(m_host.window());
    onay.Label2->setText(SiparisOzeti(s.ADI(), s.CariAdi(), aciklama()));
    // The overdue warning is repeated in the confirmation window.
    onay.Label3->setText(lbluyarbakiye->text());
    if (onay.exec() != mrOk)
        return;
    bool cevapYok = false;
    // kargoyeni, kargo and teslim are all sent as 1.
    if (SiparisGonder(1, 1, 1, &cevapYok)) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtInformation, mbOKOnly, mbOK);
        SepetGetir();
        // The note is cleared only after a send the server said yes to.
        aciklamagir->clear();
    } else if (m_controller.sendRunning()) {
        // Given up: the basket is shown as the server holds it now and again once the send has ended.
        MesajGoster(kGonderimSuruyor, mtWarning, mbOKOnly, mbOK);
        // The reload here does not clear the flag; sendEnded does once its own reload succeeds.
        m_controller.setBasketOld(true);
        SepetGetir();
    } else {
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtError, mbOKOnly, mbOK);
        // Without an answer the server may have stored the order: show what its basket holds now,
        // so that lines already ordered are not sent a second time. The note stays.
        if (cevapYok) {
            // Set before the reload so that a reload that raises leaves the basket marked old; a
            // reload that succeeds then clears the flag.
            m_controller.setBasketOld(true);
            m_controller.setBasketOld(!SepetGetir());
        }
    }
}

bool BasketTab::SiparisGonder(int kargoyeni, int kargo, int teslim, bool *cevapYok)
{
    // The note goes out with CR LF line ends.
    return m_controller.saveOrder(kargoyeni, kargo, teslim, aciklama(), cevapYok);
}
