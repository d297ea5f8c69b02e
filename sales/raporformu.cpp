/*
 * Shows two report tabs, orders received and items sold, each a read-only grid over a local data
 * set filled by a server call for the two picked dates. The local data sets get fixed field lists
 * when the dialog is built. Each load reads the server rows into a temporary data set and copies
 * them across by field name, so the grids keep their columns whatever the server sends. Göster
 * loads only the tab in front. After a load, that grid's groups are collapsed and its columns are
 * fitted, with room for the footer sums.
 */
#include "sales/raporformu.h"

#include "core/callframe.h"
#include "core/utils.h"
#include "platform/dbx/datasetloader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "rules/money.h"
#include "sales/tarihsecu.h"
#include "server/baglantiu.h"
#include "server/proxim.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Describes one local field by name, type and size; only the string fields have a size other than
// 0.
struct Alan
{
    const char *name;
    TFieldType type;
    int size;
};

const Alan kSiparisAlanlari[] = {
    {"SATICIADI", TFieldType::ftWideString, 50}, {"IDNO", TFieldType::ftFloat, 0},
    {"CARINO", TFieldType::ftInteger, 0},        {"TARIH", TFieldType::ftDate, 0},
    {"KUR", TFieldType::ftWideString, 5},        {"KURTL", TFieldType::ftFloat, 0},
    {"VERENIDNO", TFieldType::ftInteger, 0},     {"KARGO", TFieldType::ftWideString, 50},
    {"TESLIM", TFieldType::ftWideString, 50},    {"VEREN", TFieldType::ftWideString, 50},
    {"CARIKOD", TFieldType::ftWideString, 25},   {"CARIADI", TFieldType::ftWideString, 100},
    {"DURUM", TFieldType::ftWideString, 100},    {"KARGOADI", TFieldType::ftWideString, 50},
    {"VERGI", TFieldType::ftFloat, 0},           {"NETTUTAR", TFieldType::ftFloat, 0},
    {"TUTAR", TFieldType::ftFloat, 0},
};

// Grid order of the received orders, and which of them show.
const struct
{
    const char *field;
    bool shown;
} kSiparisSutunlari[] = {
    {"SATICIADI", false}, {"TARIH", true},    {"IDNO", false}, {"VERGI", true},   {"NETTUTAR", true},
    {"TUTAR", true},      {"CARINO", false},  {"KUR", false},  {"KURTL", false},  {"VERENIDNO", false},
    {"KARGO", true},      {"TESLIM", true},   {"VEREN", true}, {"CARIKOD", true}, {"CARIADI", true},
    {"DURUM", true},      {"KARGOADI", true},
};

const Alan kStokAlanlari[] = {
    {"BARKOD", TFieldType::ftWideString, 50}, {"KOD", TFieldType::ftWideString, 50},
    {"ADI", TFieldType::ftWideString, 100},   {"DEPARTMAN", TFieldType::ftWideString, 50},
    {"MIKTAR", TFieldType::ftFloat, 0},       {"NETTUTAR", TFieldType::ftFloat, 0},
    {"TLVERGI", TFieldType::ftFloat, 0},      {"TUTAR", TFieldType::ftFloat, 0},
};

// Adds every listed field in array order, then creates the data set from them.
template<size_t N>
void alanlariKur(TClientDataSet &dataSet, const Alan (&alanlar)[N])
{
    for (const Alan &a : alanlar)
        dataSet.addField(QLatin1String(a.name), a.type, a.size);
    dataSet.CreateDataSet();
}

GridView *gridKur(QWidget *parent, GridSpec spec, TDataSource *source)
{
    // Every report grid is made read-only, with a column chooser and a footer, whatever the spec
    // passed in says.
    spec.readOnly = true;
    spec.columnChooser = true;
    spec.footer = true;
    GridView *grid = applyGridSpec(new GridView(parent), spec);
    grid->setDataSource(source);
    return grid;
}

// Best fit, and room for the footer sums, which are wider than any row.
void sigdir(GridView *grid)
{
    grid->ApplyBestFit();
    const QFontMetrics metrics(grid->font());
    // Only visible columns with a footer summary are widened. 16 pixels pad the footer text, and a
    // column that is already wider keeps its width.
    for (int i = 0; i < grid->columnCount(); ++i) {
        GridColumn *c = grid->columnAt(i);
        if (c->Visible() && c->footerSummary() != GridSummaryKind::None)
            c->setWidth(qMax(c->Width(), metrics.horizontalAdvance(grid->footerText(c)) + 16));
    }
}

} // namespace

// Copies every row of kaynak into hedef, matching hedef's fields by name. A field that kaynak
// lacks gets null in every row, and kaynak's extra fields are dropped. All rows are gathered
// first; then hedef is emptied, or created if it is closed, and filled in one append.
void AlanAdiylaKopyala(const TClientDataSet &kaynak, TClientDataSet &hedef)
{
    // Holds one source index per target field, or -1 when the name is missing.
    QVector<int> eslesen;
    for (const auto &alan : hedef.Fields())
        eslesen.append(kaynak.fieldIndex(alan->FieldName()));
    QVector<QVariantList> satirlar;
    satirlar.reserve(kaynak.RecordCount());
    for (int r = 0; r < kaynak.RecordCount(); ++r) {
        QVariantList satir;
        satir.reserve(eslesen.size());
        for (int k : eslesen)
            satir.append(k < 0 ? QVariant() : kaynak.value(r, k));
        satirlar.append(std::move(satir));
    }
    if (hedef.Active())
        hedef.EmptyDataSet();
    else
        hedef.CreateDataSet();
    hedef.appendRows(std::move(satirlar));
}

Traporform::Traporform(QWidget *owner, std::unique_ptr<TSQLConnection> bag, TSonucBilgisi &sbilgi)
    : QDialog(owner), m_bag(std::move(bag)), m_sbilgi(sbilgi)
{
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    // Both data sets get their fields before any grid is bound to them.
    alanlariKur(m_siparis, kSiparisAlanlari);
    alanlariKur(m_stok, kStokAlanlari);

    auto *layout = new QVBoxLayout(this);
    auto *ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("Tarihler"), this));
    // Both pickers start on today's date, shown as day.month.year.
    auto picker = [this](const char *name) {
        auto *p = new QDateTimeEdit(QDateTime::currentDateTime(), this);
        p->setObjectName(QLatin1String(name));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return p;
    };
    m_tarih1 = picker("tarih1");
    m_tarih2 = picker("tarih2");
    // One caption for both pickers; each gets a name of its own.
    m_tarih1->setAccessibleName(QStringLiteral("Tarih 1"));
    m_tarih2->setAccessibleName(QStringLiteral("Tarih 2"));
    ust->addWidget(m_tarih1);
    ust->addWidget(m_tarih2);
    auto *goster = new QPushButton(QStringLiteral("Göster"), this);
    goster->setObjectName(QStringLiteral("Button1"));
    connect(goster, &QPushButton::clicked, this, &Traporform::Button1Click);
    ust->addWidget(goster);
    ust->addStretch(1);
    layout->addLayout(ust);

    m_sayfalar = new QTabWidget(this);
    m_sayfalar->setObjectName(QStringLiteral("PageControl1"));
    m_tabsiparis = new QWidget;
    m_tabsiparis->setObjectName(QStringLiteral("tabsiparis"));
    m_tabstok = new QWidget;
    m_tabstok->setObjectName(QStringLiteral("tabstok"));
    m_sayfalar->addTab(m_tabsiparis, QStringLiteral("Alınan Siparişler"));
    m_sayfalar->addTab(m_tabstok, QStringLiteral("Satılan Stoklar"));
    layout->addWidget(m_sayfalar, 1);

    GridSpec siparisler;
    siparisler.key = QStringLiteral("rapor.alinansiparisler");
    siparisler.objectName = QStringLiteral("cxGrid1DBTableView1");
    siparisler.accessibleName = m_sayfalar->tabText(0);
    siparisler.columnPrefix = siparisler.objectName;
    siparisler.look = [](GridView *grid) { grid->setRowIndicatorVisible(true); };
    // Columns follow kSiparisSutunlari; the hidden ones are marked Offered instead of Shown.
    for (const auto &s : kSiparisSutunlari) {
        GridColumnSpec column(QLatin1String(s.field), QString(), GridValueKind::Text, 0,
                              s.shown ? GridColumnSpec::Shown : GridColumnSpec::Offered);
        // TARIH gets a count and TUTAR a sum, each also in the group footers, so each seller's
        // group shows its number of orders and its amount.
        if (column.field == QLatin1String("TARIH"))
            column.count().groupFooter = GridSummaryKind::Count;
        if (column.field == QLatin1String("TUTAR"))
            column.sum().groupFooter = GridSummaryKind::Sum;
        siparisler.columns << column;
    }
    m_siparisGrid = gridKur(m_tabsiparis, siparisler, &DataSource1);
    // Rows are grouped by seller name, a column that is hidden in the list above.
    m_siparisGrid->setGroupColumn(m_siparisGrid->columnByField(QStringLiteral("SATICIADI")));
    m_siparisGrid->setGroupFooters(true);
    (new QVBoxLayout(m_tabsiparis))->addWidget(m_siparisGrid);

    GridSpec stoklar;
    stoklar.key = QStringLiteral("rapor.satilanstoklar");
    stoklar.objectName = QStringLiteral("cxGridDBTableView1");
    stoklar.accessibleName = m_sayfalar->tabText(1);
    stoklar.columnPrefix = stoklar.objectName;
    // Float fields become money columns with a footer sum; all other fields are text.
    for (const Alan &a : kStokAlanlari) {
        GridColumnSpec column(QLatin1String(a.name), QString(),
                              a.type == TFieldType::ftFloat ? GridValueKind::Money : GridValueKind::Text, 0);
        if (a.type == TFieldType::ftFloat)
            column.sum();
        stoklar.columns << column;
    }
    m_stokGrid = gridKur(m_tabstok, stoklar, &DataSource2);
    (new QVBoxLayout(m_tabstok))->addWidget(m_stokGrid);

    m_sayfalar->setCurrentWidget(m_tabsiparis);
}

Traporform::~Traporform() = default;

void Traporform::Button1Click()
{
    // Only the tab in front is loaded; the other tab keeps its last rows.
    if (m_sayfalar->currentWidget() == m_tabsiparis)
        AlinanSiparislerGetir();
    else if (m_sayfalar->currentWidget() == m_tabstok)
        SatilanStoklarGetir();
}

bool Traporform::yukle(TClientDataSet &hedef, bool siparisler)
{
    // Both dates go through GunDegeri before the call, and only the date part of each picker is
    // used.
    const double t1 = GunDegeri(m_tarih1->date());
    const double t2 = GunDegeri(m_tarih2->date());
    // No connection: silently nothing; a raised call goes on to the application's error display.
    const CallResult<TDBXReader> okunan = CallServer(
        *m_bag,
        [siparisler, bilgi = m_sbilgi, t1, t2](TServerMethods1Client &proxy) {
            // The init-capture copies the session info, so the call works on its own value.
            return siparisler ? proxy.RaporAlinanSiparisler(bilgi, t1, t2)
                              : proxy.RaporEnCokSatilanStoklar(bilgi, t1, t2);
        },
        {}, Opening::Quietly);
    RaiseIfRaised(okunan);
    if (!okunan.ok())
        return false;
    // The server rows land in a temporary data set first, so hedef keeps its own field list.
    TClientDataSet gelen;
    CopyReaderToClientDataSet(okunan.value, gelen);
    {
        DataSetUpdate update(hedef);
        AlanAdiylaKopyala(gelen, hedef);
        OndalikBicimle(hedef);
        // Only the items list moves its cursor back to the first row.
        if (!siparisler)
            hedef.First();
    }
    return true;
}

void Traporform::AlinanSiparislerGetir()
{
    if (yukle(m_siparis, true)) {
        // Groups start collapsed, so the orders tab first shows one line per seller.
        m_siparisGrid->collapseAllGroups();
        sigdir(m_siparisGrid);
    }
}

void Traporform::SatilanStoklarGetir()
{
    if (yukle(m_stok, false)) {
        m_stokGrid->collapseAllGroups();
        sigdir(m_stokGrid);
    }
}
