/*
 * Builds the order-line grid used by three windows from one column table, with small changes for
 * each type, and gives every grid in this folder the same look. SiparisGridKur copies each column
 * from kKolonlar and drops or rewrites some according to SiparisGridTuru. It then applies the spec
 * with GecmisGridGorunumu as its look and gives the DURUM column its status pictures from
 * kDurumlar. The view's object name sets the column name prefix, so it must be set before the
 * call.
 */
#include "history/siparisgrid.h"

#include "core/gridlayouts.h"
#include "core/icons.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"

namespace {

// This is only a shorter constructor over GridColumnSpec that takes C strings. It adds no members,
// so a Kolon converts to GridColumnSpec without loss.
struct Kolon : GridColumnSpec
{
    Kolon(const char *field, const char *caption, GridValueKind kind, int tag, Show show)
        : GridColumnSpec(QLatin1String(field), QString::fromUtf8(caption), kind, tag, show)
    {}
};
// Short names for the three visibility states used in the table.
constexpr auto Goster = GridColumnSpec::Shown;
constexpr auto Sunulan = GridColumnSpec::Offered;
constexpr auto Gizli = GridColumnSpec::Hidden;

// Shown columns in the order the user sees them, then the hidden ones in the basket's order.
const GridColumnSpec kKolonlar[] = {
    Kolon("VERILISTARIHI", "Sipariş Tarihi", GridValueKind::Date, 1, Goster).count(),
    Kolon("BARKOD", "Barkod", GridValueKind::Text, 2, Goster),
    Kolon("FINISHKOD", "FinishKod", GridValueKind::Text, 2, Goster),
    Kolon("OEMNO", "OEMNo", GridValueKind::Text, 2, Goster),
    Kolon("STOKADI", "Stok Açıklama", GridValueKind::Text, 3, Goster).wrappedAtMost(3),
    Kolon("MIKTAR", "Miktar", GridValueKind::Qty, 1, Goster).sum(),
    Kolon("BIRIMFIYAT", "Birim Fiyat", GridValueKind::Money, 1, Goster),
    Kolon("ILKFIYAT", "İlk Fiyat", GridValueKind::Money, 1, Gizli),
    Kolon("TUTAR", "Tutar", GridValueKind::Money, 1, Goster),
    Kolon("INDIRIMYAZI", "İn.Oranı%", GridValueKind::Text, 2, Goster).aligned(Qt::AlignCenter),
    Kolon("NETBIRIMFIYAT", "Net Fiyat", GridValueKind::Money, 1, Goster),
    Kolon("KDV", "KDV", GridValueKind::Text, 1, Goster),
    Kolon("VERGITUTARI", "Vergi Tutarı", GridValueKind::Money, 1, Goster),
    Kolon("NETTUTAR", "Net Tutar", GridValueKind::Money, 1, Goster),
    Kolon("VEREN", "Veren", GridValueKind::Text, 1, Goster),
    Kolon("TESLIMEDILEN", "Teslim Edilen", GridValueKind::Text, 1, Goster),
    Kolon("KALAN", "Kalan Bakiye", GridValueKind::Qty, 1, Goster).sum(),
    Kolon("ELDEKI", "Eldeki", GridValueKind::Text, 1, Gizli),
    Kolon("DURUM", "Durum", GridValueKind::Flag, 1, Goster),
    Kolon("SIRANO", "", GridValueKind::Text, 0, Gizli),
    Kolon("SIPARISNO", "Sipariş No", GridValueKind::Text, 0, Sunulan),
    Kolon("CARINO", "", GridValueKind::Text, 0, Gizli),
    Kolon("TARIH", "Tarih", GridValueKind::Date, 1, Sunulan),
    Kolon("AKTAR", "", GridValueKind::Text, 0, Gizli),
    Kolon("STOKNO", "", GridValueKind::Text, 0, Gizli),
    Kolon("INDIRIMORANI1", "İndirim Oranı %", GridValueKind::Text, 1, Gizli),
    Kolon("INDIRIMORANI2", "", GridValueKind::Text, 1, Gizli),
    Kolon("INDIRIMORANI3", "", GridValueKind::Text, 1, Gizli),
    Kolon("INDIRIMTUTAR", "İndirim Tutar", GridValueKind::Money, 1, Gizli),
    Kolon("KUR", "Kur", GridValueKind::Text, 1, Sunulan),
    Kolon("KURTL", "", GridValueKind::Text, 1, Gizli),
    Kolon("VERENIDNO", "", GridValueKind::Text, 1, Gizli),
    Kolon("SAAT", "Saat", GridValueKind::Text, 1, Sunulan),
    Kolon("TESLIMID", "", GridValueKind::Text, 1, Gizli),
    Kolon("KARGOID", "", GridValueKind::Text, 1, Gizli),
    Kolon("ACIKLAMA", "Açıklama", GridValueKind::Text, 1, Sunulan),
    Kolon("IDNO", "", GridValueKind::Text, 1, Gizli),
    Kolon("VERENSIRANO", "", GridValueKind::Text, 1, Gizli),
    Kolon("CARIKOD", "Cari Kod", GridValueKind::Text, 1, Gizli),
    Kolon("CARIADI", "Cari Adı", GridValueKind::Text, 1, Gizli),
    Kolon("OEM1", "", GridValueKind::Text, 1, Sunulan),
    Kolon("OEM2", "", GridValueKind::Text, 1, Sunulan),
    Kolon("OEM3", "", GridValueKind::Text, 1, Sunulan),
    Kolon("OEM4", "", GridValueKind::Text, 1, Sunulan),
    Kolon("STOK_STOKNO", "", GridValueKind::Text, 1, Gizli),
    Kolon("URETICIKODU", "", GridValueKind::Text, 1, Gizli),
    Kolon("DIGERADI", "", GridValueKind::Text, 1, Sunulan),
    Kolon("DPKOD", "", GridValueKind::Text, 1, Sunulan),
    Kolon("PKOD", "", GridValueKind::Text, 1, Sunulan),
    Kolon("MARKA", "Marka", GridValueKind::Text, 1, Sunulan),
    Kolon("MODEL", "Model", GridValueKind::Text, 1, Sunulan),
    Kolon("ANAGRUP", "Ana Grup", GridValueKind::Text, 1, Sunulan),
    Kolon("OZELKOD", "Özel Kod", GridValueKind::Text, 1, Sunulan),
    Kolon("INDIRIMORANI4", "", GridValueKind::Text, 0, Sunulan),
    Kolon("TESLIM", "", GridValueKind::Text, 1, Gizli),
    Kolon("KARGO", "", GridValueKind::Text, 1, Gizli),
    Kolon("STOKHAR_NO", "", GridValueKind::Text, 1, Gizli),
    Kolon("ALINANSIPARIS", "", GridValueKind::Text, 1, Gizli),
    Kolon("VERILENSIPARIS", "", GridValueKind::Text, 1, Gizli),
};

// Each status code the DURUM column can show, from 0 to 5, with the text paired with its icon.
const struct
{
    int code;
    const char *text;
} kDurumlar[] = {{0, "Yok"},   {1, "Var"},          {2, "Telefon Açınız"},
                 {3, "Yolda"}, {4, "Özel Sipariş"}, {5, "Tedarik Sürecinde"}};

} // namespace

void GecmisGridGorunumu(GridView *view)
{
    applyCatalogueLook(view);
    // The style is copied, changed and set back. Only the bold selection is turned off; the
    // catalogue colours stay.
    GridStyle style = view->gridStyle();
    style.selectionBold = false;
    view->setGridStyle(style);
    // Each focus move of the balances grid is a server call: the mouse must not move it.
    view->setFocusFollowsMouse(false);
    // Rows one line high unless a text wraps (the catalogue look's rule).
    view->setHeaderHeight(40);
    // The grid is read-only. Typing searches incrementally, the headers carry filter buttons, and
    // a footer shows the count and sums marked in the column table.
    view->setReadOnly(true);
    view->setIncrementalSearch(true);
    view->setHeaderFilterButtons(true);
    view->setFooterVisible(true);
}

void SiparisGridKur(GridView *view, SiparisGridTuru tur)
{
    GridSpec spec;
    // Each type gets its own key, so the three windows never share one spec key.
    spec.key = tur == SiparisGridTuru::Ayrinti  ? QStringLiteral("siparisayrintisi")
               : tur == SiparisGridTuru::Bakiye ? QStringLiteral("bakiyesiparisler")
                                                : QStringLiteral("tumsiparisler");
    // A view without an object name gets the prefix cxGridDBTableView1, so its TARIH column
    // becomes cxGridDBTableView1TARIH.
    spec.columnPrefix =
        view->objectName().isEmpty() ? QStringLiteral("cxGridDBTableView1") : view->objectName();
    spec.look = GecmisGridGorunumu;
    // Each column is a copy, so the edits below never change the shared table.
    for (GridColumnSpec column : kKolonlar) {
        // The detail window gets no status column.
        if (tur == SiparisGridTuru::Ayrinti && column.field == QLatin1String("DURUM"))
            continue;
        if (tur == SiparisGridTuru::TumSiparisler) {
            // This list has no discount text: the column shows the first rate instead.
            if (column.field == QLatin1String("INDIRIMYAZI")) {
                column.field = QStringLiteral("INDIRIMORANI1");
                // The centred alignment was set for the text. Without it the column takes whatever
                // alignment applyGridSpec gives when none is set.
                column.align.reset();
            } else if (column.field == QLatin1String("INDIRIMORANI1")) {
                // The table's own INDIRIMORANI1 entry is skipped so the field is not listed twice.
                continue;
            }
        }
        spec.columns << column;
    }
    // Only the all-orders window fits its columns to the grid's width.
    if (tur == SiparisGridTuru::TumSiparisler)
        spec.autoWidth = true;
    applyGridSpec(view, spec);
    // The column is looked up after applyGridSpec, because the columns exist only then. The detail
    // grid has no DURUM, so this block is skipped there.
    if (GridColumn *column = view->columnByField(QStringLiteral("DURUM"))) {
        for (const auto &d : kDurumlar)
            column->addIconValue(d.code, Icons::durum(d.code).pixmap(24, 24), QString::fromUtf8(d.text));
        column->setNullIcon(Icons::durumBos().pixmap(24, 24));
    }
}
