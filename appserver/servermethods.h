#pragma once

#include <boost/json.hpp>

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace appserver {

class ConnectionPool;
class Connection;

// Who calls, as the DataSnap session knows it.
struct Access
{
    // Calls are checked against the session's user; off, they are answered as the records they carry say.
    bool enforce = false;
    // The user the session's login bound (0: no login in this session) and the computer ID it gave.
    int user = 0;
    QString computerId;
    // Set by a login (BuyukGetir): the active user registered for the computer ID, 0 when none.
    std::optional<int> loggedIn;
    QString loggedInComputer;
};

// The server class TServerMethods1: every method the client calls, answered from the database. The
// handlers live in methods/, one file per subject.
class ServerMethods
{
public:
    explicit ServerMethods(ConnectionPool &pool);

    // An unknown computer ID asking BuyukGetir is registered to this user (upper-cased name).
    void setAutoRegisterUser(const QString &userName) { m_autoRegisterUser = userName.toUpper(); }

    bool has(const std::string &method) const;
    // The answer body {"result":[...]} of a call; throws CallError for bad input.
    // With access.enforce, a call the session's user may not make throws Forbidden.
    std::string call(const std::string &method, const boost::json::array &parameters, Access &access);

private:
    ConnectionPool &m_pool;
    QString m_autoRegisterUser;
};

} // namespace appserver
