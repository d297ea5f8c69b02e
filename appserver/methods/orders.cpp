// Orders: placing one from the ticked basket lines, earlier orders and their open balances.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/pricing.h"
#include "platform/dbx/jsonmarshal.h"

#include <optional>
#include <string>
#include <vector>

namespace json = boost::json;

namespace appserver {

namespace {

// Maps SIPARIS.DURUMKODU to the status text shown to the client. Any other code gives an empty
// string. `SiparisKaydet` stores new orders with code 2.
QString durumText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Alındı");
    case 3:
        return QStringLiteral("Onaylandı");
    case 4:
        return QStringLiteral("Görüldü");
    case 5:
        return QStringLiteral("Parçalı Hazırlandı");
    case 6:
        return QStringLiteral("Hazırlandı");
    case 7:
        return QStringLiteral("Sevk Edildi");
    default:
        return {};
    }
}

// Shared select of order lines joined with their order, stock, customer, delivery and cargo rows.
// Callers append their own WHERE and ORDER BY, so the trailing space is required. The inner joins
// leave out any line whose joined rows are missing. The column order must match
// `orderLineColumns()`.
constexpr const char *kOrderLineSelect =
    "SELECT l.TARIH, l.SIRANO, l.IDNO, l.CARINO, o.TARIH, 0, l.STOKNO, s.BARKOD, s.FINISHKOD, s.OEMNO, "
    "s.ADI, l.MIKTAR, l.BIRIMFIYAT, l.TUTAR, l.INDIRIMYAZI, l.INDIRIMORANI1, l.INDIRIMORANI2, "
    "l.INDIRIMORANI3, l.INDIRIMTUTAR, l.NETBIRIMFIYAT, l.KDV, l.VERGITUTARI, l.NETTUTAR, o.KUR, o.KURTL, "
    "l.VERENIDNO, l.SAAT, o.TESLIMID, o.KARGOID, COALESCE(l.ACIKLAMA, s.ADI), l.IDNO, l.VERENIDNO, l.VEREN, "
    "c.CARIKOD, c.CARIADI, s.OEM1, s.OEM2, s.OEM3, s.OEM4, s.STOKNO, s.URETICIKODU, s.DIGERADI, s.DPKOD, "
    "s.PKOD, s.MARKA, s.MODEL, s.ANAGRUP, s.OZELKOD, s.DURUM, l.INDIRIMORANI4, l.ILKFIYAT, t.ADI, k.CINS, "
    "l.TESLIMEDILEN, l.KALAN, l.STOKHAR_NO, s.KALAN, s.ALINANSIPARIS, s.VERILENSIPARIS "
    "FROM SIPARISSATIR l JOIN SIPARIS o ON o.IDNO = l.IDNO JOIN STOK s ON s.STOKNO = l.STOKNO "
    "JOIN CARI c ON c.CARINO = l.CARINO JOIN TESLIM t ON t.TESLIMID = o.TESLIMID "
    "JOIN KARGO k ON k.KARGOID = o.KARGOID ";

// Names and types of `orderQuery`'s result columns, in its select order. Entry 14, DURUM, is
// filled by the `kDurumText` expression.
const std::vector<ColumnSpec> kOrderColumns = {
    {"CARINO", DbxInt32},
    {"IDNO", DbxInt32},
    {"TARIH", DbxDate},
    {"KUR", DbxWideString},
    {"KURTL", DbxDouble},
    {"VERENIDNO", DbxInt32},
    {"KARGO", DbxWideString},
    {"TESLIM", DbxWideString},
    {"VEREN", DbxWideString},
    {"CARIKOD", DbxWideString},
    {"CARIADI", DbxWideString},
    {"VERGI", DbxDouble},
    {"NETTUTAR", DbxDouble},
    {"TUTAR", DbxDouble},
    {"DURUM", DbxWideString},
    {"KARGOADI", DbxWideString},
    {"VERENINNOTU", DbxWideString},
    {"ALANNOTU", DbxWideString},
};

// Builds the order-header query, with tax and net summed over the order's lines and their sum as
// TUTAR; for example, net 100 and tax 18 give TUTAR 118. The LEFT JOIN with COALESCE keeps an
// order that has no lines, with all sums 0. The where text is pasted in as is, so callers pass
// fixed SQL with placeholders.
std::string orderQuery(const std::string &where)
{
    return std::string(
               "SELECT o.CARINO, o.IDNO, o.TARIH, o.KUR, o.KURTL, o.VERENIDNO, k.CINS, t.ADI, o.VEREN, "
               "c.CARIKOD, c.CARIADI, ROUND(COALESCE(SUM(l.VERGITUTARI), 0), 2), "
               "ROUND(COALESCE(SUM(l.NETTUTAR), 0), 2), "
               "ROUND(COALESCE(SUM(l.NETTUTAR), 0) + COALESCE(SUM(l.VERGITUTARI), 0), 2), ") +
           kDurumText +
           ", k.ADI, o.VERENINNOTU, o.ALANNOTU FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO "
           "JOIN TESLIM t ON t.TESLIMID = o.TESLIMID JOIN KARGO k ON k.KARGOID = o.KARGOID "
           "LEFT JOIN SIPARISSATIR l ON l.IDNO = o.IDNO WHERE " +
           where + " GROUP BY o.IDNO ORDER BY o.IDNO DESC";
}

// An order line's priced fields together with the amount already delivered, which `setOpenBalance`
// needs to rebuild the quantity.
struct OrderLineRef
{
    Line line;
    double teslimEdilen = 0;
};

// The open order line siparissirano of the session's customer, or nothing.
std::optional<OrderLineRef> openOrderLine(Connection &db, int carino, int stokharNo)
{
    // Only lines with KALAN > 0 of the given account are found, so a closed or cancelled line
    // answers nothing. TESLIMEDILEN follows the stored priced columns, at index
    // `kPricedLineStoredCount`.
    Statement q(db, std::string("SELECT ") + kPricedLineStored +
                        ", TESLIMEDILEN FROM SIPARISSATIR WHERE STOKHAR_NO = ? AND CARINO = ? AND KALAN > 0");
    q.bind(1, stokharNo).bind(2, carino);
    if (!q.step())
        return std::nullopt;
    OrderLineRef r;
    r.line = readPricedLine(q, 0);
    r.teslimEdilen = q.columnDouble(kPricedLineStoredCount);
    return r;
}

void writeOrderLine(Connection &db, int stokharNo, const Line &l, double kalan)
{
    // `bindPricedLine` returns the next free position, so KALAN and the key are bound after
    // however many priced fields it filled.
    Statement q(db, std::string("UPDATE SIPARISSATIR SET ") + kPricedLineUpdate +
                        ", KALAN = ? WHERE STOKHAR_NO = ?");
    const int next = bindPricedLine(q, 1, l);
    q.bind(next, kalan).bind(next + 1, stokharNo);
    q.exec();
}

Answer SiparisKaydet(MethodContext &ctx, const CallArgs &a)
{
    const TSonucBilgisi s = a.session(0);
    const int carino = a.integer(1);
    const int teslim = a.integer(2);
    const int kargo = a.integer(3);
    const QString aciklama = a.text(4);
    // `actorFor` ties the session's user to carino; without an actor the answer is false and
    // nothing is written.
    const std::optional<Actor> actor = actorFor(ctx.db, s, carino);
    if (!actor)
        return json::array{false};
    const UserRow &u = actor->user;
    return ctx.writer.write([&](Connection &db) -> Answer {
        // Runs on the writer's connection. An unknown delivery or cargo id, or no ticked (SEC = 1)
        // basket line, answers false before anything is inserted.
        Statement codes(db, "SELECT (SELECT COUNT(*) FROM TESLIM WHERE TESLIMID = ?), "
                            "(SELECT COUNT(*) FROM KARGO WHERE KARGOID = ?), "
                            "(SELECT COUNT(*) FROM SEPET WHERE CARINO = ? AND SEC = 1)");
        codes.bind(1, teslim).bind(2, kargo).bind(3, carino);
        codes.step();
        if (codes.columnInt(0) == 0 || codes.columnInt(1) == 0 || codes.columnInt(2) == 0)
            return json::array{false};
        // DURUMKODU 2 shows as "Alındı" through `durumText`.
        Statement order(db, "INSERT INTO SIPARIS (CARINO, TARIH, SAAT, VERENIDNO, VEREN, TESLIMID, "
                            "KARGOID, DURUMKODU, VERENINNOTU) VALUES (?, ?, ?, ?, ?, ?, ?, 2, ?)");
        order.bind(1, carino).bind(2, nowDate()).bind(3, nowTime()).bind(4, u.sirano).bind(5, u.adi);
        order.bind(6, teslim).bind(7, kargo).bind(8, aciklama).exec();
        // The new SIPARIS id ties the copied lines to this order.
        const std::int64_t idno = db.lastInsertId();
        // Copies each ticked basket line into the order, with ILKFIYAT set from BIRIMFIYAT,
        // nothing delivered and KALAN equal to MIKTAR. For example, a ticked line of 5 becomes
        // TESLIMEDILEN 0 and KALAN 5.
        Statement lines(
            db,
            "INSERT INTO SIPARISSATIR (IDNO, SIRANO, CARINO, STOKNO, MIKTAR, BIRIMFIYAT, ILKFIYAT, "
            "INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4, KAMPANYALI, NETBIRIMFIYAT, "
            "TUTAR, INDIRIMTUTAR, NETTUTAR, KDV, VERGITUTARI, INDIRIMYAZI, TESLIMEDILEN, KALAN, TARIH, "
            "SAAT, VERENIDNO, VEREN, ACIKLAMA) "
            "SELECT ?, SIRANO, CARINO, STOKNO, MIKTAR, BIRIMFIYAT, BIRIMFIYAT, INDIRIMORANI1, "
            "INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4, KAMPANYALI, NETBIRIMFIYAT, TUTAR, INDIRIMTUTAR, "
            "NETTUTAR, KDV, VERGITUTARI, INDIRIMYAZI, 0, MIKTAR, TARIH, SAAT, VERENIDNO, VEREN, ACIKLAMA "
            "FROM SEPET WHERE CARINO = ? AND SEC = 1 ORDER BY SIRANO");
        lines.bind(1, idno).bind(2, carino).exec();
        // Adds each stock's ticked basket quantity to ALINANSIPARIS; ticked lines of 3 and 2 for
        // one stock raise it by 5. This must run before the delete below, which removes the lines
        // it sums.
        Statement stock(db, "UPDATE STOK SET ALINANSIPARIS = ALINANSIPARIS + (SELECT SUM(b.MIKTAR) "
                            "FROM SEPET b WHERE b.STOKNO = STOK.STOKNO AND b.CARINO = ?1 AND b.SEC = 1) "
                            "WHERE STOKNO IN (SELECT STOKNO FROM SEPET WHERE CARINO = ?1 AND SEC = 1)");
        stock.bind(1, carino).exec();
        // Only ticked lines leave the basket; unticked ones stay.
        Statement clear(db, "DELETE FROM SEPET WHERE CARINO = ? AND SEC = 1");
        clear.bind(1, carino).exec();
        return json::array{true};
    });
}

// Every order line of an account, newest order first. A stock number of 0 lists all stocks.
Answer TumSiparislerVer(MethodContext &ctx, const CallArgs &a)
{
    Statement q(ctx.db, std::string(kOrderLineSelect) + "WHERE l.CARINO = ?1 AND (?2 = 0 OR l.STOKNO = ?2) "
                                                        "ORDER BY l.IDNO DESC, l.STOKHAR_NO");
    q.bind(1, a.integer(0)).bind(2, a.integer(1));
    return tableResult(q, orderLineColumns());
}

Answer OncekiSiparisler(MethodContext &ctx, const CallArgs &a)
{
    // Order headers of one account, newest first.
    Statement q(ctx.db, orderQuery("o.CARINO = ?"));
    q.bind(1, a.integer(0));
    return tableResult(q, kOrderColumns);
}

Answer SiparisAyrintisi2(MethodContext &ctx, const CallArgs &a)
{
    // `?2` is the order id and `?1` the account, so an order of another account gives no rows.
    Statement q(ctx.db,
                std::string(kOrderLineSelect) + "WHERE l.IDNO = ?2 AND l.CARINO = ?1 ORDER BY l.STOKHAR_NO");
    q.bind(1, a.integer(0)).bind(2, a.integer(1));
    return tableResult(q, orderLineColumns());
}

// The footer of one order. Account 0 skips the account match, which rule z permits, and a missing
// order answers null.
Answer SiparisAytintisiDip(MethodContext &ctx, const CallArgs &a)
{
    Statement q(ctx.db, "SELECT o.VERENINNOTU, o.DURUMKODU, o.VEREN, k.ADI, o.ALANNOTU, t.ADI, k.CINS, "
                        "o.SATICINOTU FROM SIPARIS o JOIN TESLIM t ON t.TESLIMID = o.TESLIMID "
                        "JOIN KARGO k ON k.KARGOID = o.KARGOID WHERE o.IDNO = ?2 "
                        "AND (?1 = 0 OR o.CARINO = ?1)");
    q.bind(1, a.integer(0)).bind(2, a.integer(1));
    if (!q.step())
        return json::array{nullptr};
    TSiparisDipAyrinti d;
    d.setSizinMesaj(q.columnString(0));
    d.setDurumu(durumText(q.columnInt(1)));
    d.setVeren(q.columnString(2));
    d.setKargo(q.columnString(3));
    d.setBizimMesaj(q.columnString(4));
    d.setTeslimCinsi(q.columnString(5));
    d.setKargoCinsi(q.columnString(6));
    d.setSaticiNotu(q.columnString(7));
    return json::array{TJSONMarshal::marshal(d)};
}

Answer BakiyelerVer2(MethodContext &ctx, const CallArgs &a)
{
    // Only lines with something still open, oldest order first.
    Statement q(ctx.db, std::string(kOrderLineSelect) +
                            "WHERE l.CARINO = ? AND l.KALAN > 0 ORDER BY l.IDNO, l.STOKHAR_NO");
    q.bind(1, a.integer(0));
    return tableResult(q, orderLineColumns());
}

// Sets what is still open of an order line of the session's account; what was delivered stays on the
// line, so removing a balance (0) cancels what is still open.
Answer setOpenBalance(MethodContext &ctx, const CallArgs &a, double kalan)
{
    // The line is looked up under the session actor's own account. Without an actor the answer is
    // 0.
    const std::optional<Actor> actor = actorFor(ctx.db, a.session(0));
    if (!actor)
        return json::array{0};
    return ctx.writer.write([&](Connection &db) -> Answer {
        std::optional<OrderLineRef> r = openOrderLine(db, actor->customer.carino, a.integer(3));
        if (!r)
            return json::array{0};
        // The quantity becomes delivered plus the new open amount, and the prices are recomputed
        // from it. For example, 3 delivered with kalan 0 gives miktar 3 (the rest is cancelled),
        // and kalan 4 gives miktar 7.
        r->line.miktar = r->teslimEdilen + kalan;
        r->line.compute();
        writeOrderLine(db, a.integer(3), r->line, kalan);
        return json::array{1};
    });
}

Answer BakiyeDuzenle(MethodContext &ctx, const CallArgs &a)
{
    // Sets what is still open to 0.
    return setOpenBalance(ctx, a, 0);
}

Answer BakiyeDegistir(MethodContext &ctx, const CallArgs &a)
{
    const double yeni = a.number(5);
    requireRange(yeni, -kMostQuantity, kMostQuantity, "Bakiye");
    // Only a positive new balance goes on; 0, a negative value or NaN answers 0 with nothing
    // written.
    if (!(yeni > 0))
        return json::array{0};
    return setOpenBalance(ctx, a, yeni);
}

// Only sales staff with price rights change prices.
Answer BakiyeFiyatDegistir(MethodContext &ctx, const CallArgs &a)
{
    const double fiyat = a.number(7);
    const double ind = a.number(8);
    requireRange(fiyat, 0, kMostPrice, "Fiyat");
    requireRange(ind, 0, 100, "İndirim oranı");
    const std::optional<Actor> actor = actorFor(ctx.db, a.session(0));
    // Only users of type 2 may change a price, and a price of 0 answers 0.
    if (!actor || actor->user.tipi != 2 || !(fiyat > 0) || ind < 0 || ind > 100)
        return json::array{0};
    return ctx.writer.write([&](Connection &db) -> Answer {
        // KALAN is read on its own so that the open amount is written back unchanged while the
        // price changes.
        Statement kalan(db, "SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = ?");
        kalan.bind(1, a.integer(3));
        std::optional<OrderLineRef> r = openOrderLine(db, actor->customer.carino, a.integer(3));
        if (!r || !kalan.step())
            return json::array{0};
        // The line leaves campaign pricing and keeps a single discount in the first slot. For
        // example, price 100 with rate 10 has rates {10, 0, 0, 0}.
        r->line.kampanyali = false;
        r->line.birim = fiyat;
        r->line.ind = {ind, 0, 0, 0};
        r->line.compute();
        writeOrderLine(db, a.integer(3), r->line, kalan.columnDouble(0));
        return json::array{1};
    });
}

} // namespace

void addOrderMethods(MethodTable &table)
{
    table.add("TumSiparislerVer", "II", "c-", TumSiparislerVer);
    table.add("SiparisKaydet", "OIIISII", "oc-----", SiparisKaydet);
    table.add("OncekiSiparisler", "I", "c", OncekiSiparisler);
    table.add("SiparisAyrintisi2", "II", "cr", SiparisAyrintisi2);
    table.add("SiparisAytintisiDip", "II", "zr", SiparisAytintisiDip);
    table.add("BakiyelerVer2", "I", "c", BakiyelerVer2);
    // For the three balance methods, argument 3 is the order line's STOKHAR_NO, checked by rule b.
    table.add("BakiyeDuzenle", "OIIIDDS", "o--b---", BakiyeDuzenle);
    table.add("BakiyeDegistir", "OIIIDDS", "o--b---", BakiyeDegistir);
    table.add("BakiyeFiyatDegistir", "OIIIDDSDD", "o--b-----", BakiyeFiyatDegistir);
}

} // namespace appserver
