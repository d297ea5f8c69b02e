#pragma once

// Raw-wire helpers for the tests that attack the reference server from outside.

#include "appserver/appserver.h"

#include <boost/json.hpp>
#include <httplib.h>

#include <QString>

#include <memory>
#include <string>

namespace wire {

// A DataSnap REST caller that keeps its session: the first call opens it, later ones send it back.
class Caller
{
public:
    Caller(const std::string &host, int port);

    // POST of TServerMethods1.<method> with the _parameters array (JSON text); status 0 when no answer came.
    struct Answer
    {
        int status = 0;
        std::string body;
        boost::json::value json() const;
    };
    Answer call(const std::string &method, const std::string &parameters);
    // BuyukGetir for the computer ID in this session; the record's JSON object (null when unknown).
    boost::json::value login(const std::string &computerId);

    const std::string &session() const { return m_session; }
    void setSession(std::string id) { m_session = std::move(id); }
    httplib::Client &client() { return *m_client; }

private:
    std::unique_ptr<httplib::Client> m_client;
    std::string m_session;
};

// A session record as the client marshals it, with the given user and account.
std::string record(int sirano, int carino);

// A server on a free loopback port over the database file, seeded with stockCount stocks when new,
// that logs nothing.
appserver::ServerOptions quietOptions(const QString &databasePath, int stockCount);

// A loopback port nobody listens on now.
int freePort();
// A blocking loopback socket to the port (with a small receive buffer when given); -1 on failure.
int connectTo(int port, int receiveBuffer = 0);
// Sends all of text; false when the connection is gone.
bool sendAll(int fd, const std::string &text);
// What arrives within the milliseconds (until the server closes or the time is up).
std::string receiveFor(int fd, int milliseconds);
// True when the server ends the connection within the milliseconds (reads up to that point are dropped).
bool closedWithin(int fd, int milliseconds);

} // namespace wire
