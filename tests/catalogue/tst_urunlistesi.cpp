/*
 * Drives the UrunListesi product-list tab for both Tur values against a ScriptedServer that
 * answers the list method with canned tables, and once against the AppServerFixture reference
 * server. Each test gets a fresh TestHost from init() and points its connection at the server's
 * port. It then builds the tab on a sheet, calls Goster() and waits on the yuklemeBitti signal,
 * whose first argument is true on success. The checks cover the busy state while loading, the row
 * count and caption after it, the request arguments, keeping old rows on failure, one load at a
 * time, the column set per Tur and user type, and handing a double-clicked row to the host's
 * basket.
 */
#include "catalogue/urunlistesi.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "server/proxim.h"
#include "tests/catalogue/testhost.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"

#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace {

// Column names with their numbers as tableJson takes them; rows() fills each row's values in this
// same order.
const std::vector<std::pair<std::string, int>> kColumns = {
    {"STOK_STOKNO", 6}, {"BARKOD", 26}, {"ESKIFIYAT", 7}, {"FIYAT", 7}, {"DURUM", 6}};

// Builds a server answer with n rows: STOK_STOKNO runs 100, 101, … and BARKOD is the quoted string
// K-0, K-1, …, while every row has the same prices 200.5 and 150 and status 6. With n = 0 the
// value list is empty, which the empty cases use.
std::string rows(int n)
{
    std::vector<std::vector<std::string>> values;
    for (int i = 0; i < n; ++i)
        values.push_back({std::to_string(100 + i), "\"K-" + std::to_string(i) + "\"", "200.5", "150", "6"});
    return resultOf(tableJson(kColumns, values));
}

std::string pathOf(UrunListesi::Tur tur)
{
    // Each Tur fetches from its own method, so a test's answers and request counts must use the
    // path of the Tur under test.
    return ScriptedServer::methodPath(tur == UrunListesi::Tur::Yeniler ? "YenilerVer2" : "KampanyaliVer2");
}

} // namespace

// Registers Tur with Qt's meta-type system so the data-driven tests can put it in QTest columns
// and QFETCH it.
Q_DECLARE_METATYPE(UrunListesi::Tur)

class TestUrunListesi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The Turkish locale makes the grids show numbers with a decimal comma and dot grouping,
        // which expected texts such as 200,50 assume.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The retry wait becomes a function that returns at once, so no test sleeps between
        // retries.
        setRetryWait([](int) {});
    }

    // A new host for each test function and data row, released in cleanup(), so captions, settings
    // and offered basket rows never carry over.
    void init() { m_host = std::make_unique<TestHost>(); }
    void cleanup() { m_host.reset(); }

    // Each row gives the Tur, the number of rows the server sends and the expected tab caption:
    // the count, an equals sign and the list's label. The empty rows check that a zero count is
    // still shown.
    void loads_data()
    {
        QTest::addColumn<UrunListesi::Tur>("tur");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new, 3 rows") << UrunListesi::Tur::Yeniler << 3 << QStringLiteral("3=Yeni Stoklar");
        QTest::newRow("new, empty") << UrunListesi::Tur::Yeniler << 0 << QStringLiteral("0=Yeni Stoklar");
        QTest::newRow("campaign, 2 rows")
            << UrunListesi::Tur::Kampanyali << 2 << QStringLiteral("2=Kampanyalı");
        QTest::newRow("campaign, empty")
            << UrunListesi::Tur::Kampanyali << 0 << QStringLiteral("0=Kampanyalı");
    }

    void loads()
    {
        QFETCH(UrunListesi::Tur, tur);
        QFETCH(int, count);
        QFETCH(QString, caption);
        ScriptedServer server;
        // answer() serves this response to every request on the path, so the second Goster below
        // gets it too.
        server.answer(pathOf(tur), {200, rows(count)});
        m_host->bagc.setPort(server.port());
        // CARINO 101 and customer type 3 are what the request body must carry: Yeniler sends only
        // [101], Kampanyali sends [101,3].
        m_host->sbilgi.setCARINO(101);
        m_host->sbilgi.setMusteriTipi(3);
        BusyIndicator busy;
        UrunListesi tab(tur, *m_host, m_host->sheet("syeniler"), &busy);
        QSignalSpy done(&tab, &UrunListesi::yuklemeBitti);
        // While the request is out, the tab reports loading, disables its grid and animates the
        // busy indicator; all three are checked before the event loop runs.
        tab.Goster();
        QVERIFY(tab.yukleniyor());
        QVERIFY(!tab.grid()->isEnabled());
        QVERIFY(busy.isAnimating());
        // done.wait runs the event loop until the reply is handled; after that the grid is enabled
        // again and the indicator stops.
        QVERIFY(done.wait(10000));
        QVERIFY(tab.grid()->isEnabled());
        QVERIFY(!busy.isAnimating());
        QCOMPARE(tab.grid()->shownRecordCount(), count);
        QCOMPARE(m_host->tabCaption(tab.tabSheet()), caption);
        const auto calls = server.requestsTo(pathOf(tur));
        QCOMPARE(calls.size(), size_t(1));
        const std::string args = tur == UrunListesi::Tur::Yeniler ? "[101]" : "[101,3]";
        QVERIFY2(calls[0].body.find(args) != std::string::npos, calls[0].body.c_str());
        // Shown again: fetched again.
        tab.Goster();
        QVERIFY(done.wait(10000));
        // A second request on the same path shows the tab does not reuse the earlier rows when
        // shown again.
        QCOMPARE(server.requestsTo(pathOf(tur)).size(), size_t(2));
    }

    void failureKeepsTheOldRows()
    {
        ScriptedServer server;
        // The first request gets four rows; answerOnce is used up after that, so every later
        // request gets the 500 error.
        server.answerOnce(pathOf(UrunListesi::Tur::Yeniler), {200, rows(4)});
        server.answer(pathOf(UrunListesi::Tur::Yeniler), {500, R"({"error":"Hata"})"});
        m_host->bagc.setPort(server.port());
        // A null busy indicator is accepted, and the tab then loads without one.
        UrunListesi tab(UrunListesi::Tur::Yeniler, *m_host, m_host->sheet("syeniler"), nullptr);
        QSignalSpy done(&tab, &UrunListesi::yuklemeBitti);
        tab.Goster();
        QVERIFY(done.wait(10000));
        DialogHelper dialogs;
        // The helper is armed before the failing load so the error dialog it raises is closed with
        // its Tamam button instead of blocking the test.
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        tab.Goster();
        QVERIFY(done.wait(10000));
        // The last yuklemeBitti carries false for the failed load.
        QCOMPARE(done.last().first().toBool(), false);
        QVERIFY(dialogs.waitForDialogs(1));
        QCOMPARE(dialogs.records().first().text, BaglantiHatasi);
        QCOMPARE(dialogs.records().first().title, QStringLiteral("Hata"));
        // The four rows from the first load, the caption built from them and an enabled grid all
        // remain after the failure.
        QCOMPARE(tab.grid()->shownRecordCount(), 4);
        QCOMPARE(m_host->tabCaption(tab.tabSheet()), QStringLiteral("4=Yeni Stoklar"));
        QVERIFY(tab.grid()->isEnabled());
    }

    void noOverlappingLoads()
    {
        ScriptedServer server;
        // The first answer is held back 300 ms, so the later Goster calls arrive while it is still
        // in flight.
        ScriptedServer::Answer slow{200, rows(2)};
        slow.delayMs = 300;
        server.answerOnce(pathOf(UrunListesi::Tur::Kampanyali), slow);
        server.answer(pathOf(UrunListesi::Tur::Kampanyali), {200, rows(5)});
        m_host->bagc.setPort(server.port());
        UrunListesi tab(UrunListesi::Tur::Kampanyali, *m_host, m_host->sheet("skampanyali"), nullptr);
        QSignalSpy done(&tab, &UrunListesi::yuklemeBitti);
        // Counted as each load ends: by the time the spy's wait returns the next load may have asked.
        std::vector<size_t> requestsAtEnd;
        connect(&tab, &UrunListesi::yuklemeBitti, this, [&] {
            requestsAtEnd.push_back(server.requestsTo(pathOf(UrunListesi::Tur::Kampanyali)).size());
        });
        // Three calls in a row: the first starts a load and the other two come while it runs.
        tab.Goster();
        tab.Goster();
        tab.Goster();
        QVERIFY(done.wait(10000));
        // The first load ended before the second started.
        QCOMPARE(requestsAtEnd.front(), size_t(1));
        // Right after the first load ends, a follow-up load is already running for the calls that
        // came during it.
        QVERIFY(tab.yukleniyor());
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 2);
        // Only two requests in all: the two extra calls led to one follow-up load, whose five rows
        // set the caption.
        QCOMPARE(server.requestsTo(pathOf(UrunListesi::Tur::Kampanyali)).size(), size_t(2));
        QCOMPARE(m_host->tabCaption(tab.tabSheet()), QStringLiteral("5=Kampanyalı"));
        QVERIFY(!tab.yukleniyor());
    }

    void campaignColumns()
    {
        ScriptedServer server;
        server.answer(pathOf(UrunListesi::Tur::Kampanyali), {200, rows(1)});
        m_host->bagc.setPort(server.port());
        UrunListesi tab(UrunListesi::Tur::Kampanyali, *m_host, m_host->sheet("skampanyali"), nullptr);
        QSignalSpy done(&tab, &UrunListesi::yuklemeBitti);
        tab.Goster();
        QVERIFY(done.wait(10000));
        GridView *grid = tab.grid();
        // Kampanyali builds 33 columns, two more than the 31 of Yeniler in newStockColumns.
        QCOMPARE(grid->columnCount(), 33);
        QCOMPARE(grid->columnByField("ESKIFIYAT")->headerText(), QStringLiteral("Liste Fiyatı"));
        QCOMPARE(grid->columnByField("FIYAT")->headerText(), QStringLiteral("Kampanyalı Fiyatı"));
        // The 200.5 and 150 from rows() are shown with two decimals and a comma under the Turkish
        // locale.
        QCOMPARE(grid->displayText(grid->columnByField("ESKIFIYAT"), 0), QStringLiteral("200,50"));
        QCOMPARE(grid->displayText(grid->columnByField("FIYAT"), 0), QStringLiteral("150,00"));
        // No icon for status 6 here.
        GridColumn *durum = grid->columnByField("DURUM");
        QVERIFY(durum->iconFor(6) == nullptr);
        // No fallback icon either, so a status without an icon of its own shows none.
        QVERIFY(durum->otherIcon().isNull());
        QCOMPARE(durum->iconFor(2)->description, QStringLiteral("Telefon Açınız"));
        QCOMPARE(durum->iconFor(5)->description, QStringLiteral("Tedarik Sürecinde"));
        // The row indicator column is hidden in this list.
        QVERIFY(!grid->rowIndicatorVisible());
    }

    void newStockColumns()
    {
        // No server and no Goster: the columns exist as soon as the tab is built.
        UrunListesi tab(UrunListesi::Tur::Yeniler, *m_host, m_host->sheet("syeniler"), nullptr);
        GridView *grid = tab.grid();
        QCOMPARE(grid->columnCount(), 31);
        QCOMPARE(grid->columnByField("FIYAT")->headerText(), QStringLiteral("Liste Fiyatı2"));
        QCOMPARE(grid->columnByField("INDIRIMYAZI")->headerText(), QStringLiteral("Indirim Oran"));
        // The K column shows an icon for 1 and none for 0.
        QVERIFY(grid->columnByField("K")->iconFor(0) == nullptr);
        QVERIFY(grid->columnByField("K")->iconFor(1) != nullptr);
        // INDIRIM is hidden and also kept out of column customization, so the user cannot bring it
        // back.
        QVERIFY(!grid->columnByField("INDIRIM")->Visible());
        QVERIFY(!grid->columnByField("INDIRIM")->VisibleForCustomization());
    }

    void userTypes_data()
    {
        QTest::addColumn<UrunListesi::Tur>("tur");
        QTest::addColumn<int>("tip");
        QTest::newRow("new 1") << UrunListesi::Tur::Yeniler << 1;
        QTest::newRow("new 4") << UrunListesi::Tur::Yeniler << 4;
        QTest::newRow("campaign 2") << UrunListesi::Tur::Kampanyali << 2;
        QTest::newRow("campaign 3") << UrunListesi::Tur::Kampanyali << 3;
    }

    void userTypes()
    {
        QFETCH(UrunListesi::Tur, tur);
        QFETCH(int, tip);
        UrunListesi tab(tur, *m_host, m_host->sheet("syeniler"), nullptr);
        // KullaniciTipiUygula is called directly, with no data loaded; the checks below read
        // column visibility only.
        tab.KullaniciTipiUygula(tip);
        GridView *grid = tab.grid();
        // Types 1 and 2 get KALAN, ALINANSIPARIS and VERILENSIPARIS both shown and offered for
        // customization; the other types get neither.
        const bool satisci = tip == 1 || tip == 2;
        for (const char *field : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            QCOMPARE(grid->columnByField(field)->Visible(), satisci);
            QCOMPARE(grid->columnByField(field)->VisibleForCustomization(), satisci);
        }
        // On the Yeniler list, type 4 also loses K and KAMPFIYAT, while the other type checked
        // here keeps them.
        if (tur == UrunListesi::Tur::Yeniler) {
            QCOMPARE(grid->columnByField("K")->Visible(), tip != 4);
            QCOMPARE(grid->columnByField("KAMPFIYAT")->Visible(), tip != 4);
            QCOMPARE(grid->columnByField("KAMPFIYAT")->VisibleForCustomization(), tip != 4);
        }
    }

    void referenceServerLists()
    {
        // A running reference server, so these checks use real data instead of rows().
        AppServerFixture server(300);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        m_host->bagc.setHostName(server.host());
        m_host->bagc.setPort(server.port());
        m_host->sbilgi.setCARINO(101);
        m_host->sbilgi.setMusteriTipi(3);
        for (UrunListesi::Tur tur : {UrunListesi::Tur::Yeniler, UrunListesi::Tur::Kampanyali}) {
            UrunListesi tab(tur, *m_host, m_host->sheet("syeniler"), nullptr);
            // The host records in offered each row the tab gives to the basket, as its field
            // values and its source.
            m_host->takeOffers(&tab);
            QSignalSpy done(&tab, &UrunListesi::yuklemeBitti);
            tab.Goster();
            QVERIFY(done.wait(20000));
            QCOMPARE(done.first().first().toBool(), true);
            QVERIFY(tab.dataSet()->RecordCount() > 0);
            // Each list must carry its own price field: LISTEFIYAT1 for Yeniler, ESKIFIYAT for
            // Kampanyali.
            const char *needed = tur == UrunListesi::Tur::Yeniler ? "LISTEFIYAT1" : "ESKIFIYAT";
            QVERIFY2(tab.dataSet()->FindField(needed), needed);
            // The basket gets the focused row with its stock number.
            tab.grid()->setFocusedRecord(0);
            // Emits the grid's double-click on row 0's BARKOD cell as a user double-click would.
            // The offered row must carry that row's stock number and the basket source of this
            // Tur.
            emit tab.grid()->recordDoubleClicked(0, tab.grid()->columnByField("BARKOD"));
            QCOMPARE(m_host->offered.last().first.value("STOK_STOKNO"),
                     tab.grid()->rawValue(tab.grid()->columnByField("STOK_STOKNO"), 0));
            QCOMPARE(m_host->offered.last().second,
                     tur == UrunListesi::Tur::Yeniler ? SepetKaynagi::Yeniler : SepetKaynagi::Kampanyali);
        }
    }

private:
    // Owned per test function; null between cleanup() and the next init().
    std::unique_ptr<TestHost> m_host;
};

QTEST_MAIN(TestUrunListesi)
#include "tst_urunlistesi.moc"
