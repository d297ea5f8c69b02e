/*
 * Tests CallServer, which runs on the window thread, and CallServerHere, which runs on the current
 * thread. Each call runs against either a ScriptedServer that gives set answers or a RefusingPort.
 * Each test points a TSQLConnection at a port, passes a lambda that drives a
 * TServerMethods1Client, and checks the outcome, value or error of the returned CallResult. It
 * also checks what the server saw, such as request and connection counts. DialogHelper answers or
 * watches the dialogs these calls raise, and the retry-wait hook is swapped for a counter for the
 * whole run.
 */
#include "core/callframe.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/loopticks.h"
#include "tests/support/scriptedserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>

#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>

// Holds the retry-wait hook that was in force before the suite, and a counter shared by every
// test, which the replacement hook increments.
class TestCallFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void callsLeaveTheirSocketToTheNext();
    void noConnectionSkipsTheCall_data();
    void noConnectionSkipsTheCall();
    void otherExceptionsAreNotCaught();
    void severalBackgroundCallsAtOnce();
    void resultCarriesValueOrError_data();
    void resultCarriesValueOrError();
    void windowThreadCallWithoutConnectionShowsTheMessage();
    void windowThreadCallKeepsTheWindowRunningAndCanBeGivenUp();
    void givenUpCallsSocketIsNotReused();

private:
    // Kept so cleanupTestCase can put the earlier hook back once all tests have run.
    RetryWait m_previousWait;
    // Shared across tests, so any test that checks it must reset it first, as
    // noConnectionSkipsTheCall does for each data row.
    int m_waits = 0;
};

void TestCallFrame::initTestCase()
{
    // The replacement only counts, so retries cost no real waiting and a test can see how many
    // waits happened. The argument is ignored.
    m_previousWait = setRetryWait([this](int) { ++m_waits; });
}

void TestCallFrame::cleanupTestCase()
{
    setRetryWait(m_previousWait);
}

// Runs two calls one after another on one TSQLConnection and expects the server to see two
// requests over a single connection.
void TestCallFrame::callsLeaveTheirSocketToTheNext()
{
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("SepetSayisi"), {200, R"({"result":[6]})"});
    TSQLConnection bagc;
    bagc.setPort(server.port());
    TSonucBilgisi sbilgi;
    sbilgi.setCARINO(12);
    // The capture copies sbilgi, so every call sends CARINO 12 whatever later happens to sbilgi.
    const auto count = [s = sbilgi](TServerMethods1Client &p) { return p.SepetSayisi(s); };
    for (int i = 0; i < 2; ++i) {
        const CallResult<int> adet = CallServerHere(bagc, count);
        QVERIFY(adet.ok());
        QCOMPARE(adet.value, 6);
    }
    // The connection passed in is still not connected after both calls.
    QVERIFY(!bagc.Connected());
    // Each call closed its connection, so the second one found the first one's socket idle.
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("SepetSayisi")).size(), size_t(2));
    QCOMPARE(server.connectionCount(), 1);
}

void TestCallFrame::noConnectionSkipsTheCall_data()
{
    QTest::addColumn<bool>("windowThread");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("waits");
    QTest::addColumn<bool>("raised");
    // Each row gives the thread, the Opening mode, the expected number of counted waits and
    // whether error.raised is set. Retrying modes expect 11 waits and no raised error. OneAttempt
    // expects no waits and a raised error.
    QTest::newRow("worker, retries") << false << int(Opening::WithRetries) << 11 << false;
    QTest::newRow("worker, one attempt") << false << int(Opening::OneAttempt) << 0 << true;
    QTest::newRow("window thread, quietly") << true << int(Opening::Quietly) << 11 << false;
    QTest::newRow("window thread, one attempt") << true << int(Opening::OneAttempt) << 0 << true;
}

void TestCallFrame::noConnectionSkipsTheCall()
{
    QFETCH(bool, windowThread);
    QFETCH(int, opening);
    QFETCH(int, waits);
    QFETCH(bool, raised);
    RefusingPort refusing;
    TSQLConnection bagc;
    bagc.setPort(refusing.port());
    m_waits = 0;
    // An atomic behind a shared_ptr is used because in the worker rows the lambda runs on a
    // QtConcurrent thread.
    auto called = std::make_shared<std::atomic<bool>>(false);
    const auto call = [called](TServerMethods1Client &) { *called = true; };
    DialogHelper dialogs;
    CallResult<std::monostate> result;
    // On the window thread, {} fills the end-notification slot that later tests give a callback.
    // The worker branch blocks in waitForFinished, so result is set before the checks below.
    if (windowThread)
        result = CallServer(bagc, call, {}, Opening(opening));
    else
        QtConcurrent::run([&] { result = CallServerHere(bagc, call, Opening(opening)); }).waitForFinished();
    QCOMPARE(result.outcome, CallOutcome::NotConnected);
    QVERIFY(!*called);
    QCOMPARE(result.error.raised, raised);
    QCOMPARE(m_waits, waits);
    QVERIFY(!bagc.Connected());
    // These say nothing themselves: their callers report no connection their own way.
    QVERIFY(!dialogs.waitForDialogs(1, 300));
}

void TestCallFrame::otherExceptionsAreNotCaught()
{
    ScriptedServer server;
    TSQLConnection bagc;
    bagc.setPort(server.port());
    // An exception that is not a call error must pass straight out of CallServerHere. The
    // connection is still left unconnected afterwards.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, CallServerHere(bagc, [](TServerMethods1Client &) {
                                 throw std::runtime_error("not ours");
                             }));
    QVERIFY(!bagc.Connected());
}

void TestCallFrame::severalBackgroundCallsAtOnce()
{
    ScriptedServer server;
    server.answer(
        ScriptedServer::methodPath("TusSonuclariVer"),
        {200, R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FSevkEdildi":7}}]})", 20});
    TSQLConnection bagc;
    bagc.setPort(server.port());
    QList<QFuture<int>> tasks;
    for (int i = 0; i < 8; ++i) {
        // All eight tasks share bagc by reference, and each builds its own TSonucBilgisi with a
        // distinct CARINO.
        tasks.append(QtConcurrent::run([&bagc, i] {
            TSonucBilgisi copy;
            copy.setCARINO(i);
            const CallResult<int> shipped = CallServerHere(bagc, [copy](TServerMethods1Client &proxy) {
                // value_or turns an empty answer into a default TTusSonuclari. A failed call
                // returns -1 below, so either case fails the comparison with 7.
                return proxy.TusSonuclariVer(copy).value_or(TTusSonuclari()).SevkEdildi();
            });
            return shipped.ok() ? shipped.value : -1;
        }));
    }
    for (auto &task : tasks)
        QCOMPARE(task.result(), 7);
    // Calls at the same time never share a socket; one that has ended leaves its socket to the next.
    QVERIFY(server.connectionCount() >= 1 && server.connectionCount() <= 8);
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("TusSonuclariVer")).size(), size_t(8));
}

void TestCallFrame::resultCarriesValueOrError_data()
{
    QTest::addColumn<bool>("windowThread");
    QTest::newRow("window thread") << true;
    QTest::newRow("worker") << false;
}

void TestCallFrame::resultCarriesValueOrError()
{
    QFETCH(bool, windowThread);
    ScriptedServer server;
    server.answer(ScriptedServer::methodPath("SepetSayisi"), {200, R"({"result":[6]})"});
    // The HTTP 500 answer should come back as a Raised outcome, with class TDBXError and the
    // message taken from the "error" field.
    server.answer(ScriptedServer::methodPath("KayanYaziGetir"), {500, R"({"error":"Kayan yazı yok"})"});
    TSQLConnection bagc;
    bagc.setPort(server.port());
    TSonucBilgisi sbilgi;
    sbilgi.setCARINO(12);
    const auto count = [s = sbilgi](TServerMethods1Client &p) { return p.SepetSayisi(s); };
    // Returns nothing, so its result type is CallResult<std::monostate>.
    const auto marquee = [](TServerMethods1Client &p) { p.KayanYaziGetir(); };
    CallResult<int> adet;
    CallResult<std::monostate> yazi;
    if (windowThread) {
        adet = CallServer(bagc, count);
        yazi = CallServer(bagc, marquee);
    } else {
        QtConcurrent::run([&] {
            adet = CallServerHere(bagc, count);
            yazi = CallServerHere(bagc, marquee);
        }).waitForFinished();
    }
    QVERIFY(adet.ok());
    QCOMPARE(adet.value, 6);
    QCOMPARE(yazi.outcome, CallOutcome::Raised);
    QCOMPARE(yazi.error.className, QStringLiteral("TDBXError"));
    QCOMPARE(yazi.error.message, QStringLiteral("Kayan yazı yok"));
    // The connection given is never the one the call used.
    QVERIFY(!bagc.Connected());
    // Proves the captured copy reached the wire: the first SepetSayisi request body holds
    // "FCARINO":12.
    QVERIFY(server.requestsTo(ScriptedServer::methodPath("SepetSayisi"))[0].body.find(R"("FCARINO":12)") !=
            std::string::npos);
}

void TestCallFrame::windowThreadCallWithoutConnectionShowsTheMessage()
{
    RefusingPort refusing;
    TSQLConnection bagc;
    bagc.setPort(refusing.port());
    DialogHelper dialogs;
    // Presses "Tamam" on the next dialog, so the error message shown by CallServer closes and the
    // call can return.
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    bool called = false;
    const CallResult<std::monostate> result =
        CallServer(bagc, [&called](TServerMethods1Client &) { called = true; });
    QCOMPARE(result.outcome, CallOutcome::NotConnected);
    QVERIFY(!called);
    QVERIFY(dialogs.waitForDialogs(1));
    QCOMPARE(dialogs.records().at(0).title, QStringLiteral("Hata"));
    // The message shown is exactly BaglantiHatasi.
    QCOMPARE(dialogs.records().at(0).text, BaglantiHatasi);
}

void TestCallFrame::windowThreadCallKeepsTheWindowRunningAndCanBeGivenUp()
{
    ScriptedServer server;
    // A hanging answer never replies, so only the 1500 read time-out set below ends the call on
    // its own.
    ScriptedServer::Answer hang;
    hang.hang = true;
    server.answer(ScriptedServer::methodPath("SiparisKaydet"), hang);
    TSQLConnection bagc;
    bagc.setPort(server.port());
    bagc.setReadTimeout(1500);
    // Shows the wait notice after 200 ms. The scope guard restores the old delay even when a check
    // leaves the test early.
    const auto oldDelay = setWaitNoticeDelay(std::chrono::milliseconds(200));
    const auto restore = qScopeGuard([oldDelay] { setWaitNoticeDelay(oldDelay); });

    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Counts event-loop turns, which shows whether the window kept processing events while the
    // call waited.
    LoopTicks loop;

    DialogHelper dialogs;
    dialogs.answerWaitNotices(true);
    int ticksWhenNoticeCame = -1;
    bool waitCursor = false;
    // An empty return means the interaction went as expected. Any other string is reported through
    // dialogs.problems() and checked after the call.
    dialogs.interactOnNext([&](QWidget *notice) -> QString {
        ticksWhenNoticeCame = loop.ticks();
        waitCursor =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The window keeps running under the notice too.
        const int before = loop.ticks();
        QElapsedTimer clock;
        clock.start();
        // Waits up to 5000 ms of wall time for more than three further loop turns while the notice
        // is open.
        while (loop.ticks() <= before + 3 && clock.elapsed() < 5000)
            QTest::qWait(10);
        if (loop.ticks() <= before + 3)
            return QStringLiteral("the window stopped under the notice");
        auto *giveUp = notice->findChild<QAbstractButton *>(QStringLiteral("GiveUp"));
        if (!giveUp || giveUp->text() != QStringLiteral("Beklemeyi Bırak"))
            return QStringLiteral("no \"Beklemeyi Bırak\"");
        QTest::mouseClick(giveUp, Qt::LeftButton);
        return QString();
    });
    bool lateFinish = false;
    TSonucBilgisi sbilgi;
    // The third argument runs when the given-up call finally ends. It stays false until
    // QTRY_VERIFY below sees it set.
    const CallResult<bool> result = CallServer(
        bagc,
        [s = sbilgi](TServerMethods1Client &p) { return p.SiparisKaydet(s, 101, 1, 1, QString(), 1, 1); },
        [&lateFinish] { lateFinish = true; });
    QCOMPARE(result.outcome, CallOutcome::GivenUp);
    // The request was sent but no answer arrived, so whether the server acted on it cannot be
    // known.
    QVERIFY(result.answerUnknown());
    QVERIFY(dialogs.waitForDialogs(1));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QCOMPARE(dialogs.records().at(0).title, QStringLiteral("Lütfen Bekleyin"));
    // The window ran while the call waited, before and under the notice.
    QVERIFY(ticksWhenNoticeCame > 3);
    QVERIFY(waitCursor);
    // The wait cursor seen under the notice has been removed once CallServer returns.
    QVERIFY(!QApplication::overrideCursor());
    // The abandoned call ends on its own (here at its read time-out) and says so on the window thread.
    QVERIFY(!lateFinish);
    QTRY_VERIFY_WITH_TIMEOUT(lateFinish, 10000);
    // It was sent once, and never again.
    QCOMPARE(server.requestsTo(ScriptedServer::methodPath("SiparisKaydet")).size(), size_t(1));
}

void TestCallFrame::givenUpCallsSocketIsNotReused()
{
    ScriptedServer server;
    // Only the first SepetSayisi call gets the slow answer of 3, after 800 ms. Later calls get 4
    // at once.
    ScriptedServer::Answer slow{200, R"({"result":[3]})"};
    slow.delayMs = 800;
    server.answerOnce(ScriptedServer::methodPath("SepetSayisi"), slow);
    server.answer(ScriptedServer::methodPath("SepetSayisi"), {200, R"({"result":[4]})"});
    TSQLConnection bagc;
    bagc.setPort(server.port());
    const auto oldDelay = setWaitNoticeDelay(std::chrono::milliseconds(50));
    const auto restore = qScopeGuard([oldDelay] { setWaitNoticeDelay(oldDelay); });
    DialogHelper dialogs;
    dialogs.answerWaitNotices(true);
    // Escape on the notice, which appears after 50 ms, gives up the slow call long before its
    // answer arrives.
    dialogs.escapeOnNext();
    bool ended = false;
    TSonucBilgisi sbilgi;
    const auto count = [s = sbilgi](TServerMethods1Client &p) { return p.SepetSayisi(s); };
    QCOMPARE(CallServer(bagc, count, [&ended] { ended = true; }).outcome, CallOutcome::GivenUp);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    // The late answer came on a socket nobody waits for any more: the next call has its own.
    const CallResult<int> next = CallServer(bagc, count);
    QVERIFY(next.ok());
    QCOMPARE(next.value, 4);
    // The given-up call's socket is not handed on, so the second call needed a second connection.
    QCOMPARE(server.connectionCount(), 2);
}

QTEST_MAIN(TestCallFrame)
#include "tst_callframe.moc"
