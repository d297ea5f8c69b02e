/*
 * Builds the document detail dialog: a header row of bold value labels, a grid on DataSource1 laid
 * out from kKolonlar, a totals group and the close and export buttons. EnIyile fits the grid and
 * fills the labels from the current rows of m_alt (totals) and m_fatura (header), so it shows
 * something only once those data sets hold rows. Kapat closes the dialog, and Excel Kaydet exports
 * the grid through ExcelKaydet.
 */
#include "history/ayrinti_faturau.h"

#include "history/altpanel.h"
#include "history/pencere.h"
#include "history/siparisgrid.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "platform/system/formatfloat.h"
#include "rules/money.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Short names for the three visibility choices used in kKolonlar.
constexpr auto Goster = GridColumnSpec::Shown;
constexpr auto Sunulan = GridColumnSpec::Offered;
constexpr auto Gizli = GridColumnSpec::Hidden;

// Every column is built with GridValueKind::Text and the same numeric argument; only field,
// caption and visibility differ.
GridColumnSpec kolon(const char *field, const char *caption, GridColumnSpec::Show show)
{
    return GridColumnSpec(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Text, 1, show);
}

// The grid's order: the shown columns with the offered hidden ones between them.
const GridColumnSpec kKolonlar[] = {
    kolon("OZELKOD", "Özel Kod", Sunulan),
    kolon("BARKOD", "Barkod", Sunulan),
    kolon("OEMNO", "Oem No", Goster).count(),
    kolon("STOKADI", "Açıklama", Goster),
    kolon("FINISHKOD", "Finish Kod", Goster),
    kolon("MARKA", "Marka", Goster),
    kolon("MODEL", "Model", Goster),
    kolon("ANAGRUP", "Ana Grup", Goster),
    kolon("BIRIM", "Birim", Goster),
    kolon("STOKHAR_HAREKETTARIHI", "Tarih", Sunulan),
    kolon("STOKHAR_HAREKETTIPI2", "Türü", Sunulan),
    kolon("EVRAKNO", "Evrak No", Sunulan),
    kolon("STOKHAR_MIKTAR", "Miktar", Goster).sum(),
    kolon("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", Goster),
    kolon("STOKHAR_TLTUTAR", "Tutar", Goster),
    kolon("STOKHAR_INDIRIM1", "%İnd1 ", Goster),
    kolon("STOKHAR_INDIRIM2", "%İnd2", Goster),
    kolon("KDV", "Kdv", Goster),
    kolon("STOKHAR_TLVERGI", "Vergi", Sunulan),
    kolon("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", Goster),
    kolon("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", Goster),
    kolon("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", Goster),
    kolon("STOKHAR_NETTLTUTAR", "Net Tutar", Goster),
    kolon("IRSALIYEEVRAKNO", "İrsaliye No", Sunulan),
    kolon("STOKHAR_IRSTARIHI", "İrsaliye Tarihi", Sunulan),
    kolon("SATIRACIKLMASI", "Açıklama", Sunulan),
    kolon("STOKHAR_SAAT", "Saat", Sunulan),
    kolon("STOKHAR_VADE", "Vade(Gün)", Sunulan),
    kolon("SIPARISEVRAKNO", "Sipariş EvrakNo", Sunulan),
    kolon("SIPARISTARIHI", "Sipariş Tarihi", Sunulan),
    kolon("IRSALIYETIP2", "İrsaliye Tipi", Sunulan),
    kolon("STOKHAR_INDIRIM3", "%İnd3", Gizli),
    kolon("STOKHAR_INDIRIM4", "%İnd4", Gizli),
    kolon("STOKHAR_INDIRIM5", "%İnd5", Gizli),
    kolon("STOKHAR_INDIRIM6", "%İnd6", Gizli),
    kolon("STOKHAR_INDIRIM7", "%İnd7", Gizli),
    kolon("STOKHAR_INDIRIM8", "%İnd8", Gizli),
    kolon("STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", Gizli),
    kolon("STOKHAR_DOVIZVERGI", "Döviz Vergi", Gizli),
    kolon("STOKHAR_DOVIZTUTAR", "Döviz Tutar", Gizli),
    kolon("STOKHAR_PARTI", "Parti", Gizli),
    kolon("STOKHAR_BEDEN", "Beden", Gizli),
    kolon("STOKHAR_RENK", "Renk", Gizli),
    kolon("STOKHAR_MASRAF1", "%Masraf1", Gizli),
    kolon("STOKHAR_MASRAF2", "%Masraf2", Gizli),
    kolon("STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", Gizli),
    kolon("STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", Gizli),
    kolon("STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", Gizli),
    kolon("STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", Gizli),
    kolon("STOKHAR_KURTL", "KurTL", Gizli),
    kolon("SATICIADI", "Satıcısı", Gizli),
    kolon("SIPARISTIPI", "", Gizli),
    kolon("IRSALIYETIPINO", "", Gizli),
    kolon("STOKCARIKOD", "", Gizli),
    kolon("SUBE_NO", "", Gizli),
    kolon("STOKHAR_CARINO", "", Gizli),
    kolon("KUR_KURSIMGE", "", Gizli),
    kolon("URETICIKODU", "", Gizli),
    kolon("DPKOD", "", Gizli),
    kolon("ENADI", "", Gizli),
    kolon("PKOD", "", Gizli),
    kolon("BELGENO", "", Gizli),
    kolon("IDNO", "", Gizli),
};

// The display text of a field in the data set's current row; empty without one.
QString gosterim(TClientDataSet &ds, const char *field)
{
    // Reads the data set's current row; an inactive or empty data set, or a missing field, gives
    // an empty label instead of an error.
    if (!ds.Active() || ds.IsEmpty())
        return {};
    TField *f = ds.FindField(QLatin1String(field));
    return f ? f->DisplayText() : QString();
}

// Always two decimals with thousands grouping, so 1234.5 gets a group separator after the 1 and
// ends in 50; the same empty cases as gosterim apply.
QString tutar(TClientDataSet &ds, const char *field)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    TField *f = ds.FindField(QLatin1String(field));
    return f ? FormatFloat(QStringLiteral("#,###,##0.00"), f->AsFloat()) : QString();
}

} // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *header = new QGroupBox(QStringLiteral("Evrak Bilgileri"), this);
    header->setObjectName(QStringLiteral("GroupBoxEvrak"));
    auto *form = new QHBoxLayout(header);
    // Each caption is followed by its bold plain-text value and a 16-pixel gap; the stretch added
    // after the last pair pushes the pairs to the left.
    auto pair = [&](const QString &caption, const char *name) {
        form->addWidget(new QLabel(caption, header));
        QLabel *value = plainValueLabel(name, header);
        value->setMinimumWidth(110);
        QFont font = value->font();
        font.setBold(true);
        value->setFont(font);
        form->addWidget(value);
        form->addSpacing(16);
        return value;
    };
    _tarih = pair(QStringLiteral("Tarih:"), "_tarih");
    _evrakcinsi = pair(QStringLiteral("Evrak Cinsi:"), "_evrakcinsi");
    _saticiadi = pair(QStringLiteral("Temsilci:"), "_saticiadi");
    _evrakno = pair(QStringLiteral("Evrak No:"), "_evrakno");
    _vadegun = pair(QStringLiteral("Vade (Gün):"), "_vadegun");
    form->addStretch(1);
    layout->addWidget(header);

    m_grid = new GridView(this);
    GridSpec spec;
    spec.key = QStringLiteral("faturaayrintisi");
    spec.objectName = QStringLiteral("cxGridDBTableView1");
    spec.accessibleName = windowTitle();
    // The column names share the grid's object name as their prefix.
    spec.columnPrefix = spec.objectName;
    spec.look = GecmisGridGorunumu;
    // The columns are copied in array order, which is the grid's column order.
    spec.columns = {std::begin(kKolonlar), std::end(kKolonlar)};
    spec.autoWidth = true;
    applyGridSpec(m_grid, spec);
    m_grid->setDataSource(&DataSource1);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bottom);
    row->addStretch(1);
    // Held through unique_ptr because TotalsGroup is not a QObject; its box is parented to bottom,
    // which owns the widgets.
    m_totals = std::make_unique<TotalsGroup>(bottom);
    row->addWidget(m_totals->box());
    QPushButton *kapat = nullptr;
    QPushButton *excel = nullptr;
    row->addWidget(closeExportButtons(bottom, &kapat, &excel));
    layout->addWidget(bottom);
    // The buttons are local pointers, used only for these connections.
    connect(kapat, &QPushButton::clicked, this, &Tayrinti_fatura::KapatClick);
    connect(excel, &QPushButton::clicked, this, &Tayrinti_fatura::Button2Click);
}

// The members are destroyed before the QDialog base deletes its child widgets, so the grid is
// still alive after the data sets it reads are gone.
Tayrinti_fatura::~Tayrinti_fatura()
{
    // The grid outlives the data set members; it must not read them while they go.
    m_grid->setDataSource(nullptr);
}

QLabel *Tayrinti_fatura::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

// Fitting the columns comes first. The five totals are taken from m_alt's current row and the
// header from m_fatura's, and FormatAyarla runs on m_fatura last.
void Tayrinti_fatura::EnIyile()
{
    m_grid->ApplyBestFit();
    m_totals->aratoplaml->setText(tutar(m_alt, "TOPLAM"));
    m_totals->indiriml->setText(tutar(m_alt, "TOPLAMINDIRIM"));
    m_totals->nettutarl->setText(tutar(m_alt, "MATRAH"));
    m_totals->vergil->setText(tutar(m_alt, "KDVTUTAR"));
    m_totals->geneltoplaml->setText(tutar(m_alt, "KDVDAHIL"));
    _tarih->setText(gosterim(m_fatura, "STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(gosterim(m_fatura, "STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(gosterim(m_fatura, "SATICIADI"));
    _evrakno->setText(gosterim(m_fatura, "EVRAKNO"));
    _vadegun->setText(gosterim(m_fatura, "STOKHAR_VADE"));
    PencereYerlestir(this, 40, 50, 80, 150);
    FormatAyarla(&m_fatura);
}

void Tayrinti_fatura::KapatClick()
{
    close();
}

void Tayrinti_fatura::Button2Click()
{
    // Exports what the grid shows, with this dialog as the parent of any window that opens.
    ExcelKaydet(m_grid, this);
}
