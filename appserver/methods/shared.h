#pragma once

// What the handlers of several subjects share: the session's user and account as the database knows
// them, who may see which account, the bounds of what a caller may ask, and the basket and order line
// tables' columns.

#include "appserver/pricing.h"
#include "appserver/wire.h"

#include <boost/json.hpp>

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace appserver {

class Connection;
class Statement;

// Order states as the status buttons number them (1 is the basket).
inline constexpr const char *kDurumText = "CASE o.DURUMKODU WHEN 2 THEN 'Alındı' WHEN 3 THEN 'Onaylandı' "
                                          "WHEN 4 THEN 'Görüldü' WHEN 5 THEN 'Parçalı Hazırlandı' "
                                          "WHEN 6 THEN 'Hazırlandı' WHEN 7 THEN 'Sevk Edildi' ELSE '' END";

// Today and now as they are stored: YYYY-MM-DD and HH:mm:ss.
QString nowDate();
QString nowTime();

struct UserRow
{
    int sirano = 0;
    QString adi;
    QString sifre;
    int tipi = 0;
    int aktif = 0;
    int carino = 0;
    int saticino = 0;
    QString email;

    bool isStaff() const { return tipi == 1 || tipi == 2; }
};

struct CustomerRow
{
    int carino = 0;
    QString kod;
    QString adi;
    int saticino = 0;
    std::array<double, 4> isk{};
    bool kampanyasiz = false;
    int vade = 0;
};

// The user row of a query selecting the user columns in their order (SIRANO, ADI, SIFRE, TIPI, AKTIF,
// CARINO, SATICINO, EMAIL); nothing when there is no row.
std::optional<UserRow> readUser(Statement &q);
std::optional<UserRow> findUser(Connection &db, int sirano);
std::optional<CustomerRow> findCustomer(Connection &db, int carino);
// An active user acts for its own account; sales staff for their salesperson's (type 1) or all (type 2).
bool mayActFor(const UserRow &u, const CustomerRow &c);

// A user and an account the user may act for.
struct Actor
{
    UserRow user;
    CustomerRow customer;
};

// The session's user and the account; nothing when either is unknown or the user may not act for
// the account. Without an account, the session's own.
std::optional<Actor> actorFor(Connection &db, const TSonucBilgisi &s, int carino);
std::optional<Actor> actorFor(Connection &db, const TSonucBilgisi &s);
// The session's user as the database knows it; the record's own type and customer are not trusted.
UserRow sessionUser(Connection &db, const TSonucBilgisi &s);
// A customer that does not exist sees list prices.
CustomerRow customerOrDefault(Connection &db, int carino);

// Customers a user may see: sales staff type 1 their own, type 2 all, dealers their account.
inline constexpr const char *kVisible =
    "(?1 = 2 OR (?1 = 1 AND c.SATICINO = ?2) OR (?1 IN (3, 4) AND c.CARINO = ?3))";

// Binds ?1..?3 of kVisible for the user.
void bindVisibility(Statement &q, const UserRow &u);

// Bounds of what a caller may ask for; more is a mistake (or an attack), answered 400 with the reason.
inline constexpr double kMostQuantity = 1000000;
inline constexpr double kMostPrice = 1000000000;

void requireRange(double value, double lowest, double highest, const char *what);
void requireRates(const std::array<double, 4> &rates);

// The priced columns a basket or an order line stores, in the order bindPricedLine binds them: as
// "A = ?, B = ?" for an UPDATE and as "A, B" for an INSERT.
extern const char *const kPricedLineUpdate;
extern const char *const kPricedLineColumns;
inline constexpr int kPricedLineCount = 14;
// What a stored line's price is computed from, and reading it from column `first` of a query that
// selects kPricedLineStored there.
extern const char *const kPricedLineStored;
inline constexpr int kPricedLineStoredCount = 9;
Line readPricedLine(Statement &q, int first);
// Binds the line's priced columns from parameter `first`; returns the parameter after them.
int bindPricedLine(Statement &q, int first, const Line &l);

// A byte stream result: its length, then the bytes.
boost::json::array streamResult(const QByteArray &bytes);
Answer tableResult(Statement &q, const std::vector<ColumnSpec> &columns);

// The account's balance from its statement, rounded to the kuruş.
double balanceOf(Connection &db, int carino);
// Debt older than the payment term: the balance minus what was invoiced within the term.
double overdueOf(Connection &db, int carino, int vade, const QDate &day);

// The columns of a basket line, and of an order line (the basket's, without the tick, and more).
// Built at first use, so no file's statics wait for another's.
const std::vector<ColumnSpec> &basketColumns();
const std::vector<ColumnSpec> &orderLineColumns();

} // namespace appserver
