// The reference server under load and killed while writing, on loopback.

#include "appserver/appserver.h"
#include "appserver/database.h"
#include "wireclient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Keeps this many idle connections open to the port until stopped, opening a new one for each the
// server closes, as a client holding connections would.
class IdleConnections
{
public:
    IdleConnections(int port, int count) : m_port(port)
    {
        for (int i = 0; i < count; ++i)
            m_fds.push_back(wire::connectTo(port));
        m_thread = std::thread([this] { keep(); });
    }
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
                    m_fds[i] = wire::connectTo(m_port);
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

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

class tst_AppServerLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manyClientsBesideIdleConnections();
    void killedWhileWritingKeepsWhatItAcknowledged();

private:
    QTemporaryDir m_dir;
};

void tst_AppServerLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// 128 clients in sessions of their own add to baskets and read them while 500 idle connections stand
// beside them; every call is answered. The latency of the basket calls is reported, not asserted:
// this machine's cores are shared.
void tst_AppServerLoad::manyClientsBesideIdleConnections()
{
    appserver::ServerOptions options;
    options.databasePath = m_dir.filePath(QStringLiteral("load.sqlite"));
    options.port = 0;
    options.stockCount = 3000;
    options.loginsPerMinute = 1000;
    options.authorize = true;
    std::mutex logMutex;
    std::map<QString, std::vector<double>> serverMs;
    options.log = [&](const QString &line) {
        static const QRegularExpression re(QStringLiteral("^TServerMethods1\\.(\\w+) ([0-9.]+) ms"));
        const auto m = re.match(line);
        if (m.hasMatch()) {
            std::lock_guard lock(logMutex);
            serverMs[m.captured(1)].push_back(m.captured(2).toDouble());
        }
    };
    appserver::AppServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const int port = server.port();
    const int mudur = server.query(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'MUDUR'"))
                          .value(0)
                          .value(0)
                          .toInt();

    {
        appserver::Connection db(options.databasePath, false);
        db.execScript("DELETE FROM SEPET");
    }
    IdleConnections idle(port, 500);
    QCOMPARE(idle.open(), 500);

    constexpr int clients = 128;
    constexpr int rounds = 10;
    std::mutex m;
    std::vector<double> basketMs;
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            wire::Caller c("127.0.0.1", port);
            if (c.login("DEMO-MUDUR").is_null())
                ++failures;
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const int carino = 101 + t % 20;
            std::vector<double> mine;
            for (int r = 0; r < rounds; ++r) {
                const int stokno = 1001 + t * rounds + r;
                auto started = Clock::now();
                auto a =
                    c.call("SepetEkle2", "[" + wire::record(mudur, carino) + "," + std::to_string(carino) +
                                             "," + std::to_string(stokno) + ",\"\",\"\",1,18,0,0," +
                                             std::to_string(mudur) + ",0,0,0,0]");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (a.status != 200 || a.body != R"({"result":[1]})")
                    ++failures;
                started = Clock::now();
                a = c.call("SepetVer2", "[" + std::to_string(carino) + "]");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (a.status != 200)
                    ++failures;
            }
            std::lock_guard lock(m);
            basketMs.insert(basketMs.end(), mine.begin(), mine.end());
        });
    }
    while (ready < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto started = Clock::now();
    const double cpuBefore = cpuSeconds();
    go = true;
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;

    qInfo("%d clients x %d basket calls beside 500 idle connections (%d reopened after the idle deadline): "
          "%.1f s; basket call p50 %.1f ms, p99 %.1f ms, max %.1f ms",
          clients, 2 * rounds, idle.reopened(), seconds, percentile(basketMs, 0.5),
          percentile(basketMs, 0.99), percentile(basketMs, 1.0));
    qInfo("CPU of the process (clients and server): %.2f s, %.3f ms a call", cpu,
          cpu * 1000 / (clients * rounds * 2));
    // Inside the server, from the request read to the answer made (waiting for a turn included).
    for (const auto &[name, ms] : serverMs)
        qInfo("in the server, %s: p50 %.2f ms, p99 %.2f ms, max %.2f ms", qPrintable(name),
              percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
    QCOMPARE(failures.load(), 0);
    QCOMPARE(int(basketMs.size()), clients * rounds * 2);
    QCOMPARE(server.query(QStringLiteral("SELECT COUNT(*) FROM SEPET")).value(0).value(0).toInt(),
             clients * rounds);
}

// kill -9 while eight clients add lines: every line the server acknowledged is in the database
// afterwards, and the file is sound.
void tst_AppServerLoad::killedWhileWritingKeepsWhatItAcknowledged()
{
    const QString path = m_dir.filePath(QStringLiteral("kill.sqlite"));
    {
        appserver::ServerOptions options = wire::quietOptions(path, 3000);
        appserver::AppServer seeded(options);
        QVERIFY(seeded.start());
    }
    const int port = wire::freePort();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(APPSERVER_EXECUTABLE),
                  {QStringLiteral("--db"), path, QStringLiteral("--port"), QString::number(port)});
    QVERIFY(process.waitForStarted());
    bool listening = false;
    for (int i = 0; i < 200 && !listening; ++i) {
        const int fd = wire::connectTo(port);
        listening = fd >= 0;
        if (listening)
            ::close(fd);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    QVERIFY(listening);

    constexpr int writers = 8;
    std::mutex m;
    std::set<std::pair<int, int>> acknowledged; // (account, stock)
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < writers; ++t) {
        threads.emplace_back([&, t] {
            wire::Caller c("127.0.0.1", port);
            const boost::json::value me = c.login("DEMO-MUDUR");
            const int mudur = me.is_object() ? int(me.at("FSirano").to_number<int>()) : 0;
            const int carino = 101 + t;
            for (int stokno = 1001; stokno <= 4000; ++stokno) {
                const auto a =
                    c.call("SepetEkle2", "[" + wire::record(mudur, carino) + "," + std::to_string(carino) +
                                             "," + std::to_string(stokno) + ",\"\",\"\",1,18,0,0," +
                                             std::to_string(mudur) + ",0,0,0,0]");
                if (a.status == 0)
                    break;
                if (a.status == 200 && a.body == R"({"result":[1]})") {
                    std::lock_guard lock(m);
                    acknowledged.insert({carino, stokno});
                }
            }
            ++done;
        });
    }
    // Kill once a good number of lines are acknowledged, while the writers are still at it.
    for (int i = 0; i < 400; ++i) {
        {
            std::lock_guard lock(m);
            if (acknowledged.size() >= 200)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    QCOMPARE(done.load(), 0);
    process.kill();
    QVERIFY(process.waitForFinished(10000));
    for (std::thread &t : threads)
        t.join();
    QVERIFY(acknowledged.size() >= 200);

    appserver::Connection db(path, false);
    appserver::Statement check(db.handle(), "PRAGMA integrity_check");
    QVERIFY(check.step());
    QCOMPARE(check.columnString(0), QStringLiteral("ok"));
    std::set<std::pair<int, int>> stored;
    appserver::Statement lines(db.handle(), "SELECT CARINO, STOKNO FROM SEPET");
    while (lines.step())
        stored.insert({lines.columnInt(0), lines.columnInt(1)});
    std::vector<std::pair<int, int>> lost;
    std::set_difference(acknowledged.begin(), acknowledged.end(), stored.begin(), stored.end(),
                        std::back_inserter(lost));
    qInfo("killed after %zu acknowledged lines; %zu stored", acknowledged.size(), stored.size());
    QVERIFY2(lost.empty(), qPrintable(QStringLiteral("%1 acknowledged lines lost").arg(lost.size())));
}

QTEST_MAIN(tst_AppServerLoad)
#include "tst_appserver_load.moc"
