// DataSnap sessions, HTTP Basic credentials and HTTPS of the reference server, on the raw wire.

#include "appserver/appserver.h"
#include "appserver/certificate.h"

#include <boost/json.hpp>
#include <httplib.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace json = boost::json;

namespace {

// Request body with one object parameter. basketBody() fills %1 with m_bayi, which initTestCase
// looks up, so this body is only meaningful after initTestCase has run.
const char *kBasketOfBayi =
    R"({"_parameters":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":%1,"FCARINO":101}}]})";

struct Pragma
{
    QString id;
    // Stays -1 when nothing matched, so a comparison against 60000 fails on a missing or malformed
    // header.
    qint64 expiresMs = -1;
};

// "dssession=<id>,dssessionexpires=<ms>", or an empty id when the answer has none.
Pragma pragmaOf(const httplib::Result &r)
{
    // Anchored at both ends, so any extra field or spacing leaves the header unmatched. The id may
    // hold only digits and dots, and the expiry only digits. Static, so the pattern is built once.
    static const QRegularExpression form(QStringLiteral(R"(^dssession=([0-9.]+),dssessionexpires=(\d+)$)"));
    // Expects r to hold a response. A missing header reads as an empty string, which simply does
    // not match.
    const auto m = form.match(QString::fromStdString(r->get_header_value("Pragma")));
    if (!m.hasMatch())
        return {};
    // Example: "dssession=12.34,dssessionexpires=60000" gives id "12.34" and expiresMs 60000.
    return {m.captured(1), m.captured(2).toLongLong()};
}

// A template so the same helper drives both the plain httplib::Client and the SSLClient in
// httpsOnly.
template<class Client>
httplib::Result post(Client &client, const std::string &method, const std::string &body,
                     const httplib::Headers &headers = {})
{
    // The method name is wrapped in %22, the URL-encoded double quote, giving for example
    // /datasnap/rest/TServerMethods1/%22SepetVer2%22. The body is always sent as application/json.
    return client.Post(("/datasnap/rest/TServerMethods1/%22" + method + "%22").c_str(), headers, body,
                       "application/json");
}

// Sends only the id, without the dssessionexpires part. aKnownSessionIsKeptAndRenewed separately
// checks that the full form is accepted too.
httplib::Headers withSession(const QString &id)
{
    return {{"Pragma", "dssession=" + id.toStdString()}};
}

} // namespace

class tst_AppServerSessions : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots and sets up the shared server, client and m_bayi.
    void initTestCase();
    void everyAnswerCarriesItsSession_data();
    void everyAnswerCarriesItsSession();
    void aRequestWithoutASessionOpensOne();
    void aKnownSessionIsKeptAndRenewed();
    void sessionsAreBounded();
    void anUnknownSessionIsRefusedBeforeTheMethodRuns_data();
    void anUnknownSessionIsRefusedBeforeTheMethodRuns();
    void credentialsOpenASession_data();
    void credentialsOpenASession();
    void aSessionNeedsNoMoreCredentials();
    void webPagesNeedNoSessionNorCredentials();
    void httpsOnly();
    void aResultThatCannotBeWrittenIsABareString();
    void executableRefusesBadOptions_data();
    void executableRefusesBadOptions();

private:
    // Gives every server its own database file and a system-chosen port. A failed start is only
    // logged, so callers check port() > 0 themselves.
    std::unique_ptr<appserver::AppServer> startServer(appserver::ServerOptions options);
    std::string basketBody() const { return QString::fromLatin1(kBasketOfBayi).arg(m_bayi).toStdString(); }

    // Holds every database file and the certificate pair. It is also where
    // executableRefusesBadOptions checks that never.sqlite was not created.
    QTemporaryDir m_dir;
    std::unique_ptr<appserver::AppServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
    int m_bayi = 0;
    // Fake clock in whole seconds, read through the clock callbacks. Tests step it forward with +=
    // to cross session timeouts without waiting. Atomic because the callbacks read it while the
    // test thread changes it.
    std::atomic<qint64> m_now{0};
};

std::unique_ptr<appserver::AppServer> tst_AppServerSessions::startServer(appserver::ServerOptions options)
{
    // Shared by all calls, so the servers get sessions1.sqlite, sessions2.sqlite and so on, and no
    // test reuses another test's data.
    static int databases = 0;
    options.databasePath = m_dir.filePath(QStringLiteral("sessions%1.sqlite").arg(++databases));
    // Port 0 lets the system choose a free port, which port() then reports.
    options.port = 0;
    options.stockCount = 200;
    options.log = [](const QString &) {};
    auto server = std::make_unique<appserver::AppServer>(options);
    if (!server->start())
        qWarning("%s", qPrintable(server->errorString()));
    return server;
}

void tst_AppServerSessions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    appserver::ServerOptions options;
    // Sixty seconds makes each session answer carry dssessionexpires=60000, the value checked by
    // everyAnswerCarriesItsSession and aKnownSessionIsKeptAndRenewed.
    options.sessionTimeoutSeconds = 60;
    // Maps m_now seconds onto a steady_clock point, so session ageing follows m_now and nothing
    // else.
    options.clock = [this] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(m_now.load()));
    };
    m_server = startServer(options);
    QVERIFY(m_server->port() > 0);
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    m_client->set_read_timeout(30, 0);
    // Takes the first column of the first row for ADI = 'BAYI'. That value fills the FSirano field
    // in basketBody().
    m_bayi = m_server->query(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'BAYI'"))
                 .first()
                 .first()
                 .toInt();
}

// Each row is a different kind of request with the status it must get. The test checks that
// successes and errors alike carry a session.
void tst_AppServerSessions::everyAnswerCarriesItsSession_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("handshake") << QByteArray("GET") << QByteArray("/datasnap/rest/DSAdmin/GetPlatformName")
                               << QByteArray() << 200;
    QTest::newRow("method") << QByteArray("POST")
                            << QByteArray("/datasnap/rest/TServerMethods1/%22SepetVer2%22")
                            << QByteArray(R"({"_parameters":[101]})") << 200;
    // The same method that succeeds with one parameter gets 400 when given an empty list.
    QTest::newRow("caller's mistake")
        << QByteArray("POST") << QByteArray("/datasnap/rest/TServerMethods1/%22SepetVer2%22")
        << QByteArray(R"({"_parameters":[]})") << 400;
    QTest::newRow("unknown method") << QByteArray("POST")
                                    << QByteArray("/datasnap/rest/TServerMethods1/%22Yok%22")
                                    << QByteArray(R"({"_parameters":[]})") << 404;
    QTest::newRow("not json") << QByteArray("POST")
                              << QByteArray("/datasnap/rest/TServerMethods1/%22SepetVer2%22")
                              << QByteArray("{") << 400;
    QTest::newRow("method with GET") << QByteArray("GET")
                                     << QByteArray("/datasnap/rest/TServerMethods1/%22SepetVer2%22")
                                     << QByteArray() << 405;
    QTest::newRow("unknown class") << QByteArray("GET") << QByteArray("/datasnap/rest/TBaska/%22X%22")
                                   << QByteArray() << 404;
}

void tst_AppServerSessions::everyAnswerCarriesItsSession()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // The rows use only GET and POST, so anything other than "GET" is sent as a JSON POST.
    auto r = verb == "GET" ? m_client->Get(path.constData())
                           : m_client->Post(path.constData(), body.toStdString(), "application/json");
    QVERIFY(r);
    QCOMPARE(r->status, status);
    const Pragma p = pragmaOf(r);
    // On failure, shows the raw header.
    QVERIFY2(!p.id.isEmpty(), r->get_header_value("Pragma").c_str());
    // Every answer, 4xx and 405 included, carries the configured 60 s as 60000 ms.
    QCOMPARE(p.expiresMs, 60000);
    // Error bodies are JSON objects too.
    QVERIFY(json::parse(r->body).is_object());
}

void tst_AppServerSessions::aRequestWithoutASessionOpensOne()
{
    const int before = m_server->sessionCount();
    QSet<QString> ids;
    for (int i = 0; i < 3; ++i) {
        auto r = post(*m_client, "SepetVer2", R"({"_parameters":[101]})");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        ids.insert(pragmaOf(r).id);
    }
    // The QSet drops duplicates, so a size of 3 proves all three ids differ.
    QCOMPARE(ids.size(), 3);
    // Compared with the earlier count because previous tests left sessions on the shared server.
    QCOMPARE(m_server->sessionCount(), before + 3);
    for (const QString &id : ids)
        QVERIFY2(id.size() >= 30, qPrintable(id)); // long enough not to be guessed
}

// One-call clients open a session each; they cannot fill the memory. When the store is full, sessions
// without a login idle for a minute make room; logged-in ones stay.
void tst_AppServerSessions::sessionsAreBounded()
{
    appserver::ServerOptions options;
    // A 1200 s timeout keeps ordinary expiry out of the way, so only the store limit decides what
    // gets dropped.
    options.sessionTimeoutSeconds = 1200;
    // With a limit of 3, the login plus two EchoString calls fill the store.
    options.mostSessions = 3;
    options.clock = [this] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(m_now.load()));
    };
    const auto server = startServer(options);
    httplib::Client client("127.0.0.1", server->port());
    auto open = [&](const std::string &method, const std::string &body) {
        return post(client, method, body);
    };
    const auto login = open("BuyukGetir", R"({"_parameters":["DEMO-BAYI"]})");
    QVERIFY(login);
    QCOMPARE(login->status, 200);
    const QString bound = pragmaOf(login).id;
    QCOMPARE(open("EchoString", R"({"_parameters":["a"]})")->status, 200);
    QCOMPARE(open("EchoString", R"({"_parameters":["b"]})")->status, 200);
    const auto full = open("EchoString", R"({"_parameters":["c"]})");
    QCOMPARE(full->status, 503);
    QVERIFY(pragmaOf(full).id.isEmpty());
    QVERIFY(json::parse(full->body).at("error").is_string());

    // 61 s takes the two EchoString sessions past the one-minute idle mark. The shared server
    // reads the same m_now, so its sessions age as well.
    m_now += 61;
    // Room is made by dropping those idle sessions, so a new one opens.
    QCOMPARE(open("EchoString", R"({"_parameters":["d"]})")->status, 200);
    // The BuyukGetir session was idle just as long, yet it is kept and answered under the same id.
    const auto stillThere = post(client, "EchoString", R"({"_parameters":["e"]})", withSession(bound));
    QCOMPARE(stillThere->status, 200);
    QCOMPARE(pragmaOf(stillThere).id, bound);
}

void tst_AppServerSessions::aKnownSessionIsKeptAndRenewed()
{
    auto first = m_client->Get("/datasnap/rest/DSAdmin/GetPlatformName");
    QVERIFY(first);
    const QString id = pragmaOf(first).id;
    QVERIFY(!id.isEmpty());
    // Baseline taken after the handshake, so the later calls can be shown not to open sessions.
    const int opened = m_server->sessionCount();

    // Each request renews the 60 s: three calls 50 s apart keep it alive well past its first expiry.
    for (int i = 0; i < 3; ++i) {
        // Each 50 s step stays under 60 s since the previous request. After three steps, 150 s
        // have passed since the handshake.
        m_now += 50;
        auto r = post(*m_client, "SepetVer2", R"({"_parameters":[101]})", withSession(id));
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QCOMPARE(pragmaOf(r).id, id);
        QCOMPARE(pragmaOf(r).expiresMs, 60000);
        // The first element of result must be an object with a table member.
        QVERIFY(json::parse(r->body).at("result").as_array().at(0).as_object().contains("table"));
    }
    // The whole Pragma the server sent is taken back as well.
    auto echoed = post(*m_client, "SepetVer2", R"({"_parameters":[101]})",
                       {{"Pragma", "dssession=" + id.toStdString() + ",dssessionexpires=60000"}});
    QVERIFY(echoed);
    QCOMPARE(echoed->status, 200);
    QCOMPARE(m_server->sessionCount(), opened);

    // 61 s without a request passes the timeout counted from the last call.
    m_now += 61;
    auto expired = post(*m_client, "SepetVer2", R"({"_parameters":[101]})", withSession(id));
    QVERIFY(expired);
    QCOMPARE(expired->status, 403);
    // The body is compared byte for byte: a single SessionExpired member that names the id.
    QCOMPARE(expired->body, R"({"SessionExpired":"Session )" + id.toStdString() + R"( is not found"})");
    QCOMPARE(m_server->sessionCount(), opened);
}

// Ids the server never issued: one shaped like a real id, and one with a double quote. The second
// checks that the quote comes back intact once the JSON body is parsed.
void tst_AppServerSessions::anUnknownSessionIsRefusedBeforeTheMethodRuns_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("never issued") << "123456.654321.111111";
    QTest::newRow("quote in it") << "1\"2";
}

void tst_AppServerSessions::anUnknownSessionIsRefusedBeforeTheMethodRuns()
{
    QFETCH(QString, id);
    // Rows for CARINO 101 are counted before and after the call. A method that ran anyway would
    // show up as a changed count.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = 101");
    const int lines = m_server->query(count).first().first().toInt();
    // Rows must exist first; otherwise a deletion could not be detected.
    QVERIFY(lines > 0);
    const int opened = m_server->sessionCount();

    // SepetHepsiniSil is sent under an unknown session. An unchanged row count afterwards shows
    // the session was checked before the method ran.
    auto r = post(*m_client, "SepetHepsiniSil", basketBody(), withSession(id));
    QVERIFY(r);
    QCOMPARE(r->status, 403);
    const json::object body = json::parse(r->body).as_object();
    // Exactly one member, no other fields.
    QCOMPARE(body.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(std::string(body.at("SessionExpired").as_string())),
             QStringLiteral("Session %1 is not found").arg(id));
    QVERIFY(!r->has_header("Pragma"));
    QCOMPARE(m_server->query(count).first().first().toInt(), lines);
    QCOMPARE(m_server->sessionCount(), opened);
}

void tst_AppServerSessions::credentialsOpenASession_data()
{
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // Builds "Basic " followed by the base64 of the user:password pair.
    const auto basic = [](const char *pair) { return "Basic " + QByteArray(pair).toBase64(); };
    QTest::newRow("right") << basic("ravla:gizli şifre") << 200 << QString();
    QTest::newRow("scheme in lower case")
        << "basic " + QByteArray("ravla:gizli şifre").toBase64() << 200 << QString();
    // No header at all gives 401. Every wrong or malformed value gives 403.
    QTest::newRow("missing") << QByteArray() << 401 << "Authentication required";
    QTest::newRow("wrong password") << basic("ravla:gizli sifre") << 403 << "Authentication failed";
    QTest::newRow("wrong user") << basic("RAVLA:gizli şifre") << 403 << "Authentication failed";
    // A password that only begins with the right one must still fail.
    QTest::newRow("longer") << basic("ravla:gizli şifre1") << 403 << "Authentication failed";
    QTest::newRow("no password") << basic("ravla:") << 403 << "Authentication failed";
    // A value after Basic that is not valid base64.
    QTest::newRow("not base64") << QByteArray("Basic ***") << 403 << "Authentication failed";
    // A scheme other than Basic is refused whatever token follows it.
    QTest::newRow("other scheme") << QByteArray("Bearer cmF2bGE6Z2l6bGkgxZ9pZnJl") << 403
                                  << "Authentication failed";
}

void tst_AppServerSessions::credentialsOpenASession()
{
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);
    QFETCH(QString, error);
    appserver::ServerOptions options;
    // The server's credentials as a single user:password string.
    options.basicAuth = QStringLiteral("ravla:gizli şifre");
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    httplib::Client client("127.0.0.1", server->port());
    httplib::Headers headers;
    // The "missing" row sends no Authorization header.
    if (!authorization.isEmpty())
        headers.emplace("Authorization", authorization.toStdString());

    auto handshake = client.Get("/datasnap/rest/DSAdmin/GetPlatformName", headers);
    auto call = post(client, "SepetVer2", R"({"_parameters":[101]})", headers);
    // The handshake GET and the method POST must both get the same outcome.
    for (const httplib::Result *r : {&handshake, &call}) {
        QVERIFY(*r);
        QCOMPARE((*r)->status, status);
        if (status == 200) {
            QVERIFY(!pragmaOf(*r).id.isEmpty());
            continue;
        }
        // The error body is exactly {"error": message} and nothing more.
        QCOMPARE(json::parse((*r)->body), json::value(json::object{{"error", error.toStdString()}}));
        QVERIFY(!(*r)->has_header("Pragma"));
        // Only 401 carries the Basic realm challenge. For 403 the header is absent and reads as
        // empty.
        QCOMPARE(QString::fromStdString((*r)->get_header_value("WWW-Authenticate")),
                 status == 401 ? QStringLiteral(R"(Basic realm="REST")") : QString());
    }
    QCOMPARE(server->sessionCount(), status == 200 ? 2 : 0);
}

void tst_AppServerSessions::aSessionNeedsNoMoreCredentials()
{
    appserver::ServerOptions options;
    options.basicAuth = QStringLiteral("ravla:gizli");
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    httplib::Client client("127.0.0.1", server->port());
    auto opened =
        client.Get("/datasnap/rest/DSAdmin/GetPlatformName",
                   {{"Authorization", "Basic " + QByteArray("ravla:gizli").toBase64().toStdString()}});
    QVERIFY(opened);
    QCOMPARE(opened->status, 200);
    const QString id = pragmaOf(opened).id;

    // Once credentials have opened a session, its id alone is enough.
    auto bare = post(client, "SepetVer2", R"({"_parameters":[101]})", withSession(id));
    QVERIFY(bare);
    QCOMPARE(bare->status, 200);
    QCOMPARE(pragmaOf(bare).id, id);
    // Sending credentials again alongside the session is accepted and opens no second session.
    auto withCredentials =
        post(client, "SepetVer2", R"({"_parameters":[101]})",
             {{"Pragma", "dssession=" + id.toStdString()},
              {"Authorization", "Basic " + QByteArray("ravla:gizli").toBase64().toStdString()}});
    QVERIFY(withCredentials);
    QCOMPARE(withCredentials->status, 200);
    QCOMPARE(server->sessionCount(), 1);
}

void tst_AppServerSessions::webPagesNeedNoSessionNorCredentials()
{
    appserver::ServerOptions options;
    options.basicAuth = QStringLiteral("ravla:gizli");
    auto server = startServer(options);
    QVERIFY(server->port() > 0);
    httplib::Client client("127.0.0.1", server->port());
    for (const char *path :
         {"/ip.php", "/exe/RavlaSetup.exe", "/formmailgonder.aspx?carino=0&kullanici=&id=X1"}) {
        auto r = client.Get(path);
        QVERIFY2(r, path);
        QCOMPARE(r->status, 200);
        QVERIFY(!r->has_header("Pragma"));
    }
    auto form = client.Post("/formmailgonder.aspx", httplib::Params{{"id", "X1"}, {"firmaadi", "Deneme"}});
    QVERIFY(form);
    QCOMPARE(form->status, 200);
    // Neither the pages nor the form POST opened a session.
    QCOMPARE(server->sessionCount(), 0);
}

void tst_AppServerSessions::httpsOnly()
{
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QString error;
    // Writes a self-signed certificate and key into the temporary directory, showing the error
    // text if that fails.
    QVERIFY2(appserver::writeSelfSignedCertificate(cert, key, &error), qPrintable(error));
    appserver::ServerOptions options;
    options.certFile = cert;
    options.keyFile = key;
    auto server = startServer(options);
    QVERIFY(server->port() > 0);

    httplib::SSLClient tls("127.0.0.1", server->port());
    // The self-signed certificate acts as its own CA, so trusting it lets verification succeed.
    tls.set_ca_cert_path(cert.toLocal8Bit().constData());
    tls.enable_server_certificate_verification(true);
    auto handshake = tls.Get("/datasnap/rest/DSAdmin/GetPlatformName");
    // On failure, shows the httplib error name.
    QVERIFY2(handshake, httplib::to_string(handshake.error()).c_str());
    QCOMPARE(handshake->status, 200);
    const QString id = pragmaOf(handshake).id;
    QVERIFY(!id.isEmpty());
    auto call = post(tls, "SepetVer2", R"({"_parameters":[101]})", withSession(id));
    QVERIFY(call);
    QCOMPARE(call->status, 200);
    QCOMPARE(pragmaOf(call).id, id);
    auto page = tls.Get("/ip.php");
    QVERIFY(page);
    // This page answers with the caller's address.
    QCOMPARE(page->body, std::string("127.0.0.1"));

    // The same port never answers plain HTTP.
    httplib::Client plain("127.0.0.1", server->port());
    // Bounds how long the plain client waits on the TLS port.
    plain.set_read_timeout(5, 0);
    auto refused = plain.Get("/datasnap/rest/DSAdmin/GetPlatformName");
    // Either no response at all or a non-200 status counts as refused.
    QVERIFY(!refused || refused->status != 200);

    // A client that does not trust the certificate gets nothing.
    httplib::SSLClient stranger("127.0.0.1", server->port());
    // Given the key file instead of the certificate as its CA, this client cannot verify the
    // server, so the request fails.
    stranger.set_ca_cert_path(key.toLocal8Bit().constData());
    stranger.enable_server_certificate_verification(true);
    QVERIFY(!stranger.Get("/ip.php"));
    // Only the trusted handshake opened a session; the plain and untrusted attempts opened none.
    QCOMPARE(server->sessionCount(), 1);
}

void tst_AppServerSessions::aResultThatCannotBeWrittenIsABareString()
{
    // A number column holding text: the server cannot write it as the number the table declares.
    const auto stock = m_server->query(QStringLiteral("SELECT STOKNO FROM SEPET WHERE CARINO = 105 LIMIT 1"));
    QVERIFY(!stock.isEmpty());
    // Stores text in KALAN for that STOKNO, which the server then tries to write as a Double.
    m_server->query(QStringLiteral("UPDATE STOK SET KALAN = 'çok' WHERE STOKNO = ?"),
                    {stock.first().first()});

    auto r = post(*m_client, "SepetVer2", R"({"_parameters":[105]})");
    QVERIFY(r);
    // 500 with a bare JSON string body, not an object.
    QCOMPARE(r->status, 500);
    const json::value body = json::parse(r->body);
    QVERIFY2(body.is_string(), r->body.c_str());
    QCOMPARE(QString::fromStdString(std::string(body.as_string())),
             QStringLiteral("KALAN sütunundaki değer Double olarak yazılamıyor"));
    // The session is still issued alongside the error.
    QVERIFY(!pragmaOf(r).id.isEmpty());

    // Other answers are not touched.
    auto other = post(*m_client, "SepetVer2", R"({"_parameters":[101]})");
    QVERIFY(other);
    QCOMPARE(other->status, 200);
}

void tst_AppServerSessions::executableRefusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Both zero and non-numeric timeouts are refused.
    QTest::newRow("timeout zero") << QStringList{"--session-timeout", "0"} << "bad --session-timeout";
    QTest::newRow("timeout text") << QStringList{"--session-timeout", "uzun"} << "bad --session-timeout";
    QTest::newRow("cert alone") << QStringList{"--cert", "c.pem"} << "--cert and --key go together";
    QTest::newRow("key alone") << QStringList{"--key", "k.pem"} << "--cert and --key go together";
    // --auth without a colon-separated password is refused.
    QTest::newRow("auth without password") << QStringList{"--auth", "ravla"} << "--auth is USER:PASSWORD";
}

void tst_AppServerSessions::executableRefusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess process;
    // --db and --port 0 are valid, so only the row's own arguments can cause the refusal.
    process.start(QStringLiteral(APPSERVER_EXECUTABLE),
                  QStringList{"--db", m_dir.filePath(QStringLiteral("never.sqlite")), "--port", "0"} +
                      arguments);
    QVERIFY(process.waitForFinished(30000));
    // Rejected options end the process with exit code 2.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(message));
    // The database file must not exist afterwards, so options are checked before anything creates
    // it.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("never.sqlite"))));
}

QTEST_MAIN(tst_AppServerSessions)
#include "tst_appserver_sessions.moc"
