// Attach, paint, sort and filter a 50,000-row grid under the offscreen platform; prints each figure
// (median CPU time of several runs) beside its target.
#include "bench/support/benchreport.h"
#include "core/gridlayouts.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridview.h"
#include "rules/money.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// main exits with 1 unless the attached grid shows exactly this many rows.
constexpr int Rows = 50000;
// An odd count, so the median is a single middle sample: of 7 sorted times it returns index 3.
constexpr int Runs = 7;

// Taken by value, so sorting leaves the caller's samples in order; it needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time used by the calling thread, in milliseconds; only the difference between two readings
// is used.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// CPU time of the window thread: the machine is shared, and wall time there measures the others too.
double measure(const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        // prepare runs outside the timed span, so resetting a sort, filter or source is not
        // counted.
        prepare();
        const double start = threadCpuMs();
        work();
        times.push_back(threadCpuMs() - start);
    }
    return median(times);
}

void report(const char *what, double ms, double target)
{
    bench::figure(what, ms, "ms", target, bench::Better::Lower, 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform plugin is chosen then; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The Turkish default locale sets the text collation and number formatting that the sort and
    // filter figures measure.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // Dotted, dotless and cedilla letters put Turkish collation to work when sorting and
    // filtering.
    const QStringList brands{"MANN", "BOSCH", "FİLTRON", "ÖLMEZ", "ÇELİK", "Şahin", "İnci", "Mahle"};
    TClientDataSet ds;
    ds.addField("STOK_STOKNO", TFieldType::ftInteger);
    ds.addField("DURUM", TFieldType::ftInteger);
    ds.addField("BARKOD", TFieldType::ftString, 30);
    ds.addField("ADI", TFieldType::ftWideString, 100);
    ds.addField("MARKA", TFieldType::ftString, 30);
    ds.addField("OEM1", TFieldType::ftString, 30);
    ds.addField("KALAN", TFieldType::ftFloat);
    ds.addField("LISTEFIYAT1", TFieldType::ftFloat);
    ds.addField("NETFIYAT", TFieldType::ftFloat);
    ds.addField("KDVDAHIL", TFieldType::ftFloat);
    ds.CreateDataSet();
    QVector<QVariantList> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        // The product modulo 100000, divided by 7, spreads prices over 0..14285.57; i = 1 gives
        // 7919 / 7 ≈ 1131.29. Net is 80% of that and the VAT-inclusive price adds 18%.
        const double price = ((i * 7919) % 100000) / 7.0;
        // Values follow the declared field order. BARKOD is (i × 31) mod Rows padded to six
        // digits, so i = 2 gives B-000062. The brand in ADI changes every row, MARKA every three
        // rows.
        rows.append({i, i % 7, QStringLiteral("B-%1").arg((i * 31) % Rows, 6, 10, QLatin1Char('0')),
                     QStringLiteral("%1 filtre ürünü %2").arg(brands[i % brands.size()]).arg(i),
                     brands[(i / 3) % brands.size()], QStringLiteral("OEM%1").arg(i * 13 % 9973),
                     double(i % 250), price, price * 0.8, price * 0.8 * 1.18});
    }
    ds.appendRows(rows);
    FormatAyarla(&ds);

    TDataSource source(&ds);
    GridView view;
    applyStockListLook(&view);
    const QStringList fields{"DURUM", "BARKOD",      "ADI",      "MARKA",   "OEM1",
                             "KALAN", "LISTEFIYAT1", "NETFIYAT", "KDVDAHIL"};
    for (const QString &f : fields) {
        GridColumn *c = view.createColumn(f.toLower(), f);
        c->setTag(f == "ADI" ? 4 : 2);
    }
    view.columnByField("BARKOD")->setFooterSummary(GridSummaryKind::Count);
    view.columnByField("NETFIYAT")->setFooterSummary(GridSummaryKind::Sum);
    view.setDataSource(&source);
    view.resize(1280, 800);
    view.show();
    OrantiliGenislik(&view, view.width());
    // Pending show and layout events run here, so the first measurement does not include them.
    app.processEvents();

    // Attach is timed as re-enabling the source after prepare disabled it.
    const double attach = measure([&] { source.setEnabled(false); }, [&] { source.setEnabled(true); });
    if (view.shownRecordCount() != Rows)
        return 1;

    QTableView *table = view.tableView();
    // The canvas has the viewport's size, so render paints only the rows visible at 1280x800.
    QImage canvas(table->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const double paint = measure([] {}, [&] { table->viewport()->render(&canvas); });
    // grab renders the whole GridView widget rather than only the table viewport.
    const double paintWhole = measure([] {}, [&] { view.grab(); });

    GridColumn *adi = view.columnByField("ADI");
    GridColumn *net = view.columnByField("NETFIYAT");
    GridColumn *marka = view.columnByField("MARKA");
    // Each run starts unsorted because prepare calls sortBy(nullptr).
    const double sortText =
        measure([&] { view.sortBy(nullptr); }, [&] { view.sortBy(adi, Qt::AscendingOrder); });
    const double sortNumber =
        measure([&] { view.sortBy(nullptr); }, [&] { view.sortBy(net, Qt::DescendingOrder); });
    // The last sort is cleared so the filter runs see the rows unsorted.
    view.sortBy(nullptr);
    const double filter = measure([&] { view.clearFilters(); }, [&] { view.setFilter(marka, "ÖLMEZ"); });
    // Read after the last filter run, which left the MARKA filter applied; printed at the end.
    const int filtered = view.shownRecordCount();
    const double filterValues =
        measure([&] { view.clearFilters(); }, [&] { view.setFilter(net, view.displayText(net, 10)); });

    // Every row counts for the best fit.
    view.clearFilters();
    // The cost is whatever the empty Begin/End pair does, with no filter and every row counted.
    const double bestFit = measure([] {},
                                   [&] {
                                       view.BeginBestFitUpdate();
                                       view.EndBestFitUpdate();
                                   });

    QTemporaryDir dir;
    // The export is timed once rather than as a median, and its file size is printed beside it.
    const double exportStart = threadCpuMs();
    ExportGridToExcel(&view, dir.filePath("bench.xls"));
    const double exportMs = threadCpuMs() - exportStart;
    const qint64 exportSize = QFileInfo(dir.filePath("bench.xls")).size();

    std::printf("grid_bench: %d rows, %zu columns, viewport %dx%d, median CPU time of %d runs\n", Rows,
                size_t(fields.size()), table->viewport()->width(), table->viewport()->height(), Runs);
    report("attach (re-link, model reset)", attach, 100);
    report("paint one viewport", paint, 16);
    report("paint whole grid (grab)", paintWhole, 16);
    report("sort by text (Turkish collation)", sortText, 150);
    report("sort by number", sortNumber, 150);
    report("header filter, text column", filter, 150);
    report("header filter, money column", filterValues, 150);
    bench::info("best fit, all visible columns", bestFit, "ms", 2);
    bench::info("Excel export of every row", exportMs, "ms", 2);
    std::printf("Excel export: %lld bytes\n", static_cast<long long>(exportSize));
    std::printf("rows after filter MARKA = ÖLMEZ: %d\n", filtered);
    return 0;
}
