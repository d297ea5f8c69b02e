/*
 * Lets the user pick a customer account from a server-filled list, see its details and open its
 * reports. The search text, the list-all button and the seven status buttons each reload the
 * single local data set through yukle. yukle then focuses the first shown row and fills the detail
 * panel, and focus changes keep that panel up to date. Choosing an account writes its number, code
 * and name into the shared session info and accepts the dialog. Three context-menu items ask for
 * dates and download a report into a .pdf file; the fourth opens the balances window on a copy of
 * the session info.
 */
#include "sales/seccariu.h"

#include "core/callframe.h"
#include "core/icons.h"
#include "core/utils.h"
#include "history/bakiyesiparisleru.h"
#include "platform/dbx/datasetloader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/desktop/shellopen.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"
#include "platform/system/processend.h"
#include "rules/money.h"
#include "sales/tarihsecu.h"
#include "server/baglantiu.h"
#include "server/proxim.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Describes one list column: its field, and whether it shows at first or is only offered in the
// column chooser.
struct Sutun
{
    const char *field;
    bool shown;
};

const Sutun kSutunlar[] = {
    {"CARINO", false},
    {"CARIKOD", true},
    {"CARIADI", true},
    {"SATICISI", true},
    {"TLBAKIYE", true},
    {"DURUM", true},
    {"OZELKOD", false},
    {"KOD1", false},
    {"KOD2", false},
    {"KOD3", false},
    {"KOD4", false},
    {"KOD5", false},
    {"TEL1", false},
    {"TEL2", false},
    {"ILCE", false},
    {"IL", false},
    {"GSM", false},
    {"SEPET", true},
    {"YETKILI", false},
    {"INDIRIM", false},
    {"VADE", false},
    {"VADEKONTROLGUN", false},
    {"VADEKONTROLAY", false},
    {"VERGIDAIRESI", false},
    {"VERGINO", false},
    {"ADRES1", false},
    {"ADRES2", false},
    {"ANAGRUP", false},
    {"ALTGRUP", false},
    {"FAX1", false},
    {"FAX2", false},
    {"EMAIL", false},
    {"ALINDI", true},
    {"ONAYLANDI", true},
    {"GORULDU", true},
    {"HAZIRLANDI", true},
    {"PARCALIHAZIRLANDI", true},
};

} // namespace

// Only the lowercase dotless ı becomes i; a capital dotted İ is left as it is.
QString IDuzelt(const QString &text)
{
    QString result = text;
    return result.replace(QChar(0x0131), QLatin1Char('i'));
}

QString CariAramaMetni(const QString &text)
{
    // Trims after the replacement, so '  ıstanbul ' becomes 'istanbul'.
    return IDuzelt(text).trimmed();
}

QString RaporDosyasi(int raporno, int carino)
{
    return QDir(BelgelerKlasoru())
        .filePath(QStringLiteral("rapor") + QString::number(raporno + carino) + QStringLiteral(".pdf"));
}

Tseccari::Tseccari(QWidget *owner, TSQLConnection &bag, TSonucBilgisi &bilgim)
    : QDialog(owner), m_bag(bag), m_bilgim(bilgim)
{
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    auto *layout = new QVBoxLayout(this);

    auto *ust = new QHBoxLayout;
    m_arama = new QLineEdit(this);
    m_arama->setObjectName(QStringLiteral("NEdit1"));
    m_arama->setAccessibleName(QStringLiteral("Ara"));
    QFont aramaFont = m_arama->font();
    aramaFont.setPixelSize(20);
    m_arama->setFont(aramaFont);
    m_arama->setMinimumWidth(280);
    // Typed letters show in capitals, by the user's locale.
    connect(m_arama, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = QLocale().toUpper(text);
        if (upper != text) {
            // Example: typing 'straße' with the cursor at 6 gives 'STRASSE', which is one
            // character longer, so the cursor moves to 7.
            const int cursor = m_arama->cursorPosition() + int(upper.size() - text.size());
            // Only user edits emit textEdited, so this setText does not run the lambda again.
            m_arama->setText(upper);
            m_arama->setCursorPosition(cursor);
        }
    });
    connect(m_arama, &QLineEdit::returnPressed, this, &Tseccari::NEdit1Enter);
    ust->addWidget(m_arama);

    auto *tumu = new QToolButton(this);
    tumu->setObjectName(QStringLiteral("sBitBtn2"));
    tumu->setToolTip(QStringLiteral("Tüm Carileri Listeler"));
    tumu->setAccessibleName(tumu->toolTip());
    tumu->setIcon(Icons::search());
    tumu->setIconSize(QSize(48, 48));
    connect(tumu, &QToolButton::clicked, this, &Tseccari::sBitBtn2Click);
    ust->addWidget(tumu);

    // Codes 1 to 7 are what DurumListele sends to the server. Only the basket button, code 1, is
    // kept in a member, for its count.
    m_sepettus =
        durumTusu("sepettus", QStringLiteral("Sipariş sepetinde \r\nstok olan carileri listeler."), 1);
    durumTusu("alinditus", QStringLiteral("Yeni Alınan \r\nSiparişleri Listeler"), 2);
    durumTusu("onaylanditus", QStringLiteral("Onaylanan Siparişler"), 3);
    durumTusu("goruldutus", QStringLiteral("Görülen Siparişler"), 4);
    durumTusu("parcalihazirlandi", QStringLiteral("Eksik Hazırlanan siparişler"), 5);
    durumTusu("hazirlanditus", QStringLiteral("Hazırlanan Siparişler"), 6);
    durumTusu("sevktus", QStringLiteral("Sevk Edilen Siparişler"), 7);
    // The buttons are placed from m_tuslar in this fixed order, after the search button.
    for (const char *name : {"sepettus", "alinditus", "onaylanditus", "goruldutus", "parcalihazirlandi",
                             "hazirlanditus", "sevktus"})
        ust->addWidget(m_tuslar.value(QLatin1String(name)));
    ust->addStretch(1);
    layout->addLayout(ust);

    auto *orta = new QHBoxLayout;
    GridSpec spec;
    spec.key = QStringLiteral("cariler");
    spec.objectName = QStringLiteral("cxGrid1DBTableView1");
    spec.accessibleName = windowTitle();
    spec.columnPrefix = spec.objectName;
    spec.look = [](GridView *grid) {
        GridStyle style = grid->gridStyle();
        style.cellFont = QFont(QStringLiteral("Tahoma"));
        style.cellFont.setPixelSize(15);
        grid->setGridStyle(style);
    };
    spec.readOnly = true;
    spec.incrementalSearch = true;
    spec.footer = true;
    spec.columnChooser = true;
    for (const Sutun &s : kSutunlar) {
        GridColumnSpec column(QLatin1String(s.field), QString(), GridValueKind::Text, 0,
                              s.shown ? GridColumnSpec::Shown : GridColumnSpec::Offered);
        // CARIKOD carries the footer count of the listed accounts.
        if (column.field == QLatin1String("CARIKOD"))
            column.count();
        spec.columns << column;
    }
    m_grid = applyGridSpec(new GridView(this), spec);
    m_grid->setDataSource(&m_source);
    // Moving the focus refills the detail panel, and a double click chooses the account just as
    // Seç does.
    connect(m_grid, &GridView::focusedRecordChanged, this, &Tseccari::detayGoster);
    connect(m_grid, &GridView::recordDoubleClicked, this, [this] { CariSec(); });
    orta->addWidget(m_grid, 1);

    m_detay = new QGroupBox(QStringLiteral("Cari Bilgileri"), this);
    m_detay->setObjectName(QStringLiteral("GroupBox1"));
    m_detay->setMinimumWidth(330);
    auto *detayLayout = new QGridLayout(m_detay);
    detayLayout->setColumnStretch(1, 1);
    const struct
    {
        const char *caption;
        QStringList names;
    } satirlar[] = {
        {"CariKod:", {QStringLiteral("carikod")}},
        {"Cari Adı:", {QStringLiteral("cariadi")}},
        {"Yetkili:", {QStringLiteral("yetkili")}},
        {"Özel Kod:", {QStringLiteral("ozelkod")}},
        {"Ana Grup:", {QStringLiteral("anagrup")}},
        {"Alt Grup:", {QStringLiteral("altgrup")}},
        {"Adres:", {QStringLiteral("adres1"), QStringLiteral("adres2"), QStringLiteral("ilce")}},
        {"Vergi D.:", {QStringLiteral("vergi")}},
        {"Telefon:", {QStringLiteral("telefon1"), QStringLiteral("telefon2")}},
        {"Fax:", {QStringLiteral("fax1"), QStringLiteral("fax2")}},
        {"Gsm:", {QStringLiteral("gsm")}},
        {"E-mail:", {QStringLiteral("email")}},
        {"İndirim %:", {QStringLiteral("indirim")}},
        {"Vade (Gün):", {QStringLiteral("vade")}},
        {"Bakiye:", {QStringLiteral("bakiye")}},
    };
    int row = 0;
    // Each value label takes a grid row of its own, with the caption on the first one: Adres
    // covers three rows, Telefon and Fax two each.
    for (const auto &s : satirlar) {
        auto *caption = new QLabel(QString::fromUtf8(s.caption), m_detay);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        detayLayout->addWidget(caption, row, 0, Qt::AlignTop);
        for (const QString &name : s.names) {
            auto *value = new QLabel(m_detay);
            value->setObjectName(name);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // detayGoster looks the labels up by these object names.
            m_degerler.insert(name, value);
            detayLayout->addWidget(value, row++, 1);
        }
    }
    m_degerler.value(QStringLiteral("bakiye"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch row below the last label keeps all the labels at the top.
    detayLayout->setRowStretch(row, 1);
    // The panel stays hidden until a record is shown.
    m_detay->hide();
    orta->addWidget(m_detay);
    layout->addLayout(orta, 1);

    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    auto *sec = new QPushButton(QStringLiteral("Seç"), this);
    sec->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Enter in the search box only searches.
    sec->setAutoDefault(false);
    connect(sec, &QPushButton::clicked, this, &Tseccari::CariSec);
    auto *vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("Button2"));
    vazgec->setAutoDefault(false);
    connect(vazgec, &QPushButton::clicked, this, &Tseccari::Button2Click);
    alt->addWidget(sec);
    alt->addWidget(vazgec);
    layout->addLayout(alt);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const QString &caption, void (Tseccari::*slot)()) {
        QAction *a = m_popup->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("C1", QStringLiteral("Cari Özeti Göster"), &Tseccari::C1Click);
    m_popup->addSeparator();
    item("B1", QStringLiteral("Bakiyelerini Göster"), &Tseccari::B1Click);
    m_popup->addSeparator();
    item("CariAlSatTablosuSatcl1", QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"),
         &Tseccari::CariAlSatTablosuSatcl1Click);
    item("CariTopluAlacakVadeleri1", QStringLiteral("Cari Toplu Alacak Vadeleri"),
         &Tseccari::CariTopluAlacakVadeleri1Click);
    // A right-click on the grid opens the menu at the pointer; the record argument is not used.
    connect(m_grid, &GridView::contextMenuRequested, this,
            [this](const QPoint &globalPos, int) { m_popup->popup(globalPos); });

    m_arama->setFocus();
}

Tseccari::~Tseccari() = default;

// Builds one status button with large red bold text beside its status icon. A click lists the
// accounts for its code, and the button is registered in m_tuslar under its object name.
QToolButton *Tseccari::durumTusu(const char *name, const QString &hint, int code)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(Icons::siparisDurumu(code));
    b->setIconSize(QSize(48, 48));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(110);
    QFont font = b->font();
    font.setPixelSize(22);
    font.setBold(true);
    b->setFont(font);
    b->setStyleSheet(QStringLiteral("QToolButton { color: red; }"));
    // After the basket list, focus goes back to the search box; the other status lists leave the
    // focus where it is.
    connect(b, &QToolButton::clicked, this, [this, code] {
        DurumListele(code);
        if (code == 1)
            aramaKutusunaDon();
    });
    m_tuslar.insert(QLatin1String(name), b);
    return b;
}

void Tseccari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is placed on its first show only, so later shows keep the size the user gave it.
    if (m_yerlesti)
        return;
    m_yerlesti = true;
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // This leaves a 50-pixel inset on each side: a 1920x1040 available area gives a 1820x940
        // dialog at (50,50) from the area's corner.
        setGeometry(area.left() + 50, area.top() + 50, area.width() - 100, area.height() - 100);
    }
    m_arama->setFocus();
}

void Tseccari::yukle(const std::function<TDBXReader(TServerMethods1Client &)> &call)
{
    // One plain attempt to open, as this window always did; an error goes on to the default display.
    const CallResult<TDBXReader> okunan = CallServer(m_bag, call, {}, Opening::OneAttempt);
    RaiseIfRaised(okunan);
    // When the call fails, the list keeps its previous rows.
    if (!okunan.ok())
        return;
    {
        DataSetUpdate update(m_cariler);
        CopyReaderToClientDataSet(okunan.value, m_cariler);
        OndalikBicimle(m_cariler);
    }
    // Column widths are fitted to each new list.
    m_grid->ApplyBestFit();
    // The first record the grid shows gets the focus, if any record is shown.
    const QVector<int> shown = m_grid->shownRecords();
    if (!shown.isEmpty())
        m_grid->setFocusedRecord(shown.first());
    // Called directly instead of waiting for focusedRecordChanged, so the panel follows the new
    // rows; with no rows it hides.
    detayGoster(m_grid->focusedRecord());
}

void Tseccari::CariListele()
{
    const QString aranan = CariAramaMetni(m_arama->text());
    // The search text is read once and captured by value together with the session info.
    yukle([b = m_bilgim, aranan](TServerMethods1Client &p) { return p.CariAra(b, aranan); });
}

void Tseccari::DurumListele(int n)
{
    yukle([b = m_bilgim, n](TServerMethods1Client &p) { return p.CariSepetVer(b, n); });
}

void Tseccari::SepetSayisiYaz()
{
    const CallResult<int> sonuc = CallServer(
        m_bag, [b = m_bilgim](TServerMethods1Client &p) { return p.SepetSayisi(b); }, {},
        Opening::OneAttempt);
    RaiseIfRaised(sonuc);
    if (!sonuc.ok())
        return;
    const int sayi = sonuc.value;
    // A count below 1 leaves the basket button without text.
    m_sepettus->setText(sayi < 1 ? QString() : QString::number(sayi));
}

void Tseccari::TusSonuclari()
{
    const CallResult<std::optional<TTusSonuclari>> sonuc = CallServer(
        m_bag, [b = m_bilgim](TServerMethods1Client &p) { return p.TusSonuclariVer(b); }, {},
        Opening::OneAttempt);
    RaiseIfRaised(sonuc);
    // When the call fails, all six buttons keep their previous text.
    if (!sonuc.ok())
        return;
    // A missing object counts as all zero.
    const TTusSonuclari t = sonuc.value.value_or(TTusSonuclari());
    // The basket button is not set here; SepetSayisiYaz gives its count.
    m_tuslar.value(QStringLiteral("alinditus"))->setText(QString::number(t.Alindi()));
    m_tuslar.value(QStringLiteral("onaylanditus"))->setText(QString::number(t.Onaylandi()));
    m_tuslar.value(QStringLiteral("goruldutus"))->setText(QString::number(t.Goruldu()));
    m_tuslar.value(QStringLiteral("parcalihazirlandi"))->setText(QString::number(t.ParcaliHazirlandi()));
    m_tuslar.value(QStringLiteral("hazirlanditus"))->setText(QString::number(t.Hazirlandi()));
    m_tuslar.value(QStringLiteral("sevktus"))->setText(QString::number(t.SevkEdildi()));
}

void Tseccari::aramaKutusunaDon()
{
    m_arama->selectAll();
    m_arama->setFocus();
}

void Tseccari::NEdit1Enter()
{
    CariListele();
    aramaKutusunaDon();
}

void Tseccari::sBitBtn2Click()
{
    // Clearing first makes CariListele search with empty text.
    m_arama->clear();
    CariListele();
    aramaKutusunaDon();
}

QVariant Tseccari::odak(const char *field) const
{
    const int record = m_grid->focusedRecord();
    const int column = m_cariler.fieldIndex(QLatin1String(field));
    // Any position outside the list, or a missing field, gives a null QVariant.
    if (record < 0 || column < 0 || record >= m_cariler.RecordCount())
        return {};
    return m_cariler.value(record, column);
}

bool Tseccari::odakCariVar(int *carino) const
{
    if (m_grid->focusedRecord() < 0)
        return false;
    // A null or non-numeric CARINO reads as 0 and counts as no account; carino is still written in
    // that case.
    const int no = odak("CARINO").toInt();
    if (carino)
        *carino = no;
    return no > 0;
}

void Tseccari::detayGoster(int record)
{
    // A closed data set or a record past the end hides the panel instead of showing old values.
    if (record < 0 || !m_cariler.Active() || record >= m_cariler.RecordCount()) {
        m_detay->hide();
        return;
    }
    auto metin = [this, record](const char *field) {
        const int column = m_cariler.fieldIndex(QLatin1String(field));
        // A field the server did not send shows as empty text.
        return column < 0 ? QString() : m_cariler.value(record, column).toString();
    };
    auto yaz = [this](const char *name, const QString &text) {
        m_degerler.value(QLatin1String(name))->setText(text);
    };
    yaz("carikod", metin("CARIKOD"));
    yaz("cariadi", metin("CARIADI"));
    yaz("yetkili", metin("YETKILI"));
    yaz("ozelkod", metin("OZELKOD"));
    yaz("anagrup", metin("ANAGRUP"));
    yaz("altgrup", metin("ALTGRUP"));
    yaz("adres1", metin("ADRES1"));
    yaz("adres2", metin("ADRES2"));
    // Joined pairs keep the slash even when one part is empty, for example '/İstanbul' when there
    // is no district.
    yaz("ilce", metin("ILCE") + QLatin1Char('/') + metin("IL"));
    yaz("vergi", metin("VERGIDAIRESI") + QLatin1Char('/') + metin("VERGINO"));
    yaz("telefon1", metin("TEL1"));
    yaz("telefon2", metin("TEL2"));
    yaz("fax1", metin("FAX1"));
    yaz("fax2", metin("FAX2"));
    yaz("gsm", metin("GSM"));
    yaz("email", metin("EMAIL"));
    yaz("indirim", metin("INDIRIM"));
    yaz("vade", metin("VADE"));
    const int bakiyeSutunu = m_cariler.fieldIndex(QStringLiteral("TLBAKIYE"));
    const double bakiye = bakiyeSutunu < 0 ? 0.0 : m_cariler.value(record, bakiyeSutunu).toDouble();
    // Shows the balance in the money pattern, followed by a blank and DURUM.
    yaz("bakiye", FormatFloat(QStringLiteral("#,###,##0.00"), bakiye) + QLatin1Char(' ') + metin("DURUM"));
    m_detay->show();
}

void Tseccari::CariSec()
{
    int carino = 0;
    if (!odakCariVar(&carino))
        return;
    // m_bilgim is a reference, so these writes reach the caller's session info before the dialog
    // is accepted.
    m_bilgim.setCARINO(carino);
    m_bilgim.setcarikod(odak("CARIKOD").toString());
    m_bilgim.setCariAdi(odak("CARIADI").toString());
    accept();
}

void Tseccari::Button2Click()
{
    ProgramiSonlandir();
}

void Tseccari::RaporAl(int raporno, int carino, const QDate &tarih1, const QDate &tarih2,
                       const QString &saticiadi)
{
    // An old file with the same name is removed first, so no earlier report stays under this name
    // after a failed download.
    const QString yol = RaporDosyasi(raporno, carino);
    if (QFile::exists(yol))
        QFile::remove(yol);
    const CallResult<QByteArray> indirilen = CallServer(
        m_bag,
        [raporno, sirano = m_bilgim.Sirano(), carino, saticiadi, t1 = GunDegeri(tarih1),
         t2 = GunDegeri(tarih2)](TServerMethods1Client &proxy) {
            qint64 size = 0;
            const QByteArray akim =
                proxy.RaporGetir(raporno, raporno, sirano, carino, saticiadi, t1, t2, size);
            // A report whose length is not the announced size is not saved.
            return size != 0 && akim.size() == size ? akim : QByteArray();
        },
        {}, Opening::OneAttempt);
    // An open that fails goes on to the default display; a missing report writes no file, silently.
    if (indirilen.outcome == CallOutcome::NotConnected)
        RaiseIfRaised(indirilen);
    // Anything short of full success, including a size mismatch that was turned into an empty
    // array, gives no report.
    const QByteArray rapor = indirilen.ok() ? indirilen.value : QByteArray();
    // Only a report that is whole on disk goes to the viewer; one that cannot be written is named.
    if (!rapor.isEmpty() && DosyaYaz(yol, rapor))
        ShellOpen(yol);
}

void Tseccari::C1Click()
{
    int carino = 0;
    if (!odakCariVar(&carino))
        return;
    Ttarihsec tarihsec(this);
    tarihsec.ikinciTarihiGizle();
    // Only the first date is asked for, and it is passed as both the start and the end.
    if (tarihsec.exec() == QDialog::Accepted)
        RaporAl(6, carino, tarihsec.tarih1(), tarihsec.tarih1(), odak("SATICISI").toString());
}

void Tseccari::CariAlSatTablosuSatcl1Click()
{
    // Nothing happens without a focused account.
    if (!odakCariVar())
        return;
    Ttarihsec tarihsec(this);
    if (tarihsec.exec() == QDialog::Accepted)
        RaporAl(7, m_bilgim.CARINO(), tarihsec.tarih1(), tarihsec.tarih2(), odak("SATICISI").toString());
}

void Tseccari::CariTopluAlacakVadeleri1Click()
{
    Ttarihsec tarihsec(this);
    tarihsec.ikinciTarihiGizle();
    // Runs with account number 0. For customer type 1 the session's ADI is sent as the seller
    // name, otherwise '.'.
    if (tarihsec.exec() == QDialog::Accepted)
        RaporAl(6, 0, tarihsec.tarih1(), tarihsec.tarih1(),
                m_bilgim.MusteriTipi() == 1 ? m_bilgim.ADI() : QStringLiteral("."));
}

void Tseccari::B1Click()
{
    if (m_grid->focusedRecord() < 0)
        return;
    // The balances window gets a copy holding the focused CARINO, so the session's own account
    // stays unchanged.
    TSonucBilgisi kopya;
    kopya.Kopyala(m_bilgim);
    kopya.setCARINO(odak("CARINO").toInt());
    Tbakiyesiparisler pencere(this, m_bag, kopya);
    pencere.setWindowState(pencere.windowState() | Qt::WindowMaximized);
    // Makes a column visible and sets whether the chooser offers it; a column the window lacks is
    // skipped.
    auto goster = [&pencere](const char *field, bool offered) {
        if (GridColumn *c = pencere.column(QLatin1String(field))) {
            c->setVisible(true);
            c->setVisibleForCustomization(offered);
        }
    };
    // Customer type 2 also sees the first-price column and F1.
    if (m_bilgim.MusteriTipi() == 2) {
        goster("ILKFIYAT", true);
        pencere.F1()->setVisible(true);
    }
    goster("ELDEKI", true);
    goster("ALINANSIPARIS", true);
    goster("VERILENSIPARIS", true);
    // Balances are fetched after the columns are set, and then the window runs modally.
    pencere.BakiyeAlalim();
    pencere.exec();
}
