// The reference server attacked from outside, on loopback: every case must be refused or survived,
// and the server must go on answering an ordinary caller.

#include "appserver/appserver.h"
#include "appserver/database.h"
#include "wireclient.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace json = boost::json;

namespace {

std::string methodRequest(const std::string &method, const std::string &body,
                          const std::string &extraHeaders = {})
{
    // Request line, Host, Content-Type and Content-Length come first, then extraHeaders, then the
    // "\r\n" that ends the header block, then the body. For example, a body of "[]" gives
    // "Content-Length: 2", and each extra header must end in its own CRLF.
    return "POST /datasnap/rest/TServerMethods1/%22" + method + "%22 HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extraHeaders + "\r\n" + body;
}

// Returns the three-digit code after "HTTP/1.1 ", so "HTTP/1.1 413 ..." gives 413, or returns 0
// when the answer is empty, cut short or not HTTP/1.1.
int statusOf(const std::string &answer)
{
    // The length check makes sure substr(9, 3) has three characters to read, so a 10-byte answer
    // such as "HTTP/1.1 4" gives 0.
    if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || answer.size() < 12)
        return 0;
    return std::stoi(answer.substr(9, 3));
}

// Closes the sockets it was given, however the test ends.
struct Sockets
{
    std::vector<int> fds;
    // Runs on every way out of a case lambda, including the early return a failed QVERIFY makes,
    // so no socket outlives its case.
    ~Sockets()
    {
        for (int fd : fds)
            ::close(fd);
    }
};

} // namespace

// Cases in m_attacks are built once in initTestCase against one shared server. attack() runs each
// one by name and then checks that the server still serves an ordinary login and echo.
class tst_AppServerAttacks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void attack_data();
    void attack();
    void authorization_data();
    void authorization();
    void aLoginRebindsTheSession();
    void loginsAreLimitedPerAddress();
    void stopEndsSlowClientsAtOnce();
    void sigtermEndsTheProcessWithSlowClients();

private:
    bool answersAnOrdinaryCall();
    int userNumber(const char *name) const;

    QTemporaryDir m_dir;
    std::unique_ptr<appserver::AppServer> m_server;
    // Guards m_log, which the server's log callback appends to while test bodies scan it.
    mutable std::mutex m_logMutex;
    QStringList m_log;
    // A std::map, so attack_data lists the cases in name order.
    std::map<QString, std::function<void()>> m_attacks;
    // Numbers of rows the authorization cases name, by placeholder.
    std::map<std::string, std::string> m_numbers;
};

// Opens a new connection each time, so it does not depend on any socket a case has used. It logs
// in as DEMO-BAYI and expects EchoString to come back byte for byte.
bool tst_AppServerAttacks::answersAnOrdinaryCall()
{
    wire::Caller c("127.0.0.1", m_server->port());
    // Bounds each read, so a server that hangs makes the check fail instead of blocking the test.
    c.client().set_read_timeout(3, 0);
    if (!c.login("DEMO-BAYI").is_object())
        return false;
    const auto a = c.call("EchoString", R"(["merhaba"])");
    return a.status == 200 && a.body == R"({"result":["merhaba"]})";
}

// Reads the SIRANO of the KULLANICI row whose ADI matches. authorization_data rejects the number
// if it comes back as 0.
int tst_AppServerAttacks::userNumber(const char *name) const
{
    return m_server
        ->query(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = ?"), {QString::fromLatin1(name)})
        .value(0)
        .value(0)
        .toInt();
}

// Every case shares this server. Its log lines are kept so the line-feed and database-fault cases
// can search them.
void tst_AppServerAttacks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    appserver::ServerOptions options;
    options.databasePath = m_dir.filePath(QStringLiteral("attacks.sqlite"));
    // Port 0 lets the system pick a free port, and port() reads it back.
    options.port = 0;
    options.stockCount = 200;
    // Short deadlines keep the test quick; the defaults are a few seconds.
    options.limits.idle = std::chrono::milliseconds(800);
    // The slow-header case waits up to 4000 ms per socket, which is well past this 800 ms
    // deadline.
    options.limits.header = std::chrono::milliseconds(800);
    // The slow-body loop runs for at least about 10 s, and the reader case sleeps 6 s, so both go
    // past these 3 s deadlines.
    options.limits.request = std::chrono::seconds(3);
    options.limits.answer = std::chrono::seconds(3);
    options.limits.answerRate = 1024 * 1024;
    // The authorization rows only mean something with this on.
    options.authorize = true;
    options.log = [this](const QString &line) {
        std::lock_guard lock(m_logMutex);
        m_log << line;
    };
    m_server = std::make_unique<appserver::AppServer>(options);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const int port = m_server->port();
    // The numbers are read here and captured by value, so each case lambda has them before it
    // runs.
    const int bayi = userNumber("BAYI");
    const int mudur = userNumber("MUDUR");

    // Forty clients each sending a header byte now and then: they are cut at the header deadline
    // and never stand in the way of an ordinary call.
    m_attacks[QStringLiteral("slow header bytes")] = [this, port] {
        Sockets s;
        for (int i = 0; i < 40; ++i)
            s.fds.push_back(wire::connectTo(port));
        // Each round sends one byte of this line to every socket. The index is capped at the last
        // character, so once the line is used up the space repeats and the header block never
        // ends.
        const std::string line = "POST /datasnap/rest/TServerMethods1/%22SepetVer2%22 HTTP/1.1\r\nX: ";
        std::atomic<bool> done{false};
        // Captures s and done by reference, so it must be joined before either goes out of scope.
        std::thread drip([&] {
            for (std::size_t k = 0; !done; ++k) {
                for (int fd : s.fds)
                    wire::sendAll(fd, std::string(1, line[std::min(k, line.size() - 1)]));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // The ordinary call is made while all forty sockets are still dripping.
        const bool answered = answersAnOrdinaryCall();
        int cut = 0;
        // The sockets were opened together, so once the first has been cut the later waits return
        // almost at once.
        for (int fd : s.fds)
            cut += wire::closedWithin(fd, 4000) ? 1 : 0;
        // The drip is stopped and joined before any QVERIFY. A failed check returns from the
        // lambda, and leaving a joinable std::thread behind would call std::terminate.
        done = true;
        drip.join();
        QVERIFY(answered);
        QCOMPARE(cut, 40);
    };

    // Five hundred connections that never send anything.
    m_attacks[QStringLiteral("idle connections")] = [this, port] {
        Sockets s;
        for (int i = 0; i < 500; ++i)
            s.fds.push_back(wire::connectTo(port));
        // A negative descriptor means the connect failed, as in the probe loop further down.
        QVERIFY(std::all_of(s.fds.begin(), s.fds.end(), [](int fd) { return fd >= 0; }));
        QVERIFY(answersAnOrdinaryCall());
        int cut = 0;
        for (int fd : s.fds)
            cut += wire::closedWithin(fd, 5000) ? 1 : 0;
        // All 500 must be closed by the server's 800 ms idle deadline, each within the 5000 ms
        // wait.
        QCOMPARE(cut, 500);
    };

    // A client that asks for answers and never reads them is let go at the answer deadline.
    m_attacks[QStringLiteral("reader that never reads")] = [this, port, bayi] {
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        const std::string pragma = "Pragma: dssession=" + c.session() + "\r\n";
        Sockets s{{wire::connectTo(port, 2048)}};
        std::string many;
        // Two hundred requests in one buffer, written at once, so answers pile up on a socket that
        // is never read.
        for (int i = 0; i < 200; ++i)
            many += methodRequest("StokAraGetir", R"({"_parameters":["A",)" + wire::record(bayi, 101) + "]}",
                                  pragma);
        wire::sendAll(s.fds[0], many);
        QVERIFY(answersAnOrdinaryCall());
        // Six seconds is past the 3 s answer deadline, so the server should have given up on this
        // socket by now.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        // Cut: what is left to read ends, nowhere near 200 answers.
        const std::string got = wire::receiveFor(s.fds[0], 3000);
        std::size_t answers = 0;
        // Each search starts one past the last match, so every answer is counted once.
        for (std::size_t at = got.find("HTTP/1.1 200"); at != std::string::npos;
             at = got.find("HTTP/1.1 200", at + 1))
            ++answers;
        qInfo("the reader was cut after %zu of 200 answers", answers);
        // Some answers got through before the cut but not all of them, which shows that the cut
        // ended the socket part way.
        QVERIFY2(answers > 0 && answers < 200, qPrintable(QString::number(answers)));
    };

    // A body sent a byte at a time is cut at the request deadline.
    m_attacks[QStringLiteral("slow body")] = [port] {
        Sockets s{{wire::connectTo(port)}};
        // Declares 100000 bytes, and then the loop sends them one at a time.
        wire::sendAll(s.fds[0], "POST /datasnap/rest/TServerMethods1/%22EchoString%22 HTTP/1.1\r\nHost: x\r\n"
                                "Content-Length: 100000\r\n\r\n");
        bool cut = false;
        // Each round sends one byte and then waits up to 100 ms for a close. It stops early when
        // the send fails or the close is seen.
        for (int i = 0; i < 100 && !cut; ++i) {
            cut = !wire::sendAll(s.fds[0], "a") || wire::closedWithin(s.fds[0], 100);
        }
        QVERIFY(cut);
    };

    // A chunked body has no size to check before it is read: refused, and its chunks never read.
    m_attacks[QStringLiteral("chunked body")] = [port] {
        Sockets s{{wire::connectTo(port)}};
        wire::sendAll(s.fds[0], "POST /datasnap/rest/TServerMethods1/%22EchoString%22 HTTP/1.1\r\nHost: x\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n100000\r\n" +
                                    std::string(65536, 'a'));
        const std::string answer = wire::receiveFor(s.fds[0], 3000);
        // 411 is Length Required: the request is refused because no Content-Length was given, and
        // the 64 KiB of chunk data that follows is left unread.
        QCOMPARE(statusOf(answer), 411);
        QVERIFY(answer.find(R"({"error":)") != std::string::npos);
    };

    // A compressed body grows when unpacked: 3 MiB of gzip once became 2.1 GB.
    m_attacks[QStringLiteral("compressed body")] = [port] {
        Sockets s{{wire::connectTo(port)}};
        // The body is 1000 NUL bytes, and the gzip header alone is enough for the server to refuse
        // with 415, Unsupported Media Type.
        wire::sendAll(s.fds[0],
                      methodRequest("EchoString", std::string(1000, '\0'), "Content-Encoding: gzip\r\n"));
        QCOMPARE(statusOf(wire::receiveFor(s.fds[0], 3000)), 415);
    };

    // A stated size over the limit is refused before anything is read.
    m_attacks[QStringLiteral("huge stated body")] = [port] {
        Sockets s{{wire::connectTo(port)}};
        // 3000000000 is larger than a signed 32-bit int (2147483647). Only "{" follows, and 413
        // must come back without the server waiting for the rest.
        wire::sendAll(s.fds[0], "POST /datasnap/rest/TServerMethods1/%22EchoString%22 HTTP/1.1\r\nHost: x\r\n"
                                "Content-Length: 3000000000\r\n\r\n{");
        QCOMPARE(statusOf(wire::receiveFor(s.fds[0], 3000)), 413);
    };

    // Headers without end.
    m_attacks[QStringLiteral("header flood")] = [port] {
        Sockets s{{wire::connectTo(port)}};
        std::string flood = "GET /ip.php HTTP/1.1\r\n";
        // Each line is 1011 bytes (9 for the name, 1000 a's, 2 for CRLF), so about 260 lines pass
        // 256 KiB. The case only expects the server to close the connection, not to send a status.
        while (flood.size() < 256 * 1024)
            flood += "X-Dolgu: " + std::string(1000, 'a') + "\r\n";
        wire::sendAll(s.fds[0], flood);
        QVERIFY(wire::closedWithin(s.fds[0], 3000));
    };

    // One long search word cost a minute of CPU.
    m_attacks[QStringLiteral("long search text")] = [port, bayi] {
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        const std::string word(300, 'A');
        // A 300-character word must get a 400 with a non-empty error, and a 1 MiB word must get a
        // 400 as well.
        auto a = c.call("StokAraGetir", "[\"" + word + "\"," + wire::record(bayi, 101) + "]");
        QCOMPARE(a.status, 400);
        QVERIFY(a.json().at("error").as_string().size() > 0);
        a = c.call("StokAraGetir",
                   "[\"" + std::string(1024 * 1024, 'A') + "\"," + wire::record(bayi, 101) + "]");
        QCOMPARE(a.status, 400);
    };

    // Mails are stored; five large ones added 91 MB to the database.
    m_attacks[QStringLiteral("large mail")] = [this, port] {
        const auto before =
            m_server->query(QStringLiteral("SELECT COUNT(*) FROM MAIL")).value(0).value(0).toInt();
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        json::array fields;
        for (int i = 0; i < 16; ++i)
            fields.emplace_back("x");
        // Seventeen fields: sixteen short ones, with a 20000-character field at index 16.
        fields.emplace_back(std::string(20000, 'm'));
        QCOMPARE(c.call("MailGonserCariNormal", json::serialize(fields)).status, 400);
        // The long field moves to index 3 and field 16 becomes short, so a long field 3 on its own
        // must also be refused.
        fields[3] = std::string(5000, 'a');
        fields[16] = "kısa";
        QCOMPARE(c.call("MailGonserCariNormal", json::serialize(fields)).status, 400);
        // Neither refused call may have stored a MAIL row.
        QCOMPARE(m_server->query(QStringLiteral("SELECT COUNT(*) FROM MAIL")).value(0).value(0).toInt(),
                 before);
    };

    // 1e300 pieces were ordered once.
    m_attacks[QStringLiteral("absurd quantity and price")] = [this, port, bayi, mudur] {
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        // Positional parameters: the quantity is the sixth, the price the eighth and ind the
        // ninth, with the user number again as the tenth.
        auto add = [&](int user, const char *miktar, const char *fiyat, const char *ind) {
            return c.call("SepetEkle2", "[" + wire::record(user, 101) + ",101,1007,\"\",\"\"," + miktar +
                                            ",18," + fiyat + "," + ind + "," + std::to_string(user) +
                                            ",0,0,0,0]");
        };
        // Absurd and merely too-large quantities are both refused for the dealer.
        QCOMPARE(add(bayi, "1e300", "0", "0").status, 400);
        QCOMPARE(add(bayi, "2000000", "0", "0").status, 400);
        wire::Caller staff("127.0.0.1", port);
        staff.login("DEMO-MUDUR");
        // add captured c by reference, so from here on its calls go out in the manager's session.
        c = std::move(staff);
        QCOMPARE(add(mudur, "1", "1e300", "0").status, 400);
        QCOMPARE(add(mudur, "1", "10", "250").status, 400);
        // None of the four refused adds may have left a SEPET row for stock 1007.
        QCOMPARE(m_server->query(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE STOKNO = 1007"))
                     .value(0)
                     .value(0),
                 QVariant(qlonglong(0)));
    };

    // A caller's mistake is a 400 with the reason, not a server error.
    m_attacks[QStringLiteral("wrong parameters")] = [port] {
        wire::Caller c("127.0.0.1", port);
        // Sent with no login, this is refused with 400 for the bad parameter alone.
        const auto a = c.call("SepetVer2", R"(["yüz bir"])");
        QCOMPARE(a.status, 400);
        QVERIFY(a.json().at("error").is_string());
    };

    // A line feed in the path would start a forged log line.
    m_attacks[QStringLiteral("line feed in the path")] = [this, port] {
        Sockets s{{wire::connectTo(port)}};
        // The request form logs the computer ID it was asked for.
        wire::sendAll(s.fds[0],
                      "GET /formmailgonder.aspx?carino=0&id=X%0A2026-01-01T00:00:00%20SAHTE HTTP/1.1\r\n"
                      "Host: x\r\n\r\n");
        // The id carries an encoded line feed followed by forged text.
        QCOMPARE(statusOf(wire::receiveFor(s.fds[0], 2000)), 200);
        std::lock_guard lock(m_logMutex);
        for (const QString &line : m_log) {
            // No stored log line may hold a raw CR or LF.
            QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
                     qPrintable(line));
        }
        // The line feed must show up as a backslash and n, so the forged text stays inside the
        // original line.
        QVERIFY(std::any_of(m_log.begin(), m_log.end(),
                            [](const QString &l) { return l.contains(QLatin1String("X\\n2026-01-01")); }));
    };

    // Two requests in one write are two answers.
    m_attacks[QStringLiteral("pipelined requests")] = [port] {
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        const std::string pragma = "Pragma: dssession=" + c.session() + "\r\n";
        Sockets s{{wire::connectTo(port)}};
        // Both requests go out in one write. Each answer is found by its echoed word, within 1500
        // ms.
        wire::sendAll(s.fds[0], methodRequest("EchoString", R"({"_parameters":["bir"]})", pragma) +
                                    methodRequest("EchoString", R"({"_parameters":["iki"]})", pragma));
        const std::string answer = wire::receiveFor(s.fds[0], 1500);
        QVERIFY2(answer.find(R"({"result":["bir"]})") != std::string::npos, answer.c_str());
        QVERIFY2(answer.find(R"({"result":["iki"]})") != std::string::npos, answer.c_str());
    };

    // What the database says of a fault goes to the log, not to the caller.
    m_attacks[QStringLiteral("database fault")] = [this, port] {
        {
            // The block ends the connection before the call, so the rename is already made when
            // the server runs the method.
            appserver::Connection db(m_server->options().databasePath, false);
            db.execScript("ALTER TABLE KARGO RENAME TO KARGO_YEDEK");
        }
        wire::Caller c("127.0.0.1", port);
        c.login("DEMO-BAYI");
        const auto a = c.call("OncekiSiparisler", "[101]");
        {
            // The table is put back before any assertion, because a failed check returns early and
            // would leave KARGO missing for the cases that follow.
            appserver::Connection db(m_server->options().databasePath, false);
            db.execScript("ALTER TABLE KARGO_YEDEK RENAME TO KARGO");
        }
        QCOMPARE(a.status, 500);
        // The 500 must say nothing about the table or the SQLite "no such" message.
        QVERIFY2(a.body.find("KARGO") == std::string::npos && a.body.find("no such") == std::string::npos,
                 a.body.c_str());
        QVERIFY(a.json().at("error").is_string());
        std::lock_guard lock(m_logMutex);
        // That message must show up in the server log instead.
        QVERIFY(std::any_of(m_log.begin(), m_log.end(),
                            [](const QString &l) { return l.contains(QLatin1String("no such table")); }));
    };
}

void tst_AppServerAttacks::cleanupTestCase()
{
    // Stops only when initTestCase got as far as building the server.
    if (m_server)
        m_server->stop();
}

void tst_AppServerAttacks::attack_data()
{
    QTest::addColumn<QString>("name");
    // One row per case name. initTestCase has already filled m_attacks by the time this runs.
    for (const auto &[name, run] : m_attacks)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_AppServerAttacks::attack()
{
    QFETCH(QString, name);
    m_attacks.at(name)();
    // A failed QVERIFY inside the lambda returns only from the lambda. This check keeps the
    // liveness test from running after a case has already failed.
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(answersAnOrdinaryCall(), "the server no longer answers");
}

// A stop with clients dripping headers and one not reading its answer is done at once; it once waited
// 44 s. The bound here is wide: the point is that the stop does not wait for the clients.
void tst_AppServerAttacks::authorization_data()
{
    // Reads the first value of a single-value query as text. A MIN over no rows gives an empty or
    // "0" string, which the loop below rejects.
    auto number = [this](const char *sql) {
        return m_server->query(QString::fromLatin1(sql)).value(0).value(0).toString().toStdString();
    };
    m_numbers["{BAYI}"] = std::to_string(userNumber("BAYI"));
    m_numbers["{MUDUR}"] = std::to_string(userNumber("MUDUR"));
    m_numbers["{PLASIYER}"] = std::to_string(userNumber("PLASIYER"));
    // Row numbers change with the seeded data, so they are looked up here and stored as
    // placeholders that authorization() fills in.
    m_numbers["{ORDER101}"] = number("SELECT MIN(IDNO) FROM SIPARIS WHERE CARINO = 101");
    m_numbers["{ORDER102}"] = number("SELECT MIN(IDNO) FROM SIPARIS WHERE CARINO = 102");
    m_numbers["{DOC102}"] = number("SELECT MIN(IDNO) FROM EKSTRE WHERE CARINO = 102");
    m_numbers["{INVOICE102}"] = number("SELECT MIN(IDNO) FROM FATURASATIR WHERE IDNO IN "
                                       "(SELECT IDNO FROM EKSTRE WHERE CARINO = 102)");
    m_numbers["{POS_NOT101}"] =
        number("SELECT MIN(p.SIRANO) FROM SANALPOS p JOIN EKSTRE e ON e.IDNO = p.IDNO "
               "WHERE e.CARINO <> 101");
    m_numbers["{LINE_NOT101}"] =
        number("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR WHERE CARINO <> 101 AND KALAN > 0");
    m_numbers["{OWN_SALES}"] =
        number("SELECT MIN(c.CARINO) FROM CARI c JOIN KULLANICI k ON k.SATICINO = c.SATICINO "
               "WHERE k.ADI = 'PLASIYER'");
    m_numbers["{OTHER_SALES}"] =
        number("SELECT MIN(c.CARINO) FROM CARI c JOIN KULLANICI k ON k.ADI = 'PLASIYER' "
               "WHERE c.SATICINO <> k.SATICINO");
    for (const auto &[key, value] : m_numbers)
        QVERIFY2(!value.empty() && value != "0", key.c_str());

    QTest::addColumn<QByteArray>("computer");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<int>("status");
    auto row = [](const char *name, const char *computer, const char *method, const char *parameters,
                  int status) {
        QTest::newRow(name) << QByteArray(computer) << QByteArray(method) << QByteArray(parameters) << status;
    };
    // A record that claims the manager's FSirano and account 102, sent by the dealer. It must be
    // judged by the session's user, not by these fields.
    const char *forgedRecord = R"([{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":{MUDUR},)"
                               R"("FCARINO":102}},0,0,{LINE_NOT101},1,1,"",0.01,100])";
    // A session with no login behind it.
    row("no login", "", "SepetVer2", "[101]", 403);
    row("own basket", "DEMO-BAYI", "SepetVer2", "[101]", 200);
    row("another account's basket", "DEMO-BAYI", "SepetVer2", "[102]", 403);
    row("another account's statement", "DEMO-BAYI", "CariEkstreVer", "[102]", 403);
    row("another user's record re-prices", "DEMO-BAYI", "BakiyeFiyatDegistir", forgedRecord, 403);
    row("own record, another account", "DEMO-BAYI", "SepetHepsiniSil",
        R"([{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":{BAYI},"FCARINO":102}}])", 403);
    // The same account 0 gives 200 for the dealer's own order and 403 for another account's order,
    // so the order decides, not the 0.
    row("own order by account 0", "DEMO-BAYI", "SiparisAytintisiDip", "[0,{ORDER101}]", 200);
    row("another account's order by account 0", "DEMO-BAYI", "SiparisAytintisiDip", "[0,{ORDER102}]", 403);
    row("another account's order lines by 0", "DEMO-BAYI", "SiparisAyrintisi2", "[0,{ORDER102}]", 403);
    row("another account's invoice", "DEMO-BAYI", "FaturaGetir", "[101,{INVOICE102}]", 403);
    row("another account's invoice totals", "DEMO-BAYI", "FaturaAltGetir", "[{INVOICE102}]", 403);
    row("another account's collection", "DEMO-BAYI", "Tahsilat", "[{DOC102}]", 403);
    row("another account's card receipt", "DEMO-BAYI", "SAnalPosPdfVer", "[{POS_NOT101}]", 403);
    row("another computer's record and password", "DEMO-BAYI", "MobilCariBilgisiGetir", R"([0,"DEMO-MUDUR"])",
        403);
    row("own computer's record", "DEMO-BAYI", "MobilCariBilgisiGetir", R"([0,"DEMO-BAYI"])", 200);
    row("report as another user", "DEMO-BAYI", "RaporGetir", R"([6,6,{MUDUR},0,"",46000,46000])", 403);
    // Only the second parameter differs between this row and the next.
    row("campaign prices of another user type", "DEMO-BAYI2", "KampanyaliVer2", "[102,3]", 403);
    row("own campaign list", "DEMO-BAYI2", "KampanyaliVer2", "[102,4]", 200);
    row("sales staff outside their accounts", "DEMO-PLASIYER", "CariEkstreVer", "[{OTHER_SALES}]", 403);
    row("sales staff for their account", "DEMO-PLASIYER", "CariEkstreVer", "[{OWN_SALES}]", 200);
    // The manager reaches the same account that the sales staff were refused.
    row("manager for any account", "DEMO-MUDUR", "CariEkstreVer", "[{OTHER_SALES}]", 200);
    row("inactive user", "DEMO-PASIF", "SepetVer2", "[103]", 403);
}

// Every call is checked against the user the session's login bound, whatever the call's own
// parameters and records claim.
void tst_AppServerAttacks::authorization()
{
    QFETCH(QByteArray, computer);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, parameters);
    QFETCH(int, status);
    std::string text = parameters.toStdString();
    for (const auto &[key, value] : m_numbers)
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), value);
    wire::Caller c("127.0.0.1", m_server->port());
    // An empty computer gives the "no login" row. EchoString still opens a session, and the check
    // below makes sure it did.
    if (!computer.isEmpty())
        c.login(computer.toStdString());
    else
        c.call("EchoString", R"(["oturum"])"); // a session, without a login
    QVERIFY(!c.session().empty());
    const auto a = c.call(method.toStdString(), text);
    QVERIFY2(a.status == status, a.body.c_str());
    // Refusals must carry a JSON error string, not just a status code.
    if (status == 403)
        QVERIFY(a.json().at("error").is_string());
}

// A later login in the session binds it to that computer's user; an unknown computer unbinds it.
void tst_AppServerAttacks::aLoginRebindsTheSession()
{
    wire::Caller c("127.0.0.1", m_server->port());
    QVERIFY(c.login("DEMO-BAYI2").is_object());
    QCOMPARE(c.call("SepetVer2", "[102]").status, 200);
    QCOMPARE(c.call("SepetVer2", "[101]").status, 403);
    QVERIFY(c.login("DEMO-BAYI").is_object());
    QCOMPARE(c.call("SepetVer2", "[101]").status, 200);
    QCOMPARE(c.call("SepetVer2", "[102]").status, 403);
    // BuyukGetir with an unknown computer name still answers 200, but it leaves the session bound
    // to no user, so the dealer's own basket is refused.
    QCOMPARE(c.call("BuyukGetir", R"(["BILINMEYEN-PC"])").status, 200);
    QCOMPARE(c.call("SepetVer2", "[101]").status, 403);
}

void tst_AppServerAttacks::loginsAreLimitedPerAddress()
{
    appserver::ServerOptions options;
    options.databasePath = m_dir.filePath(QStringLiteral("logins.sqlite"));
    options.port = 0;
    options.stockCount = 10;
    // A separate server with its own database, so these five logins do not count against the
    // shared server.
    options.loginsPerMinute = 5;
    options.log = [](const QString &) {};
    appserver::AppServer server(options);
    QVERIFY(server.start());
    wire::Caller c("127.0.0.1", server.port());
    // BuyukGetir counts as a login here: five different names fit within the limit of 5.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c.call("BuyukGetir", R"(["PC-)" + std::to_string(i) + R"("])").status, 200);
    const auto refused = c.call("BuyukGetir", R"(["DEMO-BAYI"])");
    // The sixth is refused with 429, even for a known computer.
    QCOMPARE(refused.status, 429);
    QVERIFY(refused.json().at("error").is_string());
    QVERIFY(refused.body.find("1234") == std::string::npos);
    // The limit applies only to logins; other calls from the same address go through.
    QCOMPARE(c.call("EchoString", R"(["x"])").status, 200);
}

void tst_AppServerAttacks::stopEndsSlowClientsAtOnce()
{
    appserver::ServerOptions options = wire::quietOptions(m_dir.filePath(QStringLiteral("stop.sqlite")), 200);
    appserver::AppServer server(options);
    QVERIFY(server.start());
    Sockets s;
    for (int i = 0; i < 8; ++i)
        s.fds.push_back(wire::connectTo(server.port()));
    std::atomic<bool> done{false};
    // The drip ends by itself after a while, so a stop that waits for it ends too (and fails below).
    const auto dripEnd = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    std::thread drip([&] {
        while (!done && std::chrono::steady_clock::now() < dripEnd) {
            for (int fd : s.fds)
                wire::sendAll(fd, "X");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // A client that asks for a large answer and never reads it.
    const int reader = wire::connectTo(server.port());
    s.fds.push_back(reader);
    int small = 4096;
    ::setsockopt(reader, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += methodRequest("StokAraGetir", R"({"_parameters":["A",null]})");
    wire::sendAll(reader, many);
    // Gives the requests time to arrive and the answers time to start filling the buffer before
    // the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer timer;
    timer.start();
    // Only the stop itself is timed. The drip keeps running during it.
    server.stop();
    const qint64 took = timer.elapsed();
    done = true;
    drip.join();
    qInfo("stop took %lld ms", took);
    QVERIFY2(took < 5000, qPrintable(QStringLiteral("%1 ms").arg(took)));
}

void tst_AppServerAttacks::sigtermEndsTheProcessWithSlowClients()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int port = wire::freePort();
    {
        appserver::ServerOptions options =
            wire::quietOptions(m_dir.filePath(QStringLiteral("probe.sqlite")), 10);
        appserver::AppServer seeded(options);
        QVERIFY(seeded.start());
    }
    process.start(QStringLiteral(APPSERVER_EXECUTABLE),
                  {QStringLiteral("--db"), m_dir.filePath(QStringLiteral("probe.sqlite")),
                   QStringLiteral("--port"), QString::number(port)});
    QVERIFY(process.waitForStarted());
    int probeFd = -1;
    // Polls for up to 100 × 50 ms = 5 s while the external process starts listening.
    for (int i = 0; i < 100 && probeFd < 0; ++i) {
        probeFd = wire::connectTo(port);
        if (probeFd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    QVERIFY(probeFd >= 0);
    // The probe socket joins the dripping sockets, so it is both used and closed.
    Sockets s{{probeFd}};
    for (int i = 0; i < 8; ++i)
        s.fds.push_back(wire::connectTo(port));
    std::atomic<bool> done{false};
    // The drip ends by itself after a while, so a stop that waits for it ends too (and fails below).
    const auto dripEnd = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    std::thread drip([&] {
        while (!done && std::chrono::steady_clock::now() < dripEnd) {
            for (int fd : s.fds)
                wire::sendAll(fd, "X");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    QElapsedTimer timer;
    timer.start();
    // On Unix QProcess::terminate sends SIGTERM, and the process must exit normally with code 0.
    process.terminate();
    const bool ended = process.waitForFinished(10000);
    const qint64 took = timer.elapsed();
    done = true;
    drip.join();
    // Kills the process after a timed-out wait, so no server is left running once the test ends.
    if (!ended)
        process.kill();
    qInfo("SIGTERM to exit: %lld ms", took);
    QVERIFY(ended);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(took < 5000, qPrintable(QStringLiteral("%1 ms").arg(took)));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_AppServerAttacks)
#include "tst_appserver_attacks.moc"
