#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace appserver {

// What one connection may cost the server. cpp-httplib gives a connection its worker thread for its
// whole life and bounds only each single read, so a client sending a byte now and then, or never,
// would hold a thread for as long as it liked; these deadlines hold for the whole wait.
struct ConnectionLimits
{
    // An idle keep-alive connection (or a new one that sends nothing) is closed after this.
    std::chrono::milliseconds idle{std::chrono::seconds(5)};
    // The request line and headers must have arrived within this after their first byte.
    std::chrono::milliseconds header{std::chrono::seconds(5)};
    // The whole request, body included, within this after its first byte.
    std::chrono::milliseconds request{std::chrono::seconds(30)};
    // The answer must have been taken by the client within this, plus a second for every answerRate
    // bytes written: a large list reaches a slow line, a client that does not read is let go.
    std::chrono::milliseconds answer{std::chrono::seconds(10)};
    std::size_t answerRate = 16 * 1024;
    std::size_t headerBytes = 64 * 1024;
    std::size_t bodyBytes = 2 * 1024 * 1024;
    std::size_t requestsPerConnection = 1000;
};

struct ServerOptions
{
    QString databasePath;
    QString host = QStringLiteral("127.0.0.1");
    int port = 9090; // 0 picks a free port
    // Stock items of a new database: 3,000 for the demo, 200,000 for benchmarks.
    int stockCount = 3000;
    QDate today = QDate::currentDate();
    // A computer ID the server does not know is registered to this user at its first login.
    QString autoRegisterUser;
    // A DataSnap session ends after this many seconds without a request.
    int sessionTimeoutSeconds = 1200;
    // Both given: the port speaks HTTPS only (PEM files).
    QString certFile;
    QString keyFile;
    // "USER:PASSWORD": a request opening a session must carry these HTTP Basic credentials. Empty: none.
    QString basicAuth;
    // The time sessions expire by; empty is the steady clock (tests move their own).
    std::function<std::chrono::steady_clock::time_point()> clock;
    ConnectionLimits limits;
    // Every call but the login is checked against the user the session's login (BuyukGetir) bound:
    // its own account, or the accounts sales staff act for. Off, a call is answered as the session
    // record it carries says. The executable turns it on (--no-authorize keeps it off); in-process it is
    // off unless asked for, as tests play several users in one process, which shares one session.
    bool authorize = false;
    // Calls of BuyukGetir one address may make per minute (it hands out a user's record).
    int loginsPerMinute = 120;
    // Sessions alive at once; when full, sessions without a login idle for a minute make room, else 503.
    int mostSessions = 100000;
    // One line per call; empty writes to standard error.
    std::function<void(const QString &)> log;
};

// The reference application server: TServerMethods1 over DataSnap REST and the web pages,
// on one port, answering from an SQLite database that is created and seeded when new.
// It draws pictures and PDFs, so the process needs a QGuiApplication (the offscreen platform will do).
class AppServer
{
public:
    explicit AppServer(ServerOptions options);
    ~AppServer();
    AppServer(const AppServer &) = delete;
    AppServer &operator=(const AppServer &) = delete;

    // Opens the database and starts serving on a thread of its own; false with errorString() on failure.
    bool start();
    void stop();

    int port() const;
    // DataSnap sessions opened since start.
    int sessionCount() const;
    // Registers a computer ID to a user (name as stored, upper case); false when there is no such user.
    bool registerComputer(const QString &computerId, const QString &userName);
    // Rows of a read-only query on the server's database, for checks and tools.
    QList<QVariantList> query(const QString &sql, const QVariantList &binds = {}) const;
    QString errorString() const;
    const ServerOptions &options() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace appserver
