// The reference server under load, on loopback: 128 clients in sessions of their own add to baskets
// and read them (closed loop, each sends its next call when the last is answered) while 500 idle
// connections stand beside them. The clients share the process, and so its cores, with the server.
// Target: basket calls p99 within 100 ms. A first run warms the server and is not counted; the
// figures pool the calls of the three runs after it.
#include "basketload.h"
#include "bench/support/benchreport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    constexpr int clients = 128;
    constexpr int rounds = 10;
    constexpr int idle = 500;
    QTemporaryDir dir;
    wire::BasketLoad load(dir.filePath(QStringLiteral("load.sqlite")), 3000);
    if (!dir.isValid() || !load.start()) {
        bench::failed("basket call p99, 128 clients beside 500 idle connections",
                      "server did not start: " + load.errorString().toStdString());
        return 1;
    }
    double loadAverage[1] = {0};
    if (getloadavg(loadAverage, 1) == 1)
        std::printf("load average before the runs: %.2f\n", loadAverage[0]);

    load.run(clients, rounds, idle);
    std::vector<double> basketMs;
    double seconds = 0;
    double cpu = 0;
    int failures = 0;
    for (int run = 0; run < 3; ++run) {
        const wire::BasketLoadResult r = load.run(clients, rounds, idle);
        std::printf("run %d: %.2f s, p50 %.1f ms, p99 %.1f ms, max %.1f ms, %d failed\n", run + 1, r.seconds,
                    wire::percentile(r.basketMs, 0.5), wire::percentile(r.basketMs, 0.99),
                    wire::percentile(r.basketMs, 1.0), r.failures);
        for (const auto &[name, ms] : r.serverMs)
            std::printf("   in the server, %s: p50 %.2f ms, p99 %.2f ms\n", qPrintable(name),
                        wire::percentile(ms, 0.5), wire::percentile(ms, 0.99));
        basketMs.insert(basketMs.end(), r.basketMs.begin(), r.basketMs.end());
        seconds += r.seconds;
        cpu += r.cpuSeconds;
        failures += r.failures;
    }
    const auto calls = double(basketMs.size());
    bench::figure("basket call p99, 128 clients beside 500 idle connections",
                  wire::percentile(basketMs, 0.99), "ms", 100);
    bench::info("basket call p50", wire::percentile(basketMs, 0.5), "ms");
    bench::info("basket calls answered a second", calls / seconds, "calls/s", 0);
    bench::info("CPU a call, clients and server", cpu * 1000 / calls, "ms", 3);
    bench::figure("basket calls failed", failures, "calls", 0, bench::Better::Lower, 0);
    if (getloadavg(loadAverage, 1) == 1)
        std::printf("load average after the runs: %.2f\n", loadAverage[0]);
    return 0;
}
