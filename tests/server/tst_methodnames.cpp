/*
 * Checks that each proxy call is sent under the server method name that serverMethodName gives,
 * and that a scripted answer at only that name satisfies the call. For each row the test compares
 * the mapping, then scripts a one-column, two-row table answer at the mapped path and calls the
 * matching proxy method over an opened connection. It then checks the row count, that exactly one
 * request reached the mapped path, and that the proxy prepared the client method once.
 */
#include "platform/dbx/sqlconnection.h"
#include "server/proxim.h"
#include "server/servermethodnames.h"
#include "tests/support/scriptedserver.h"

#include <QtTest>

// Built with RAVLA_METHOD_STOKARAGETIR=StokAraGetirREST, RAVLA_METHOD_YENILERVER2=YenilerTablo,
// RAVLA_METHOD_SEPETVER2=SepetVer2Tablo (see CMakeLists.txt): what the server is asked for.
class TestMethodNames : public QObject
{
    Q_OBJECT

private slots:
    void tableMethodsGoToTheirBuiltInNames_data();
    void tableMethodsGoToTheirBuiltInNames();
};

void TestMethodNames::tableMethodsGoToTheirBuiltInNames_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("server");
    QTest::newRow("StokAraGetir") << "StokAraGetir"
                                  << "StokAraGetirREST";
    QTest::newRow("YenilerVer2") << "YenilerVer2"
                                 << "YenilerTablo";
    // Not among the three names set at build time above, so it maps to itself.
    QTest::newRow("KampanyaliVer2") << "KampanyaliVer2"
                                    << "KampanyaliVer2";
    QTest::newRow("SepetVer2") << "SepetVer2"
                               << "SepetVer2Tablo";
    // A method outside the table keeps its own name on the wire.
    QTest::newRow("not in the table") << "CariEkstreVer"
                                      << "CariEkstreVer";
}

void TestMethodNames::tableMethodsGoToTheirBuiltInNames()
{
    QFETCH(QString, method);
    QFETCH(QString, server);
    QCOMPARE(serverMethodName(method.toLatin1().constData()), server);

    ScriptedServer scripted;
    // The answer declares one column, STOKNO, with the two values 7 and 8, so every row expects
    // rowCount 2.
    const std::string table = R"({"result":[{"table":[["STOKNO",6,0,0,0,4,4,0,true,false,0,false,false]],)"
                              R"("STOKNO":[7,8]}]})";
    scripted.answer(ScriptedServer::methodPath(server.toStdString()), {200, table});
    TSQLConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(scripted.port());
    connection.Open();
    TServerMethods1Client proxy(connection);
    DbxTable answer;
    if (method == QLatin1String("StokAraGetir"))
        answer = proxy.StokAraGetir(QStringLiteral("OC"), TSonucBilgisi());
    else if (method == QLatin1String("YenilerVer2"))
        answer = proxy.YenilerVer2(101);
    else if (method == QLatin1String("KampanyaliVer2"))
        answer = proxy.KampanyaliVer2(101, 0);
    else if (method == QLatin1String("SepetVer2"))
        answer = proxy.SepetVer2(101);
    else
        answer = proxy.CariEkstreVer(101);
    QCOMPARE(answer.rowCount(), 2);
    // Requests are counted at the mapped path only, so a call sent under the plain client name
    // leaves this count at zero.
    QCOMPARE(scripted.requestsTo(ScriptedServer::methodPath(server.toStdString())).size(), size_t(1));
    // prepareCount is keyed by the client method name, not by the server name.
    QCOMPARE(proxy.prepareCount(method), 1);
}

QTEST_GUILESS_MAIN(TestMethodNames)
#include "tst_methodnames.moc"
