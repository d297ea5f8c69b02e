/*
 * A modal window that lists an account's order lines for a stock number passed to the server,
 * using the all-orders variant of the order grid. It has buttons to close the window and to save
 * the grid for Excel. TumSiparisleriGoster drives it in a fixed order: apply the user-type column
 * rules, fetch into m_bakiyesepet over the window's own connection, place the window, then exec.
 */
#include "history/tumsiparisleru.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "history/altpanel.h"
#include "history/pencere.h"
#include "history/siparisgrid.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridview.h"
#include "rules/money.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Ttumsiparisler::Ttumsiparisler(QWidget *owner, const TSQLConnection &anaBaglanti, const TSonucBilgisi &bilgi,
                               int stokno)
    : QDialog(owner), m_bagim(anaBaglanti.CloneConnection()), m_bilgi(bilgi), m_stokno(stokno)
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_grid->tableView()->setAccessibleName(windowTitle());
    SiparisGridKur(m_grid, SiparisGridTuru::TumSiparisler);
    m_grid->setDataSource(&m_source);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bottom);
    row->addStretch(1);
    QPushButton *kapat = nullptr;
    QPushButton *excel = nullptr;
    QWidget *buttons = closeExportButtons(bottom, &kapat, &excel);
    // closeExportButtons lays its buttons out in a QVBoxLayout. Turning that layout left to right
    // puts Kapat and Excel side by side after the stretch, at the bottom right.
    static_cast<QVBoxLayout *>(buttons->layout())->setDirection(QBoxLayout::LeftToRight);
    row->addWidget(buttons);
    layout->addWidget(bottom);
    connect(kapat, &QPushButton::clicked, this, &Ttumsiparisler::Button1Click);
    connect(excel, &QPushButton::clicked, this, &Ttumsiparisler::Button2Click);
}

Ttumsiparisler::~Ttumsiparisler()
{
    // The grid outlives the data set members; it must not read them while they go.
    m_grid->setDataSource(nullptr);
}

void Ttumsiparisler::KullaniciTipiUygula(int musteriTipi)
{
    // Types 1 and 2 see ELDEKI and may also pick it. Type 3 loses DURUM both from view and from
    // the customisation list. Any other type keeps the spec's defaults.
    if (musteriTipi == 1 || musteriTipi == 2) {
        if (GridColumn *c = column(QStringLiteral("ELDEKI"))) {
            c->setVisible(true);
            c->setVisibleForCustomization(true);
        }
    }
    if (musteriTipi == 3) {
        if (GridColumn *c = column(QStringLiteral("DURUM"))) {
            c->setVisible(false);
            c->setVisibleForCustomization(false);
        }
    }
}

GridColumn *Ttumsiparisler::column(const QString &field) const
{
    return m_grid->columnByField(field);
}

void Ttumsiparisler::Getir()
{
    // One plain attempt to open, as this window always did; an error goes on to the default display.
    const CallResult<TDBXReader> reader = CallServer(
        *m_bagim,
        [carino = m_bilgi.CARINO(), stokno = m_stokno](TServerMethods1Client &p) {
            return p.TumSiparislerVer(carino, stokno);
        },
        {}, Opening::OneAttempt);
    // On a result that is not ok, nothing is copied and the grid shows no rows from this call.
    RaiseIfRaised(reader);
    if (!reader.ok())
        return;
    CopyReaderToClientDataSet(reader.value, m_bakiyesepet);
    FormatAyarla(&m_bakiyesepet);
}

void Ttumsiparisler::Goster()
{
    // The window is placed at 50,50 and sized to the screen minus 100 wide and 150 high. With a
    // screen width of 1366 and a primary screen 768 high, that gives 1266 by 618.
    PencereYerlestir(this, 50, 50, 100, 150);
}

void Ttumsiparisler::Button1Click()
{
    close();
}

void Ttumsiparisler::Button2Click()
{
    ExcelKaydet(m_grid, this);
}

void TumSiparisleriGoster(MainWindowHost &host, int stokno)
{
    // The window lives on the stack for the modal exec and is destroyed when this function
    // returns.
    Ttumsiparisler window(host.window(), host.connection(), host.session(), stokno);
    window.KullaniciTipiUygula(host.session().MusteriTipi());
    window.Getir();
    window.Goster();
    window.exec();
}
