/*
 * Lists the open order balances of one account, taken from the CARINO in the session record, and
 * lets the user delete, change or reprice a line from the context menu. BakiyeAlalim loads the
 * lines into m_bakiyesepet and refreshes the totals. Moving the focus fetches that line's order
 * footer into m_asagi. Each menu action reads the focused line's keys with satir, calls the server
 * and then reloads with BakiyeAlalim. Every call goes through duzCagir in one attempt.
 * KullaniciTipiUygula adapts the columns and the repricing entry to the customer type and to
 * whether the window sits in a tab or stands alone.
 */
#include "history/bakiyesiparisleru.h"

#include "core/callframe.h"
#include "core/gridlayouts.h"
#include "core/icons.h"
#include "core/mainwindowhost.h"
#include "core/utils.h"
#include "history/altpanel.h"
#include "history/bakiyedegistiru.h"
#include "history/fiyatdegistiru.h"
#include "history/pencere.h"
#include "history/siparisgrid.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridview.h"
#include "platform/system/formatfloat.h"
#include "platform/widgets/amountedit.h"
#include "rules/hesaplar.h"
#include "rules/money.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a legend of the status icons: for each entry, the icon from Icons::durum at 20 by 20 and
// then its text, in table order (1, 2, 3, 5, 4, 0) rather than by code.
QWidget *durumAciklamasi(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("Panel3"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:"), strip));
    const struct
    {
        int code;
        const char *text;
    } entries[] = {{1, " Stok mevcut  "},      {2, " Telefon Açınız  "}, {3, " Yolda  "},
                   {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "},   {0, " Yok  "}};
    for (const auto &e : entries) {
        auto *icon = new QLabel(strip);
        icon->setPixmap(Icons::durum(e.code).pixmap(20, 20));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(e.text), strip));
    }
    row->addStretch(1);
    return strip;
}

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget *owner, TSQLConnection &bagim, const TSonucBilgisi &bilgi)
    : QDialog(owner), m_bagim(bagim), m_bilgi(bilgi)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_grid->tableView()->setAccessibleName(windowTitle());
    SiparisGridKur(m_grid, SiparisGridTuru::Bakiye);
    m_grid->setDataSource(&m_source);
    layout->addWidget(m_grid, 1);
    layout->addWidget(durumAciklamasi(this));
    m_panel = new OrderFooterPanel(this);
    layout->addWidget(m_panel);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_b1 = m_popup->addAction(QStringLiteral("Bakiyeyi Sil"));
    m_b1->setObjectName(QStringLiteral("B1"));
    m_b2 = m_popup->addAction(QStringLiteral("Bakiye Değiştir"));
    m_b2->setObjectName(QStringLiteral("B2"));
    m_f1 = m_popup->addAction(QStringLiteral("Fiyat Değiştir"));
    m_f1->setObjectName(QStringLiteral("F1"));
    // Stays hidden unless KullaniciTipiUygula is called with type 2.
    m_f1->setVisible(false);
    connect(m_b1, &QAction::triggered, this, &Tbakiyesiparisler::B1Click);
    connect(m_b2, &QAction::triggered, this, &Tbakiyesiparisler::B2Click);
    connect(m_f1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);
    connect(m_grid, &GridView::contextMenuRequested, this,
            [this](const QPoint &pos, int) { m_popup->popup(pos); });

    // Every focus change leads to a server call for that line's order footer.
    connect(m_grid, &GridView::focusedRecordChanged, this,
            &Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged);
    connect(m_grid, &GridView::resized, this, &Tbakiyesiparisler::cxGrid2Resize);
    connect(m_panel->kapat(), &QPushButton::clicked, this, &Tbakiyesiparisler::Button1Click);
    connect(m_panel->excel(), &QPushButton::clicked, this, &Tbakiyesiparisler::Button2Click);
    m_panel->showTotals(ToplamYazilariniVer({}));
}

Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // The grid outlives the data set members; it must not read them while they go.
    m_grid->setDataSource(nullptr);
}

// Apart from DURUM for type 3, this only ever shows columns and hides nothing, so calling it twice
// with different types leaves the union of both. Type 2 gets ILKFIYAT and the price menu entry,
// and types 1 and 2 get ELDEKI. In a tab these are also offered for customisation, and
// ALINANSIPARIS and VERILENSIPARIS appear only there. Fields the grid lacks are skipped.
void Tbakiyesiparisler::KullaniciTipiUygula(int musteriTipi, Yer yer)
{
    auto show = [this](const char *field, bool offered) {
        if (GridColumn *c = column(QLatin1String(field))) {
            c->setVisible(true);
            if (offered)
                c->setVisibleForCustomization(true);
        }
    };
    const bool sekme = yer == Yer::Sekme;
    if (musteriTipi == 2) {
        show("ILKFIYAT", sekme);
        m_f1->setVisible(true);
    }
    if (musteriTipi == 1 || musteriTipi == 2) {
        show("ELDEKI", sekme);
        if (sekme) {
            show("ALINANSIPARIS", true);
            show("VERILENSIPARIS", true);
        }
    }
    if (musteriTipi == 3) {
        if (GridColumn *c = column(QStringLiteral("DURUM"))) {
            c->setVisible(false);
            c->setVisibleForCustomization(false);
        }
    }
}

namespace {
// A fresh copy of the session record for one call (the call may outlive the window).
TSonucBilgisi kopyasi(const TSonucBilgisi &bilgi)
{
    TSonucBilgisi k;
    k.Kopyala(bilgi);
    return k;
}
} // namespace

GridColumn *Tbakiyesiparisler::column(const QString &field) const
{
    return m_grid->columnByField(field);
}

namespace {
// One plain attempt to open bagim (no retry, no message of its own), the call on its own thread while
// the window paints; an error goes on to the default error display. Empty when it failed or the user
// gave up waiting.
template<class F>
auto duzCagir(TSQLConnection &bagim, F call) -> std::optional<callframe_detail::ValueOf<F>>
{
    CallResult<callframe_detail::ValueOf<F>> sonuc =
        CallServer(bagim, std::move(call), {}, Opening::OneAttempt);
    RaiseIfRaised(sonuc);
    if (!sonuc.ok())
        return std::nullopt;
    return std::move(sonuc.value);
}
} // namespace

void Tbakiyesiparisler::BakiyeAlalim()
{
    const std::optional<TDBXReader> reader = duzCagir(
        m_bagim, [carino = m_bilgi.CARINO()](TServerMethods1Client &p) { return p.BakiyelerVer2(carino); });
    // A failed fetch leaves the earlier lines, totals and footer untouched.
    if (!reader)
        return;
    // The call is over before the grid moves its focus, which calls again.
    CopyReaderToClientDataSet(*reader, m_bakiyesepet);
    FormatAyarla(&m_bakiyesepet);
    m_grid->BeginUpdate();
    const SiparisToplami toplam = SiparisToplamHesapla(m_bakiyesepet);
    m_grid->EndUpdate();
    m_panel->showTotals(ToplamYazilariniVer(toplam));
    // Shows whatever m_asagi holds; it is refreshed only when the focused line changes.
    dipGoster();
}

void Tbakiyesiparisler::dipGoster()
{
    m_panel->showFooter(m_asagi, false);
}

void Tbakiyesiparisler::Goster()
{
    PencereYerlestir(this, 50, 50, 100, 150);
}

// Gives a null QVariant for a field the set lacks, so toInt reads 0 and toString an empty string;
// satir then carries zeros instead of failing.
QVariant Tbakiyesiparisler::odak(int record, const char *field) const
{
    const int index = m_bakiyesepet.fieldIndex(QLatin1String(field));
    return index >= 0 ? m_bakiyesepet.value(record, index) : QVariant();
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged(int record)
{
    // A negative record means no line has focus.
    if (record < 0 || !m_bakiyesepet.Active())
        return;
    const int idno = odak(record, "IDNO").toInt();
    const auto dip =
        duzCagir(m_bagim, [idno](TServerMethods1Client &p) { return p.SiparisAytintisiDip(0, idno); });
    // The result is itself optional. A failed call keeps the old footer, while an empty answer
    // clears it through a default TSiparisDipAyrinti.
    if (!dip)
        return;
    // An order the server no longer knows shows an empty footer.
    m_asagi.Kopyala(dip->value_or(TSiparisDipAyrinti()));
    dipGoster();
}

Tbakiyesiparisler::BakiyeSatiri Tbakiyesiparisler::satir(int record) const
{
    return {odak(record, "STOK_STOKNO").toInt(), odak(record, "SIRANO").toInt(),
            odak(record, "STOKHAR_NO").toInt(),  odak(record, "MIKTAR").toDouble(),
            odak(record, "KALAN").toDouble(),    odak(record, "BARKOD").toString()};
}

void Tbakiyesiparisler::B1Click()
{
    // The menu does nothing without a focused line.
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    // A named line, not a structured binding: lambdas cannot capture those before clang 16.
    const BakiyeSatiri b = satir(record);
    // Delete defaults to No, while the change in B2Click defaults to Yes.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtConfirmation, mbYesNo,
                    mbNo) != mrYes)
        return;
    // The lambda carries its own copy of the session record and the line's values. Its result is
    // not checked, and the list is reloaded afterwards either way.
    duzCagir(m_bagim, [k = kopyasi(m_bilgi), b](TServerMethods1Client &p) {
        p.BakiyeDuzenle(k, b.stokno, b.sirano, b.stokharNo, b.miktar, b.kalan, b.barkod);
    });
    BakiyeAlalim();
}

void Tbakiyesiparisler::B2Click()
{
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    const BakiyeSatiri b = satir(record);
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtConfirmation,
                    mbYesNo, mbYes) != mrYes)
        return;
    Tbakiyedegistir dialog(this);
    // The dialog is filled from the focused line. A null ELDEKI shows as empty, and the on-hand
    // field and its caption appear only for a non-zero customer type.
    dialog.barkod->setText(b.barkod);
    dialog.adi->setText(odak(record, "ACIKLAMA").toString());
    dialog.finishkod->setText(odak(record, "FINISHKOD").toString());
    dialog.marka->setText(odak(record, "MARKA").toString());
    dialog.model->setText(odak(record, "MODEL").toString());
    dialog.alinansiparis->setText(FloatToStr(b.miktar));
    dialog.teslimedilen->setText(FloatToStr(odak(record, "TESLIMEDILEN").toDouble()));
    dialog.eskibakiye->setText(FloatToStr(b.kalan));
    const QVariant eldeki = odak(record, "ELDEKI");
    dialog.elimizde->setText(eldeki.isNull() ? QString() : FloatToStr(eldeki.toDouble()));
    dialog.elimizde->setVisible(m_bilgi.MusteriTipi() != 0);
    dialog.elimizdeCaption->setVisible(m_bilgi.MusteriTipi() != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double n = dialog.adet->value();
    duzCagir(m_bagim, [k = kopyasi(m_bilgi), b, n](TServerMethods1Client &p) {
        // The new count n goes in both amount arguments; the line's own miktar and kalan are not
        // sent.
        p.BakiyeDegistir(k, b.stokno, b.sirano, b.stokharNo, n, n, b.barkod);
    });
    BakiyeAlalim();
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtInformation, mbOKOnly, mbOK);
}

void Tbakiyesiparisler::F1Click()
{
    const int record = m_grid->focusedRecord();
    if (record < 0)
        return;
    const BakiyeSatiri b = satir(record);
    // The line's discount and unit price prefill the dialog.
    const double oran = odak(record, "INDIRIMORANI1").toDouble();
    const double fiyat = odak(record, "BIRIMFIYAT").toDouble();
    Tfiyatdegistir dialog(this);
    dialog._fiyat->setValue(fiyat);
    dialog._iskonto->setValue(oran);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double yeniFiyat = dialog._fiyat->value();
    const double ind = dialog._iskonto->value();
    duzCagir(m_bagim, [k = kopyasi(m_bilgi), b, yeniFiyat, ind](TServerMethods1Client &p) {
        // stokno is sent as 0, and the line's miktar fills both quantity arguments.
        p.BakiyeFiyatDegistir(k, 0, b.sirano, b.stokharNo, b.miktar, b.miktar, b.barkod, yeniFiyat, ind);
    });
    BakiyeAlalim();
    // Built by hand so the OK button can carry the text Tamam.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"), QStringLiteral("Fiyat Değiştirildi !"),
                    QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

void Tbakiyesiparisler::Button1Click()
{
    close();
}

void Tbakiyesiparisler::Button2Click()
{
    ExcelKaydet(m_grid, this);
}

void Tbakiyesiparisler::cxGrid2Resize()
{
    SepetEnIyile(m_grid);
}

// Runs on the host's connection and session record. It loads, then places the window, then blocks
// in exec until the window closes. Yer::Pencere shows the type-dependent columns without offering
// them.
void BakiyeleriGoster(MainWindowHost &host)
{
    Tbakiyesiparisler window(host.window(), host.connection(), host.session());
    window.KullaniciTipiUygula(host.session().MusteriTipi(), Tbakiyesiparisler::Yer::Pencere);
    window.BakiyeAlalim();
    window.Goster();
    window.exec();
}
