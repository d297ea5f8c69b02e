#pragma once

// Many clients adding to baskets and reading them while idle connections stand beside them: what the
// load test checks and the server's load benchmark times.

#include "appserver/appserver.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wire {

struct BasketLoadResult
{
    // Milliseconds of every basket call as its client saw it (SepetEkle2 and SepetVer2).
    std::vector<double> basketMs;
    // Inside the server per method, from the request read to the answer made.
    std::map<QString, std::vector<double>> serverMs;
    int failures = 0;
    int idleReopened = 0;
    int idleOpen = 0;
    int linesStored = 0;
    double seconds = 0;
    // CPU of the whole process over the run: clients and server.
    double cpuSeconds = 0;
};

// The server's options for a load run over the database file: sessions bound by login, a login rate
// that lets every client in, and a log that keeps the server-side times.
class BasketLoad
{
public:
    BasketLoad(const QString &databasePath, int stockCount);
    ~BasketLoad();

    bool start();
    QString errorString() const;
    // clients (at most 200) log in as DEMO-MUDUR, each on an account of 20, then add rounds stocks
    // one by one, reading the basket after each; idle connections stay open all the while.
    BasketLoadResult run(int clients, int rounds, int idle);

private:
    appserver::ServerOptions m_options;
    std::unique_ptr<appserver::AppServer> m_server;
    std::mutex m_logMutex;
    std::map<QString, std::vector<double>> m_serverMs;
};

// The value below which the share p of the values lie (p in 0..1).
double percentile(std::vector<double> values, double p);

} // namespace wire
