// The quick order's search: 200 pasted lines (item codes typed in lower case with blanks for their
// dashes, OEM numbers as printed) found through the real window, from "Kodları Ara" until every line
// has its answer, against the reference server with 20,000 items (BAYI), directly and through
// bench/network's LatencyProxy at 25 ms one way. Target: under 10 s each. Also shown: the most
// searches under way at once (at most four), and the 200 adds of "Sepete Ekle" directly.
//
//   quickorder_bench [items]
#include "basket/basketcontroller.h"
#include "basket/quickorderwindow.h"
#include "bench/network/latencyproxy.h"
#include "bench/support/benchreport.h"
#include "server/proxim.h"
#include "tests/basket/baskethost.h"
#include "tests/support/appserverfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>

namespace {

QString pastedLines(const AppServerFixture &server)
{
    const QList<QVariantList> rows = server.query(
        QStringLiteral("SELECT BARKOD, OEM1 FROM STOK WHERE STOKNO % 97 = 0 ORDER BY STOKNO LIMIT 200"));
    QStringList lines;
    for (int i = 0; i < rows.size(); ++i) {
        QString code = rows[i][0].toString().toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
        if (i % 2 && !rows[i][1].toString().isEmpty())
            code = rows[i][1].toString();
        lines << QStringLiteral("%1;%2").arg(code).arg(1 + i % 5);
    }
    return lines.join(QLatin1Char('\n'));
}

struct Run
{
    double searchMs = -1;
    int peak = 0;
    int answered = 0;
    int found = 0;
};

Run searchOnce(BasketController &controller, const QString &text)
{
    QuickOrderWindow window(controller);
    window.show();
    window.findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))->setPlainText(text);
    QElapsedTimer clock;
    clock.start();
    window.search();
    while (window.searching() && clock.elapsed() < 60000)
        QTest::qWait(1);
    Run run;
    run.searchMs = double(clock.nsecsElapsed()) / 1e6;
    run.peak = window.peakLookups();
    using S = QuickOrderWindow::State;
    for (S s : window.states()) {
        run.answered += s != S::Searching ? 1 : 0;
        run.found += s == S::Found || s == S::Choose ? 1 : 0;
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const int stockCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    AppServerFixture server(stockCount);
    if (!server.isRunning()) {
        bench::failed("200 codes found", server.errorString().toStdString());
        return 1;
    }
    if (!server.registerComputer(QStringLiteral("BENCH-PC"), QStringLiteral("BAYI"))) {
        bench::failed("200 codes found", "no computer");
        return 1;
    }
    const QString text = pastedLines(server);

    const auto hostFor = [&](int port) {
        auto host = std::make_unique<BasketHost>(server.host(), port);
        TSQLConnection login;
        login.setHostName(server.host());
        login.setPort(server.port());
        login.Open();
        TServerMethods1Client proxy(login);
        host->sbilgi = *proxy.BuyukGetir(QStringLiteral("BENCH-PC"));
        login.Close();
        return host;
    };

    bool ok = true;
    {
        auto host = hostFor(server.port());
        BasketController controller(*host);
        const Run run = searchOnce(controller, text);
        std::printf("direct: %d of 200 lines answered, %d found, at most %d searches at once\n", run.answered,
                    run.found, run.peak);
        ok = bench::figure("200 codes found, direct", run.searchMs, "ms", 10000) && ok;
        ok = run.answered == 200 && ok;
        bench::figure("searches under way at once", run.peak, "", 4, bench::Better::Lower, 0);

        // The adds: one SepetEkle2 each, then one basket reload.
        QuickOrderWindow window(controller);
        window.show();
        window.findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))->setPlainText(text);
        window.search();
        while (window.searching())
            QTest::qWait(1);
        QElapsedTimer clock;
        clock.start();
        window.addToBasket();
        bench::info("200 lines added, direct", double(clock.nsecsElapsed()) / 1e6, "ms");
    }
    {
        LatencyProxy far("127.0.0.1", server.port(), std::chrono::milliseconds(25));
        auto host = hostFor(far.port());
        BasketController controller(*host);
        const Run run = searchOnce(controller, text);
        std::printf("25 ms one way: %d of 200 lines answered, %d found\n", run.answered, run.found);
        ok = bench::figure("200 codes found, 25 ms one way", run.searchMs, "ms", 10000) && ok;
        ok = run.answered == 200 && ok;
    }
    return ok ? 0 : 1;
}
