// The reference server under load and killed while writing, on loopback.

#include "appserver/appserver.h"
#include "appserver/database.h"
#include "basketload.h"
#include "wireclient.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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
// this machine's cores are shared (bench/appserver times it against its target).
void tst_AppServerLoad::manyClientsBesideIdleConnections()
{
    constexpr int clients = 128;
    constexpr int rounds = 10;
    wire::BasketLoad load(m_dir.filePath(QStringLiteral("load.sqlite")), 3000);
    QVERIFY2(load.start(), qPrintable(load.errorString()));
    const wire::BasketLoadResult r = load.run(clients, rounds, 500);

    qInfo("%d clients x %d basket calls beside 500 idle connections (%d reopened after the idle deadline): "
          "%.1f s; basket call p50 %.1f ms, p99 %.1f ms, max %.1f ms",
          clients, 2 * rounds, r.idleReopened, r.seconds, wire::percentile(r.basketMs, 0.5),
          wire::percentile(r.basketMs, 0.99), wire::percentile(r.basketMs, 1.0));
    qInfo("CPU of the process (clients and server): %.2f s, %.3f ms a call", r.cpuSeconds,
          r.cpuSeconds * 1000 / (clients * rounds * 2));
    // Inside the server, from the request read to the answer made (waiting for a turn included).
    for (const auto &[name, ms] : r.serverMs)
        qInfo("in the server, %s: p50 %.2f ms, p99 %.2f ms, max %.2f ms", qPrintable(name),
              wire::percentile(ms, 0.5), wire::percentile(ms, 0.99), wire::percentile(ms, 1.0));
    QCOMPARE(r.idleOpen, 500);
    QCOMPARE(r.failures, 0);
    QCOMPARE(int(r.basketMs.size()), clients * rounds * 2);
    QCOMPARE(r.linesStored, clients * rounds);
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
