/*
 * Tests the client side of DataSnap sessions, HTTPS and Basic credentials against two kinds of
 * server. One is an appserver::AppServer started per test on its own SQLite file, with a
 * self-signed certificate written once in initTestCase. The other is a ScriptedServer that plays
 * canned answers and records every request. Per-server client settings go through
 * dsserver::setSettings, keyed by host and port, and the client's current session id is read back
 * with dsserver::sessionId. Each test opens a TSQLConnection, which runs the handshake, and posts
 * calls through call(). It then checks the answer, the server's session count, the headers that
 * were sent, or the EDBXError message. initTestCase must run before the HTTPS tests because they
 * read m_cert and m_key.
 */
#include "appserver/appserver.h"
#include "appserver/certificate.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/exception.h"
#include "tests/support/scriptedserver.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

// The client side of DataSnap sessions, HTTPS and Basic credentials, against the reference server.
class TestDSSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneSessionForConnectionsAndClones();
    void expiredSessionIsRenewedOnce();
    void sessionRefusedTwiceEndsTheCall();
    void sessionAsARealServerSendsIt_data();
    void sessionAsARealServerSendsIt();
    void refusalsSayWhatWentWrong_data();
    void refusalsSayWhatWentWrong();
    void httpsWithCredentials();
    void credentialsMissingOrWrong_data();
    void credentialsMissingOrWrong();
    void refusedCallIsNotTakenForCredentials();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    void httpsNeverFallsBackToHttp();
    void restContextIsASetting();

private:
    // Gives each server its own database file and a port picked by the system, and silences its
    // log. When start() fails it only warns and still returns the server, so callers check port()
    // > 0 before relying on it.
    std::unique_ptr<appserver::AppServer> startServer(appserver::ServerOptions options);
    // Posts an empty parameter list to a TServerMethods1 method under the connection's REST path,
    // with the method name wrapped in %22 (URL-encoded double quotes). It returns the raw answer
    // body, and failures surface as EDBXError from post().
    static std::string call(TSQLConnection &connection, const char *method = "AcilisReklamAdet");

    QTemporaryDir m_dir;
    // Incremented before use, so the first server gets db1.sqlite and the second db2.sqlite; no
    // two servers in one run share a database.
    int m_databases = 0;
    QString m_cert;
    QString m_key;
};

namespace {
const QString kLocal = QStringLiteral("127.0.0.1");
const char kUser[] = "bayi-sunucu";
// The password holds a colon and a non-ASCII letter, so the user:password join and the UTF-8
// conversion both get exercised.
const char kPassword[] = "ş:ifre";

// Sets host and port before Open, because Open performs the handshake against them. It returns the
// same connection so a test can open and use it in one expression.
TSQLConnection &opened(TSQLConnection &connection, int port)
{
    connection.setHostName(kLocal);
    connection.setPort(port);
    connection.Open();
    return connection;
}
} // namespace

// Runs once before all tests. The HTTPS tests use the same PEM both as the server's certificate
// and as the client's caFile, which is how the client comes to trust a self-signed server.
void TestDSSession::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QString error;
    QVERIFY2(appserver::writeSelfSignedCertificate(m_cert, m_key, &error), qPrintable(error));
}

std::unique_ptr<appserver::AppServer> TestDSSession::startServer(appserver::ServerOptions options)
{
    options.databasePath = m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_databases));
    // Port 0 lets the listener take any free port; server->port() reports the one chosen.
    options.port = 0;
    options.stockCount = 100;
    options.log = [](const QString &) {};
    auto server = std::make_unique<appserver::AppServer>(options);
    if (!server->start())
        qWarning("%s", qPrintable(server->errorString()));
    return server;
}

std::string TestDSSession::call(TSQLConnection &connection, const char *method)
{
    return connection.post(connection.restPath() + "TServerMethods1/%22" + method + "%22",
                           R"({"_parameters":[]})");
}

// The main connection, its clone, a reopened main and an unrelated second connection must all
// share one server session. The session is therefore held per host and port, not per
// TSQLConnection object.
void TestDSSession::oneSessionForConnectionsAndClones()
{
    auto server = startServer({});
    QVERIFY(server->port() > 0);
    TSQLConnection main;
    opened(main, server->port());
    QCOMPARE(call(main), std::string(R"({"result":[3]})"));
    // Captured after the first call so the later comparison proves the id never changed.
    const std::string id = dsserver::sessionId(kLocal, server->port());
    QVERIFY(!id.empty());
    auto clone = main.CloneConnection();
    clone->Open();
    call(*clone);
    main.Close();
    main.Open();
    call(main);
    TSQLConnection other;
    opened(other, server->port());
    call(other);
    // The handshakes and the calls of every connection ran in the first session.
    QCOMPARE(server->sessionCount(), 1);
    QCOMPARE(dsserver::sessionId(kLocal, server->port()), id);
}

void TestDSSession::expiredSessionIsRenewedOnce()
{
    // Shared so the clock lambda copied into options still sees the test's increments. With a
    // 60-second timeout, advancing by 61 puts the session one second past expiry.
    auto now = std::make_shared<std::atomic<int>>(0);
    appserver::ServerOptions options;
    options.sessionTimeoutSeconds = 60;
    options.clock = [now] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now->load()));
    };
    auto server = startServer(options);
    TSQLConnection connection;
    opened(connection, server->port());
    call(connection);
    const std::string first = dsserver::sessionId(kLocal, server->port());
    *now += 61;
    // Refused as expired, sent once more in a new session, answered.
    QCOMPARE(call(connection), std::string(R"({"result":[3]})"));
    // Two sessions: the original and the one opened when the expired id was refused.
    QCOMPARE(server->sessionCount(), 2);
    const std::string second = dsserver::sessionId(kLocal, server->port());
    QVERIFY(!second.empty());
    QVERIFY(second != first);
    // A further call stays in the renewed session, so the count stays at 2 and no third session is
    // opened.
    call(connection);
    QCOMPARE(server->sessionCount(), 2);
}

void TestDSSession::sessionAsARealServerSendsIt_data()
{
    QTest::addColumn<QByteArray>("pragma");
    QTest::newRow("id, then expiry") << QByteArray("dssession=1387.536431.735632,dssessionexpires=1200000");
    QTest::newRow("blank after the comma")
        << QByteArray("dssession=1387.536431.735632, dssessionexpires=1200000");
    QTest::newRow("expiry first") << QByteArray("dssessionexpires=1199998,dssession=1387.536431.735632");
}

// The Pragma as a DataSnap server writes it: the id is sent back as it came; when the server no longer
// knows it, the call goes once more without one.
void TestDSSession::sessionAsARealServerSendsIt()
{
    QFETCH(QByteArray, pragma);
    ScriptedServer server;
    const std::string path = ScriptedServer::methodPath("AcilisReklamAdet");
    ScriptedServer::Answer first{200, R"({"result":[3]})"};
    first.pragma = pragma.toStdString();
    server.answerOnce(path, first);
    server.answerOnce(path, {403, R"({"SessionExpired":"Session 1387.536431.735632 is not found"})"});
    server.answer(path, {200, R"({"result":[4]})"});
    TSQLConnection connection;
    opened(connection, server.port());
    call(connection);
    QCOMPARE(call(connection), std::string(R"({"result":[4]})"));
    const auto requests = server.requestsTo(path);
    QCOMPARE(requests.size(), size_t(3));
    QVERIFY(!requests[0].headers.count("pragma"));
    QCOMPARE(requests[1].headers.count("pragma"), size_t(1));
    // Only the dssession id goes back to the server; the dssessionexpires part is dropped.
    QCOMPARE(requests[1].headers.at("pragma"), std::string("dssession=1387.536431.735632"));
    // The retry after "not found" goes out without an id, so the server can start a new session.
    QVERIFY(!requests[2].headers.count("pragma"));
}

// Every answer is a SessionExpired refusal. The client retries once with no session, and when that
// is refused too it raises instead of looping, which leaves exactly two requests.
void TestDSSession::sessionRefusedTwiceEndsTheCall()
{
    ScriptedServer server;
    const std::string path = ScriptedServer::methodPath("AcilisReklamAdet");
    server.answer(path, {403, R"({"SessionExpired":"Session 5 is not found"})"});
    TSQLConnection connection;
    opened(connection, server.port());
    try {
        call(connection);
        QFAIL("the refused call was taken for an answer");
    } catch (const EDBXError &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("Sunucudaki oturum sona erdi ve yenisi açılamadı. Lütfen tekrar deneyin."));
    }
    QCOMPARE(server.requestsTo(path).size(), size_t(2));
}

void TestDSSession::refusalsSayWhatWentWrong_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("401")
        << 401 << QByteArray(R"({"error":"Authentication required"})")
        << "Sunucu kullanıcı adı ve şifre istiyor; programda sunucu için kimlik bilgisi tanımlı "
           "değil (HTTP 401).";
    QTest::newRow("403") << 403 << QByteArray(R"({"error":"Authentication failed"})")
                         << "Sunucu programın kimlik bilgilerini kabul etmedi (HTTP 403).";
    QTest::newRow("500 bare string") << 500
                                     << QByteArray(R"("Cannot convert DBX type Variant into a JSON value")")
                                     << "Cannot convert DBX type Variant into a JSON value";
    QTest::newRow("500 bare string with escapes")
        << 500 << QByteArray(R"("Tarih \u00E7evrilemedi: 1\/2")") << "Tarih çevrilemedi: 1/2";
    QTest::newRow("500 error object")
        << 500 << QByteArray(R"({"error":"Stok bulunamad\u0131"})") << "Stok bulunamadı";
}

void TestDSSession::refusalsSayWhatWentWrong()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ScriptedServer server;
    const std::string path = ScriptedServer::methodPath("AcilisReklamAdet");
    server.answer(path, {status, body.toStdString()});
    TSQLConnection connection;
    opened(connection, server.port());
    try {
        call(connection);
        QFAIL("a refusal was taken for an answer");
    } catch (const EDBXError &error) {
        QCOMPARE(error.Message(), message);
    }
    // None of these refusals is retried: exactly one request per case.
    QCOMPARE(server.requestsTo(path).size(), size_t(1));
}

// HTTPS together with Basic credentials against the real server. The client trusts the self-signed
// certificate through caFile, and the clone then reuses the single session over TLS.
void TestDSSession::httpsWithCredentials()
{
    appserver::ServerOptions options;
    options.certFile = m_cert;
    options.keyFile = m_key;
    options.basicAuth = QStringLiteral("%1:%2").arg(QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    DSServerSettings settings;
    settings.scheme = QStringLiteral("https");
    settings.caFile = m_cert;
    settings.user = QString::fromUtf8(kUser);
    settings.password = QString::fromUtf8(kPassword);
    // Registered before Open, because the handshake already needs the scheme, the CA and the
    // credentials.
    dsserver::setSettings(kLocal, server->port(), settings);
    TSQLConnection connection;
    opened(connection, server->port());
    QCOMPARE(call(connection), std::string(R"({"result":[3]})"));
    auto clone = connection.CloneConnection();
    clone->Open();
    call(*clone);
    QCOMPARE(server->sessionCount(), 1);
}

void TestDSSession::credentialsMissingOrWrong_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // Only the end of the message is compared (see endsWith below), so the "missing" case checks
    // just the status suffix.
    QTest::newRow("missing") << QString() << QString() << "(HTTP 401).";
    QTest::newRow("wrong") << QString::fromUtf8(kUser) << "yanlış"
                           << "Sunucu programın kimlik bilgilerini kabul etmedi (HTTP 403).";
}

// With missing or wrong credentials the handshake itself is refused. Open throws, the connection
// stays closed, and the server never creates a session.
void TestDSSession::credentialsMissingOrWrong()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    appserver::ServerOptions options;
    options.basicAuth = QStringLiteral("%1:%2").arg(QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
    auto server = startServer(options);
    DSServerSettings settings;
    settings.user = user;
    settings.password = password;
    dsserver::setSettings(kLocal, server->port(), settings);
    TSQLConnection connection;
    connection.setHostName(kLocal);
    connection.setPort(server->port());
    try {
        connection.Open();
        QFAIL("the server let the client in");
    } catch (const EDBXError &error) {
        QVERIFY2(error.Message().endsWith(message), qPrintable(error.Message()));
    }
    QVERIFY(!connection.Connected());
    QCOMPARE(server->sessionCount(), 0);
}

// One case for each cause of rejecting a certificate: not trusted at all, or trusted but issued
// for another host name. The reason column is a substring that the message must contain.
void TestDSSession::untrustedCertificateIsRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("trustCertificate");
    QTest::addColumn<QString>("reason");
    // The system's store does not know the server's own certificate.
    QTest::newRow("not trusted") << kLocal << false << "self-signed";
    // Trusted, but not issued for the name the client connects to.
    QTest::newRow("other name") << QStringLiteral("127.0.0.2") << true << "127.0.0.2 adına değil";
}

void TestDSSession::untrustedCertificateIsRefused()
{
    QFETCH(QString, host);
    QFETCH(bool, trustCertificate);
    QFETCH(QString, reason);
    appserver::ServerOptions options;
    // The server listens on the same host the client connects to, so only certificate checks, not
    // reachability, make the handshake fail.
    options.host = host;
    options.certFile = m_cert;
    options.keyFile = m_key;
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    DSServerSettings settings;
    settings.scheme = QStringLiteral("https");
    // Without caFile the client has only the system store, which does not hold this self-signed
    // certificate.
    if (trustCertificate)
        settings.caFile = m_cert;
    dsserver::setSettings(host, server->port(), settings);
    TSQLConnection connection;
    connection.setHostName(host);
    connection.setPort(server->port());
    try {
        connection.Open();
        QFAIL("a certificate the client cannot trust was accepted");
    } catch (const EDBXError &error) {
        QVERIFY2(error.Message().contains(QStringLiteral("Sunucunun sertifikası reddedildi")),
                 qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
    }
    // The TLS failure happens before any request, so no session is opened.
    QCOMPARE(server->sessionCount(), 0);
}

// A plain-HTTP scripted server is registered for https. Open must fail, and the loop checks that
// no handshake request arrived in clear text, which shows the client did not retry over HTTP.
void TestDSSession::httpsNeverFallsBackToHttp()
{
    ScriptedServer plain;
    DSServerSettings settings;
    settings.scheme = QStringLiteral("https");
    dsserver::setSettings(kLocal, plain.port(), settings);
    TSQLConnection connection;
    connection.setHostName(kLocal);
    connection.setPort(plain.port());
    QVERIFY_THROWS_EXCEPTION(EDBXError, connection.Open());
    // Only the TLS greeting reached the plain server: no request in clear text.
    for (const auto &request : plain.requests())
        QVERIFY2(request.path != ScriptedServer::handshakePath(), request.path.c_str());
}

// restContext "b2b/api" becomes the REST path "/b2b/api/" with a leading and a trailing slash
// added. The handshake (DSAdmin/GetPlatformName) and method calls both go under it, and exactly
// these two requests reach the server.
void TestDSSession::restContextIsASetting()
{
    ScriptedServer server;
    server.answer("/b2b/api/DSAdmin/GetPlatformName", {200, R"({"result":["Windows"]})"});
    server.answer("/b2b/api/TServerMethods1/%22AcilisReklamAdet%22", {200, R"({"result":[2]})"});
    DSServerSettings settings;
    settings.restContext = QStringLiteral("b2b/api");
    dsserver::setSettings(kLocal, server.port(), settings);
    TSQLConnection connection;
    opened(connection, server.port());
    QCOMPARE(connection.restPath(), std::string("/b2b/api/"));
    QCOMPARE(call(connection), std::string(R"({"result":[2]})"));
    QCOMPARE(server.requests().size(), size_t(2));
}

// An authorizing server refuses a call of a session without a login with 403 too; the user is told
// the server's reason, not that the program's credentials were wrong.
void TestDSSession::refusedCallIsNotTakenForCredentials()
{
    appserver::ServerOptions options;
    // With authorize set, the server refuses YenilerVer2 with 403 when the session has no login,
    // the same status used for bad credentials.
    options.authorize = true;
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    for (int call = 0; call < 2; ++call) { // the first opens the session, the second runs in it
        TSQLConnection connection;
        opened(connection, server->port());
        try {
            connection.post(connection.restPath() + "TServerMethods1/%22YenilerVer2%22",
                            R"({"_parameters":[1]})");
            QFAIL("a refused call was taken for an answer");
        } catch (const EDBXError &error) {
            // The message must carry the server's reason instead of the credentials text that a
            // bare 403 would produce.
            QVERIFY2(error.Message().contains(QStringLiteral("önce giriş yapılmalı")),
                     qPrintable(error.Message()));
        }
    }
}

QTEST_MAIN(TestDSSession)
#include "tst_dssession.moc"
