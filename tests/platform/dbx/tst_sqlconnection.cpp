/*
 * Tests TSQLConnection by itself against a ScriptedServer or a RefusingPort. It covers default
 * params, the handshake GET done by Open, failures on bad ports or bad handshake answers, connect
 * and read time-outs, server error text, cloning, and how idle kept-alive sockets are reused after
 * Close. Most tests set only the port, relying on the default host "localhost", then Open and
 * post. They judge the client by the server's counts of connections and of requests per path. The
 * socket tests fix when an idle socket is reused, when it is replaced, and that a request whose
 * answer was lost is never sent twice.
 */
#include "platform/dbx/sqlconnection.h"
#include "platform/system/exception.h"
#include "tests/support/scriptedserver.h"

#include <QtTest>

class TestSqlConnection : public QObject
{
    Q_OBJECT

private slots:
    void params_data();
    void params();
    void openDoesTheHandshake();
    void openAgainstRefusedPortRaises();
    void badHandshakeRaises_data();
    void badHandshakeRaises();
    void acceptsOnThirdAttempt();
    void closedConnectionRefusesCalls();
    void cloneHasSameParamsAndOwnSocket();
    void hungServerEndsAtReadTimeout();
    void hungHandshakeEndsAtConnectTimeout();
    void serverErrorMessageIsRaised();
    void idleConnectionServesTheNextOpen();
    void abandonedConnectionIsNotReused();
    void socketClosedByServerIsReplacedBeforeSending();
    void lostAnswerIsNeverSentAgain_data();
    void lostAnswerIsNeverSentAgain();
};

// The seven default params. params() also asserts the size is 7, so a new default needs both a row
// here and a change to that count.
void TestSqlConnection::params_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("DriverUnit") << "DriverUnit"
                                << "Data.DBXDataSnap";
    QTest::newRow("DatasnapContext") << "DatasnapContext"
                                     << "datasnap/";
    QTest::newRow("CommunicationProtocol") << "CommunicationProtocol"
                                           << "tcp/ip";
    QTest::newRow("HostName") << "HostName"
                              << "localhost";
    QTest::newRow("Port") << "Port"
                          << "9090";
    QTest::newRow("Filters") << "Filters"
                             << "{}";
    QTest::newRow("DSProxyPort") << "DSProxyPort"
                                 << "8090";
}

void TestSqlConnection::params()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    TSQLConnection connection;
    QCOMPARE(connection.Params().value(name), value);
    QCOMPARE(connection.Params().size(), 7);
    QCOMPARE(connection.ConnectionName(), QStringLiteral("DataSnapCONNECTION"));
    QCOMPARE(connection.DriverName(), QStringLiteral("DataSnap"));
    QVERIFY(!connection.LoginPrompt());
    QVERIFY(!connection.Connected());
}

void TestSqlConnection::openDoesTheHandshake()
{
    ScriptedServer server;
    TSQLConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(server.port());
    // setPort writes through to Params as a decimal string.
    QCOMPARE(connection.Params().value("Port"), QString::number(server.port()));
    connection.Open();
    QVERIFY(connection.Connected());
    const auto requests = server.requests();
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(requests[0].method, std::string("GET"));
    QCOMPARE(requests[0].path, ScriptedServer::handshakePath());
    // The handshake is one GET to the handshake path that asks for JSON.
    QCOMPARE(requests[0].headers.at("accept"), std::string("application/json"));
    connection.Close();
    QVERIFY(!connection.Connected());
}

void TestSqlConnection::openAgainstRefusedPortRaises()
{
    RefusingPort refusing;
    TSQLConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(refusing.port());
    // Open raises when nothing accepts the connection, and it leaves the connection closed instead
    // of half-open.
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    QVERIFY(!connection.Connected());
}

// Each row breaks the handshake a different way: a non-200 status, a non-JSON body, no "result"
// key, a "result" that is not an array, or truncated JSON. Every one must raise.
void TestSqlConnection::badHandshakeRaises_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("status 500") << 500 << QByteArray(R"({"result":["Linux"]})");
    QTest::newRow("not json") << 200 << QByteArray("<html>hello</html>");
    QTest::newRow("no result") << 200 << QByteArray(R"({"answer":["Linux"]})");
    QTest::newRow("result not array") << 200 << QByteArray(R"({"result":"Linux"})");
    QTest::newRow("truncated") << 200 << QByteArray(R"({"result":["Lin)");
}

void TestSqlConnection::badHandshakeRaises()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    ScriptedServer server;
    server.answer(ScriptedServer::handshakePath(), {status, body.toStdString()});
    TSQLConnection connection;
    connection.setPort(server.port());
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    QVERIFY(!connection.Connected());
}

// The server resets the first two connections. Each Open fails on its own without retrying inside,
// and the third succeeds, so connectionCount 3 means exactly one connection per Open.
void TestSqlConnection::acceptsOnThirdAttempt()
{
    ScriptedServer server;
    server.resetFirst(2);
    TSQLConnection connection;
    connection.setPort(server.port());
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    connection.Open();
    QVERIFY(connection.Connected());
    QCOMPARE(server.connectionCount(), 3);
}

// A connection that was never opened refuses to post with a fixed message before touching the
// network.
void TestSqlConnection::closedConnectionRefusesCalls()
{
    TSQLConnection connection;
    try {
        connection.post("/datasnap/rest/TServerMethods1/%22EchoString%22", "{}");
        QFAIL("a closed connection sent a request");
    } catch (const EDBXError &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    }
}

// The clone copies every param, including the changed Filters, and the connection name, but it
// starts closed. Because both are open during the clone's call, it needs a socket of its own, so
// there are two server connections. Changing the clone's host afterwards leaves the original
// untouched.
void TestSqlConnection::cloneHasSameParamsAndOwnSocket()
{
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("Echo"), {200, R"({"result":[]})"});
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.setParam(QStringLiteral("Filters"), QStringLiteral("{x}"));
    connection.Open();
    auto clone = connection.CloneConnection();
    QCOMPARE(clone->Params(), connection.Params());
    QCOMPARE(clone->ConnectionName(), connection.ConnectionName());
    QVERIFY(!clone->Connected());
    clone->Open();
    // Both are open at once, so the clone's call cannot borrow the first one's socket.
    clone->post(ScriptedServer::methodPath("Echo"), "{}");
    connection.Close();
    QVERIFY(clone->Connected());
    clone->setHostName(QStringLiteral("elsewhere"));
    QCOMPARE(connection.HostName(), QStringLiteral("localhost"));
    QCOMPARE(server.connectionCount(), 2);
}

void TestSqlConnection::hungServerEndsAtReadTimeout()
{
    ScriptedServer server;
    ScriptedServer::Answer hang;
    hang.hang = true;
    server.answer(ScriptedServer::methodPath("Hang"), hang);
    TSQLConnection connection;
    connection.setPort(server.port());
    // 300 ms bounds the wait for an answer that never comes, so post raises instead of blocking.
    connection.setReadTimeout(300);
    connection.Open();
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.post(ScriptedServer::methodPath("Hang"), "{}"));
}

void TestSqlConnection::hungHandshakeEndsAtConnectTimeout()
{
    ScriptedServer server;
    ScriptedServer::Answer hang;
    hang.hang = true;
    // Only the first handshake hangs. The second Open gets the default answer.
    server.answerOnce(ScriptedServer::handshakePath(), hang);
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.setConnectTimeout(300);
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    QVERIFY(!connection.Connected());
    // The next attempt is answered; calls then wait up to the read time-out, not the connect one.
    connection.Open();
    // The third field, 600, holds the answer longer than the 300 ms connect time-out. The call
    // still succeeds, which shows calls wait up to the read time-out.
    server.answer(ScriptedServer::methodPath("Slow"), {200, R"({"result":[]})", 600});
    QCOMPARE(connection.post(ScriptedServer::methodPath("Slow"), "{}"), std::string(R"({"result":[]})"));
}

void TestSqlConnection::serverErrorMessageIsRaised()
{
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("Bad"), {500, R"({"error":"Stok bulunamadı"})"});
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.Open();
    try {
        connection.post(ScriptedServer::methodPath("Bad"), "{}");
        QFAIL("no error raised");
    } catch (const EDBXError &error) {
        // The "error" member of a 500 body becomes the exception text unchanged.
        QCOMPARE(error.Message(), QStringLiteral("Stok bulunamadı"));
    }
}

namespace {
const std::string kOk = R"({"result":[]})";
}

void TestSqlConnection::idleConnectionServesTheNextOpen()
{
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("Echo"), {200, kOk});
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.Open();
    connection.post(ScriptedServer::methodPath("Echo"), "{}");
    connection.Close();
    // Any connection to that server takes the idle socket, and the server has just answered.
    auto clone = connection.CloneConnection();
    for (int i = 0; i < 3; ++i) {
        clone->Open();
        QCOMPARE(clone->post(ScriptedServer::methodPath("Echo"), "{}"), kOk);
        clone->Close();
    }
    // One TCP connection served the first Open and all three clone Opens. Only the first Open sent
    // the handshake, and Echo was posted 1 + 3 = 4 times.
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.requestsTo(ScriptedServer::handshakePath()).size(), size_t(1));
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("Echo")).size(), size_t(4));
    // Closed still means closed.
    QVERIFY_THROWS_EXCEPTION(EDBXError, clone->post(ScriptedServer::methodPath("Echo"), "{}"));
}

void TestSqlConnection::abandonedConnectionIsNotReused()
{
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("Echo"), {200, kOk});
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.Open();
    connection.post(ScriptedServer::methodPath("Echo"), "{}");
    // Abandon keeps the socket out of the idle pool, so the clone's Open must dial again, which
    // makes two connections.
    connection.Abandon();
    connection.Close();
    auto clone = connection.CloneConnection();
    clone->Open();
    clone->post(ScriptedServer::methodPath("Echo"), "{}");
    QCOMPARE(server.connectionCount(), 2);
}

void TestSqlConnection::socketClosedByServerIsReplacedBeforeSending()
{
    ScriptedServer server;
    ScriptedServer::Answer thenClose{200, kOk};
    // 1 << 20 is 1048576 bytes, far more than the answer, so the whole answer is sent before the
    // close.
    thenClose.closeAfterBytes = 1 << 20; // the whole answer, then the server closes the socket
    server.answerOnce(ScriptedServer::methodPath("Echo"), thenClose);
    server.answer(ScriptedServer::methodPath("Echo"), {200, kOk});
    server.answer(ScriptedServer::methodPath("SiparisKaydet"), {200, kOk});
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.Open();
    connection.post(ScriptedServer::methodPath("Echo"), "{}");
    connection.Close();
    QTest::qWait(100); // the server's close reaches the idle socket
    connection.Open();
    // The next Open must notice that the idle socket is dead and connect anew before sending, so
    // SiparisKaydet is sent once, over a second connection.
    QCOMPARE(connection.post(ScriptedServer::methodPath("SiparisKaydet"), "{}"), kOk);
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("SiparisKaydet")).size(), size_t(1));
    QCOMPARE(server.connectionCount(), 2);
}

// The lost answer is tried on a new socket and on one reused from the idle pool.
void TestSqlConnection::lostAnswerIsNeverSentAgain_data()
{
    QTest::addColumn<bool>("reusedSocket");
    QTest::newRow("fresh socket") << false;
    QTest::newRow("kept-alive socket") << true;
}

void TestSqlConnection::lostAnswerIsNeverSentAgain()
{
    QFETCH(bool, reusedSocket);
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("Echo"), {200, kOk});
    ScriptedServer::Answer lost{200, kOk};
    // Zero bytes of answer: the server reads the request and then closes.
    lost.closeAfterBytes = 0; // the request arrived whole; the server goes without answering
    server.answer(ScriptedServer::methodPath("SiparisKaydet"), lost);
    TSQLConnection connection;
    connection.setPort(server.port());
    connection.Open();
    if (reusedSocket) {
        connection.post(ScriptedServer::methodPath("Echo"), "{}");
        connection.Close();
        connection.Open();
    }
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.post(ScriptedServer::methodPath("SiparisKaydet"), "{}"));
    // The client raises and does not resend, even on a reused socket. The request has already
    // arrived, and sending it again could run it twice on the server.
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("SiparisKaydet")).size(), size_t(1));
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSqlConnection)
#include "tst_sqlconnection.moc"
