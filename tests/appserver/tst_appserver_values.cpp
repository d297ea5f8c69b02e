// The reference server writes values as a DataSnap server's TDataSet reader does: dates of datetime
// columns as time stamps, flag columns as Int16, a memo as UTF-16LE bytes of sub-type WideMemo.

#include "appserver/database.h"
#include "tests/support/appserverfixture.h"

#include <boost/json.hpp>
#include <httplib.h>

#include <QRegularExpression>
#include <QtTest>

#include <ctime>

namespace json = boost::json;

// Checks how the reference server encodes column types and cell values in table results. It calls
// the server's REST methods over HTTP and compares each answer with rows read directly from the
// same database. initTestCase starts one fixture server and picks a collection id whose note is
// non-empty. Every test then goes through table(), which posts a method call and returns the first
// result object, or an empty object when the call fails or the status isn't 200. One test changes
// TZ around inserting and reading a row, and restores it before its checks.
class tst_AppServerValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsAnnounceTheRealTypes_data();
    void columnsAnnounceTheRealTypes();
    void datesAreTimeStamps();
    void aDateIsWrittenAsStoredWhateverTheLocalClock_data();
    void aDateIsWrittenAsStoredWhateverTheLocalClock();
    void memoIsUtf16Bytes();

private:
    // %22 is an encoded double quote around the method name. The parameters text is spliced
    // between brackets as it stands, so it must already be JSON: "101" gives [101].
    json::object table(const std::string &method, const std::string &parameters);

    std::unique_ptr<AppServerFixture> m_server;
    // IDNO of a collection row whose note is non-empty, set in initTestCase; 0 until then.
    int m_collection = 0;
};

void tst_AppServerValues::initTestCase()
{
    m_server = std::make_unique<AppServerFixture>(300);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // A collection with a note gives the memo test and the collection-note column row bytes to
    // compare. QVERIFY on the next check stops initialisation if the data holds none.
    const auto rows = m_server->query(
        QStringLiteral("SELECT IDNO FROM TAHSILAT WHERE ACIKLAMA IS NOT NULL AND ACIKLAMA <> '' LIMIT 1"));
    QVERIFY(!rows.isEmpty());
    m_collection = rows.first().first().toInt();
}

json::object tst_AppServerValues::table(const std::string &method, const std::string &parameters)
{
    httplib::Client client("127.0.0.1", m_server->port());
    auto r = client.Post(("/datasnap/rest/TServerMethods1/%22" + method + "%22").c_str(),
                         R"({"_parameters":[)" + parameters + "]}", "application/json");
    // An empty object makes the caller's contains or at() fail rather than this helper.
    if (!r || r->status != 200)
        return {};
    // at() throws if result is missing or empty; only the first element is ever read.
    return json::parse(r->body).at("result").at(0).as_object();
}

void tst_AppServerValues::columnsAnnounceTheRealTypes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::newRow("basket tick") << QByteArray("SepetVer2") << QByteArray("SEC") << 5 << 0;
    QTest::newRow("basket date") << QByteArray("SepetVer2") << QByteArray("VERILISTARIHI") << 24 << 0;
    QTest::newRow("basket money") << QByteArray("SepetVer2") << QByteArray("TUTAR") << 7 << 0;
    QTest::newRow("stock flag") << QByteArray("YenilerVer2") << QByteArray("DURUM") << 5 << 0;
    QTest::newRow("statement date") << QByteArray("CariEkstreVer") << QByteArray("TARIH") << 24 << 0;
    QTest::newRow("collection note") << QByteArray("Tahsilat") << QByteArray("Açıklama") << 3 << 32;
}

void tst_AppServerValues::columnsAnnounceTheRealTypes()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, column);
    QFETCH(int, type);
    QFETCH(int, subType);
    // Only Tahsilat takes the collection id; every other method in the rows gets 101.
    const std::string parameter = method == "Tahsilat" ? std::to_string(m_collection) : "101";
    const json::object t = table(method.toStdString(), parameter);
    QVERIFY(t.contains("table"));
    bool found = false;
    // Each entry is a per-column info array: position 0 is the column name, 1 the type code and 3
    // the sub-type. Position 2 isn't checked.
    for (const json::value &info : t.at("table").as_array()) {
        if (info.at(0).as_string() != column.toStdString())
            continue;
        found = true;
        QCOMPARE(int(info.at(1).as_int64()), type);
        QCOMPARE(int(info.at(3).as_int64()), subType);
    }
    // Without this flag, a column missing from the metadata would pass, because the loop checks
    // only matching entries.
    QVERIFY(found);
}

void tst_AppServerValues::datesAreTimeStamps()
{
    const json::object t = table("CariEkstreVer", "101");
    const auto stored = m_server->query(QStringLiteral("SELECT TARIH FROM EKSTRE WHERE CARINO = 101"));
    QVERIFY(!stored.isEmpty());
    QSet<QString> expected;
    for (const auto &row : stored)
        expected.insert(row.first().toString().left(10) + QStringLiteral(".0"));
    const json::array &dates = t.at("TARIH").as_array();
    // The counts must match, because the set check alone would accept missing or repeated rows.
    QCOMPARE(qsizetype(dates.size()), stored.size());
    // Only a bare day followed by .0 matches, so any time-of-day part in a written value fails
    // here.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d\\.0$"));
    for (const json::value &d : dates) {
        const QString text = QString::fromUtf8(d.as_string().c_str());
        QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(expected.contains(text), qPrintable(text));
    }
}

void tst_AppServerValues::aDateIsWrittenAsStoredWhateverTheLocalClock_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    // Chile moves its clocks from 00:00 to 01:00 that night: that local day has no midnight, nor 00:30.
    QTest::newRow("day without a midnight") << QStringLiteral("2026-09-06") << QStringLiteral("2026-09-06.0");
    QTest::newRow("time in the skipped hour")
        << QStringLiteral("2026-09-06T00:30:00") << QStringLiteral("2026-09-06 00:30:00.0");
    QTest::newRow("ordinary time") << QStringLiteral("2026-09-07T14:05:09")
                                   << QStringLiteral("2026-09-07 14:05:09.0");
}

// A stored date has no zone: it is written as it is, whatever the rules of the server's local clock.
void tst_AppServerValues::aDateIsWrittenAsStoredWhateverTheLocalClock()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    const QByteArray zone = qgetenv("TZ");
    // Both the value and whether TZ was set are kept, so an unset TZ is unset again rather than
    // left empty.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/Santiago");
    // tzset makes the C library reread TZ; without it the process keeps the zone it already
    // loaded.
    tzset();
    {
        // The row is written straight into the database file under customer 120, with the marker
        // EVRAK that the cleanup deletes by.
        appserver::Connection db(m_server->databasePath(), false);
        appserver::Statement add(db, "INSERT INTO EKSTRE (CARINO, TARIH, TURADI, EVRAK, BORC) "
                                     "VALUES (120, ?, 'Fatura', 'SAAT-1', 1)");
        add.bind(1, stored).exec();
    }
    // The call is made while the changed zone is still in force, which is the condition under
    // test.
    const json::object t = table("CariEkstreVer", "120");
    {
        appserver::Connection db(m_server->databasePath(), false);
        // The row is deleted and TZ restored before any check, so a failing QVERIFY leaves neither
        // behind for later tests.
        db.execScript("DELETE FROM EKSTRE WHERE EVRAK = 'SAAT-1'");
    }
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
    QVERIFY(t.contains("TARIH"));
    QStringList dates;
    for (const json::value &d : t.at("TARIH").as_array())
        dates << QString::fromUtf8(d.as_string().c_str());
    // This uses contains rather than equality, because customer 120 may have other statement rows.
    QVERIFY2(dates.contains(written), qPrintable(dates.join(QLatin1Char(' '))));
}

void tst_AppServerValues::memoIsUtf16Bytes()
{
    const json::object t = table("Tahsilat", std::to_string(m_collection));
    const auto stored = m_server->query(
        QStringLiteral("SELECT ACIKLAMA FROM TAHSILAT WHERE IDNO = ? ORDER BY NO"), {m_collection});
    const json::array &notes = t.at("Açıklama").as_array();
    QCOMPARE(qsizetype(notes.size()), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString text = stored[i].first().toString();
        QByteArray expected;
        for (const QChar c : text)
            expected.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        QByteArray sent;
        for (const json::value &b : notes[std::size_t(i)].as_array())
            sent.append(char(b.as_int64()));
        QCOMPARE(sent, expected);
    }
}

QTEST_MAIN(tst_AppServerValues)
#include "tst_appserver_values.moc"
