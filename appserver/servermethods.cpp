/*
 * Dispatches a named client call. The method is looked up in a table filled once from every
 * subject, and its parameters are checked against the method's kinds. A pooled connection is then
 * leased, and when the session enforces access, the caller is authorized against the method's
 * rules before the handler runs. The handler gets a MethodContext holding the leased connection,
 * the pool's writer, the auto-register user name and the access record, and its Answer becomes the
 * response body.
 */
#include "appserver/servermethods.h"

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/wire.h"

#include <optional>

namespace json = boost::json;

namespace appserver {

namespace {

// Every subject's methods, entered once at the first call.
const MethodTable &methods()
{
    // A function-local static, so the table is built once, with the language serializing
    // concurrent first calls.
    static const MethodTable table = [] {
        MethodTable t;
        addSessionMethods(t);
        addAccountMethods(t);
        addCatalogueMethods(t);
        addBasketMethods(t);
        addOrderMethods(t);
        addReportMethods(t);
        addNoticeMethods(t);
        addPictureMethods(t);
        return t;
    }();
    return table;
}

} // namespace

ServerMethods::ServerMethods(ConnectionPool &pool) : m_pool(pool) {}

bool ServerMethods::has(const std::string &method) const
{
    return methods().find(method) != nullptr;
}

namespace {

// The account a numbered row belongs to, or nothing when there is no such row.
std::optional<int> accountOf(Connection &db, char rule, int number)
{
    // Each rule letter names the table whose row number the parameter carries. Any other letter,
    // in practice 'b' from authorize, looks up an order line by STOKHAR_NO.
    const char *sql = nullptr;
    switch (rule) {
    case 'r':
        sql = "SELECT CARINO FROM SIPARIS WHERE IDNO = ?";
        break;
    case 'f':
        sql = "SELECT CARINO FROM EKSTRE WHERE IDNO = ?";
        break;
    case 'p':
        // A virtual POS record has no account of its own; it is reached through its statement row.
        sql = "SELECT e.CARINO FROM SANALPOS p JOIN EKSTRE e ON e.IDNO = p.IDNO WHERE p.SIRANO = ?";
        break;
    case 'l':
        sql = "SELECT CARINO FROM SEPET WHERE SIRANO = ?";
        break;
    default:
        sql = "SELECT CARINO FROM SIPARISSATIR WHERE STOKHAR_NO = ?";
        break;
    }
    Statement q(db, sql);
    q.bind(1, number);
    if (!q.step())
        return std::nullopt;
    return q.columnInt(0);
}

// Refuses the call unless the session's user may make it with these parameters. The records a client
// sends say who it claims to be; only the login of the session says who it is.
void authorize(Connection &db, const std::string &method, const char *rules, const CallArgs &a,
               const Access &access)
{
    // The login call runs before any user is bound to the session, so it is never checked here.
    if (method == "BuyukGetir")
        return;
    if (access.user == 0)
        throw Forbidden(method + ": önce giriş yapılmalı (oturumda giriş yok)");
    const std::optional<UserRow> u = findUser(db, access.user);
    if (!u || u->aktif != 1)
        throw Forbidden(method + ": oturumun kullanıcısı artık etkin değil");
    auto refuse = [&](std::size_t i, const char *what) {
        throw Forbidden(method + ": " + std::to_string(i + 1) + ". parametre: " + what);
    };
    auto mayActForAccount = [&](int carino) {
        const std::optional<CustomerRow> c = findCustomer(db, carino);
        return c && mayActFor(*u, *c);
    };
    // The rules string has one letter per parameter position, read up to its terminating nul. A
    // position whose letter the switch does not know is not checked.
    for (std::size_t i = 0; rules[i]; ++i) {
        switch (rules[i]) {
        case 'o': {
            const TSonucBilgisi s = a.session(i);
            if (s.Sirano() != u->sirano)
                refuse(i, "oturumun kullanıcısı değil");
            // An account number of 0 in the record is not checked; a nonzero one is.
            if (s.CARINO() != 0 && !mayActForAccount(s.CARINO()))
                refuse(i, "bu cari için yetki yok");
            break;
        }
        case 'c':
            if (!mayActForAccount(a.integer(i)))
                refuse(i, "bu cari için yetki yok");
            break;
        case 'z':
            // Like 'c', except that 0 passes, for calls where no account is given.
            if (a.integer(i) != 0 && !mayActForAccount(a.integer(i)))
                refuse(i, "bu cari için yetki yok");
            break;
        case 'u':
            if (a.integer(i) != u->sirano)
                refuse(i, "oturumun kullanıcısı değil");
            break;
        case 't':
            if (a.integer(i) != u->tipi)
                refuse(i, "oturumun kullanıcı tipi değil");
            break;
        case 'k':
            // The computer ID must equal, as exact text, the one the session's login gave.
            if (a.text(i) != access.computerId)
                refuse(i, "oturumun bilgisayarı değil");
            break;
        case 'r':
        case 'f':
        case 'p':
        case 'l':
        case 'b':
            // A row number that finds no row is let through here. Only an existing row whose
            // account the user may not act for is refused.
            if (const std::optional<int> carino = accountOf(db, rules[i], a.integer(i)))
                if (!mayActForAccount(*carino))
                    refuse(i, "bu cari için yetki yok");
            break;
        default:
            break;
        }
    }
}

} // namespace

std::string ServerMethods::call(const std::string &method, const json::array &parameters, Access &access)
{
    const Method *m = methods().find(method);
    if (!m)
        throw CallError("TServerMethods1." + method + " diye bir metot yok");
    // Count, kind and length of the parameters are checked before a connection is leased, so bad
    // input costs no database work.
    const CallArgs args(method, parameters, m->kinds);
    auto lease = m_pool.acquire();
    if (access.enforce)
        authorize(*lease, method, m->rules, args, access);
    MethodContext ctx{*lease, m_pool.writer(), m_autoRegisterUser, access};
    // A database fault is the server's own: it goes to the log, the caller hears a plain message.
    return m->handler(ctx, args).body();
}

} // namespace appserver
