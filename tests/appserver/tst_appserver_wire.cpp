// The reference server on the wire: answers to bad requests, the web pages, clients that go away,
// and the start-up failures.

#include "appserver/appserver.h"
#include "tests/appserver/wireclient.h"
#include "tests/support/appserverfixture.h"

#include <boost/json.hpp>
#include <httplib.h>

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

namespace json = boost::json;

// Exercises the reference server at the HTTP level: DataSnap-style REST paths, error bodies for
// malformed or mistyped calls, byte streams, the per-call log line, the plain web pages and
// clients that abort. Most tests share one fixture server started in initTestCase and one httplib
// client, whose call() posts to a TServerMethods1 method. A few tests build their own AppServer
// from wire::quietOptions in a temporary folder, and the last two run the built executable as a
// separate process. Data written by a test stays in the shared database, and some tests read it
// back through the fixture's query to compare with what the wire returned.
class tst_AppServerWire : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handshake();
    void everyMethodOfTheInterfaceIsServed_data();
    void everyMethodOfTheInterfaceIsServed();
    void badRequestsGetAnError_data();
    void badRequestsGetAnError();
    void streamSizeEqualsTheBytesSent_data();
    void streamSizeEqualsTheBytesSent();
    void oneLogLinePerCall();
    void requestFormStoresAPost();
    void ipAndSetupProgram();
    void clientLeavingMidCallDoesNotDisturbOthers();
    void autoRegisterGivesUnknownComputersToTheUser();
    void demoDataIsTheSameEveryTime();
    void databaseThatCannotBeOpened_data();
    void databaseThatCannotBeOpened();
    void executableReportsADatabaseItCannotOpen();
    void executableStopsOnSigterm();

private:
    // The method name goes between %22, encoded quotes. The body is sent untouched, so tests can
    // send malformed JSON.
    httplib::Result call(const std::string &method, const std::string &body);

    std::unique_ptr<AppServerFixture> m_server;
    // A single client is reused by every test that posts to the shared server.
    std::unique_ptr<httplib::Client> m_client;
};

void tst_AppServerWire::initTestCase()
{
    m_server = std::make_unique<AppServerFixture>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    // A call slower than 30 seconds comes back as an empty Result, which QVERIFY(r) then reports.
    m_client->set_read_timeout(30, 0);
}

httplib::Result tst_AppServerWire::call(const std::string &method, const std::string &body)
{
    return m_client->Post(("/datasnap/rest/TServerMethods1/%22" + method + "%22").c_str(), body,
                          "application/json");
}

void tst_AppServerWire::handshake()
{
    auto r = m_client->Get("/datasnap/rest/DSAdmin/GetPlatformName");
    QVERIFY(r);
    QCOMPARE(r->status, 200);
    const json::value v = json::parse(r->body);
    QVERIFY(v.at("result").is_array());
    // Only the shape is checked, a one-element result array, not the platform name inside it.
    QCOMPARE(v.at("result").as_array().size(), std::size_t(1));
}

void tst_AppServerWire::everyMethodOfTheInterfaceIsServed_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("parameters");
    // TServerMethods1 as the client's proxy calls it: name and parameter count.
    const std::pair<const char *, int> methods[] = {
        {"BuyukGetir", 1},
        {"MobilCariBilgisiGetir", 2},
        {"CariAra", 2},
        {"SepetSayisi", 1},
        {"TusSonuclariVer", 1},
        {"CariSepetVer", 2},
        {"CariVadeGunGecmismiBul", 1},
        {"StokAraGetir", 2},
        {"YenilerVer2", 1},
        {"KampanyaliVer2", 2},
        {"ResimVer5", 1},
        {"TumSiparislerVer", 2},
        {"SepetVer2", 1},
        {"SepetEkle2", 14},
        {"SepetGuncelle2", 14},
        {"SepetSatirSil", 3},
        {"SepetHepsiniSil", 1},
        {"SepetSecimGuncelle", 2},
        {"SiparisKaydet", 7},
        {"OncekiSiparisler", 1},
        {"SiparisAyrintisi2", 2},
        {"SiparisAytintisiDip", 2},
        {"BakiyelerVer2", 1},
        {"BakiyeDuzenle", 7},
        {"BakiyeDegistir", 7},
        {"BakiyeFiyatDegistir", 9},
        {"CariEkstreVer", 1},
        {"FaturaGetir", 2},
        {"FaturaAltGetir", 1},
        {"Tahsilat", 1},
        {"SanalposSiranoVer", 1},
        {"SAnalPosPdfVer", 1},
        {"RaporGetir", 7},
        {"RaporAlinanSiparisler", 3},
        {"RaporEnCokSatilanStoklar", 3},
        {"AcilisEkranlarVer2", 0},
        {"AcilisReklamAdet", 0},
        {"AcilisREklamVer", 1},
        {"BalonGetir", 1},
        {"KayanYaziGetir", 0},
        {"BannerResimVer", 0},
        {"BannerResimVer2", 0},
        {"BannerResimVer3", 0},
        {"MailGonserCari", 16},
        {"MailGonserCariNormal", 17},
        {"EchoString", 1},
    };
    // The row name is the method name, so a failing row names the method.
    for (const auto &[name, count] : methods)
        QTest::newRow(name) << QByteArray(name) << count;
}

// Each method is there with its parameter count: one parameter too many is refused by its declaration
// (400, naming the count), not as an unknown method (404).
void tst_AppServerWire::everyMethodOfTheInterfaceIsServed()
{
    QFETCH(QByteArray, method);
    QFETCH(int, parameters);
    std::string list;
    // Builds parameters+1 nulls: for 2 the loop runs i = 0, 1, 2 and gives null,null,null, and for
    // 0 it gives a single null.
    for (int i = 0; i <= parameters; ++i)
        list += std::string(i ? "," : "") + "null";
    auto r = call(method.toStdString(), R"({"_parameters":[)" + list + "]}");
    QVERIFY(r);
    // The message expected is the count message even though every value is null, so the count is
    // what gets reported.
    QCOMPARE(r->status, 400);
    // Fills in the method name, its declared count and the count sent, in that order: for CariAra,
    // 2 then 3.
    const QString expected = QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
                                 .arg(QString::fromLatin1(method))
                                 .arg(parameters)
                                 .arg(parameters + 1);
    QCOMPARE(QString::fromStdString(json::parse(r->body).at("error").as_string().c_str()), expected);
}

void tst_AppServerWire::badRequestsGetAnError_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("too few parameters") << QByteArray("SepetVer2") << QByteArray(R"({"_parameters":[]})")
                                        << 400 << "SepetVer2: 1 parametre bekleniyordu, 0 geldi";
    QTest::newRow("too many parameters")
        << QByteArray("SepetSecimGuncelle") << QByteArray(R"({"_parameters":[1,1,1]})") << 400
        << "SepetSecimGuncelle: 2 parametre bekleniyordu, 3 geldi";
    QTest::newRow("text for an integer")
        << QByteArray("SepetVer2") << QByteArray(R"({"_parameters":["101"]})") << 400
        << "SepetVer2: 1. parametre Integer olmalı";
    QTest::newRow("fraction for an integer")
        << QByteArray("SepetVer2") << QByteArray(R"({"_parameters":[1.5]})") << 400
        << "SepetVer2: 1. parametre Integer olmalı";
    QTest::newRow("number for a string") << QByteArray("BuyukGetir") << QByteArray(R"({"_parameters":[42]})")
                                         << 400 << "BuyukGetir: 1. parametre string olmalı";
    QTest::newRow("integer for a session")
        << QByteArray("SepetSayisi") << QByteArray(R"({"_parameters":[7]})") << 400
        << "SepetSayisi: 1. parametre TSonucBilgisi olmalı";
    // The match is only a substring, so this row expects nothing more than the name of the class
    // that was wanted.
    QTest::newRow("object of another class")
        << QByteArray("SepetSayisi")
        << QByteArray(R"({"_parameters":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{}}]})") << 400
        << "TSonucBilgisi";
    // A session object of the right class whose FSirano is 999 is still refused, with a 400.
    QTest::newRow("session of nobody")
        << QByteArray("SepetSayisi")
        << QByteArray(
               R"({"_parameters":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":999}}]})")
        << 400 << "Oturumun kullanıcısı tanınmıyor";
    // This is the only row that expects 404.
    QTest::newRow("unknown method") << QByteArray("SilHepsini") << QByteArray(R"({"_parameters":[]})") << 404
                                    << "TServerMethods1.SilHepsini diye bir metot yok";
    // The body is cut off before its closing bracket and brace.
    QTest::newRow("not json") << QByteArray("SepetVer2") << QByteArray("{\"_parameters\":[101") << 400
                              << "İstek gövdesi JSON değil";
    QTest::newRow("parameters not an array")
        << QByteArray("SepetVer2") << QByteArray(R"({"_parameters":101})") << 400
        << "_parameters bir dizi olmalı";
}

void tst_AppServerWire::badRequestsGetAnError()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    auto r = call(method.toStdString(), body.toStdString());
    QVERIFY(r);
    QCOMPARE(r->status, status);
    const json::value v = json::parse(r->body);
    QVERIFY(v.is_object());
    // The error body must be an object with exactly one key, error.
    QCOMPARE(v.as_object().size(), std::size_t(1));
    const json::string &error = v.at("error").as_string();
    // Uses contains rather than equality, so a data row may give just a fragment of the message.
    QVERIFY2(QString::fromUtf8(error.data(), qsizetype(error.size())).contains(message), error.c_str());

    // The server goes on answering.
    auto after = call("SepetVer2", R"({"_parameters":[101]})");
    QVERIFY(after);
    QCOMPARE(after->status, 200);
}

void tst_AppServerWire::streamSizeEqualsTheBytesSent_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("empty");
    QTest::newRow("picture") << QByteArray("ResimVer5") << QByteArray(R"({"_parameters":[1001]})") << false;
    // Stock 5, receipt 0 and report 99 are the rows expected to give an empty stream.
    QTest::newRow("no such stock") << QByteArray("ResimVer5") << QByteArray(R"({"_parameters":[5]})") << true;
    QTest::newRow("banner 1") << QByteArray("BannerResimVer") << QByteArray(R"({"_parameters":[]})") << false;
    QTest::newRow("banner 2") << QByteArray("BannerResimVer2") << QByteArray(R"({"_parameters":[]})")
                              << false;
    QTest::newRow("banner 3") << QByteArray("BannerResimVer3") << QByteArray(R"({"_parameters":[]})")
                              << false;
    QTest::newRow("receipt") << QByteArray("SAnalPosPdfVer") << QByteArray(R"({"_parameters":[1]})") << false;
    QTest::newRow("no receipt") << QByteArray("SAnalPosPdfVer") << QByteArray(R"({"_parameters":[0]})")
                                << true;
    QTest::newRow("report") << QByteArray("RaporGetir")
                            << QByteArray(R"({"_parameters":[6,6,4,0,".",46000,46000]})") << false;
    QTest::newRow("unknown report") << QByteArray("RaporGetir")
                                    << QByteArray(R"({"_parameters":[99,99,4,0,".",46000,46000]})") << true;
}

void tst_AppServerWire::streamSizeEqualsTheBytesSent()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(bool, empty);
    // The 1001 in the picture row is replaced by a stock the database marks RESIM = 1, so the row
    // doesn't depend on which stock numbers have pictures.
    if (method == "ResimVer5" && !empty) {
        const auto rows = m_server->query(QStringLiteral("SELECT STOKNO FROM STOK WHERE RESIM = 1 LIMIT 1"));
        body = QByteArray(R"({"_parameters":[)") + rows.first().first().toByteArray() + "]}";
    }
    auto r = call(method.toStdString(), body.toStdString());
    QVERIFY(r);
    QCOMPARE(r->status, 200);
    const json::array result = json::parse(r->body).at("result").as_array();
    // The result is a pair: the declared size, then the bytes as numbers.
    QCOMPARE(result.size(), std::size_t(2));
    QVERIFY(result[0].is_int64());
    const json::array &bytes = result[1].as_array();
    // The size must equal the array length, for example 3 for [1,2,3], and the empty rows must
    // give 0 and [].
    QCOMPARE(result[0].as_int64(), std::int64_t(bytes.size()));
    QCOMPARE(bytes.empty(), empty);
    for (const json::value &b : bytes)
        QVERIFY(b.is_int64() && b.as_int64() >= 0 && b.as_int64() <= 255);
}

void tst_AppServerWire::oneLogLinePerCall()
{
    // The lines are counted first, so only those added by this one call are checked.
    const int before = int(m_server->logLines().size());
    auto r = call("SepetVer2", R"({"_parameters":[101]})");
    QVERIFY(r);
    const QStringList lines = m_server->logLines().mid(before);
    QCOMPARE(lines.size(), 1);
    // The line must hold the qualified method name, a duration in ms with two decimals, then a
    // byte count followed by B.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^TServerMethods1\.SepetVer2 \d+\.\d\d ms (\d+) B$)"))
                 .match(lines.first())
                 .hasMatch(),
             qPrintable(lines.first()));
    // The logged byte count must be the length of the body this client received.
    QVERIFY(lines.first().contains(QString::number(r->body.size()) + QStringLiteral(" B")));
}

void tst_AppServerWire::requestFormStoresAPost()
{
    // kullanici=%20 sends a single space. The page must echo the id and contain a form.
    auto page = m_client->Get("/formmailgonder.aspx?carino=0&kullanici=%20&id=ABC123");
    QVERIFY(page);
    QCOMPARE(page->status, 200);
    QVERIFY(QString::fromStdString(page->body).contains(QStringLiteral("ABC123")));
    QVERIFY(page->body.find("<form") != std::string::npos);

    const httplib::Params form{{"carino", "0"},
                               {"id", "ABC123"},
                               {"firmaadi", "Örnek Oto & Co"},
                               {"yetkili", "Ayşe Yılmaz"},
                               {"telefon", "0312 555 00 00"},
                               {"mail", "ayse@example.com"},
                               {"mesaj", "Bayi olmak istiyoruz.\r\nTeşekkürler"}};
    // httplib sends Params URL-encoded, so the ampersand, non-ASCII letters and CRLF in the values
    // test the server's decoding.
    auto posted = m_client->Post("/formmailgonder.aspx", form);
    QVERIFY(posted);
    QCOMPARE(posted->status, 200);
    QVERIFY(QString::fromStdString(posted->body).contains(QStringLiteral("Talebiniz alındı")));
    const auto rows = m_server->query(
        QStringLiteral(
            "SELECT BILGISAYARID, FIRMAADI, YETKILI, MESAJ, IP FROM ISTEKFORM WHERE BILGISAYARID = ?"),
        {QStringLiteral("ABC123")});
    // Exactly one row for this id means the post was stored once.
    QCOMPARE(rows.size(), 1);
    // The stored IP must be the loopback address the client came from; telefon and mail are posted
    // but not read back.
    QCOMPARE(rows.first(), (QVariantList{QStringLiteral("ABC123"), QStringLiteral("Örnek Oto & Co"),
                                         QStringLiteral("Ayşe Yılmaz"),
                                         QStringLiteral("Bayi olmak istiyoruz.\r\nTeşekkürler"),
                                         QStringLiteral("127.0.0.1")}));
}

void tst_AppServerWire::ipAndSetupProgram()
{
    auto ip = m_client->Get("/ip.php");
    QVERIFY(ip);
    QCOMPARE(ip->status, 200);
    // ip.php answers with the caller's address as plain text.
    QCOMPARE(QString::fromStdString(ip->body), QStringLiteral("127.0.0.1"));
    auto setup = m_client->Get("/exe/RavlaSetup.exe");
    QVERIFY(setup);
    QCOMPARE(setup->status, 200);
    // rfind from position 0 is a prefix test: the setup download must begin with a shell script
    // line.
    QVERIFY(setup->body.rfind("#!/bin/sh", 0) == 0);
}

void tst_AppServerWire::clientLeavingMidCallDoesNotDisturbOthers()
{
    // One client sends half a request and goes; another asks for a large table and goes unread.
    QTcpSocket half;
    half.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_server->port()));
    QVERIFY(half.waitForConnected(5000));
    // Content-Length claims 400 bytes but far fewer are sent before abort, so the server is left
    // waiting for a body that never arrives.
    half.write("POST /datasnap/rest/TServerMethods1/%22SepetVer2%22 HTTP/1.1\r\nHost: x\r\n"
               "Content-Type: application/json\r\nContent-Length: 400\r\n\r\n{\"_param");
    QVERIFY(half.waitForBytesWritten(5000));
    half.abort();

    QTcpSocket large;
    large.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_server->port()));
    QVERIFY(large.waitForConnected(5000));
    const QByteArray body =
        R"({"_parameters":["FILTRE",{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":1,"FCARINO":101}}]})";
    large.write("POST /datasnap/rest/TServerMethods1/%22StokAraGetir%22 HTTP/1.1\r\nHost: x\r\n"
                "Content-Type: application/json\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QVERIFY(large.waitForBytesWritten(5000));
    // Waits only for the first bytes, then aborts, leaving the rest of the large answer unread.
    QVERIFY(large.waitForReadyRead(10000));
    large.abort();

    // After both aborts, five ordinary calls on the shared client must each still return a table.
    for (int i = 0; i < 5; ++i) {
        auto r = call("SepetVer2", R"({"_parameters":[101]})");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QVERIFY(json::parse(r->body).at("result").as_array().at(0).as_object().contains("table"));
    }
}

void tst_AppServerWire::autoRegisterGivesUnknownComputersToTheUser()
{
    QTemporaryDir dir;
    // The 200 given here is the figure the STOK count is checked against at the end.
    appserver::ServerOptions options = wire::quietOptions(dir.filePath(QStringLiteral("auto.sqlite")), 200);
    options.autoRegisterUser = QStringLiteral("bayi");
    appserver::AppServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    httplib::Client client("127.0.0.1", server.port());
    auto r = client.Post("/datasnap/rest/TServerMethods1/%22BuyukGetir%22",
                         R"({"_parameters":["FRESH-MACHINE"]})", "application/json");
    QVERIFY(r);
    const json::object fields = json::parse(r->body).at("result").at(0).at("fields").as_object();
    // The fields show the unknown computer was admitted, named after the configured user in upper
    // case, and given customer 101.
    QCOMPARE(fields.at("FVarmi").as_bool(), true);
    QCOMPARE(fields.at("FADI").as_string(), "BAYI");
    QCOMPARE(fields.at("FCARINO").as_int64(), 101);
    QCOMPARE(server.query(QStringLiteral("SELECT COUNT(*) FROM STOK")).first().first().toInt(), 200);
    // dir is declared before server, so the temporary folder outlives the server it holds.
    server.stop();
}

void tst_AppServerWire::demoDataIsTheSameEveryTime()
{
    // Concatenates chosen columns of four tables into one row of six values, so two fresh builds
    // can be compared with a single QCOMPARE.
    const QString sql = QStringLiteral(
        "SELECT (SELECT group_concat(BARKOD || OEM1 || LISTEFIYAT || KAMPFIYAT || DURUM, ';') FROM STOK), "
        "(SELECT group_concat(TARIH || TURADI || BORC || ALACAK, ';') FROM EKSTRE), "
        "(SELECT group_concat(IDNO || DURUMKODU || TARIH, ';') FROM SIPARIS), "
        "(SELECT group_concat(STOKNO || MIKTAR || NETTUTAR, ';') FROM SIPARISSATIR), "
        "(SELECT COUNT(*) FROM STOK WHERE RESIM = 1), (SELECT COUNT(DISTINCT DURUMKODU) FROM SIPARIS)");
    QList<QVariantList> seen;
    for (int run = 0; run < 2; ++run) {
        QTemporaryDir dir;
        appserver::ServerOptions options =
            wire::quietOptions(dir.filePath(QStringLiteral("same.sqlite")), 300);
        // Both runs get the same today, so nothing in the row depends on the real clock.
        options.today = QDate(2026, 3, 2);
        appserver::AppServer server(options);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QList<QVariantList> rows = server.query(sql);
        QCOMPARE(rows.size(), 1);
        seen << rows.first();
        server.stop();
    }
    QCOMPARE(seen.at(0), seen.at(1));
    // A long first string guards against both runs being equally empty.
    QVERIFY(seen.at(0).at(0).toString().size() > 1000);
    // Most items have a picture; orders exist in all six states.
    QVERIFY(seen.at(0).at(4).toInt() > 200);
    QCOMPARE(seen.at(0).at(5).toInt(), 6);
}

void tst_AppServerWire::databaseThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << "folder";
    QTest::newRow("not a database") << "text";
}

void tst_AppServerWire::databaseThatCannotBeOpened()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The default path sits under folders that don't exist; the text case replaces it with a
    // 4096-byte file of x.
    QString path = dir.filePath(QStringLiteral("no/such/folder/db.sqlite"));
    if (kind == QLatin1String("text")) {
        path = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    appserver::ServerOptions options;
    options.databasePath = path;
    options.port = 0;
    // Log lines are discarded.
    options.log = [](const QString &) {};
    appserver::AppServer server(options);
    QVERIFY(!server.start());
    QVERIFY2(server.errorString().startsWith(QStringLiteral("Veritabanı açılamadı: ")),
             qPrintable(server.errorString()));
    // port() reports 0 after the failed start.
    QCOMPARE(server.port(), 0);
}

void tst_AppServerWire::executableReportsADatabaseItCannotOpen()
{
    // APPSERVER_EXECUTABLE is a path given at build time; the test fails if nothing exists there.
    const QString exe = QStringLiteral(APPSERVER_EXECUTABLE);
    QVERIFY(QFileInfo::exists(exe));
    QProcess process;
    process.start(exe, {QStringLiteral("--db"), QStringLiteral("/no/such/folder/x.sqlite"),
                        QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(process.waitForFinished(30000));
    // A database that can't be opened must end the process with exit code 1 and a message on
    // stderr.
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Veritabanı açılamadı")));
}

void tst_AppServerWire::executableStopsOnSigterm()
{
    QTemporaryDir dir;
    QProcess process;
    process.start(QStringLiteral(APPSERVER_EXECUTABLE),
                  {QStringLiteral("--db"), dir.filePath(QStringLiteral("run.sqlite")),
                   QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(process.waitForStarted(10000));
    QByteArray log;
    QRegularExpressionMatch started;
    const QRegularExpression listening(QStringLiteral(R"(127\.0\.0\.1:(\d+) üzerinde)"));
    // Reads stderr in waits of up to 500 ms, at most 120 times, until the start line appears. With
    // port 0, that line is the only source of the real port.
    for (int i = 0; i < 120 && !started.hasMatch(); ++i) {
        process.waitForReadyRead(500);
        log += process.readAllStandardError();
        started = listening.match(QString::fromUtf8(log));
    }
    QVERIFY2(started.hasMatch(), log.constData());

    httplib::Client client("127.0.0.1", started.captured(1).toInt());
    // The executable checks calls against the session's login: the call goes in a logged-in session.
    auto r = client.Post("/datasnap/rest/TServerMethods1/%22AcilisReklamAdet%22", R"({"_parameters":[]})",
                         "application/json");
    QVERIFY(r);
    // Before any login, the same call is refused with 403.
    QCOMPARE(r->status, 403);
    auto login = client.Post("/datasnap/rest/TServerMethods1/%22BuyukGetir%22",
                             R"({"_parameters":["DEMO-BAYI"]})", "application/json");
    QVERIFY(login);
    const std::string pragma = login->get_header_value("Pragma");
    const std::string session = pragma.substr(0, pragma.find(','));
    r = client.Post("/datasnap/rest/TServerMethods1/%22AcilisReklamAdet%22", {{"Pragma", session}},
                    R"({"_parameters":[]})", "application/json");
    QVERIFY(r);
    // Inside the session the call must give exactly this body.
    QCOMPARE(r->body, std::string(R"({"result":[3]})"));

    process.terminate(); // SIGTERM
    QVERIFY(process.waitForFinished(15000));
    // A normal exit with code 0 means the process ended through its own exit path rather than
    // being killed by the signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The rest of stderr, read after exit, must hold the call's log line and a mention of SIGTERM.
    log += process.readAllStandardError();
    QVERIFY(log.contains("TServerMethods1.AcilisReklamAdet"));
    QVERIFY(log.contains("SIGTERM"));
}

QTEST_MAIN(tst_AppServerWire)
#include "tst_appserver_wire.moc"
