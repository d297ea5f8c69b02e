// The stock lists: search, new items, campaigns, each priced for the account.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/pricing.h"
#include "appserver/textutil.h"

#include <QStringList>

#include <string>
#include <vector>

namespace appserver {

namespace {

// Lists stock rows priced for one customer. Each call picks a WHERE clause, builds the SQL with
// stockQuery, binds the customer's campaign permission, discount factor, discount text and rates
// with bindPricing, and returns rows in the kStockColumns layout. The search binds its own terms
// from ?8 onward. kMostSearchText caps the raw search text in characters.
constexpr int kMostSearchText = 200;

const std::vector<ColumnSpec> kStockColumns = {
    {"STOK_STOKNO", DbxInt32},
    {"BARKOD", DbxWideString},
    {"ADI", DbxWideString},
    {"OEM1", DbxWideString},
    {"OEM2", DbxWideString},
    {"OEM3", DbxWideString},
    {"OEM4", DbxWideString},
    {"OEMNO", DbxWideString},
    {"FINISHKOD", DbxWideString},
    {"URETICIKODU", DbxWideString},
    {"DIGERADI", DbxWideString},
    {"BARKOD_BARKODNO", DbxInt32},
    {"DPKOD", DbxWideString},
    {"PKOD", DbxWideString},
    {"BIRIM", DbxWideString},
    {"MARKA", DbxWideString},
    {"MODEL", DbxWideString},
    {"ANAGRUP", DbxWideString},
    {"OZELKOD", DbxWideString},
    {"KALAN", DbxDouble},
    {"ALINANSIPARIS", DbxDouble},
    {"VERILENSIPARIS", DbxDouble},
    {"KDV", DbxDouble},
    {"FIYAT", DbxDouble},
    {"ESKIFIYAT", DbxDouble},
    {"LISTEFIYAT1", DbxDouble},
    {"KAMPFIYAT", DbxDouble},
    {"NETFIYAT", DbxDouble},
    {"KDVDAHIL", DbxDouble},
    {"INDIRIMYAZI", DbxWideString},
    {"INDIRIM", DbxDouble},
    {"IND1", DbxDouble},
    {"IND2", DbxDouble},
    {"IND3", DbxDouble},
    {"IND4", DbxDouble},
    {"K", DbxInt16},
    {"Y", DbxInt16},
    {"DURUM", DbxInt16},
    {"RESIM", DbxInt16},
};

// Prices as they apply to one customer: ?1 campaign allowed, ?2 discount factor, ?3 discount text,
// ?4..?7 the four rates. With campaignFiyat the campaign list's FIYAT carries the campaign price.
std::string stockQuery(const std::string &where, bool campaignFiyat, const std::string &tail,
                       const std::string &from = "STOK s", const std::string &innerTail = {})
{
    // In the campaign list, FIYAT shows the campaign net on campaign rows; everywhere else it is
    // the list price.
    const std::string fiyat =
        campaignFiyat ? "CASE WHEN n.K = 1 THEN n.NET ELSE n.LISTEFIYAT END" : "n.LISTEFIYAT";
    // The inner select decides per row whether the campaign applies (K) and the net price; the
    // outer select derives the rest. With LISTEFIYAT 200 and KAMPFIYAT 150, K is 1, NET is 150 and
    // the text is %25 with INDIRIM 25. Without a campaign and a factor of 0.9, NET is 180, INDIRIM
    // is 10, and KDVDAHIL at KDV 20 is 216. innerTail sits inside the inner select, so ordering
    // and limit apply before pricing.
    return "SELECT n.STOKNO, n.BARKOD, n.ADI, n.OEM1, n.OEM2, n.OEM3, n.OEM4, n.OEMNO, n.FINISHKOD, "
           "n.URETICIKODU, n.DIGERADI, n.BARKODNO, n.DPKOD, n.PKOD, n.BIRIM, n.MARKA, n.MODEL, n.ANAGRUP, "
           "n.OZELKOD, n.KALAN, n.ALINANSIPARIS, n.VERILENSIPARIS, n.KDV, " +
           fiyat +
           ", n.LISTEFIYAT, n.LISTEFIYAT, CASE WHEN n.K = 1 THEN n.KAMPFIYAT ELSE 0.0 END, n.NET, "
           "ROUND(n.NET * (1 + n.KDV / 100.0), 2), "
           "CASE WHEN n.K = 1 THEN '%' || CAST(ROUND(100 - 100 * n.KAMPFIYAT / n.LISTEFIYAT) AS INTEGER) "
           "ELSE ?3 END, "
           "CASE WHEN n.K = 1 THEN ROUND(100 - 100 * n.KAMPFIYAT / n.LISTEFIYAT, 2) "
           "ELSE ROUND(100 * (1 - ?2), 2) END, "
           "CASE WHEN n.K = 1 THEN 0.0 ELSE ?4 END, CASE WHEN n.K = 1 THEN 0.0 ELSE ?5 END, "
           "CASE WHEN n.K = 1 THEN 0.0 ELSE ?6 END, CASE WHEN n.K = 1 THEN 0.0 ELSE ?7 END, "
           "n.K, n.YENI, n.DURUM, n.RESIM FROM (SELECT s.*, "
           "CASE WHEN ?1 AND s.KAMPFIYAT > 0 THEN 1 ELSE 0 END AS K, "
           "CASE WHEN ?1 AND s.KAMPFIYAT > 0 THEN s.KAMPFIYAT ELSE ROUND(s.LISTEFIYAT * ?2, 2) END AS NET "
           "FROM " +
           from + " WHERE " + where + " " + innerTail + ") n " + tail;
}

// Binds ?1 to ?7 only; callers bind any further parameters themselves.
void bindPricing(Statement &q, const CustomerRow &c, bool campaignAllowed)
{
    q.bind(1, campaignAllowed ? 1 : 0).bind(2, discountFactor(c.isk)).bind(3, discountText(c.isk));
    for (int i = 0; i < 4; ++i)
        q.bind(4 + i, c.isk[std::size_t(i)]);
}

// Rows a search returns at most; a two-letter search over the large catalogue stays answerable.
constexpr int kSearchLimit = 10000;

Answer StokAraGetir(MethodContext &ctx, const CallArgs &a)
{
    const TSonucBilgisi s = a.session(1);
    const UserRow u = sessionUser(ctx.db, s);
    const CustomerRow c = customerOrDefault(ctx.db, s.CARINO());
    // The cap applies to the raw text, before searchKey.
    if (a.text(0).size() > kMostSearchText)
        throw CallError(
            QStringLiteral("Arama metni en fazla %1 karakter olabilir").arg(kMostSearchText).toStdString());
    QStringList words = searchKey(a.text(0)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Keeps only the first eight words, so the short-word parameters never go beyond ?16.
    while (words.size() > 8)
        words.removeLast();
    if (words.isEmpty()) {
        // With no words, WHERE 0 returns an empty table that still has the usual columns.
        Statement none(ctx.db, stockQuery("0", false, ""));
        bindPricing(none, c, false);
        return tableResult(none, kStockColumns);
    }
    // Words of three letters or more go through the trigram index, shorter ones are checked on the row.
    QStringList indexed;
    QStringList shortWords;
    for (const QString &w : words) {
        // Wraps each long word in double quotes with inner quotes doubled, so the index matches it
        // as one string; the terms are joined with AND when bound.
        if (w.size() >= 3)
            indexed << QLatin1Char('"') + QString(w).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                           QLatin1Char('"');
        else
            shortWords << w;
    }
    // The index hands its rows over in stock-number order, so the limit stops the walk early;
    // the outer select keeps that order.
    const std::string limit = "LIMIT " + std::to_string(kSearchLimit);
    // With no long words, the walk runs over STOK in STOKNO order under the same limit, filtered
    // by the short words only.
    std::string where = indexed.isEmpty() ? "1" : "STOKARA MATCH ?8";
    for (int i = 0; i < shortWords.size(); ++i)
        where += " AND instr(s.ARAMA, ?" + std::to_string(9 + i) + ") > 0";
    const std::string sql =
        indexed.isEmpty() ? stockQuery(where, false, "", "STOK s", "ORDER BY s.STOKNO " + limit)
                          : stockQuery(where, false, "", "STOKARA JOIN STOK s ON s.STOKNO = STOKARA.rowid",
                                       "ORDER BY STOKARA.rowid " + limit);
    Statement q(ctx.db, sql);
    // The campaign applies unless the account is kampanyasiz or the user's tipi is 4; FIYAT still
    // shows the list price in search results.
    bindPricing(q, c, !c.kampanyasiz && u.tipi != 4);
    if (!indexed.isEmpty())
        q.bind(8, indexed.join(QLatin1String(" AND ")));
    for (int i = 0; i < shortWords.size(); ++i)
        q.bind(9 + i, shortWords.at(i));
    return tableResult(q, kStockColumns);
}

Answer YenilerVer2(MethodContext &ctx, const CallArgs &a)
{
    const CustomerRow c = customerOrDefault(ctx.db, a.integer(0));
    Statement q(ctx.db, stockQuery("s.YENI = 1", false, "ORDER BY n.ANAGRUP, n.BARKOD"));
    // For new items, the campaign is allowed for any account not marked kampanyasiz, with no user
    // check.
    bindPricing(q, c, !c.kampanyasiz);
    return tableResult(q, kStockColumns);
}

Answer KampanyaliVer2(MethodContext &ctx, const CallArgs &a)
{
    const CustomerRow c = customerOrDefault(ctx.db, a.integer(0));
    // The second argument is compared with 4 as a user type is elsewhere. When the campaign is not
    // allowed, WHERE 0 gives an empty table.
    const bool allowed = !c.kampanyasiz && a.integer(1) != 4;
    Statement q(ctx.db, stockQuery(allowed ? "s.KAMPFIYAT > 0" : "0", true, "ORDER BY n.ANAGRUP, n.BARKOD"));
    bindPricing(q, c, allowed);
    return tableResult(q, kStockColumns);
}

} // namespace

void addCatalogueMethods(MethodTable &table)
{
    table.add("StokAraGetir", "SO", "-o", StokAraGetir);
    table.add("YenilerVer2", "I", "c", YenilerVer2);
    table.add("KampanyaliVer2", "II", "ct", KampanyaliVer2);
}

} // namespace appserver
