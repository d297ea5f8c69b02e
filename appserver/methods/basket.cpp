// The basket: its lines, adding, changing, ticking and removing them.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/pricing.h"

#include <array>
#include <optional>
#include <string>

namespace json = boost::json;

namespace appserver {

namespace {

// Keeps each account's basket in SEPET. Lines are read back through kBasketSelect, whose trailing
// space lets a WHERE clause be appended and whose constants fill columns the table lacks.
// Additions and changes go through lineCall, which checks the numbers and whether the user may act
// for the account. They are then priced by Line::compute and written through the shared
// priced-line column helpers, every write running inside ctx.writer.write.
constexpr const char *kBasketSelect =
    "SELECT b.SEC, b.TARIH, b.SIRANO, 0, b.CARINO, b.TARIH, 0, b.STOKNO, s.BARKOD, s.FINISHKOD, s.OEMNO, "
    "s.ADI, b.MIKTAR, b.BIRIMFIYAT, b.TUTAR, b.INDIRIMYAZI, b.INDIRIMORANI1, b.INDIRIMORANI2, "
    "b.INDIRIMORANI3, b.INDIRIMTUTAR, b.NETBIRIMFIYAT, b.KDV, b.VERGITUTARI, b.NETTUTAR, 'TL', 1.0, "
    "b.VERENIDNO, b.SAAT, 1, 1, b.ACIKLAMA, b.SIRANO, b.VERENIDNO, b.VEREN, c.CARIKOD, c.CARIADI, "
    "s.OEM1, s.OEM2, s.OEM3, s.OEM4, s.STOKNO, s.URETICIKODU, s.DIGERADI, s.DPKOD, s.PKOD, s.MARKA, "
    "s.MODEL, s.ANAGRUP, s.OZELKOD, s.DURUM, s.KALAN, b.INDIRIMORANI4 "
    "FROM SEPET b JOIN STOK s ON s.STOKNO = b.STOKNO JOIN CARI c ON c.CARINO = b.CARINO ";

// A stored basket row: its SIRANO, account, stock and the priced Line read from the
// kPricedLineStored columns.
struct BasketLine
{
    int sirano = 0;
    int carino = 0;
    int stokno = 0;
    Line line;
};

std::optional<BasketLine> findBasketLine(Connection &db, int sirano)
{
    Statement q(db, std::string("SELECT SIRANO, CARINO, STOKNO, ") + kPricedLineStored +
                        " FROM SEPET WHERE SIRANO = ?");
    q.bind(1, sirano);
    if (!q.step())
        return std::nullopt;
    BasketLine b;
    b.sirano = q.columnInt(0);
    b.carino = q.columnInt(1);
    b.stokno = q.columnInt(2);
    // The priced columns start at index 3, after the three numbers.
    b.line = readPricedLine(q, 3);
    return b;
}

// Rewrites the priced columns of one line and records the acting user. bindPricedLine returns the
// first parameter index after the priced ones, which is where the three trailing values go.
void updateBasketLine(Connection &db, int sirano, const Line &l, const UserRow &u)
{
    Statement q(db, std::string("UPDATE SEPET SET ") + kPricedLineUpdate +
                        ", VERENIDNO = ?, VEREN = ? WHERE SIRANO = ?");
    const int next = bindPricedLine(q, 1, l);
    q.bind(next, u.sirano).bind(next + 1, u.adi).bind(next + 2, sirano);
    q.exec();
}

// What SepetEkle2 and SepetGuncelle2 are asked to write, checked against the bounds: the account, the
// quantity, the unit price and the rates sales staff may give; and who asks.
struct LineCall
{
    int carino = 0;
    double miktar = 0;
    double fiyat = 0;
    std::array<double, 4> rates{};
    Actor actor;
};

// Nothing when the quantity is not above zero or the user may not act for the account.
std::optional<LineCall> lineCall(MethodContext &ctx, const CallArgs &a)
{
    // Argument positions: 1 is the account, 5 the quantity, 7 the unit price, and 8, 11, 12 and 13
    // the four rates.
    LineCall l{
        a.integer(1), a.number(5), a.number(7), {a.number(8), a.number(11), a.number(12), a.number(13)}, {}};
    requireRange(l.miktar, -kMostQuantity, kMostQuantity, "Miktar");
    requireRange(l.fiyat, 0, kMostPrice, "Fiyat");
    requireRates(l.rates);
    // The negated test also returns nothing for a NaN quantity, which fails every comparison.
    if (!(l.miktar > 0))
        return std::nullopt;
    std::optional<Actor> actor = actorFor(ctx.db, a.session(0), l.carino);
    if (!actor)
        return std::nullopt;
    l.actor = std::move(*actor);
    return l;
}

// Holds each rate within 0 to 100, so 120 becomes 100 and -5 becomes 0.
std::array<double, 4> clamped(std::array<double, 4> rates)
{
    for (double &r : rates)
        r = qBound(0.0, r, 100.0);
    return rates;
}

Answer SepetVer2(MethodContext &ctx, const CallArgs &a)
{
    Statement q(ctx.db, std::string(kBasketSelect) + "WHERE b.CARINO = ? ORDER BY b.SIRANO");
    q.bind(1, a.integer(0));
    return tableResult(q, basketColumns());
}

// Prices come from the catalogue and the customer's discounts; sales staff may give their own
// unit price and rates. A stock already in the basket gets the quantity added to its line.
Answer SepetEkle2(MethodContext &ctx, const CallArgs &a)
{
    const int stokno = a.integer(2);
    // Argument 10 must be above zero for a campaign price to be considered.
    const int k = a.integer(10);
    const std::optional<LineCall> asked = lineCall(ctx, a);
    if (!asked)
        return json::array{0};
    const int carino = asked->carino;
    const UserRow &u = asked->actor.user;
    const CustomerRow &c = asked->actor.customer;
    return ctx.writer.write([&](Connection &db) -> Answer {
        Statement st(db, "SELECT LISTEFIYAT, KAMPFIYAT, KDV FROM STOK WHERE STOKNO = ?");
        st.bind(1, stokno);
        if (!st.step())
            return json::array{0};
        const double liste = st.columnDouble(0);
        const double kamp = st.columnDouble(1);
        Line l;
        l.kdv = st.columnDouble(2);
        l.miktar = asked->miktar;
        // A campaign line keeps the list price as its unit price and the campaign price as its
        // net, with no rates. Otherwise a staff user's positive price replaces the list price and
        // staff rates replace the customer's; other users always get the customer's.
        if (k > 0 && kamp > 0 && !c.kampanyasiz && u.tipi != 4) {
            l.kampanyali = true;
            l.birim = liste;
            l.net = kamp;
        } else {
            l.birim = u.isStaff() && asked->fiyat > 0 ? asked->fiyat : liste;
            l.ind = clamped(u.isStaff() ? asked->rates : c.isk);
        }
        // When the stock is already in the basket, the stored quantity is added to the asked one
        // (3 plus 2 gives 5), the sum is checked again, and the line is priced afresh with this
        // call's price and rates.
        Statement existing(db, "SELECT SIRANO, MIKTAR FROM SEPET WHERE CARINO = ? AND STOKNO = ?");
        existing.bind(1, carino).bind(2, stokno);
        if (existing.step()) {
            const int sirano = existing.columnInt(0);
            l.miktar += existing.columnDouble(1);
            requireRange(l.miktar, 0, kMostQuantity, "Satırın miktarı");
            l.compute();
            updateBasketLine(db, sirano, l, u);
        } else {
            l.compute();
            // Adds one placeholder per priced column; the last one's trailing comma leads into the
            // literal 0 for SEC, so new lines start unticked.
            std::string placeholders;
            for (int i = 0; i < kPricedLineCount; ++i)
                placeholders += "?, ";
            Statement q(db, std::string("INSERT INTO SEPET (CARINO, STOKNO, ") + kPricedLineColumns +
                                ", SEC, TARIH, SAAT, VERENIDNO, VEREN) VALUES (?, ?, " + placeholders +
                                "0, ?, ?, ?, ?)");
            q.bind(1, carino).bind(2, stokno);
            const int next = bindPricedLine(q, 3, l);
            q.bind(next, nowDate()).bind(next + 1, nowTime()).bind(next + 2, u.sirano).bind(next + 3, u.adi);
            q.exec();
        }
        return json::array{1};
    });
}

Answer SepetGuncelle2(MethodContext &ctx, const CallArgs &a)
{
    // Argument 10 is the SIRANO of the line to change.
    const int sepetSirano = a.integer(10);
    const std::optional<LineCall> asked = lineCall(ctx, a);
    if (!asked)
        return json::array{0};
    const int carino = asked->carino;
    const UserRow &u = asked->actor.user;
    return ctx.writer.write([&](Connection &db) -> Answer {
        std::optional<BasketLine> b = findBasketLine(db, sepetSirano);
        // A line of another account is answered like a missing one.
        if (!b || b->carino != carino)
            return json::array{0};
        Line &l = b->line;
        l.miktar = asked->miktar;
        // Campaign lines keep their stored price and rates and change only in quantity. A staff
        // price of zero keeps the stored unit price, while the rates are still replaced.
        if (!l.kampanyali && u.isStaff()) {
            if (asked->fiyat > 0)
                l.birim = asked->fiyat;
            l.ind = clamped(asked->rates);
        }
        l.compute();
        updateBasketLine(db, b->sirano, l, u);
        return json::array{1};
    });
}

Answer SepetSatirSil(MethodContext &ctx, const CallArgs &a)
{
    const std::optional<Actor> actor = actorFor(ctx.db, a.session(0));
    if (!actor)
        return json::array{0};
    const int carino = actor->customer.carino;
    return ctx.writer.write([&](Connection &db) -> Answer {
        Statement q(db, "DELETE FROM SEPET WHERE SIRANO = ? AND CARINO = ?");
        q.bind(1, a.integer(1)).bind(2, carino).exec();
        // A SIRANO of another account deletes nothing, so no deletion log is written and the
        // answer is 0.
        const int removed = db.changes();
        if (removed > 0) {
            Statement log(db, "INSERT INTO SEPETSILINEN (CARINO, SIRANO, ACIKLAMA, VERENIDNO, TARIH) "
                              "VALUES (?, ?, ?, ?, ?)");
            log.bind(1, carino)
                .bind(2, a.integer(1))
                .bind(3, a.text(2))
                .bind(4, actor->user.sirano)
                .bind(5, nowDate());
            log.exec();
        }
        return json::array{removed > 0 ? 1 : 0};
    });
}

Answer SepetHepsiniSil(MethodContext &ctx, const CallArgs &a)
{
    const std::optional<Actor> actor = actorFor(ctx.db, a.session(0));
    if (!actor)
        return json::array{0};
    const int carino = actor->customer.carino;
    return ctx.writer.write([&](Connection &db) -> Answer {
        Statement q(db, "DELETE FROM SEPET WHERE CARINO = ?");
        q.bind(1, carino).exec();
        // Answers 1 even when the basket was already empty.
        return json::array{1};
    });
}

Answer SepetSecimGuncelle(MethodContext &ctx, const CallArgs &a)
{
    ctx.writer.write([&](Connection &db) {
        Statement q(db, "UPDATE SEPET SET SEC = ? WHERE SIRANO = ?");
        // Any non-zero second argument stores 1; argument 0 is the line's SIRANO.
        q.bind(1, a.integer(1) != 0 ? 1 : 0).bind(2, a.integer(0)).exec();
    });
    return json::array{};
}

} // namespace

void addBasketMethods(MethodTable &table)
{
    table.add("SepetVer2", "I", "c", SepetVer2);
    table.add("SepetEkle2", "OIISSDDDDIIDDD", "oc------------", SepetEkle2);
    table.add("SepetGuncelle2", "OIISSDDDDIIDDD", "oc--------l---", SepetGuncelle2);
    table.add("SepetSatirSil", "OIS", "o--", SepetSatirSil);
    table.add("SepetHepsiniSil", "O", "o", SepetHepsiniSil);
    table.add("SepetSecimGuncelle", "II", "l-", SepetSecimGuncelle);
}

} // namespace appserver
