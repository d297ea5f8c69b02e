/*
 * Load-tests the application server's basket calls with many concurrent clients. BasketLoad builds
 * an in-process AppServer from a database path with port 0, and start must succeed before run,
 * which reads the server's port and queries it. run empties SEPET and keeps a number of idle
 * connections open, then releases logged-in client threads together to call SepetEkle2 and
 * SepetVer2 for a number of rounds. Each client times its own calls, while the server's log lines
 * are parsed into per-method timings. The result carries wall and CPU seconds, failures, stored
 * rows and the idle connections' reopen count.
 */
#include "basketload.h"

#include "appserver/database.h"
#include "wireclient.h"

#include <QRegularExpression>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace wire {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps this many idle connections open to the port until stopped, opening a new one for each the
// server closes, as a client holding connections would.
class IdleConnections
{
public:
    // Every connection is opened before the watcher thread starts, so keep never runs while m_fds
    // is still being filled.
    IdleConnections(int port, int count) : m_port(port)
    {
        for (int i = 0; i < count; ++i)
            m_fds.push_back(connectTo(port));
        m_thread = std::thread([this] { keep(); });
    }
    // m_done ends the loop within one 50 ms poll; the descriptors are closed only after join,
    // since the thread may still be replacing them.
    ~IdleConnections()
    {
        m_done = true;
        m_thread.join();
        for (int fd : m_fds)
            ::close(fd);
    }
    int reopened() const { return m_reopened; }
    int open() const
    {
        return int(std::count_if(m_fds.begin(), m_fds.end(), [](int fd) { return fd >= 0; }));
    }

private:
    // Each pass polls all descriptors for up to 50 ms. A readable, hung-up or errored connection,
    // or a negative entry, is closed if open and replaced by a new connection, and each
    // replacement counts one reopen.
    void keep()
    {
        std::vector<pollfd> polls;
        while (!m_done) {
            polls.clear();
            for (int fd : m_fds)
                polls.push_back({fd, POLLIN, 0});
            ::poll(polls.data(), polls.size(), 50);
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (polls[i].fd < 0 || (polls[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    if (m_fds[i] >= 0)
                        ::close(m_fds[i]);
                    m_fds[i] = connectTo(m_port);
                    ++m_reopened;
                }
            }
        }
    }

    const int m_port;
    std::vector<int> m_fds;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_reopened{0};
    std::thread m_thread;
};

// User plus system CPU time of the whole process, the in-process server included: 1 s 600000 µs
// user and 0 s 500000 µs system gives 2.1 s.
double processCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

// Takes values by value, so sorting leaves the caller's vector unchanged, and an empty input gives
// 0. The index is p*(n-1) rounded by adding 0.5, clamped to the last element: for 10 values and p
// 0.95 it is 9.05, truncated to 9, the largest value.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

BasketLoad::BasketLoad(const QString &databasePath, int stockCount)
{
    m_options.databasePath = databasePath;
    m_options.port = 0;
    m_options.stockCount = stockCount;
    m_options.loginsPerMinute = 1000;
    m_options.authorize = true;
    // Collects log lines of the form TServerMethods1.<method> <ms> ms per method; the mutex keeps
    // these appends apart from run clearing and copying the map.
    m_options.log = [this](const QString &line) {
        static const QRegularExpression form(QStringLiteral("^TServerMethods1\\.(\\w+) ([0-9.]+) ms"));
        const QRegularExpressionMatch m = form.match(line);
        if (m.hasMatch()) {
            std::lock_guard lock(m_logMutex);
            m_serverMs[m.captured(1)].push_back(m.captured(2).toDouble());
        }
    };
}

BasketLoad::~BasketLoad() = default;

bool BasketLoad::start()
{
    m_server = std::make_unique<appserver::AppServer>(m_options);
    return m_server->start();
}

QString BasketLoad::errorString() const
{
    return m_server ? m_server->errorString() : QString();
}

BasketLoadResult BasketLoad::run(int clients, int rounds, int idleCount)
{
    BasketLoadResult result;
    const int port = m_server->port();
    // Row number of the user named MUDUR, sent in every SepetEkle2 call.
    const int mudur = m_server->query(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'MUDUR'"))
                          .value(0)
                          .value(0)
                          .toInt();
    {
        // Scoped so that this connection is released before the load starts.
        appserver::Connection db(m_options.databasePath, false);
        db.execScript("DELETE FROM SEPET");
    }
    {
        std::lock_guard lock(m_logMutex);
        m_serverMs.clear();
    }
    // The idle connections stay open for the whole run and close when idle goes out of scope at
    // return.
    IdleConnections idle(port, idleCount);
    result.idleOpen = idle.open();

    std::mutex m;
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // Each client logs in, counts itself ready and then spins until go, so all clients start
        // their calls together after every login.
        threads.emplace_back([&, t] {
            Caller c("127.0.0.1", port);
            if (c.login("DEMO-MUDUR").is_null())
                ++failures;
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Clients share the 20 carino values 101 to 120, so clients t and t+20 use the same
            // basket; stokno is unique per client and round, and t 2 with 5 rounds uses 1011 to
            // 1015.
            const int carino = 101 + t % 20;
            std::vector<double> mine;
            for (int r = 0; r < rounds; ++r) {
                const int stokno = 1001 + t * rounds + r;
                auto started = Clock::now();
                auto a = c.call("SepetEkle2", "[" + record(mudur, carino) + "," + std::to_string(carino) +
                                                  "," + std::to_string(stokno) + ",\"\",\"\",1,18,0,0," +
                                                  std::to_string(mudur) + ",0,0,0,0]");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                // SepetEkle2 counts as a failure unless its body is exactly a result array holding
                // 1.
                if (a.status != 200 || a.body != R"({"result":[1]})")
                    ++failures;
                started = Clock::now();
                a = c.call("SepetVer2", "[" + std::to_string(carino) + "]");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (a.status != 200)
                    ++failures;
            }
            std::lock_guard lock(m);
            result.basketMs.insert(result.basketMs.end(), mine.begin(), mine.end());
        });
    }
    while (ready < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Timing and CPU measurement start only once every client is ready, so logins are left out.
    const auto started = Clock::now();
    const double cpuBefore = processCpuSeconds();
    go = true;
    for (std::thread &t : threads)
        t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.cpuSeconds = processCpuSeconds() - cpuBefore;
    result.failures = failures;
    result.idleReopened = idle.reopened();
    // Rows left in SEPET, which was emptied at the start of this run.
    result.linesStored =
        m_server->query(QStringLiteral("SELECT COUNT(*) FROM SEPET")).value(0).value(0).toInt();
    // The lock stays held until return while the server timings are copied.
    std::lock_guard lock(m_logMutex);
    result.serverMs = m_serverMs;
    return result;
}

} // namespace wire
