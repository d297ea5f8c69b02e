/*
 * Builds the "Duyurular" tab's grid and fills it with announcement pictures each time the tab is
 * shown. On show, sTabSheetduyuruShow hands DurularıGetir to the SekmeYukleyici; it runs over a
 * fresh clone of the main connection, and finishLoad writes the result into the grid. The event
 * filter on the sheet is what starts each load. A double click reads the hidden target column and
 * passes it to HedefYonlendir.
 */
#include "messages/duyurusekmesi.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "messages/hedefyonlendir.h"
#include "messages/hexcoz.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"

#include <QEvent>
#include <QLayout>
#include <QTableView>
#include <memory>

DuyuruSonucu DuyurulariGetir(TSQLConnection &con)
{
    const CallResult<QList<Duyuru>> cagri = CallServerHere(con, [](TServerMethods1Client &proxy) {
        QList<Duyuru> duyurular;
        // A missing reply yields an empty list that still counts as a success. Only a failed call
        // sets hata.
        if (const std::optional<TAcilisEkranlariki> ekranlar = proxy.AcilisEkranlarVer2()) {
            for (const TAcilisEkran &ekran : ekranlar->Ekranlar())
                duyurular.append({HexCoz(ekran.Resim()), ekran.Arama()});
        }
        return duyurular;
    });
    DuyuruSonucu sonuc;
    sonuc.hata = !cagri.ok();
    if (cagri.ok())
        sonuc.veri = cagri.value;
    return sonuc;
}

TDuyuruSekmesi::TDuyuruSekmesi(MainWindowHost &host, QWidget *sheet, BusyIndicator *busy, QObject *parent)
    : QObject(parent), m_host(host), m_sheet(sheet), gifduyuru(busy)
{
    // One picture column 605 pixels wide and 405-pixel rows, with sorting, filtering and searching
    // turned off. The target sits in a hidden text column beside each picture.
    GridSpec spec;
    spec.key = QStringLiteral("duyurular");
    spec.objectName = QStringLiteral("cxGridduyuru");
    spec.accessibleName = QStringLiteral("Duyurular");
    spec.look = [](GridView *grid) {
        QFont font;
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setPixelSize(11);
        GridStyle style = grid->gridStyle();
        style.cellFont = font;
        grid->setGridStyle(style);
        grid->setRowIndicatorVisible(false);
        grid->setFocusRectVisible(false);
        grid->setPixelScrolling(true);
    };
    spec.headerVisible = false;
    spec.rowHeight = 405;
    spec.readOnly = true;
    spec.incrementalSearch = false;
    spec.filterButtons = false;
    spec.columnChooser = false;
    spec.sorting = false;
    spec.columnMoving = false;
    GridColumnSpec duyuru(QString(), QString(), GridValueKind::Picture, 0, GridColumnSpec::Fixed);
    duyuru.named(QStringLiteral("cxGridduyuruBandedDuyuruduyuru")).startWidth(605).fixedSize().unfiltered();
    duyuru.sortable = false;
    GridColumnSpec arama(QString(), QString(), GridValueKind::Text, 0, GridColumnSpec::Hidden);
    arama.named(QStringLiteral("cxGridduyuruBandedDuyuruarama")).unfiltered();
    arama.sortable = false;
    spec.columns = {duyuru, arama};
    cxGridduyuru = applyGridSpec(new GridView(sheet), spec);
    // Columns are looked up again by name after applyGridSpec, because the grid builds its own
    // column objects from the spec.
    m_duyuru = cxGridduyuru->columnByName(duyuru.name);
    m_arama = cxGridduyuru->columnByName(arama.name);

    if (sheet->layout())
        sheet->layout()->addWidget(cxGridduyuru);
    // The loader drives the grid and the busy indicator for every load of this tab.
    m_yukleyici = std::make_unique<SekmeYukleyici>(
        this, SekmeYukleyici::Ayarlar{cxGridduyuru, nullptr, gifduyuru, true});
    sheet->installEventFilter(this);
    connect(cxGridduyuru, &GridView::recordDoubleClicked, this,
            [this] { cxGridduyuruBandedDuyuruDblClick(); });
}

bool TDuyuruSekmesi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet && event->type() == QEvent::Show)
        sTabSheetduyuruShow();
    return QObject::eventFilter(watched, event);
}

void TDuyuruSekmesi::sTabSheetduyuruShow()
{
    // The clone is shared with the background task, so it lives as long as that task needs it,
    // whatever happens to the tab.
    std::shared_ptr<TSQLConnection> clone(m_host.connection().CloneConnection().release());
    SekmeYukleyici::Gorunum gorunum;
    gorunum.bitti = [this](bool hata) { emit loaded(hata); };
    // A retry runs the whole show path again, including a new clone.
    gorunum.yeniden = [this] { sTabSheetduyuruShow(); };
    m_yukleyici->yukle<QList<Duyuru>>([clone] { return DuyurulariGetir(*clone); },
                                      [this](DuyuruSonucu &sonuc) { finishLoad(sonuc); }, gorunum);
}

void TDuyuruSekmesi::finishLoad(const DuyuruSonucu &sonuc)
{
    // Setting the count to 0 first drops every old row and value before the new rows are sized.
    cxGridduyuru->setRecordCount(0);
    cxGridduyuru->setRecordCount(int(sonuc.veri.size()));
    for (int i = 0; i < sonuc.veri.size(); ++i) {
        const Duyuru &d = sonuc.veri[i];
        // An empty picture is stored as a null value rather than as empty bytes.
        cxGridduyuru->setValue(i, m_duyuru, d.resim.isEmpty() ? QVariant() : QVariant(d.resim));
        cxGridduyuru->setValue(i, m_arama, d.arama);
    }
}

void TDuyuruSekmesi::cxGridduyuruBandedDuyuruDblClick()
{
    // Nothing happens when no record has focus or the target is blank.
    const int record = cxGridduyuru->focusedRecord();
    if (record < 0)
        return;
    const QString hedef = cxGridduyuru->value(record, m_arama).toString();
    if (hedef.trimmed().isEmpty())
        return;
    HedefYonlendir(m_host, hedef);
}
