// The reference server through the client's own proxy, as the program talks to it.

#include "appserver/appserver.h"
#include "appserver/database.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/exception.h"
#include "server/proxim.h"
#include "tests/appserver/wireclient.h"
#include "tests/support/appserverfixture.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Returns the cell in the named column of one row. A column the table lacks gives an invalid
// QVariant, which reads as 0 or an empty string, so a misspelt name surfaces as a wrong value in a
// later compare, not as an error here.
QVariant cell(const DbxTable &t, int row, const char *column)
{
    const int c = t.columnIndex(QString::fromLatin1(column));
    if (c < 0)
        return QVariant();
    return t.value(row, c);
}

// Collects one column as ints, one entry per row in the table's own row order. Callers depend on
// that order: they compare against ordered expected lists and use indexOf to find the row of a
// given number.
QList<int> intColumn(const DbxTable &t, const char *column)
{
    QList<int> values;
    for (int r = 0; r < t.rowCount(); ++r)
        values << cell(t, r, column).toInt();
    return values;
}

// Rounds to two decimals, matching how the server's money columns are compared. For example, 7 *
// 1.234 = 8.638, which becomes 863.8, rounds to 864 and gives 8.64; std::round sends halves away
// from zero.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

} // namespace

// Exercises the reference server only through TServerMethods1Client over TSQLConnection. One
// AppServerFixture, and so one database, serves every test function, so state carries from test to
// test. That is why basket tests empty the basket first and why counts are checked against fresh
// queries instead of fixed numbers.
class tst_AppServerMethods : public QObject
{
    Q_OBJECT

private slots:
    // Starts the server once; if this fails, QtTest runs none of the later slots.
    void initTestCase();
    void login_data();
    void login();
    void addShowsTheLineInTheBasket();
    void changeAndDeleteALine();
    void aLineNumberIsNeverHandedOutTwice();
    void anOlderDatabaseStopsReusingLineNumbers();
    void anExpiredSessionLogsInAgain();
    void orderTakesTheTickedLines();
    void orderWithoutTickedLinesIsRefused();
    void statementRowsSumToTheBalance_data();
    void statementRowsSumToTheBalance();
    void invoiceTotalsMatchTheStatement();
    void streamsReportTheirSize_data();
    void streamsReportTheirSize();
    void searchTextIsTakenLiterally_data();
    void searchTextIsTakenLiterally();
    void campaignsDependOnTheUserType();
    void salesStaffSeeTheirCustomers();
    void openBalancesChange();
    void announcementsAndAdvertisements();
    void countersMatchTheLists();
    void mailIsStored();
    void eightClientsEditBasketsConcurrently();

private:
    // Each helper opens a fresh connection, so every login, basket wipe and search below runs on a
    // connection of its own rather than on the test's proxy.
    std::unique_ptr<TSQLConnection> connect() const;
    TSonucBilgisi login(const QString &computerId) const;
    void emptyBasket(const TSonucBilgisi &s) const;
    // Stock numbers of catalogue rows without a campaign, as the given user sees them.
    DbxTable search(const QString &text, const TSonucBilgisi &s) const;

    // Owned here and created in initTestCase; host(), port() and query() are read from it
    // throughout, so it must stay alive until the last slot has run.
    std::unique_ptr<AppServerFixture> m_server;
};

void tst_AppServerMethods::initTestCase()
{
    // Building the fixture is what brings the server up; isRunning and errorString report the
    // outcome.
    m_server = std::make_unique<AppServerFixture>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

std::unique_ptr<TSQLConnection> tst_AppServerMethods::connect() const
{
    // The caller owns the connection. A TServerMethods1Client built on it keeps a reference, so
    // the connection must outlive the proxy; the tests keep both as locals in the same scope for
    // this reason.
    auto c = std::make_unique<TSQLConnection>();
    c->setHostName(m_server->host());
    c->setPort(m_server->port());
    // The result of Open is not checked here; a connection that fails to open shows up at the
    // first proxy call.
    c->Open();
    return c;
}

TSonucBilgisi tst_AppServerMethods::login(const QString &computerId) const
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // BuyukGetir is the login call. An empty optional becomes a default-constructed TSonucBilgisi,
    // so callers always get a value whose fields they can read.
    const std::optional<TSonucBilgisi> s = proxy.BuyukGetir(computerId);
    if (!s)
        return TSonucBilgisi();
    return *s;
}

void tst_AppServerMethods::emptyBasket(const TSonucBilgisi &s) const
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Deletes every basket line of the session's account. Tests that count basket rows call this
    // first, because earlier slots leave lines behind in the shared database.
    proxy.SepetHepsiniSil(s);
}

DbxTable tst_AppServerMethods::search(const QString &text, const TSonucBilgisi &s) const
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Returns the whole StokAraGetir table, as the given user sees it. Callers read columns such
    // as K, STOK_STOKNO, NETFIYAT and the discount columns from it.
    return proxy.StokAraGetir(text, s);
}

void tst_AppServerMethods::login_data()
{
    QTest::addColumn<QString>("computerId");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("active");

    // Each row names a computer id and the login fields the server must return for it. Type and
    // account differ between dealers and sales staff, and "inactive" is known but has AKTIF 0.
    QTest::newRow("dealer") << "DEMO-BAYI" << true << "BAYI" << 3 << 101 << 1;
    QTest::newRow("dealer without campaigns") << "DEMO-BAYI2" << true << "BAYI2" << 4 << 102 << 1;
    QTest::newRow("sales staff") << "DEMO-PLASIYER" << true << "PLASIYER" << 1 << 0 << 1;
    QTest::newRow("sales staff with prices") << "DEMO-MUDUR" << true << "MUDUR" << 2 << 0 << 1;
    QTest::newRow("inactive") << "DEMO-PASIF" << true << "PASIF" << 3 << 103 << 0;
    // An unknown id still comes back as a result: Varmi is false, the id is echoed back, and name,
    // account and active are empty or zero.
    QTest::newRow("unknown computer") << "NO SUCH PC" << false << "" << 1 << 0 << 0;
    // This id exists only once the fixture has registered it, which happens inside login() just
    // before the call.
    QTest::newRow("registered by the fixture") << "TEST-PC-7" << true << "PLASIYER" << 1 << 0 << 1;
}

void tst_AppServerMethods::login()
{
    QFETCH(QString, computerId);
    QFETCH(bool, known);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, account);
    QFETCH(int, active);

    // Registration is done only for this row and only just before logging in, so the login proves
    // that a computer added at run time is recognised.
    if (computerId == QLatin1String("TEST-PC-7"))
        QVERIFY(m_server->registerComputer(computerId, QStringLiteral("PLASIYER")));
    const TSonucBilgisi s = login(computerId);
    QCOMPARE(s.Varmi(), known);
    QCOMPARE(s.BILGISAYARID(), computerId);
    // Every login, known or unknown, reports version 3.
    QCOMPARE(s.Version(), 3);
    QCOMPARE(s.ADI(), name);
    QCOMPARE(s.MusteriTipi(), type);
    QCOMPARE(s.CARINO(), account);
    QCOMPARE(s.AKTIF(), active);
    // Only known computers carry a password, a positive Sirano and a seller name; the unknown row
    // skips these checks.
    if (known) {
        QCOMPARE(s.SIFRE(), QStringLiteral("1234"));
        QVERIFY(s.Sirano() > 0);
        QVERIFY(!s.SaticiAdi().isEmpty());
    }
}

void tst_AppServerMethods::addShowsTheLineInTheBasket()
{
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    emptyBasket(s);
    const DbxTable stock = search(QStringLiteral("YAG FORD"), s);
    int row = 0;
    // Skips rows with K set, so the chosen stock has no campaign and its NETFIYAT is the price the
    // basket line should carry.
    while (row < stock.rowCount() && cell(stock, row, "K").toInt() != 0)
        ++row;
    QVERIFY(row < stock.rowCount());
    const int stokno = cell(stock, row, "STOK_STOKNO").toInt();
    const double net = cell(stock, row, "NETFIYAT").toDouble();

    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Only the quantity changes between calls. Every other argument comes from the chosen stock
    // row, so one stock is added several times over.
    auto add = [&](double quantity) {
        return proxy.SepetEkle2(s, s.CARINO(), stokno, cell(stock, row, "BARKOD").toString(),
                                cell(stock, row, "ADI").toString(), quantity, 18,
                                cell(stock, row, "FIYAT").toDouble(), cell(stock, row, "IND1").toDouble(),
                                s.Sirano(), 0, cell(stock, row, "IND2").toDouble(),
                                cell(stock, row, "IND3").toDouble(), cell(stock, row, "IND4").toDouble());
    };
    // SepetEkle2 returns 1 when a line is stored or extended.
    QCOMPARE(add(3), 1);
    DbxTable basket = proxy.SepetVer2(s.CARINO());
    QCOMPARE(basket.rowCount(), 1);
    QCOMPARE(cell(basket, 0, "STOKNO").toInt(), stokno);
    QCOMPARE(cell(basket, 0, "MIKTAR").toDouble(), 3.0);
    QCOMPARE(cell(basket, 0, "NETBIRIMFIYAT").toDouble(), net);
    // The line total is the quantity times the net unit price, rounded to cents. For example, a
    // net price of 12.5 gives 37.5.
    QCOMPARE(cell(basket, 0, "NETTUTAR").toDouble(), round2(3 * net));
    QCOMPARE(cell(basket, 0, "INDIRIMYAZI").toString(), cell(stock, row, "INDIRIMYAZI").toString());
    // A new line starts unticked (SEC 0) and records the dealer's name as VEREN.
    QCOMPARE(cell(basket, 0, "SEC").toInt(), 0);
    QCOMPARE(cell(basket, 0, "VEREN").toString(), QStringLiteral("BAYI"));

    // The same stock again adds to its line instead of making a second one.
    QCOMPARE(add(2), 1);
    // After 3 and then 2 of the same stock, there is still one row, and it holds 5.
    basket = proxy.SepetVer2(s.CARINO());
    QCOMPARE(basket.rowCount(), 1);
    QCOMPARE(cell(basket, 0, "MIKTAR").toDouble(), 5.0);

    // Nothing is added for a quantity of zero or a stock that does not exist.
    QCOMPARE(add(0), 0);
    QCOMPARE(
        proxy.SepetEkle2(s, s.CARINO(), 999999, QString(), QString(), 1, 18, 10, 0, s.Sirano(), 0, 0, 0, 0),
        0);
    // Both refused adds returned 0 and left the single existing line untouched.
    QCOMPARE(proxy.SepetVer2(s.CARINO()).rowCount(), 1);
}

void tst_AppServerMethods::changeAndDeleteALine()
{
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    emptyBasket(s);
    // Any stock matching "HAVA" will do, since only row 0 is used.
    const DbxTable stock = search(QStringLiteral("HAVA"), s);
    QVERIFY(stock.rowCount() > 0);
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const int stokno = cell(stock, 0, "STOK_STOKNO").toInt();
    QCOMPARE(proxy.SepetEkle2(s, s.CARINO(), stokno, QString(), QString(), 1, 18, 0, 0, s.Sirano(),
                              cell(stock, 0, "K").toInt(), 0, 0, 0),
             1);
    DbxTable basket = proxy.SepetVer2(s.CARINO());
    QCOMPARE(basket.rowCount(), 1);
    // SIRANO identifies the basket line. The update, the delete and the SEPETSILINEN lookup all
    // address the line by this number.
    const int sirano = cell(basket, 0, "SIRANO").toInt();
    const double unit = cell(basket, 0, "NETBIRIMFIYAT").toDouble();

    // The update changes only the quantity, to 7; unit price and first discount are taken back
    // from the stored line.
    QCOMPARE(proxy.SepetGuncelle2(s, s.CARINO(), 0, QString(), QString(), 7, 18,
                                  cell(basket, 0, "BIRIMFIYAT").toDouble(),
                                  cell(basket, 0, "INDIRIMORANI1").toDouble(), s.Sirano(), sirano, 0, 0, 0),
             1);
    basket = proxy.SepetVer2(s.CARINO());
    QCOMPARE(basket.rowCount(), 1);
    QCOMPARE(cell(basket, 0, "MIKTAR").toDouble(), 7.0);
    QCOMPARE(cell(basket, 0, "NETTUTAR").toDouble(), round2(7 * unit));
    // Tax is computed on the rounded net total and then rounded again. For example, a unit of 10
    // gives NETTUTAR 70 and VERGITUTARI 12.6.
    QCOMPARE(cell(basket, 0, "VERGITUTARI").toDouble(), round2(round2(7 * unit) * 0.18));

    // Another customer's session cannot change or delete this line.
    const TSonucBilgisi other = login(QStringLiteral("DEMO-BAYI2"));
    // The line number is right, but the session belongs to DEMO-BAYI2, so the server refuses with
    // 0.
    QCOMPARE(proxy.SepetGuncelle2(other, s.CARINO(), 0, QString(), QString(), 1, 18, 1, 0, other.Sirano(),
                                  sirano, 0, 0, 0),
             0);
    QCOMPARE(proxy.SepetSatirSil(other, sirano, QStringLiteral("x")), 0);

    // The text passed to the delete is kept as the deletion's note.
    QCOMPARE(proxy.SepetSatirSil(s, sirano, QStringLiteral("ABC-1 - silindi")), 1);
    QCOMPARE(proxy.SepetVer2(s.CARINO()).rowCount(), 0);
    // Reads the database directly through the fixture, bypassing the proxy, to see the row the
    // delete wrote into SEPETSILINEN.
    const auto note =
        m_server->query(QStringLiteral("SELECT ACIKLAMA FROM SEPETSILINEN WHERE SIRANO = ?"), {sirano});
    QCOMPARE(note.size(), 1);
    QCOMPARE(note.first().first().toString(), QStringLiteral("ABC-1 - silindi"));
}

// A client with an old grid names lines by number; a number must never come to mean another line,
// least of all another dealer's.
void tst_AppServerMethods::aLineNumberIsNeverHandedOutTwice()
{
    const TSonucBilgisi bayi = login(QStringLiteral("DEMO-BAYI"));
    const TSonucBilgisi other = login(QStringLiteral("DEMO-BAYI2"));
    emptyBasket(bayi);
    emptyBasket(other);
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Dealer 101's basket is empty, so after this add the basket has one row and row 0 is the new
    // line.
    QCOMPARE(proxy.SepetEkle2(bayi, bayi.CARINO(), 1201, QString(), QString(), 1, 18, 0, 0, bayi.Sirano(), 0,
                              0, 0, 0),
             1);
    const int deleted = cell(proxy.SepetVer2(bayi.CARINO()), 0, "SIRANO").toInt();
    // The line's number is freed here; the next add, by another dealer, must not receive it.
    QCOMPARE(proxy.SepetSatirSil(bayi, deleted, QStringLiteral("silindi")), 1);
    QCOMPARE(proxy.SepetEkle2(other, other.CARINO(), 1202, QString(), QString(), 1, 18, 0, 0, other.Sirano(),
                              0, 0, 0, 0),
             1);
    const int next = cell(proxy.SepetVer2(other.CARINO()), 0, "SIRANO").toInt();
    // A number equal to or below the deleted one would mean it can be handed out again.
    QVERIFY2(next > deleted, "the deleted line's number was handed out again");

    // The stale number reaches nothing: the other dealer's line keeps its mark.
    proxy.SepetSecimGuncelle(deleted, 1);
    // The tick aimed at the deleted number changed nothing: the other dealer's line is still 0.
    QCOMPARE(cell(proxy.SepetVer2(other.CARINO()), 0, "SEC").toInt(), 0);
    emptyBasket(other);
}

// Builds a database file with the server, rewrites its basket table the way an older file kept it,
// then restarts the server on that file. SQLite gives an INTEGER PRIMARY KEY without AUTOINCREMENT
// the current maximum plus one, so without extra care the next line would get 8. That number would
// collide with numbers already used by orders and deletions.
void tst_AppServerMethods::anOlderDatabaseStopsReusingLineNumbers()
{
    // A separate file, so the rewrite below leaves the fixture's database alone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sqlite"));
    {
        appserver::ServerOptions options = wire::quietOptions(path, 200);
        appserver::AppServer server(options);
        QVERIFY(server.start());
        // Stopped and destroyed before the file is rewritten, so no open connection competes with
        // the script.
        server.stop();
    }
    // The basket table as files made before kept it: numbers without AUTOINCREMENT, one line that
    // went into an order with number 900 and one deleted with 950.
    {
        appserver::Connection db(path, false);
        db.execScript(
            "PRAGMA foreign_keys=OFF; BEGIN;"
            "CREATE TABLE SEPET_ESKI AS SELECT * FROM SEPET WHERE 0;"
            "DROP TABLE SEPET;"
            "CREATE TABLE SEPET (SIRANO INTEGER PRIMARY KEY, CARINO INTEGER NOT NULL REFERENCES CARI, "
            "STOKNO INTEGER NOT NULL REFERENCES STOK, MIKTAR REAL NOT NULL, BIRIMFIYAT REAL NOT NULL, "
            "INDIRIMORANI1 REAL NOT NULL, INDIRIMORANI2 REAL NOT NULL, INDIRIMORANI3 REAL NOT NULL, "
            "INDIRIMORANI4 REAL NOT NULL, KAMPANYALI INTEGER NOT NULL, NETBIRIMFIYAT REAL NOT NULL, "
            "TUTAR REAL NOT NULL, INDIRIMTUTAR REAL NOT NULL, NETTUTAR REAL NOT NULL, KDV REAL NOT NULL, "
            "VERGITUTARI REAL NOT NULL, INDIRIMYAZI TEXT NOT NULL, SEC INTEGER NOT NULL DEFAULT 0, "
            "TARIH TEXT NOT NULL, SAAT TEXT NOT NULL, VERENIDNO INTEGER NOT NULL, VEREN TEXT NOT NULL, "
            "ACIKLAMA TEXT, UNIQUE (CARINO, STOKNO));"
            "DROP TABLE SEPET_ESKI;"
            "DELETE FROM sqlite_sequence WHERE name = 'SEPET';"
            "INSERT INTO SEPET VALUES (7, 101, 1005, 2, 10, 0, 0, 0, 0, 0, 10, 20, 0, 20, 18, 3.6, '', 1, "
            "'2026-01-02', '10:00:00', 1, 'BAYI', NULL);"
            "UPDATE SIPARISSATIR SET SIRANO = 900 WHERE STOKHAR_NO = (SELECT MAX(STOKHAR_NO) FROM "
            "SIPARISSATIR);"
            "INSERT INTO SEPETSILINEN (CARINO, SIRANO, TARIH) VALUES (101, 950, '2026-01-02');"
            "COMMIT;");
    }
    appserver::ServerOptions options;
    options.databasePath = path;
    // Port 0 lets the system choose a free port; server.port() then reports the port actually
    // bound.
    options.port = 0;
    // Swallows the server's log lines so the test output stays quiet.
    options.log = [](const QString &) {};
    appserver::AppServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The line of the older file is still there, with its number and its mark.
    QCOMPARE(server.query(QStringLiteral("SELECT SIRANO, STOKNO, SEC FROM SEPET")),
             (QList<QVariantList>{{qlonglong(7), qlonglong(1005), qlonglong(1)}}));
    TSQLConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(server.port());
    connection.Open();
    TServerMethods1Client proxy(connection);
    const std::optional<TSonucBilgisi> bayi = proxy.BuyukGetir(QStringLiteral("DEMO-BAYI"));
    QVERIFY(bayi.has_value());
    QCOMPARE(proxy.SepetEkle2(*bayi, bayi->CARINO(), 1006, QString(), QString(), 1, 18, 0, 0, bayi->Sirano(),
                              0, 0, 0, 0),
             1);
    const auto added = server.query(QStringLiteral("SELECT SIRANO FROM SEPET WHERE STOKNO = 1006"));
    QCOMPARE(added.size(), 1);
    // 950 is the highest number used in SEPET, order lines and deletions together, so any new
    // number must lie above it.
    QVERIFY2(added.first().first().toInt() > 950, "a number handed out before came back");
}

// A server that checks calls against the session's login refuses every call of a session that
// replaced an expired one, unless the client logs in again there first.
void tst_AppServerMethods::anExpiredSessionLogsInAgain()
{
    QTemporaryDir dir;
    // The server reads time only through the clock set below. Adding to this counter moves its
    // time forward without sleeping.
    std::atomic<qint64> now{0};
    appserver::ServerOptions options;
    options.databasePath = dir.filePath(QStringLiteral("expiry.sqlite"));
    options.port = 0;
    options.stockCount = 200;
    // With authorize set, the server checks each call against the session's login, and sessions
    // expire after sessionTimeoutSeconds of the injected clock.
    options.authorize = true;
    options.sessionTimeoutSeconds = 60;
    options.clock = [&now] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now.load()));
    };
    options.log = [](const QString &) {};
    appserver::AppServer server(options);
    QVERIFY(server.start());
    TSQLConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(server.port());
    connection.Open();
    TServerMethods1Client proxy(connection);
    // Logging in on the live session makes the next call allowed.
    QVERIFY(proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")).has_value());
    proxy.SepetVer2(101);

    // 61 seconds is past the 60-second timeout, so the session behind the proxy has expired. The
    // call runs on a replacement session that never logged in, and it throws.
    now += 61;
    QVERIFY_EXCEPTION_THROWN(proxy.SepetVer2(101), Exception);

    // Logging in again on the replacement session authorises it once more.
    QVERIFY(proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")).has_value());
    // Registers, for this host and port, a login that the client runs on its own whenever a
    // session is replaced. The next expiry then needs no explicit login.
    dsserver::setSessionLogin(connection.HostName(), connection.Port(), [](TSQLConnection &c) {
        TServerMethods1Client p(c);
        p.BuyukGetir(QStringLiteral("DEMO-BAYI"));
    });
    // Baseline for counting how many sessions the server has created.
    const int sessions = server.sessionCount();
    now += 61;
    // The session expired again. The call succeeds because the registered login ran first on the
    // new session, and exactly one session was added.
    proxy.SepetVer2(101);
    QCOMPARE(server.sessionCount(), sessions + 1);
    // The fresh session is still live, so no further session is created.
    proxy.SepetVer2(101);
    QCOMPARE(server.sessionCount(), sessions + 1);
}

void tst_AppServerMethods::orderTakesTheTickedLines()
{
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    emptyBasket(s);
    const DbxTable stock = search(QStringLiteral("YAKIT"), s);
    QVERIFY(stock.rowCount() >= 3);
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Quantities 1, 2 and 3 go into rows 0, 1 and 2. The KALAN check below depends on the basket
    // returning lines in this order.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(proxy.SepetEkle2(s, s.CARINO(), cell(stock, r, "STOK_STOKNO").toInt(), QString(), QString(),
                                  r + 1, 18, 0, 0, s.Sirano(), cell(stock, r, "K").toInt(), 0, 0, 0),
                 1);
    const DbxTable basket = proxy.SepetVer2(s.CARINO());
    QCOMPARE(basket.rowCount(), 3);
    // Only rows 0 and 2 are ticked; the order must take these two and leave row 1 in the basket.
    proxy.SepetSecimGuncelle(cell(basket, 0, "SIRANO").toInt(), 1);
    proxy.SepetSecimGuncelle(cell(basket, 2, "SIRANO").toInt(), 1);
    const QList<int> ticked{cell(basket, 0, "STOKNO").toInt(), cell(basket, 2, "STOKNO").toInt()};
    const double net = cell(basket, 0, "NETTUTAR").toDouble() + cell(basket, 2, "NETTUTAR").toDouble();

    // The note has a CR LF pair and non-ASCII letters, so the comparisons below show that both
    // survive the round trip unchanged.
    const QString note = QStringLiteral("Acil lütfen\r\nikinci satır");
    QVERIFY(proxy.SiparisKaydet(s, s.CARINO(), 1, 1, note, s.Sirano(), 1));

    const DbxTable orders = proxy.OncekiSiparisler(s.CARINO());
    QVERIFY(orders.rowCount() > 0);
    const int idno = cell(orders, 0, "IDNO").toInt(); // newest first
    QCOMPARE(cell(orders, 0, "DURUM").toString(), QStringLiteral("Alındı"));
    QCOMPARE(cell(orders, 0, "VERENINNOTU").toString(), note);
    // The order's net total is the sum of the two ticked lines' net totals, rounded to cents.
    QCOMPARE(cell(orders, 0, "NETTUTAR").toDouble(), round2(net));
    QCOMPARE(cell(orders, 0, "TARIH").toDate(), QDate::currentDate());

    const DbxTable lines = proxy.SiparisAyrintisi2(s.CARINO(), idno);
    QCOMPARE(intColumn(lines, "STOKNO"), ticked);
    // Each ordered line still has its whole basket quantity open: 1 for row 0 and 3 for row 2.
    QCOMPARE(intColumn(lines, "KALAN"), (QList<int>{1, 3}));

    const DbxTable left = proxy.SepetVer2(s.CARINO());
    QCOMPARE(left.rowCount(), 1);
    // Only the unticked middle line remains in the basket.
    QCOMPARE(cell(left, 0, "STOKNO").toInt(), cell(basket, 1, "STOKNO").toInt());

    const std::optional<TSiparisDipAyrinti> footer = proxy.SiparisAytintisiDip(0, idno);
    QVERIFY(footer.has_value());
    QCOMPARE(footer->Durumu(), QStringLiteral("Alındı"));
    QCOMPARE(footer->SizinMesaj(), note);
    QCOMPARE(footer->Veren(), QStringLiteral("BAYI"));
    QVERIFY(!footer->Kargo().isEmpty());
    // An order number that does not exist yields no footer at all, not an empty one.
    QVERIFY(!proxy.SiparisAytintisiDip(0, 987654).has_value());
}

void tst_AppServerMethods::orderWithoutTickedLinesIsRefused()
{
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    emptyBasket(s);
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Refused with an empty basket.
    QVERIFY(!proxy.SiparisKaydet(s, s.CARINO(), 1, 1, QString(), s.Sirano(), 1));
    QCOMPARE(proxy.SepetEkle2(s, s.CARINO(), 1001, QString(), QString(), 1, 18, 0, 0, s.Sirano(), 0, 0, 0, 0),
             1);
    // Still refused when the basket holds a line that is not ticked, and that line stays in the
    // basket.
    QVERIFY(!proxy.SiparisKaydet(s, s.CARINO(), 1, 1, QString(), s.Sirano(), 1));
    QCOMPARE(proxy.SepetVer2(s.CARINO()).rowCount(), 1);
}

void tst_AppServerMethods::statementRowsSumToTheBalance_data()
{
    QTest::addColumn<int>("carino");
    // One run of the test for each of five demo accounts.
    for (int carino : {101, 102, 107, 112, 120})
        QTest::addRow("%d", carino) << carino;
}

void tst_AppServerMethods::statementRowsSumToTheBalance()
{
    QFETCH(int, carino);
    // The manager's login is needed for CariAra further down, which lists every customer with its
    // balance.
    const TSonucBilgisi manager = login(QStringLiteral("DEMO-MUDUR"));
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const DbxTable statement = proxy.CariEkstreVer(carino);
    QVERIFY(statement.rowCount() > 3);
    double sum = 0;
    // Debits minus credits over every statement row. For example, debit 100, credit 40 and debit
    // 10 give 70.
    for (int r = 0; r < statement.rowCount(); ++r)
        sum += cell(statement, r, "BORC").toDouble() - cell(statement, r, "ALACAK").toDouble();

    const DbxTable customers = proxy.CariAra(manager, QString());
    const int row = intColumn(customers, "CARINO").indexOf(carino);
    QVERIFY(row >= 0);
    QCOMPARE(round2(sum), cell(customers, row, "TLBAKIYE").toDouble());
    // The last row's running balance equals the same sum, so BAKIYE accumulates row by row in
    // statement order.
    QCOMPARE(cell(statement, statement.rowCount() - 1, "BAKIYE").toDouble(), round2(sum));
}

void tst_AppServerMethods::invoiceTotalsMatchTheStatement()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const DbxTable statement = proxy.CariEkstreVer(101);
    int invoices = 0;
    int collections = 0;
    for (int r = 0; r < statement.rowCount(); ++r) {
        const QString kind = cell(statement, r, "TURADI").toString();
        const int idno = cell(statement, r, "IDNO").toInt();
        // Each invoice row is cross-checked against its own lines and its totals record.
        if (kind.contains(QLatin1String("Fatura"))) {
            const DbxTable lines = proxy.FaturaGetir(101, idno);
            const DbxTable totals = proxy.FaturaAltGetir(idno);
            QVERIFY(lines.rowCount() > 0);
            QCOMPARE(totals.rowCount(), 1);
            // An invoice row holds its amount in either the debit or the credit column, so adding
            // the two gives the amount whichever side it sits on.
            const double amount =
                cell(statement, r, "BORC").toDouble() + cell(statement, r, "ALACAK").toDouble();
            QCOMPARE(cell(totals, 0, "KDVDAHIL").toDouble(), amount);
            QCOMPARE(
                round2(cell(totals, 0, "TOPLAM").toDouble() - cell(totals, 0, "TOPLAMINDIRIM").toDouble()),
                cell(totals, 0, "MATRAH").toDouble());
            QCOMPARE(cell(lines, 0, "EVRAKNO").toString(), cell(statement, r, "EVRAK").toString());
            ++invoices;
        } else if (kind == QLatin1String("Tahsilat")) {
            const DbxTable rows = proxy.Tahsilat(idno);
            double sum = 0;
            for (int t = 0; t < rows.rowCount(); ++t)
                sum += cell(rows, t, "Tutar").toDouble();
            QCOMPARE(round2(sum), cell(statement, r, "ALACAK").toDouble());
            ++collections;
        }
    }
    // Both checks must have run at least once; an account with no invoice or no collection would
    // otherwise pass without testing anything.
    QVERIFY(invoices > 0);
    QVERIFY(collections > 0);
}

void tst_AppServerMethods::streamsReportTheirSize_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("magic");
    // Each row pairs a stream method with the leading bytes of the file format it must return:
    // JPEG, GIF, BMP or PDF.
    QTest::newRow("stock picture") << "ResimVer5" << QByteArray("\xFF\xD8\xFF", 3);
    QTest::newRow("banner") << "BannerResimVer" << QByteArray("GIF89a");
    QTest::newRow("top banner") << "BannerResimVer2" << QByteArray("GIF89a");
    QTest::newRow("bottom banner") << "BannerResimVer3" << QByteArray("BM");
    QTest::newRow("virtual POS receipt") << "SAnalPosPdfVer" << QByteArray("%PDF");
    QTest::newRow("customer summary report") << "RaporGetir6" << QByteArray("%PDF");
    QTest::newRow("all customers report") << "RaporGetir6All" << QByteArray("%PDF");
    QTest::newRow("purchase and sales report") << "RaporGetir7" << QByteArray("%PDF");
}

void tst_AppServerMethods::streamsReportTheirSize()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, magic);
    const TSonucBilgisi manager = login(QStringLiteral("DEMO-MUDUR"));
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // A day count from 1899-12-30, the form in which the date arguments are passed to the report
    // methods here. 1899-12-31, for instance, would be 1.
    const double today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    // The proxy writes the announced byte count into this out-parameter; -1 shows whether it was
    // ever set.
    qint64 size = -1;
    QByteArray bytes;
    if (method == QLatin1String("ResimVer5")) {
        // Takes any stock flagged as having a picture, so the request asks for an image that
        // exists.
        const auto rows = m_server->query(QStringLiteral("SELECT STOKNO FROM STOK WHERE RESIM = 1 LIMIT 1"));
        bytes = proxy.ResimVer5(rows.first().first().toInt(), size);
    } else if (method == QLatin1String("BannerResimVer")) {
        bytes = proxy.BannerResimVer(size);
    } else if (method == QLatin1String("BannerResimVer2")) {
        bytes = proxy.BannerResimVer2(size);
    } else if (method == QLatin1String("BannerResimVer3")) {
        bytes = proxy.BannerResimVer3(size);
    } else if (method == QLatin1String("SAnalPosPdfVer")) {
        const auto rows = m_server->query(QStringLiteral("SELECT IDNO FROM SANALPOS LIMIT 1"));
        // The virtual POS receipt is addressed by a number derived from the SANALPOS row's IDNO,
        // not by the IDNO itself.
        const int sirano = proxy.SanalposSiranoVer(rows.first().first().toInt());
        QVERIFY(sirano > 0);
        bytes = proxy.SAnalPosPdfVer(sirano, size);
    } else if (method == QLatin1String("RaporGetir6")) {
        bytes =
            proxy.RaporGetir(6, 6, manager.Sirano(), 101, QStringLiteral("MURAT KAYA"), today, today, size);
    } else if (method == QLatin1String("RaporGetir6All")) {
        // Account 0 with "." as the name is the form this test uses for the report over all
        // customers.
        bytes = proxy.RaporGetir(6, 6, manager.Sirano(), 0, QStringLiteral("."), today, today, size);
    } else {
        // A window of 200 days up to today, so the purchase and sales report covers more than one
        // day.
        bytes = proxy.RaporGetir(7, 7, manager.Sirano(), 101, QStringLiteral("MURAT KAYA"), today - 200,
                                 today, size);
    }
    // The proxy keeps the bytes only when their count equals the size the server announced.
    QVERIFY(size > 0);
    QCOMPARE(qint64(bytes.size()), size);
    QVERIFY(bytes.startsWith(magic));
}

void tst_AppServerMethods::searchTextIsTakenLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finds");
    // The first four texts would match rows, or change the database, if they were spliced into
    // SQL; taken literally, they find nothing.
    QTest::newRow("sql comment") << "' OR 1=1 --" << false;
    QTest::newRow("quote") << "'" << false;
    QTest::newRow("like wildcard") << "%" << false;
    QTest::newRow("statement") << "X'; DROP TABLE STOK; --" << false;
    QTest::newRow("group name") << "YAG" << true;
    QTest::newRow("turkish letters") << "yağ filtresi" << true;
    QTest::newRow("item code") << "RO-1000" << true;
    QTest::newRow("two words") << "hava ford" << true;
    QTest::newRow("two letters") << "RO" << true;
    // Stands for a real OEM number that the test fetches from the database below.
    QTest::newRow("oem number without blanks") << "OEMPROBE" << true;
}

void tst_AppServerMethods::searchTextIsTakenLiterally()
{
    QFETCH(QString, text);
    QFETCH(bool, finds);
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    // Row count of STOK before the search; an unchanged count afterwards shows that no text
    // dropped or altered the table.
    const auto before = m_server->query(QStringLiteral("SELECT COUNT(*) FROM STOK"));
    if (text == QLatin1String("OEMPROBE")) {
        // An OEM number printed with blanks is also found typed without them.
        const QString oem =
            m_server->query(QStringLiteral("SELECT OEM1 FROM STOK WHERE OEM1 LIKE '% %' LIMIT 1"))
                .first()
                .first()
                .toString();
        // The OEM number is sent without its blanks, so a match shows that the search ignores
        // blanks in stored OEM numbers.
        text = QString(oem).remove(QLatin1Char(' '));
    }
    const DbxTable rows = search(text, s);
    QCOMPARE(rows.rowCount() > 0, finds);
    // The IND1 column is present even when no rows match, so a client can read an empty result
    // with the same columns.
    QVERIFY(rows.columnIndex(QStringLiteral("IND1")) >= 0);
    QCOMPARE(m_server->query(QStringLiteral("SELECT COUNT(*) FROM STOK")), before);
}

void tst_AppServerMethods::campaignsDependOnTheUserType()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const TSonucBilgisi dealer = login(QStringLiteral("DEMO-BAYI"));
    // DEMO-BAYI has customer type 3, the type that receives campaigns in the seeded data.
    const DbxTable campaign = proxy.KampanyaliVer2(dealer.CARINO(), dealer.MusteriTipi());
    QVERIFY(campaign.rowCount() > 0);
    for (int r = 0; r < campaign.rowCount(); ++r) {
        QCOMPARE(cell(campaign, r, "K").toInt(), 1);
        // A campaign row is priced below its previous price, and no further discount applies, so
        // its net price equals its price.
        QVERIFY(cell(campaign, r, "FIYAT").toDouble() < cell(campaign, r, "ESKIFIYAT").toDouble());
        QCOMPARE(cell(campaign, r, "NETFIYAT").toDouble(), cell(campaign, r, "FIYAT").toDouble());
    }

    const TSonucBilgisi noCampaign = login(QStringLiteral("DEMO-BAYI2"));
    // The type-4 dealer gets no campaign rows.
    QCOMPARE(proxy.KampanyaliVer2(noCampaign.CARINO(), noCampaign.MusteriTipi()).rowCount(), 0);
    const DbxTable stock = proxy.StokAraGetir(QStringLiteral("FILTRE"), noCampaign);
    // More than 100 rows, so the checks below cover a broad slice of the catalogue; for this
    // dealer, no row is marked as a campaign row or has a campaign price.
    QVERIFY(stock.rowCount() > 100);
    for (int r = 0; r < stock.rowCount(); ++r) {
        QCOMPARE(cell(stock, r, "K").toInt(), 0);
        QCOMPARE(cell(stock, r, "KAMPFIYAT").toDouble(), 0.0);
    }
    const DbxTable news = proxy.YenilerVer2(dealer.CARINO());
    QVERIFY(news.rowCount() > 0);
    for (int r = 0; r < news.rowCount(); ++r)
        QCOMPARE(cell(news, r, "Y").toInt(), 1);
}

void tst_AppServerMethods::salesStaffSeeTheirCustomers()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const TSonucBilgisi sales = login(QStringLiteral("DEMO-PLASIYER"));
    // A sales staff login sees only the customers assigned to that seller.
    const DbxTable own = proxy.CariAra(sales, QString());
    QVERIFY(own.rowCount() > 0);
    for (int r = 0; r < own.rowCount(); ++r)
        QCOMPARE(cell(own, r, "SATICISI").toString(), QStringLiteral("MURAT KAYA"));
    const TSonucBilgisi manager = login(QStringLiteral("DEMO-MUDUR"));
    // A manager sees all 20 seeded customers.
    QCOMPARE(proxy.CariAra(manager, QString()).rowCount(), 20);
    // A lowercase "kaya" finds the customer whose seller is listed in uppercase, so the match
    // ignores case; it is the single account 101.
    const DbxTable found = proxy.CariAra(manager, QStringLiteral("kaya"));
    QCOMPARE(found.rowCount(), 1);
    QCOMPARE(cell(found, 0, "CARINO").toInt(), 101);
    QCOMPARE(proxy.CariAra(manager, QStringLiteral("' OR 1=1 --")).rowCount(), 0);

    // The basket counter and the basket state list agree; the state counters count orders.
    QCOMPARE(proxy.SepetSayisi(sales), proxy.CariSepetVer(sales, 1).rowCount());
    const std::optional<TTusSonuclari> counters = proxy.TusSonuclariVer(manager);
    QVERIFY(counters.has_value());
    const auto byState =
        m_server->query(QStringLiteral("SELECT DURUMKODU, COUNT(*) FROM SIPARIS GROUP BY 1"));
    // QMap::value returns 0 for a state that has no orders, which is what the counters should
    // report in that case.
    QMap<int, int> expected;
    for (const QVariantList &row : byState)
        expected[row.at(0).toInt()] = row.at(1).toInt();
    // The counters map to order states 3 to 7, in the order shown.
    QCOMPARE(counters->Onaylandi(), expected.value(3));
    QCOMPARE(counters->Goruldu(), expected.value(4));
    QCOMPARE(counters->ParcaliHazirlandi(), expected.value(5));
    QCOMPARE(counters->Hazirlandi(), expected.value(6));
    QCOMPARE(counters->SevkEdildi(), expected.value(7));
    for (int state = 2; state <= 7; ++state)
        QVERIFY(proxy.CariSepetVer(manager, state).rowCount() > 0);

    const DbxTable received =
        proxy.RaporAlinanSiparisler(manager, QDate(1899, 12, 30).daysTo(QDate::currentDate()) - 365,
                                    QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    QCOMPARE(received.rowCount(),
             m_server->query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")).first().first().toInt());
    // The range 0 to 80000 of date serials spans every seeded order.
    QVERIFY(proxy.RaporEnCokSatilanStoklar(manager, 0, 80000).rowCount() > 0);
}

void tst_AppServerMethods::openBalancesChange()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const TSonucBilgisi dealer = login(QStringLiteral("DEMO-BAYI"));
    DbxTable open = proxy.BakiyelerVer2(dealer.CARINO());
    // At least two open lines are needed: the first has its quantity and price changed, the second
    // is closed.
    QVERIFY(open.rowCount() >= 2);
    for (int r = 0; r < open.rowCount(); ++r)
        QVERIFY(cell(open, r, "KALAN").toDouble() > 0);
    const int first = cell(open, 0, "STOKHAR_NO").toInt();
    const int second = cell(open, 1, "STOKHAR_NO").toInt();

    // Sets the open quantity of the first line to 2.
    QCOMPARE(proxy.BakiyeDegistir(dealer, 0, 0, first, 2, 2, QString()), 1);
    open = proxy.BakiyelerVer2(dealer.CARINO());
    int row = intColumn(open, "STOKHAR_NO").indexOf(first);
    QVERIFY(row >= 0);
    QCOMPARE(cell(open, row, "KALAN").toDouble(), 2.0);
    // The ordered quantity is recomputed as what was delivered plus the new open 2.
    QCOMPARE(cell(open, row, "MIKTAR").toDouble(), cell(open, row, "TESLIMEDILEN").toDouble() + 2);

    // Only sales staff with price rights change prices.
    QCOMPARE(proxy.BakiyeFiyatDegistir(dealer, 0, 0, first, 2, 2, QString(), 100, 10), 0);
    TSonucBilgisi manager = login(QStringLiteral("DEMO-MUDUR"));
    // The manager's own account is 0, so the account is set to the dealer's before acting on that
    // dealer's line.
    manager.setCARINO(dealer.CARINO());
    QCOMPARE(proxy.BakiyeFiyatDegistir(manager, 0, 0, first, 2, 2, QString(), 200, 10), 1);
    open = proxy.BakiyelerVer2(dealer.CARINO());
    row = intColumn(open, "STOKHAR_NO").indexOf(first);
    QCOMPARE(cell(open, row, "BIRIMFIYAT").toDouble(), 200.0);
    // The unit price 200 with a 10 percent discount gives a net unit price of 200 * 0.9 = 180.
    QCOMPARE(cell(open, row, "NETBIRIMFIYAT").toDouble(), 180.0);
    // The original price is kept apart from the changed one.
    QVERIFY(cell(open, row, "ILKFIYAT").toDouble() != 200.0);

    // Closing the second line takes it off the open list but leaves it in the list of all orders.
    QCOMPARE(proxy.BakiyeDuzenle(dealer, 0, 0, second, 0, 0, QString()), 1);
    QCOMPARE(intColumn(proxy.BakiyelerVer2(dealer.CARINO()), "STOKHAR_NO").indexOf(second), -1);
    const DbxTable all = proxy.TumSiparislerVer(dealer.CARINO(), 0);
    QVERIFY(intColumn(all, "STOKHAR_NO").contains(second));
    const int stokno = cell(all, 0, "STOKNO").toInt();
    // Passing a stock number narrows the list of all orders to that stock; 0 lists every stock.
    const DbxTable one = proxy.TumSiparislerVer(dealer.CARINO(), stokno);
    QVERIFY(one.rowCount() > 0);
    for (int r = 0; r < one.rowCount(); ++r)
        QCOMPARE(cell(one, r, "STOKNO").toInt(), stokno);
}

void tst_AppServerMethods::announcementsAndAdvertisements()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const std::optional<TAcilisEkranlariki> all = proxy.AcilisEkranlarVer2();
    QVERIFY(all.has_value());
    // The opening screens list holds exactly five screens.
    QCOMPARE(all->Ekranlar().size(), std::size_t(5));
    QStringList targets;
    for (const TAcilisEkran &e : all->Ekranlar()) {
        targets << e.Arama();
        // Each picture arrives as a hex string of a JPEG file.
        QVERIFY(QByteArray::fromHex(e.Resim().toLatin1()).startsWith("\xFF\xD8\xFF"));
    }
    // Two of the screens lead to the campaign and new-products lists through these tags.
    QVERIFY(targets.contains(QStringLiteral("#KAMPANYA#")));
    QVERIFY(targets.contains(QStringLiteral("#YENİ#")));

    const int ads = proxy.AcilisReklamAdet();
    QCOMPARE(ads, 3);
    // Adverts are addressed by index from 0 to the count minus one.
    for (int i = 0; i < ads; ++i) {
        const std::optional<TAcilisEkran> ad = proxy.AcilisREklamVer(i);
        QVERIFY(ad.has_value());
        QVERIFY(!ad->Baslik().isEmpty());
    }
    // Indices just past either end yield nothing.
    QVERIFY(!proxy.AcilisREklamVer(ads).has_value());
    QVERIFY(!proxy.AcilisREklamVer(-1).has_value());
    // The scrolling text carries HTML markup.
    QVERIFY(proxy.KayanYaziGetir().contains(QLatin1String("<b>")));
}

void tst_AppServerMethods::countersMatchTheLists()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    const TSonucBilgisi dealer = login(QStringLiteral("DEMO-BAYI"));
    // A single row of counters. Next moves onto that row before Value reads it.
    DbxTable counters = proxy.BalonGetir(dealer);
    QCOMPARE(counters.rowCount(), 1);
    QVERIFY(counters.Next());
    QCOMPARE(counters.Value(0).toInt(), proxy.SepetVer2(dealer.CARINO()).rowCount());
    QCOMPARE(counters.Value(1).toInt(), proxy.YenilerVer2(dealer.CARINO()).rowCount());
    // 3 is DEMO-BAYI's customer type, as returned at login.
    QCOMPARE(counters.Value(2).toInt(), proxy.KampanyaliVer2(dealer.CARINO(), 3).rowCount());
    QCOMPARE(counters.Value(3).toInt(), int(proxy.AcilisEkranlarVer2()->Ekranlar().size()));
    QCOMPARE(counters.Value(4).toDouble(), double(proxy.BakiyelerVer2(dealer.CARINO()).rowCount()));
    // The open-balance count is declared as a double column, unlike the other counters.
    QCOMPARE(counters.columns().at(4).type, int(TDBXDataTypes::DoubleType));

    // The demo dealer's short payment term leaves a warning; an unknown account has none.
    QVERIFY(proxy.CariVadeGunGecmismiBul(dealer.CARINO()).contains(QLatin1String("TL")));
    QCOMPARE(proxy.CariVadeGunGecmismiBul(424242), QString());
}

void tst_AppServerMethods::mailIsStored()
{
    auto c = connect();
    TServerMethods1Client proxy(*c);
    // Looked up by computer id; the leading 0 is the first argument the method takes.
    const std::optional<TMobilCariBilgisi> account =
        proxy.MobilCariBilgisiGetir(0, QStringLiteral("DEMO-BAYI"));
    QVERIFY(account.has_value());
    QCOMPARE(account->CARINO(), 101);
    QCOMPARE(account->KULLANICIADI(), QStringLiteral("BAYI"));
    // The balance is debit minus credit, rounded to cents.
    QCOMPARE(account->TLBAKIYE(), std::round((account->TLBORC() - account->TLALACAK()) * 100) / 100);
    QVERIFY(!proxy.MobilCariBilgisiGetir(0, QStringLiteral("NO SUCH PC")).has_value());

    // The subject's leading blank and the content's comma and quotes must be stored exactly as
    // sent, which the query below checks.
    QCOMPARE(proxy.MailGonserCariNormal(QStringLiteral("DEMO-BAYI"), QStringLiteral(" Başlık"),
                                        account->CARIADI(), account->ADRES1(), account->ADRES2(),
                                        account->ILCE(), account->SEHIR(), account->TEL1(), account->FAX1(),
                                        account->VERGIDAIRESI(), account->VERGINO(), account->YETKILI(),
                                        account->KULLANICIADI(), account->SIFRE(), account->MAIL(), QString(),
                                        QStringLiteral("merhaba,\"iki kelime\"")),
             1);
    // An empty content here must be stored as NULL.
    QCOMPARE(proxy.MailGonserCari(QStringLiteral("PC-9"), QStringLiteral("Şifre Değiştirme İsteği"),
                                  QStringLiteral("Firma"), QStringLiteral("Adres"), QString(),
                                  QStringLiteral("İlçe"), QStringLiteral("Şehir"), QStringLiteral("0212"),
                                  QString(), QString(), QString(), QStringLiteral("Yetkili"),
                                  QStringLiteral("KULLANICI"), QStringLiteral("YENI"),
                                  QStringLiteral("a@b.example"), QString()),
             1);
    // Ordered by NO, so the rows come back in the order the two mails were sent; the fixture's
    // database has no other mails at this point.
    const auto mails =
        m_server->query(QStringLiteral("SELECT TUR, BASLIK, KONU, IDSI FROM MAIL ORDER BY NO"));
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails.at(0),
             (QVariantList{QStringLiteral("MAIL"), QStringLiteral(" Başlık"),
                           QStringLiteral("merhaba,\"iki kelime\""), QStringLiteral("DEMO-BAYI")}));
    // The second call stores its row under the kind ISTEK.
    QCOMPARE(mails.at(1).at(0).toString(), QStringLiteral("ISTEK"));
    QVERIFY(mails.at(1).at(2).isNull());
}

void tst_AppServerMethods::eightClientsEditBasketsConcurrently()
{
    // Every thread edits this one dealer's basket through the same session data, read concurrently
    // and never written.
    const TSonucBilgisi s = login(QStringLiteral("DEMO-BAYI"));
    emptyBasket(s);
    constexpr int clients = 8;
    constexpr int perClient = 10;
    const int shared = 1001;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // Each thread opens a connection of its own and counts every refused add, and any
        // exception, as a failure instead of stopping the test.
        threads.emplace_back([&, i] {
            try {
                TSQLConnection connection;
                connection.setHostName(m_server->host());
                connection.setPort(m_server->port());
                connection.Open();
                TServerMethods1Client proxy(connection);
                for (int n = 0; n < perClient; ++n) {
                    // Each client adds stocks no other client touches. For example, client 3 at
                    // step 4 adds stock 1134 with quantity 5.
                    const int stokno = 1100 + i * perClient + n;
                    if (proxy.SepetEkle2(s, s.CARINO(), stokno, QString(), QString(), n + 1, 18, 0, 0,
                                         s.Sirano(), 0, 0, 0, 0) != 1)
                        ++failures;
                    // All clients also add 1 of the same stock in each step, so concurrent adds
                    // must merge into one line and not be lost.
                    if (proxy.SepetEkle2(s, s.CARINO(), shared, QString(), QString(), 1, 18, 0, 0, s.Sirano(),
                                         0, 0, 0, 0) != 1)
                        ++failures;
                    // Reads the basket between writes, so reads run alongside other clients'
                    // writes.
                    proxy.SepetVer2(s.CARINO());
                }
            } catch (const Exception &e) {
                qWarning() << e.Message();
                ++failures;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(failures.load(), 0);

    auto c = connect();
    TServerMethods1Client proxy(*c);
    const DbxTable basket = proxy.SepetVer2(s.CARINO());
    // 8 clients times 10 own stocks, plus the one shared line: 81 rows.
    QCOMPARE(basket.rowCount(), clients * perClient + 1);
    QMap<int, double> quantities;
    for (int r = 0; r < basket.rowCount(); ++r) {
        const int stokno = cell(basket, r, "STOKNO").toInt();
        // Concurrent adds of the same stock must never create a second line for it.
        QVERIFY2(!quantities.contains(stokno), "a stock appears twice in the basket");
        quantities[stokno] = cell(basket, r, "MIKTAR").toDouble();
    }
    // 80 adds of 1 each means the shared line must hold 80.
    QCOMPARE(quantities.value(shared), double(clients * perClient));
    for (int i = 0; i < clients; ++i)
        for (int n = 0; n < perClient; ++n)
            QCOMPARE(quantities.value(1100 + i * perClient + n), double(n + 1));
}

QTEST_MAIN(tst_AppServerMethods)
#include "tst_appserver_methods.moc"
