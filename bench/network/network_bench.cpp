// The client at the end of a real network: the instrumented client (bench/startup/ravla_timed) talks
// to the reference server through LatencyProxy, which delays every chunk by a fixed one-way time and
// a new connection by the TCP handshake's round trip. For one-way 0, 25 and 50 ms, each run in a
// fresh process, BAYI, 10,000 stock items:
//   login -> usable        the click on "Giriş" until the main window is usable (as startup_bench)
//   search                 "FILTRE" (every item) until the rows are shown
//   add to basket          double click on a found row until the new basket is shown, the time the
//                          window thread spends (the detail window's own wait for the user left out)
//   order send             "Evet" on the order confirmation until the basket is reloaded (the
//                          "sent" message's wait for the user left out)
// each as wall time (median of the runs) and as the requests and new connections the proxy saw
// (exact: the same every run).
//
// The search's figure above the 0 ms one is its round trip plus the growth of the work at both ends
// (the server's query, the client's parse and grid), which is what goes past one round trip: traced
// through the proxy, the request leaves the client in one go, the answer's last byte leaves the proxy
// one one-way time after the server wrote it and the client has it at once; with the delay on the
// request alone the same growth shows. It grows with the machine's other load (an idle wait lets
// other processes take the processor and its caches), so compare figures taken on a quiet machine.
//
//   network_bench [runs]
#include "bench/network/latencyproxy.h"
#include "bench/support/benchreport.h"
#include "bench/support/timedclient.h"
#include "core/identity.h"
#include "tests/support/appserverfixture.h"

#include <QGuiApplication>

#include <cstdio>
#include <map>

namespace {

struct Phase
{
    const char *name;
    QList<double> ms;
    int requests = -1;
    int connections = -1;
    bool countsVary = false;
};

struct Counts
{
    int requests;
    int connections;
};

Counts between(const LatencyProxy &proxy, const TimedClientRun &run, const QString &from, const QString &to)
{
    const qint64 a = run.marks.value(from);
    const qint64 b = run.marks.value(to);
    return {proxy.requestsBetween(a, b), proxy.connectionsBetween(a, b)};
}

void keep(Phase &phase, double ms, Counts counts)
{
    phase.ms << ms;
    if (phase.requests >= 0 && (phase.requests != counts.requests || phase.connections != counts.connections))
        phase.countsVary = true;
    phase.requests = std::max(phase.requests, counts.requests);
    phase.connections = std::max(phase.connections, counts.connections);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    AppServerFixture server(10000);
    if (!server.isRunning() || !server.registerComputer(BilgisayarIdAl(), QStringLiteral("BAYI"))) {
        bench::failed("login to usable at 25 ms one-way", "reference server did not start");
        return 1;
    }
    std::printf(
        "network_bench: reference server in-process (10,000 items) behind a latency proxy, %d runs per "
        "delay\n",
        runs);

    std::map<int, std::map<QString, Phase>> phases;
    const QList<int> delays{0, 25, 50};
    bool warmedUp = false;
    for (int delay : delays) {
        LatencyProxy proxy("127.0.0.1", server.port(), std::chrono::milliseconds(delay));
        if (!proxy.isListening()) {
            bench::failed("latency proxy", "could not listen");
            return 1;
        }
        auto &p = phases[delay];
        for (int i = warmedUp ? 1 : 0; i <= runs; ++i) {
            const TimedClientRun run = runTimedClient(
                QStringLiteral("127.0.0.1"), proxy.port(),
                {QStringLiteral("--search"), QStringLiteral("FILTRE"), QStringLiteral("--order")});
            if (!run.ok || !run.marks.contains(QStringLiteral("order-done"))) {
                std::printf("one-way %d ms, run %d failed: %s\n", delay, i, qPrintable(run.error));
                bench::failed("network scenario", "the client failed, see above");
                return 1;
            }
            if (i == 0) { // the first start of all reads the program and the server's data from disk
                warmedUp = true;
                continue;
            }
            const Counts login = between(proxy, run, QStringLiteral("clicked"), QStringLiteral("usable"));
            const Counts search =
                between(proxy, run, QStringLiteral("search"), QStringLiteral("basket-shown"));
            const Counts basket =
                between(proxy, run, QStringLiteral("dblclick"), QStringLiteral("basket-shown"));
            const Counts order =
                between(proxy, run, QStringLiteral("order-confirmed"), QStringLiteral("order-done"));
            const double searchMs = run.values.value(QStringLiteral("search-ms"));
            const double basketMs =
                run.ms(QStringLiteral("dblclick"), QStringLiteral("detail-shown")) +
                run.ms(QStringLiteral("detail-confirmed"), QStringLiteral("basket-shown"));
            const double orderMs =
                run.ms(QStringLiteral("order-confirmed"), QStringLiteral("order-answered")) +
                run.ms(QStringLiteral("message-closed"), QStringLiteral("order-done"));
            const Counts searchOnly =
                between(proxy, run, QStringLiteral("search"), QStringLiteral("dblclick"));
            keep(p[QStringLiteral("login")], run.ms(QStringLiteral("clicked"), QStringLiteral("usable")),
                 login);
            keep(p[QStringLiteral("search")], searchMs, searchOnly);
            keep(p[QStringLiteral("basket")], basketMs, basket);
            keep(p[QStringLiteral("order")], orderMs, order);
            Q_UNUSED(search);
            std::printf("  one-way %2d ms run %d: login->usable %.0f ms (%d requests, %d connections), "
                        "search %.0f ms "
                        "(%d rows; %d, %d), add to basket %.0f ms (%d, %d), order send %.0f ms (%d, %d)\n",
                        delay, i, run.ms(QStringLiteral("clicked"), QStringLiteral("usable")), login.requests,
                        login.connections, searchMs, int(run.values.value(QStringLiteral("rows"))),
                        searchOnly.requests, searchOnly.connections, basketMs, basket.requests,
                        basket.connections, orderMs, order.requests, order.connections);
            if (delay == 25 && i == 1) {
                const qint64 a = run.marks.value(QStringLiteral("clicked"));
                const qint64 b = run.marks.value(QStringLiteral("order-done"));
                std::printf("  what went over the network at 25 ms, from the click to the order's basket:\n");
                for (const LatencyProxy::Request &r : proxy.requests()) {
                    if (r.ns >= a && r.ns <= b)
                        std::printf("    %7.0f ms  connection %2d  %s\n", (r.ns - a) / 1e6, r.connection,
                                    r.line.c_str());
                }
            }
        }
    }

    const double rtt = 50;
    for (int delay : delays) {
        auto &p = phases[delay];
        const std::string at = " (" + std::to_string(delay) + " ms one-way)";
        const Phase &login = p[QStringLiteral("login")];
        const Phase &search = p[QStringLiteral("search")];
        const Phase &basket = p[QStringLiteral("basket")];
        const Phase &order = p[QStringLiteral("order")];
        if (delay == 25) {
            bench::figure("login -> usable" + at, median(login.ms), "ms", 900, bench::Better::Lower, 0);
            bench::figure("  round trips: requests + new connections", login.requests + login.connections, "",
                          12, bench::Better::Lower, 0);
            bench::figure("search 10,000 rows, above the 0 ms figure" + at,
                          median(search.ms) - median(phases[0][QStringLiteral("search")].ms), "ms", 1.5 * rtt,
                          bench::Better::Lower, 0);
            bench::figure("  search: requests", search.requests, "", 1, bench::Better::Lower, 0);
            bench::figure("  search: new connections", search.connections, "", 0, bench::Better::Lower, 0);
            bench::info("add to basket, window thread" + at, median(basket.ms), "ms", 0);
            bench::figure("  add to basket: round trips (requests + new connections)",
                          basket.requests + basket.connections, "", 4, bench::Better::Lower, 0);
            bench::info("  add to basket, above the 0 ms figure, in round trips",
                        (median(basket.ms) - median(phases[0][QStringLiteral("basket")].ms)) / rtt, "", 2);
            bench::info("order send -> basket reloaded" + at, median(order.ms), "ms", 0);
            bench::figure("  order send: new connections", order.connections, "", 0, bench::Better::Lower, 0);
            bench::info("  order send: requests", order.requests, "", 0);
        } else {
            bench::info("login -> usable" + at, median(login.ms), "ms", 0);
            bench::info("  login: requests", login.requests, "", 0);
            bench::info("  login: new connections", login.connections, "", 0);
            bench::info("search 10,000 rows" + at, median(search.ms), "ms", 0);
            bench::info("add to basket, window thread" + at, median(basket.ms), "ms", 0);
            bench::info("order send -> basket reloaded" + at, median(order.ms), "ms", 0);
        }
        for (const Phase *phase : {&login, &search, &basket, &order}) {
            if (phase->countsVary)
                std::printf("note: the counts of %s varied between runs at %d ms; the largest is shown\n",
                            phase == &login    ? "login"
                            : phase == &search ? "search"
                            : phase == &basket ? "add to basket"
                                               : "order send",
                            delay);
        }
    }
    return 0;
}
