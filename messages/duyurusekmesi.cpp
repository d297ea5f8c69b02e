#include "messages/duyurusekmesi.h"

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "messages/hedefyonlendir.h"
#include "messages/hexcoz.h"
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
    cxGridduyuru = new GridView(sheet);
    cxGridduyuru->setObjectName(QStringLiteral("cxGridduyuru"));
    cxGridduyuru->tableView()->setAccessibleName(QStringLiteral("Duyurular"));
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    GridStyle style = cxGridduyuru->gridStyle();
    style.cellFont = font;
    cxGridduyuru->setGridStyle(style);
    cxGridduyuru->setHeaderVisible(false);
    cxGridduyuru->setRowIndicatorVisible(false);
    cxGridduyuru->setFocusRectVisible(false);
    cxGridduyuru->setRowHeight(405);
    cxGridduyuru->setPixelScrolling(true);
    cxGridduyuru->setReadOnly(true);
    cxGridduyuru->setIncrementalSearch(false);
    cxGridduyuru->setHeaderFilterButtons(false);
    cxGridduyuru->setColumnChooser(false);
    cxGridduyuru->setSortingEnabled(false);
    cxGridduyuru->setColumnMoving(false);

    m_duyuru = cxGridduyuru->createColumn(QStringLiteral("cxGridduyuruBandedDuyuruduyuru"));
    m_duyuru->setKind(GridCellKind::Picture);
    m_duyuru->setWidth(605);
    m_duyuru->setSizable(false);
    m_duyuru->setSortable(false);
    m_duyuru->setFilterable(false);
    m_arama = cxGridduyuru->createColumn(QStringLiteral("cxGridduyuruBandedDuyuruarama"));
    m_arama->setVisible(false);
    m_arama->setVisibleForCustomization(false);
    m_arama->setSortable(false);
    m_arama->setFilterable(false);

    if (sheet->layout())
        sheet->layout()->addWidget(cxGridduyuru);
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
    std::shared_ptr<TSQLConnection> clone(m_host.connection().CloneConnection().release());
    SekmeYukleyici::Gorunum gorunum;
    gorunum.bitti = [this](bool hata) { emit loaded(hata); };
    gorunum.yeniden = [this] { sTabSheetduyuruShow(); };
    m_yukleyici->yukle<QList<Duyuru>>([clone] { return DuyurulariGetir(*clone); },
                                      [this](DuyuruSonucu &sonuc) { finishLoad(sonuc); }, gorunum);
}

void TDuyuruSekmesi::finishLoad(const DuyuruSonucu &sonuc)
{
    cxGridduyuru->setRecordCount(0);
    cxGridduyuru->setRecordCount(int(sonuc.veri.size()));
    for (int i = 0; i < sonuc.veri.size(); ++i) {
        const Duyuru &d = sonuc.veri[i];
        cxGridduyuru->setValue(i, m_duyuru, d.resim.isEmpty() ? QVariant() : QVariant(d.resim));
        cxGridduyuru->setValue(i, m_arama, d.arama);
    }
}

void TDuyuruSekmesi::cxGridduyuruBandedDuyuruDblClick()
{
    const int record = cxGridduyuru->focusedRecord();
    if (record < 0)
        return;
    const QString hedef = cxGridduyuru->value(record, m_arama).toString();
    if (hedef.trimmed().isEmpty())
        return;
    HedefYonlendir(m_host, hedef);
}
