/*
 * Shows one order's lines in a dialog. The grid reads m_sepet through m_source, and a footer panel
 * supplies the close and Excel export buttons. A button above the grid emits the lines as items to
 * order again. The opener fills sepet() and asagi(), then calls SepetHesapla, which computes the
 * totals, writes them and the footer texts into the panel, and places the window. Until then the
 * panel shows the totals of an empty SiparisToplami.
 */
#include "history/ayrinti_siparisu.h"

#include "core/gridlayouts.h"
#include "history/altpanel.h"
#include "history/pencere.h"
#include "history/siparisgrid.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridview.h"
#include "rules/hesaplar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_grid->tableView()->setAccessibleName(windowTitle());
    // Columns come from the shared order-grid setup in its Ayrinti form, and the data source is
    // attached only after that.
    SiparisGridKur(m_grid, SiparisGridTuru::Ayrinti);
    m_grid->setDataSource(&m_source);
    layout->addWidget(m_grid, 1);
    m_panel = new OrderFooterPanel(this);
    layout->addWidget(m_panel);
    connect(m_panel->kapat(), &QPushButton::clicked, this, &Tayrinti_siparis::Button1Click);
    connect(m_panel->excel(), &QPushButton::clicked, this, &Tayrinti_siparis::Button2Click);
    connect(m_grid, &GridView::resized, this, &Tayrinti_siparis::cxGrid2Resize);
    // Above the lines, right: the footer's band has no room for a third button.
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addStretch(1);
    m_tekrar = new QPushButton(QStringLiteral("Tekrar Sipariş Ver"), this);
    m_tekrar->setObjectName(QStringLiteral("tekrarsiparis"));
    m_tekrar->setAutoDefault(false);
    // Takes the close button's minimum size so the extra button matches the footer's buttons.
    m_tekrar->setMinimumSize(m_panel->kapat()->minimumSize());
    bar->addWidget(m_tekrar);
    // Index 0 puts the bar above the grid, which was the first item added to the layout.
    layout->insertLayout(0, bar);
    // The lines are read at click time, not at construction, so the items come from whatever the
    // opener has loaded into m_sepet by then.
    connect(m_tekrar, &QPushButton::clicked, this,
            [this] { emit tekrarSiparisIstendi(TekrarSiparisSatirlari(m_sepet)); });
    m_panel->showTotals(ToplamYazilariniVer({}));
}

// Returns an empty list for an inactive set or for one without BARKOD or MIKTAR. A missing STOKNO
// only sets stokno to 0. A line is kept only when it has a barcode and a positive quantity: MIKTAR
// 0 or -2 drops the line, while 1.5 keeps it.
QList<OrderedItem> TekrarSiparisSatirlari(TClientDataSet &lines)
{
    QList<OrderedItem> items;
    if (!lines.Active())
        return items;
    const int stokno = lines.fieldIndex(QStringLiteral("STOKNO"));
    const int barkod = lines.fieldIndex(QStringLiteral("BARKOD"));
    const int miktar = lines.fieldIndex(QStringLiteral("MIKTAR"));
    if (barkod < 0 || miktar < 0)
        return items;
    for (int record = 0; record < lines.RecordCount(); ++record) {
        OrderedItem item;
        item.code = lines.value(record, barkod).toString();
        item.quantity = lines.value(record, miktar).toDouble();
        item.stokno = stokno < 0 ? 0 : lines.value(record, stokno).toInt();
        if (!item.code.isEmpty() && item.quantity > 0)
            items << item;
    }
    return items;
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    // The grid outlives the data set members; it must not read them while they go.
    m_grid->setDataSource(nullptr);
}

void Tayrinti_siparis::SepetHesapla()
{
    // The grid that shows m_sepet is held between BeginUpdate and EndUpdate while
    // SiparisToplamHesapla goes over the set.
    m_grid->BeginUpdate();
    const SiparisToplami toplam = SiparisToplamHesapla(m_sepet);
    m_grid->EndUpdate();
    m_panel->showTotals(ToplamYazilariniVer(toplam));
    // true is passed here, while the balances window passes false to the same footer call.
    m_panel->showFooter(m_asagi, true);
    PencereYerlestir(this, 50, 50, 100, 150);
}

void Tayrinti_siparis::Button1Click()
{
    close();
}

void Tayrinti_siparis::Button2Click()
{
    ExcelKaydet(m_grid, this);
}

void Tayrinti_siparis::cxGrid2Resize()
{
    // Proportional widths at every screen width: this window has no best-fit layout.
    m_grid->BeginUpdate();
    OrantiliGenislik(m_grid, m_grid->width());
    m_grid->EndUpdate();
}
