/*
 * Builds the column layouts of the stock-list, new-stock and campaign catalogue grids and applies
 * the user-type visibility rules to them. Small helpers turn a field, caption, width weight and
 * show state into a GridColumnSpec with the kind, wrapping and alignment that sort of column
 * needs. Each Kur function fills a GridSpec with these columns and hands it to applyGridSpec. Only
 * after that does it attach icon values, because it reaches those columns through the view by
 * field name. KatalogKullaniciTipi also finds its columns on the view, so it must run after the
 * grids are built, and it skips any field a grid lacks.
 */
#include "catalogue/katalogkolonlari.h"

#include "catalogue/katalogikonlari.h"
#include "core/gridlayouts.h"
#include "core/icons.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"

namespace {

using Kolon = GridColumnSpec;
constexpr auto Goster = GridColumnSpec::Shown;
constexpr auto Sunulan = GridColumnSpec::Offered;
constexpr auto Gizli = GridColumnSpec::Hidden;

// Text wrapped at word boundaries, left-aligned whatever the field's type.
Kolon metin(const char *field, const char *caption, int weight, GridColumnSpec::Show show)
{
    return Kolon(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Text, weight, show)
        .wrapped()
        .aligned(Qt::AlignLeft | Qt::AlignVCenter);
}

// Money cells are wrapped like text cells. A caller that wants a single line chains
// wrapped(false), as the stock list does for its list and campaign prices.
Kolon fiyat(const char *field, const char *caption, int weight, GridColumnSpec::Show show)
{
    return Kolon(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Money, weight, show)
        .wrapped();
}

// Fields the program reads and the user never sees.
Kolon teknik(const char *field, const char *caption, int weight, int minWidth = 0)
{
    return Kolon(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Text, weight, Gizli)
        .technical()
        .atLeast(minWidth);
}

Kolon ortali(const char *field, const char *caption, int weight)
{
    return Kolon(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Text, weight, Goster)
        .wrapped(false)
        .aligned(Qt::AlignCenter);
}

// Flag columns hold small integer codes that the icon helpers below map to pictures. They start
// visible, with weight 1 unless a weight is given.
Kolon bayrak(const char *field, const char *caption, int weight = 1)
{
    return Kolon(QLatin1String(field), QString::fromUtf8(caption), GridValueKind::Flag, weight, Goster);
}

// Gives the status column one icon per code from 0 to 6. kritikVar false drops code 6, and
// uzunAdlar picks the longer captions. So the stock list gets all seven codes with short texts,
// and the campaign list gets six codes, with for example "Telefon Açınız" for code 2. Empty cells
// get the separate empty-status icon.
void durumIkonlari(GridColumn *column, bool kritikVar, bool uzunAdlar)
{
    const struct
    {
        int code;
        const char *text;
        const char *longText;
    } codes[] = {{0, "Yok", "Yok"},
                 {1, "Var", "Var"},
                 {2, "Telefon", "Telefon Açınız"},
                 {3, "Yolda", "Yolda"},
                 {4, "Özel Sipariş", "Özel Sipariş"},
                 {5, "Tedarik", "Tedarik Sürecinde"},
                 {6, "Kritik", "Kritik"}};
    for (const auto &c : codes) {
        if (c.code == 6 && !kritikVar)
            continue;
        column->addIconValue(c.code, Icons::durum(c.code).pixmap(24, 24),
                             QString::fromUtf8(uzunAdlar ? c.longText : c.text));
    }
    column->setNullIcon(Icons::durumBos().pixmap(24, 24));
}

// "Yeni": icon 0 for 0 and for any other value, icon 1 for 1.
void yeniIkonlari(GridColumn *column)
{
    column->addIconValue(0, KatalogIkonlari::bayrak(0));
    column->addIconValue(1, KatalogIkonlari::bayrak(1));
    column->setOtherIcon(KatalogIkonlari::bayrak(0));
}

// Only 0 and 1 are mapped here. Unlike the "Yeni" column, no icon is set for other values.
void kampanyaIkonlari(GridColumn *column)
{
    column->addIconValue(0, KatalogIkonlari::bayrak(0));
    column->addIconValue(1, KatalogIkonlari::bayrak(1));
}

// Only the value 1 is given the picture icon.
void resimIkonu(GridColumn *column)
{
    column->addIconValue(1, KatalogIkonlari::resim());
}

// The item columns the new and the campaign stock lists share, in their order; the campaign list shows
// its picture flag after the stock number.
QVector<Kolon> urunKolonlari(bool resim)
{
    QVector<Kolon> kolonlar{
        metin("OEM1", "Oem1", 2, Sunulan).count(),
        metin("OEM2", "Oem2", 2, Sunulan),
        metin("OEM3", "Oem3", 2, Sunulan),
        metin("BARKOD", "Barkod", 2, Goster),
        metin("ADI", "Açıklama", 3, Goster),
        metin("OEM4", "Oem4", 2, Sunulan),
        teknik("STOK_STOKNO", "", 1),
        metin("FINISHKOD", "Finish Kod", 2, Goster),
        metin("URETICIKODU", "Üretici Kod", 2, Sunulan),
        teknik("BARKOD_BARKODNO", "", 1),
        metin("DIGERADI", "Diğer Adı", 3, Sunulan),
        teknik("DPKOD", "", 2),
        metin("OEMNO", "Oem No", 2, Sunulan),
        metin("BIRIM", "Birim", 1, Goster),
        metin("MARKA", "Marka", 2, Goster),
        metin("MODEL", "Model", 2, Goster),
        metin("ANAGRUP", "Ana Grup", 2, Sunulan),
        metin("OZELKOD", "Özel Kod", 2, Sunulan),
        metin("KALAN", "", 1, Gizli),
        teknik("PKOD", " ", 1),
        metin("KDV", "", 1, Sunulan),
        metin("ALINANSIPARIS", "", 1, Gizli),
        metin("VERILENSIPARIS", "", 1, Gizli),
    };
    // Index 7 is right after STOK_STOKNO: OEM1, OEM2, OEM3, BARKOD, ADI and OEM4 occupy 0 to 5 and
    // STOK_STOKNO sits at 6. So RESIM lands between the stock number and FINISHKOD.
    if (resim)
        kolonlar.insert(7, bayrak("RESIM", "Resim"));
    return kolonlar;
}

} // namespace

// The stock list builds its own column list rather than using urunKolonlari. The status flag comes
// first, and the picture flag follows URETICIKODU. Four hidden technical fields get a minimum
// width of 84 or 404 and are marked fixedSize. The price, flag and discount columns come at the
// end.
void StokKolonlariniKur(GridView *view)
{
    GridSpec spec;
    spec.key = QStringLiteral("stoklistesi");
    spec.objectName = QStringLiteral("cxGrid1");
    spec.accessibleName = QStringLiteral("Stok Listesi");
    spec.look = applyStockListLook;
    spec.columns = {
        bayrak("DURUM", "Durum"),
        metin("OEM1", "Oem1", 2, Sunulan).count(),
        metin("OEM2", "Oem2", 2, Sunulan),
        metin("OEM3", "Oem3", 2, Sunulan),
        metin("BARKOD", "Barkod", 2, Goster),
        metin("ADI", "Açıklama", 4, Goster),
        metin("OEM4", "Oem4", 2, Sunulan),
        teknik("STOK_STOKNO", "", 1),
        metin("FINISHKOD", "Finish Kod", 2, Sunulan),
        metin("URETICIKODU", "Üretici Kod", 2, Sunulan),
        bayrak("RESIM", "Resim"),
        teknik("BARKOD_BARKODNO", "", 1, 84).fixedSize(),
        metin("DIGERADI", "Diğer Adı", 3, Sunulan),
        teknik("DPKOD", "", 2, 404).fixedSize(),
        metin("OEMNO", "Oem No", 2, Sunulan),
        metin("BIRIM", "Birim", 1, Sunulan),
        metin("MARKA", "Marka", 2, Goster),
        metin("MODEL", "Model", 2, Goster),
        metin("ANAGRUP", "Ana Grup", 2, Sunulan),
        metin("OZELKOD", "Özel Kod", 2, Sunulan),
        teknik("KALAN", "", 1, 84).fixedSize(),
        teknik("PKOD", " ", 1, 404).fixedSize(),
        metin("KDV", "", 1, Sunulan),
        metin("ALINANSIPARIS", "", 1, Gizli),
        metin("VERILENSIPARIS", "", 1, Gizli),
        fiyat("LISTEFIYAT1", "Liste Fiyatı", 2, Goster).wrapped(false),
        fiyat("KAMPFIYAT", "Kampanyalı Fiyat", 2, Goster).wrapped(false),
        fiyat("FIYAT", "Liste Fiyatı", 2, Sunulan),
        bayrak("Y", "Yeni"),
        bayrak("K", "Kampanyalı"),
        ortali("INDIRIMYAZI", "İndirim Oran", 2),
        fiyat("NETFIYAT", "Net Fiyatı", 2, Goster),
        fiyat("KDVDAHIL", "KDV Dahil Fiyat", 3, Goster),
    };
    // The last column is drawn rather than bound to a field. It has no field name, is found
    // through FiyatBilgisiKolonu, and can be neither filtered nor sorted.
    Kolon fiyatBilgisi(QString(), QStringLiteral("Fiyat Bilgisi"), GridValueKind::Drawn, 2, Sunulan);
    fiyatBilgisi.named(FiyatBilgisiKolonu);
    fiyatBilgisi.headerAlign = Qt::AlignLeft | Qt::AlignVCenter;
    fiyatBilgisi.filterable = false;
    fiyatBilgisi.sortable = false;
    spec.columns << fiyatBilgisi;
    applyGridSpec(view, spec);
    // These lookups must follow applyGridSpec because they address the view's columns by field.
    // This status column keeps code 6 (Kritik) and uses the short captions.
    durumIkonlari(view->columnByField(QStringLiteral("DURUM")), true, false);
    resimIkonu(view->columnByField(QStringLiteral("RESIM")));
    yeniIkonlari(view->columnByField(QStringLiteral("Y")));
    kampanyaIkonlari(view->columnByField(QStringLiteral("K")));
}

// The new-stock grid is the shared item columns without the picture flag, followed by its price
// and flag columns. It has no DURUM, RESIM or Y column, so K is the only column that gets an icon.
void YeniKolonlariniKur(GridView *view)
{
    GridSpec spec;
    spec.key = QStringLiteral("yenistoklar");
    spec.objectName = QStringLiteral("cxGrid6");
    spec.accessibleName = QStringLiteral("Yeni Stoklar");
    spec.look = applyCatalogueLook;
    spec.columns = urunKolonlari(false);
    spec.columns << QVector<Kolon>{
        fiyat("FIYAT", "Liste Fiyatı2", 2, Sunulan),     bayrak("K", "Kampanyalı"),
        fiyat("LISTEFIYAT1", "Liste Fiyatı", 2, Goster), fiyat("KAMPFIYAT", "Kampanyalı Fiyatı", 2, Goster),
        ortali("INDIRIMYAZI", "Indirim Oran", 2),        teknik("INDIRIM", "İndirim Oran", 1),
        fiyat("NETFIYAT", "Net Fiyatı", 2, Goster),      fiyat("KDVDAHIL", "KDV Dahil Fiyat", 2, Goster),
    };
    // Plain text cells in this grid.
    for (Kolon &k : spec.columns) {
        // Only columns whose wrap was set to true are changed. Columns that never received a wrap
        // setting keep none.
        if (k.wrap.value_or(false))
            k.wrap = false;
    }
    applyGridSpec(view, spec);
    // Only the value 1 is mapped here, whereas kampanyaIkonlari maps 0 as well.
    view->columnByField(QStringLiteral("K"))->addIconValue(1, KatalogIkonlari::bayrak(1));
}

// The campaign grid is the shared item columns with the picture flag at index 7, then old and
// campaign prices, the two flags, discount and totals, with DURUM last.
void KampanyaKolonlariniKur(GridView *view)
{
    GridSpec spec;
    spec.key = QStringLiteral("kampanyalistoklar");
    spec.objectName = QStringLiteral("cxkampanyali");
    spec.accessibleName = QStringLiteral("Kampanyalı Stoklar");
    spec.look = applyCatalogueLook;
    spec.columns = urunKolonlari(true);
    spec.columns << QVector<Kolon>{
        fiyat("ESKIFIYAT", "Liste Fiyatı", 2, Goster),
        fiyat("FIYAT", "Kampanyalı Fiyatı", 2, Goster),
        bayrak("Y", "Yeni"),
        bayrak("K", "Kampanyalı"),
        teknik("INDIRIM", "İndirim Oran", 1),
        metin("INDIRIMYAZI", "İndirim Oran", 2, Goster),
        fiyat("NETFIYAT", "Net Fiyatı", 2, Goster),
        fiyat("KDVDAHIL", "KDV Dahil Fiyat", 2, Goster),
        bayrak("DURUM", "Durum"),
    };
    applyGridSpec(view, spec);
    // The campaign status column leaves out code 6 (Kritik) and uses the long captions.
    durumIkonlari(view->columnByField(QStringLiteral("DURUM")), false, true);
    resimIkonu(view->columnByField(QStringLiteral("RESIM")));
    yeniIkonlari(view->columnByField(QStringLiteral("Y")));
    kampanyaIkonlari(view->columnByField(QStringLiteral("K")));
    // The font goes on each column once applyGridSpec has created them, so every column of this
    // grid ends up in 11-pixel Arial.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    for (int i = 0; i < view->columnCount(); ++i)
        view->columnAt(i)->setFont(arial);
}

void KatalogKullaniciTipi(GridView *view, int musteriTipi, bool kampanyaKolonlari)
{
    // Types 1 and 2 get KALAN, ALINANSIPARIS and VERILENSIPARIS shown and offered in the chooser.
    // Every other type has all three hidden and withdrawn, because setVisible runs for each type;
    // type 3, for example, loses all three.
    const bool satisci = musteriTipi == 1 || musteriTipi == 2;
    for (const char *field : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
        if (GridColumn *column = view->columnByField(QLatin1String(field))) {
            column->setVisible(satisci);
            column->setVisibleForCustomization(satisci);
        }
    }
    // Type 4 also loses KAMPFIYAT and K, but only when the caller passes kampanyaKolonlari. On a
    // grid without KAMPFIYAT, such as the campaign grid, only K would be hidden.
    if (musteriTipi == 4 && kampanyaKolonlari) {
        for (const char *field : {"KAMPFIYAT", "K"}) {
            if (GridColumn *column = view->columnByField(QLatin1String(field))) {
                column->setVisible(false);
                column->setVisibleForCustomization(false);
            }
        }
    }
}
