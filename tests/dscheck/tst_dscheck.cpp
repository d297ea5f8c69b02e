/*
 * Checks the dscheck tool both as a function, runChecks, and as a command, dscheckMain, which
 * writes one line per check to a stream and returns an exit code. initTestCase starts one
 * AppServerFixture for all tests and registers the computer DSCHECK-PC on it, which the session
 * methods need. A full run against that server must pass all 33 checks and return 0. A
 * ScriptedServer forwarding to it but overriding five methods with wrong answers must fail exactly
 * those five, naming each cause, and return 1. Usage errors return 2.
 */
#include "dscheck/dscheck.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/scriptedserver.h"

#include <QtTest>

// The administrator's checker against the reference server, and against a server that lacks a
// method and sends a wrong shape for others.
class TestDSCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passesAgainstTheReferenceServer();
    void namesWhatIsWrong();
    void badCommandLines_data();
    void badCommandLines();

private:
    // Shared by every test and by badCommandLines_data, which reads its port; it lives until the
    // test object is destroyed.
    std::unique_ptr<AppServerFixture> m_server;
};

namespace {

QString urlOf(int port)
{
    // Builds the REST base URL on the loopback address for a given port.
    return QStringLiteral("http://127.0.0.1:%1/datasnap/rest/").arg(port);
}

// Finds a method's result by name; the pointer points into results and is null when that method
// was not checked.
const DSCheckResult *resultOf(const QList<DSCheckResult> &results, const QString &method)
{
    for (const DSCheckResult &r : results) {
        if (r.method == method)
            return &r;
    }
    return nullptr;
}

} // namespace

void TestDSCheck::initTestCase()
{
    m_server = std::make_unique<AppServerFixture>(300);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // The plain http URLs that urlOf builds need a server without TLS.
    QVERIFY2(!m_server->isSecure(), "runs against a plain server of its own");
    // Registers DSCHECK-PC so runs given --computer DSCHECK-PC can reach the methods that need a
    // session.
    QVERIFY(m_server->registerComputer(QStringLiteral("DSCHECK-PC"), QStringLiteral("BAYI")));
}

void TestDSCheck::passesAgainstTheReferenceServer()
{
    QString out;
    QTextStream stream(&out);
    QVERIFY2(
        dscheckMain({urlOf(m_server->port()), QStringLiteral("--computer"), QStringLiteral("DSCHECK-PC")},
                    stream) == 0,
        qPrintable(out));
    // SkipEmptyParts drops the empty piece after the trailing newline, so only real lines are
    // counted.
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The handshake, 32 methods and the summary.
    QCOMPARE(lines.size(), 34);
    // Every line but the last, the summary, must start with TAMAM and a space.
    for (int i = 0; i < lines.size() - 1; ++i)
        QVERIFY2(lines[i].startsWith(QLatin1String("TAMAM ")), qPrintable(lines[i]));
    // Result lines name the method and the kind of value it returned, such as tablo for SepetVer2
    // and tamsayı for AcilisReklamAdet.
    QVERIFY2(out.contains(QStringLiteral("TAMAM SepetVer2: tablo: ")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("TAMAM AcilisReklamAdet: tamsayı: ")), qPrintable(out));
    QCOMPARE(lines.last(), QStringLiteral("33 / 33 denetim geçti."));
}

void TestDSCheck::namesWhatIsWrong()
{
    ScriptedServer server;
    // Every request without an answer of its own goes on to the reference server, so only the five
    // methods set below go wrong.
    server.forwardTo("127.0.0.1", m_server->port());
    // No REST variant of YenilerVer2; SepetVer2 still answers with its data packet (which REST cannot
    // carry); the announcement object of a class the client does not know; a banner shorter than said.
    server.answer(ScriptedServer::methodPath("YenilerVer2"),
                  {404, R"({"error":"TServerMethods1.YenilerVer2 not found"})"});
    server.answer(ScriptedServer::methodPath("SepetVer2"),
                  {500, R"("Cannot convert DBX type Variant into a JSON value")"});
    server.answer(ScriptedServer::methodPath("AcilisEkranlarVer2"),
                  {200, R"({"result":[{"type":"mobilstokunit.TBilinmeyen","id":1,"fields":{}}]})"});
    server.answer(
        ScriptedServer::methodPath("KampanyaliVer2"),
        {200, R"({"result":[{"table":[["STOKNO",35,0,0,0,0,0,0,true,false,0,false,false]],"STOKNO":[1]}]})"});
    // Declares 10 bytes but sends 3, which the checker reports as bildirilen boyut 10 bayt.
    server.answer(ScriptedServer::methodPath("BannerResimVer"), {200, R"({"result":[10,[1,2,3]]})"});

    QString error;
    // parseTarget takes the URL and leaves error empty on success; the computer is then set on the
    // target directly.
    DSCheckTarget target = parseTarget(urlOf(server.port()), &error);
    QVERIFY(error.isEmpty());
    target.computer = QStringLiteral("DSCHECK-PC");
    const QList<DSCheckResult> results = runChecks(target);
    QCOMPARE(results.size(), 33);
    struct Expected
    {
        const char *method;
        const char *detail;
    };
    for (const Expected &e : {Expected{"YenilerVer2", "TServerMethods1.YenilerVer2 not found"},
                              Expected{"SepetVer2", "Cannot convert DBX type Variant into a JSON value"},
                              Expected{"AcilisEkranlarVer2", "TBilinmeyen"},
                              Expected{"KampanyaliVer2", "unknown DBX type code 35"},
                              Expected{"BannerResimVer", "bildirilen boyut 10 bayt"}}) {
        const DSCheckResult *r = resultOf(results, QLatin1String(e.method));
        QVERIFY2(r, e.method);
        QVERIFY2(!r->ok, e.method);
        QVERIFY2(r->detail.contains(QLatin1String(e.detail)), qPrintable(r->detail));
    }
    int passed = 0;
    for (const DSCheckResult &r : results)
        passed += r.ok ? 1 : 0;
    // Only the five overridden methods fail: 28 of 33 pass.
    QCOMPARE(passed, 33 - 5);

    QString out;
    QTextStream stream(&out);
    // The command form returns 1 when any check fails, and prints the passed count in its summary.
    QCOMPARE(dscheckMain({urlOf(server.port()), QStringLiteral("--computer"), QStringLiteral("DSCHECK-PC")},
                         stream),
             1);
    // Failed lines start with HATA and two spaces, so that at six characters they line up with
    // TAMAM and one space.
    QVERIFY2(out.contains(QStringLiteral("HATA  YenilerVer2: TServerMethods1.YenilerVer2 not found")),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("28 / 33 denetim geçti.")), qPrintable(out));
}

void TestDSCheck::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // Usage errors return 2; a run that gets to checking and fails, or cannot reach the server,
    // returns 1.
    QTest::newRow("nothing") << QStringList() << 2 << "Kullanım: ravla-dscheck";
    QTest::newRow("tcp scheme") << QStringList{QStringLiteral("tcp://sunucu:9090")} << 2
                                << "biçiminde olmalı";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("http://a/"), QStringLiteral("--x")} << 2
                                    << "Kullanım:";
    // Without --computer the session methods such as SepetSayisi fail, so the run ends with 1.
    QTest::newRow("session methods without a computer")
        << QStringList{urlOf(m_server->port())} << 1 << "HATA  SepetSayisi: ";
    // Nothing listens on port 1 on the loopback address, so the connection fails.
    QTest::newRow("nobody listening")
        << QStringList{QStringLiteral("http://127.0.0.1:1/datasnap/rest/")} << 1 << "Sunucuya ulaşılamadı";
}

void TestDSCheck::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QString out;
    QTextStream stream(&out);
    QCOMPARE(dscheckMain(arguments, stream), exitCode);
    QVERIFY2(out.contains(says), qPrintable(out));
}

QTEST_MAIN(TestDSCheck)
#include "tst_dscheck.moc"
