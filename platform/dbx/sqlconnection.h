#pragma once

#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Client;
}

// How the client reaches a server beyond its host and port.
struct DSServerSettings
{
    QString scheme = QStringLiteral("http"); // "http" or "https"; https never falls back to http
    // The REST path under the server's root, "datasnap/rest/"; empty: DatasnapContext + "rest/".
    QString restContext;
    // A PEM file of certificates trusted besides the system's store (a distributor's own CA).
    QString caFile;
    // HTTP Basic credentials for the server's authentication manager; none when user is empty.
    QString user;
    QString password;
};

class TSQLConnection;

namespace dsserver {
// Settings per server address (host and port as the connection names them). The program registers
// its built-in server at start; a test registers a server it started. Unknown addresses: plain http.
void setSettings(const QString &host, int port, const DSServerSettings &settings);
DSServerSettings settings(const QString &host, int port);
// The DataSnap session id the process holds for that server; empty before the first answer.
std::string sessionId(const QString &host, int port);
// The call that bound the session to its user (the login), sent again first in the new session that
// replaces an expired one: a server that checks calls against the session's login would refuse
// the rest. Runs on the connection whose call met the expiry.
using SessionLogin = std::function<void(TSQLConnection &)>;
void setSessionLogin(const QString &host, int port, SessionLogin login);
} // namespace dsserver

// A DataSnap client connection over HTTP/1.1 or HTTPS (REST transport).
//
// Open() connects and asks the server for its platform name; Close() drops the socket.
// post() is the transport the server-method command uses; it raises EDBXError for
// every transport failure and every answer other than 200.
// Every request carries the server's session id (Pragma: dssession=...): the process keeps one per
// server, shared by every connection and clone, so a run costs the server one session. A call
// refused with 403 SessionExpired (the server refuses before running anything) is sent once more
// in a new session, after the session's login when one is registered (dsserver::setSessionLogin).
// One thread at a time: background work uses its own CloneConnection().
class TSQLConnection
{
public:
    TSQLConnection();
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    QString ConnectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name) { m_connectionName = name; }
    QString DriverName() const { return m_driverName; }
    void setDriverName(const QString &name) { m_driverName = name; }
    bool LoginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }

    const QMap<QString, QString> &Params() const { return m_params; }
    QString param(const QString &name) const { return m_params.value(name); }
    void setParam(const QString &name, const QString &value);

    QString HostName() const { return param(QStringLiteral("HostName")); }
    void setHostName(const QString &host) { setParam(QStringLiteral("HostName"), host); }
    int Port() const { return param(QStringLiteral("Port")).toInt(); }
    void setPort(int port) { setParam(QStringLiteral("Port"), QString::number(port)); }

    // Open takes an idle kept-alive connection to the same server when there is one, and then skips
    // the handshake when that server answered within the last few seconds.
    void Open();
    // Leaves the socket to the next Open of any connection to that server when its last exchange
    // ended with a whole answer; otherwise closes it.
    void Close();
    // The caller stopped waiting for this connection's call: its socket is never pooled again.
    void Abandon();
    bool Connected() const { return m_connected; }
    std::unique_ptr<TSQLConnection> CloneConnection() const;

    // Time-outs in milliseconds; tests shorten the read time-out to reach it quickly.
    int connectTimeout() const { return m_connectTimeoutMs; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }

    // "/datasnap/rest/": the registered REST context, else the DatasnapContext param + "rest/".
    std::string restPath() const;
    // One request/answer exchange on the open connection; returns the body of a 200 answer.
    std::string post(const std::string &path, const std::string &body);
    std::string get(const std::string &path);

private:
    std::string exchange(bool isPost, const std::string &path, const std::string &body);
    std::unique_ptr<httplib::Client> newClient() const;
    void requireOpen() const;
    QString where() const;

    QString m_connectionName;
    QString m_driverName;
    bool m_loginPrompt = false;
    QMap<QString, QString> m_params;
    int m_connectTimeoutMs = 5000;
    int m_readTimeoutMs = 60000;
    bool m_connected = false;
    // The registered login is running on this connection after an expiry (it is not repeated within).
    bool m_renewingLogin = false;
    std::unique_ptr<httplib::Client> m_client;
    DSServerSettings m_settings;
    unsigned m_generation = 0;
    // The last exchange ended with a whole answer: the socket may serve another request.
    std::atomic<bool> m_clean{false};
    std::atomic<bool> m_abandoned{false};
};
