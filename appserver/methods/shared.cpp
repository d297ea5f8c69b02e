/*
 * Gives the method handlers shared lookups and checks: reading a user or customer row, deciding
 * whether a user may act for an account, binding the visibility filter, range checks that throw
 * CallError, and the priced-line column lists with their bind and read helpers. The priced-line
 * helpers depend on column order. bindPricedLine follows kPricedLineUpdate and kPricedLineColumns,
 * and readPricedLine follows kPricedLineStored, so changing a list means changing its helper too.
 * Balance figures are summed from EKSTRE and rounded with round2. The two column tables are
 * function-local statics built at first use.
 */
#include "appserver/methods/shared.h"

#include "appserver/database.h"
#include "appserver/textutil.h"

#include <QDateTime>
#include <QTime>

#include <string>
#include <string_view>

namespace json = boost::json;

namespace appserver {

namespace {
// Order matters: readUser reads columns 0 to 7 by position, so a query built from this list must
// select it first and unchanged.
constexpr const char *kUserColumns = "SIRANO, ADI, SIFRE, TIPI, AKTIF, CARINO, SATICINO, EMAIL";
} // namespace

const char *const kPricedLineUpdate =
    "MIKTAR = ?, BIRIMFIYAT = ?, INDIRIMORANI1 = ?, INDIRIMORANI2 = ?, INDIRIMORANI3 = ?, INDIRIMORANI4 = ?, "
    "KAMPANYALI = ?, NETBIRIMFIYAT = ?, TUTAR = ?, INDIRIMTUTAR = ?, NETTUTAR = ?, KDV = ?, VERGITUTARI = ?, "
    "INDIRIMYAZI = ?";
const char *const kPricedLineColumns =
    "MIKTAR, BIRIMFIYAT, INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4, KAMPANYALI, "
    "NETBIRIMFIYAT, TUTAR, INDIRIMTUTAR, NETTUTAR, KDV, VERGITUTARI, INDIRIMYAZI";

const char *const kPricedLineStored =
    "MIKTAR, BIRIMFIYAT, INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4, KAMPANYALI, "
    "NETBIRIMFIYAT, KDV";

// Offsets follow kPricedLineStored: quantity, unit price, the four discount rates at first+2 to
// first+5, the campaign flag, the net unit price, then KDV at first+8. The totals of the Line keep
// their defaults.
Line readPricedLine(Statement &q, int first)
{
    Line l;
    l.miktar = q.columnDouble(first);
    l.birim = q.columnDouble(first + 1);
    for (int i = 0; i < 4; ++i)
        l.ind[std::size_t(i)] = q.columnDouble(first + 2 + i);
    // Any nonzero stored flag reads as true.
    l.kampanyali = q.columnInt(first + 6) != 0;
    l.net = q.columnDouble(first + 7);
    l.kdv = q.columnDouble(first + 8);
    return l;
}

// Binds fourteen parameters, first to first+13, in the order of kPricedLineUpdate. With first 1 it
// returns 15, where a following WHERE parameter can be bound.
int bindPricedLine(Statement &q, int first, const Line &l)
{
    q.bind(first, l.miktar).bind(first + 1, l.birim);
    for (int i = 0; i < 4; ++i)
        q.bind(first + 2 + i, l.ind[std::size_t(i)]);
    // The flag is stored as 1 or 0. From first+8 on come the totals, which readPricedLine does not
    // read back.
    q.bind(first + 6, l.kampanyali ? 1 : 0).bind(first + 7, l.net).bind(first + 8, l.tutar);
    q.bind(first + 9, l.indirimTutar).bind(first + 10, l.netTutar).bind(first + 11, l.kdv);
    q.bind(first + 12, l.vergi).bind(first + 13, l.indirimYazi);
    return first + kPricedLineCount;
}

QString nowDate()
{
    return dateText(QDate::currentDate());
}

QString nowTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// Steps the query once, so only the first row counts.
std::optional<UserRow> readUser(Statement &q)
{
    if (!q.step())
        return std::nullopt;
    UserRow u;
    u.sirano = q.columnInt(0);
    u.adi = q.columnString(1);
    u.sifre = q.columnString(2);
    u.tipi = q.columnInt(3);
    u.aktif = q.columnInt(4);
    u.carino = q.columnInt(5);
    u.saticino = q.columnInt(6);
    u.email = q.columnString(7);
    return u;
}

std::optional<UserRow> findUser(Connection &db, int sirano)
{
    // Built from kUserColumns so that the positions readUser expects hold.
    Statement q(db, std::string("SELECT ") + kUserColumns + " FROM KULLANICI WHERE SIRANO = ?");
    q.bind(1, sirano);
    return readUser(q);
}

std::optional<CustomerRow> findCustomer(Connection &db, int carino)
{
    Statement q(db, "SELECT CARINO, CARIKOD, CARIADI, SATICINO, ISK1, ISK2, ISK3, ISK4, KAMPANYASIZ, VADE "
                    "FROM CARI WHERE CARINO = ?");
    q.bind(1, carino);
    // A missing row gives nothing, not an empty customer.
    if (!q.step())
        return std::nullopt;
    CustomerRow c;
    c.carino = q.columnInt(0);
    c.kod = q.columnString(1);
    c.adi = q.columnString(2);
    c.saticino = q.columnInt(3);
    for (int i = 0; i < 4; ++i)
        c.isk[std::size_t(i)] = q.columnDouble(4 + i);
    c.kampanyasiz = q.columnInt(8) != 0;
    c.vade = q.columnInt(9);
    return c;
}

// An inactive user (aktif other than 1) may act for nobody. Type 1 matches on saticino, type 2
// matches any account, and every other type matches only its own carino.
bool mayActFor(const UserRow &u, const CustomerRow &c)
{
    if (u.aktif != 1)
        return false;
    switch (u.tipi) {
    case 1:
        return c.saticino == u.saticino;
    case 2:
        return true;
    default:
        return c.carino == u.carino;
    }
}

std::optional<Actor> actorFor(Connection &db, const TSonucBilgisi &s)
{
    return actorFor(db, s, s.CARINO());
}

std::optional<Actor> actorFor(Connection &db, const TSonucBilgisi &s, int carino)
{
    std::optional<UserRow> u = findUser(db, s.Sirano());
    std::optional<CustomerRow> c = findCustomer(db, carino);
    // Both rows are looked up before the check. A missing row and a refused pairing both give
    // nothing, so the caller cannot tell which one failed.
    if (!u || !c || !mayActFor(*u, *c))
        return std::nullopt;
    return Actor{std::move(*u), std::move(*c)};
}

UserRow sessionUser(Connection &db, const TSonucBilgisi &s)
{
    const std::optional<UserRow> u = findUser(db, s.Sirano());
    if (!u)
        throw CallError("Oturumun kullanıcısı tanınmıyor");
    return *u;
}

CustomerRow customerOrDefault(Connection &db, int carino)
{
    if (std::optional<CustomerRow> c = findCustomer(db, carino))
        return *c;
    // The default has carino 0, no discounts, kampanyasiz false and vade 0.
    return CustomerRow{};
}

void bindVisibility(Statement &q, const UserRow &u)
{
    // An inactive user binds type 0, which matches no branch of kVisible, so that user sees no
    // customer. For example, an active type 1 user with saticino 7 binds 1, 7 and its carino, and
    // only customers of salesperson 7 pass.
    q.bind(1, u.aktif == 1 ? u.tipi : 0).bind(2, u.saticino).bind(3, u.carino);
}

void requireRange(double value, double lowest, double highest, const char *what)
{
    // The range is written negated so that NaN, for which every comparison is false, is refused
    // too. The bounds are printed without decimals, so 0 and 100 read as whole numbers.
    if (!(value >= lowest && value <= highest))
        throw CallError(QStringLiteral("%1 %2 ile %3 arasında olmalı")
                            .arg(QString::fromUtf8(what), QString::number(lowest, 'f', 0),
                                 QString::number(highest, 'f', 0))
                            .toStdString());
}

void requireRates(const std::array<double, 4> &rates)
{
    // Each of the four rates must lie within 0 and 100 inclusive; the first rate outside stops the
    // call.
    for (double r : rates)
        requireRange(r, 0, 100, "İndirim oranı");
}

json::array streamResult(const QByteArray &bytes)
{
    json::array result;
    // The length comes first as an integer, then streamJson's array of byte values, so three bytes
    // give [3,[b0,b1,b2]].
    result.emplace_back(std::int64_t(bytes.size()));
    result.emplace_back(streamJson(bytes));
    return result;
}

Answer tableResult(Statement &q, const std::vector<ColumnSpec> &columns)
{
    return Answer::table(tableText(q, columns));
}

double balanceOf(Connection &db, int carino)
{
    // COALESCE turns an account with no statement rows into a balance of 0 instead of NULL; debits
    // count as positive.
    Statement q(db, "SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM EKSTRE WHERE CARINO = ?");
    q.bind(1, carino);
    q.step();
    return round2(q.columnDouble(0));
}

double overdueOf(Connection &db, int carino, int vade, const QDate &day)
{
    const double balance = balanceOf(db, carino);
    Statement q(db, "SELECT COALESCE(SUM(BORC), 0) FROM EKSTRE WHERE CARINO = ? AND TARIH > ?");
    // The cutoff is the day vade days before `day`, compared as text in the stored YYYY-MM-DD
    // form. With a balance of 1000 and 400 debited after the cutoff, the overdue amount is 600.
    q.bind(1, carino).bind(2, dateText(day.addDays(-vade)));
    q.step();
    return round2(balance - q.columnDouble(0));
}

const std::vector<ColumnSpec> &basketColumns()
{
    // Order and types must match the columns of the query this is used with, because tableText
    // checks only the count and then writes each column by its position.
    static const std::vector<ColumnSpec> columns = {
        {"SEC", DbxInt16},
        {"VERILISTARIHI", DbxDate},
        {"SIRANO", DbxInt32},
        {"SIPARISNO", DbxInt32},
        {"CARINO", DbxInt32},
        {"TARIH", DbxDate},
        {"AKTAR", DbxInt16},
        {"STOKNO", DbxInt32},
        {"BARKOD", DbxWideString},
        {"FINISHKOD", DbxWideString},
        {"OEMNO", DbxWideString},
        {"STOKADI", DbxWideString},
        {"MIKTAR", DbxDouble},
        {"BIRIMFIYAT", DbxDouble},
        {"TUTAR", DbxDouble},
        {"INDIRIMYAZI", DbxWideString},
        {"INDIRIMORANI1", DbxDouble},
        {"INDIRIMORANI2", DbxDouble},
        {"INDIRIMORANI3", DbxDouble},
        {"INDIRIMTUTAR", DbxDouble},
        {"NETBIRIMFIYAT", DbxDouble},
        {"KDV", DbxDouble},
        {"VERGITUTARI", DbxDouble},
        {"NETTUTAR", DbxDouble},
        {"KUR", DbxWideString},
        {"KURTL", DbxDouble},
        {"VERENIDNO", DbxInt32},
        {"SAAT", DbxWideString},
        {"TESLIMID", DbxInt32},
        {"KARGOID", DbxInt32},
        {"ACIKLAMA", DbxWideString},
        {"IDNO", DbxInt32},
        {"VERENSIRANO", DbxInt32},
        {"VEREN", DbxWideString},
        {"CARIKOD", DbxWideString},
        {"CARIADI", DbxWideString},
        {"OEM1", DbxWideString},
        {"OEM2", DbxWideString},
        {"OEM3", DbxWideString},
        {"OEM4", DbxWideString},
        {"STOK_STOKNO", DbxInt32},
        {"URETICIKODU", DbxWideString},
        {"DIGERADI", DbxWideString},
        {"DPKOD", DbxWideString},
        {"PKOD", DbxWideString},
        {"MARKA", DbxWideString},
        {"MODEL", DbxWideString},
        {"ANAGRUP", DbxWideString},
        {"OZELKOD", DbxWideString},
        {"DURUM", DbxInt16},
        {"KALAN", DbxDouble},
        {"INDIRIMORANI4", DbxDouble},
    };
    return columns;
}

const std::vector<ColumnSpec> &orderLineColumns()
{
    // Copies the basket columns except SEC and KALAN, then appends the extra ones. KALAN therefore
    // moves to the end with the extras, and every other basket column keeps its relative order.
    static const std::vector<ColumnSpec> built = [] {
        std::vector<ColumnSpec> columns;
        for (const ColumnSpec &c : basketColumns())
            if (std::string_view(c.name) != "SEC" && std::string_view(c.name) != "KALAN")
                columns.push_back(c);
        const std::vector<ColumnSpec> extra = {
            {"ILKFIYAT", DbxDouble},     {"TESLIM", DbxWideString},    {"KARGO", DbxWideString},
            {"TESLIMEDILEN", DbxDouble}, {"KALAN", DbxDouble},         {"STOKHAR_NO", DbxInt32},
            {"ELDEKI", DbxDouble},       {"ALINANSIPARIS", DbxDouble}, {"VERILENSIPARIS", DbxDouble},
        };
        columns.insert(columns.end(), extra.begin(), extra.end());
        return columns;
    }();
    return built;
}

} // namespace appserver
