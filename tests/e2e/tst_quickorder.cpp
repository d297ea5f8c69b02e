// Quick order and re-order through the real main window against the in-process server: pasted codes
// found in the catalogue (blanks, separators, OEM numbers, a code with two items, an unknown code),
// added to the basket once, also when an add's answer is lost; a previous order into the basket again.
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "basket/quickorderwindow.h"
#include "history/ayrinti_siparisu.h"
#include "history/oncekisiparisler.h"
#include "platform/grid/gridview.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "server/proxim.h"
#include "tests/e2e/e2esupport.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

using State = QuickOrderWindow::State;

// A catalogue item as the tests type it. stokno 0 with an empty barkod means the query found no
// row.
struct Item
{
    int stokno = 0;
    QString barkod;
};

// Processes events until the condition holds or ten seconds are over.
template<class F>
bool waitFor(F condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    // The condition is checked once more after the loop, so one that turns true right at the
    // deadline still counts.
    return condition();
}

} // namespace

class QuickOrderTest : public QObject
{
    Q_OBJECT

private:
    // Created per test: the server in init, and the proxy and shell in start. cleanup drops the
    // shell first, then the proxy, then the server.
    std::unique_ptr<AppServerFixture> m_server;
    std::unique_ptr<ScriptedServer> m_proxy;
    std::unique_ptr<ProgramShell> m_shell;

    // Account 101 (BAYI) logged in through the proxy, which forwards everything to the real server.
    TForm1 &start()
    {
        // The shell connects to the proxy's port while the proxy forwards to the fixture. Tests
        // can therefore delay, cut or refuse single calls on their way.
        m_proxy = std::make_unique<ScriptedServer>();
        m_proxy->forwardTo(m_server->host().toStdString(), m_server->port());
        ShellSettings settings;
        settings.host = m_server->host();
        settings.port = m_proxy->port();
        settings.login = [](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
            bagc.Open();
            {
                TServerMethods1Client p(bagc);
                sbilgi = *p.BuyukGetir(QStringLiteral("E2E-PC"));
            }
            bagc.Close();
            sbilgi.setDisip(QStringLiteral("127.0.0.1"));
            return true;
        };
        m_shell = std::make_unique<ProgramShell>(settings);
        // qFatal rather than QVERIFY, because start returns a reference and a failed check could
        // not leave the slot from here.
        if (!m_shell->start())
            qFatal("the shell did not start");
        TForm1 &form = *m_shell->window();
        form.resize(1366, 768);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        return form;
    }

    Item item(const QString &where, int offset = 0) const
    {
        // The where text is pasted into the SQL as it stands. The offset picks one row in STOKNO
        // order, so different offsets under the same filter give different items.
        const QList<QVariantList> rows = m_server->query(
            QStringLiteral(
                "SELECT s.STOKNO, s.BARKOD FROM STOK s WHERE %1 ORDER BY s.STOKNO LIMIT 1 OFFSET %2")
                .arg(where)
                .arg(offset));
        // No row yields a zero Item, which callers test through stokno.
        return rows.isEmpty() ? Item{} : Item{rows[0][0].toInt(), rows[0][1].toString()};
    }

    // (quantity, lines) of the stock in account 101's basket.
    QPair<double, int> inBasket(int stokno) const
    {
        // COALESCE makes a stock with no basket line give (0, 0) instead of a null sum.
        const QList<QVariantList> rows = m_server->query(
            QStringLiteral(
                "SELECT COALESCE(SUM(MIKTAR), 0), COUNT(*) FROM SEPET WHERE CARINO = 101 AND STOKNO = ?"),
            {stokno});
        return {rows[0][0].toDouble(), rows[0][1].toInt()};
    }

    // Puts a stock into the basket straight through the server, as another session would.
    void putInBasket(int stokno, double quantity)
    {
        // A connection of its own, straight to the fixture and not through the proxy, so scripted
        // faults never touch this add. It also works before start has created a proxy.
        TSQLConnection c;
        c.setHostName(m_server->host());
        c.setPort(m_server->port());
        c.Open();
        TServerMethods1Client p(c);
        const std::optional<TSonucBilgisi> s = p.BuyukGetir(QStringLiteral("E2E-PC"));
        const Item it = item(QStringLiteral("s.STOKNO = %1").arg(stokno));
        // SepetEkle2 must answer 1 for the line to count as put in.
        QCOMPARE(p.SepetEkle2(*s, 101, stokno, it.barkod, QStringLiteral("X"), quantity, 18, 10, 0,
                              s->Sirano(), 0, 0, 0, 0),
                 1);
        c.Close();
    }

    // Reports a problem as text instead of failing, because it runs inside DialogHelper reactions,
    // which report problems by returning text.
    static QString clickButton(QWidget *window, const char *name)
    {
        auto *b = window->findChild<QPushButton *>(QLatin1String(name));
        // A button that is hidden or disabled counts as a problem, not as a click that does
        // nothing.
        if (!b || !b->isVisible() || !b->isEnabled())
            return QStringLiteral("button %1 missing or disabled").arg(QLatin1String(name));
        QTest::mouseClick(b, Qt::LeftButton);
        return QString();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        setSystemSoundPlayer([](SystemSound) {});
        setProcessEndHandler([] { qFatal("the process would end"); });
    }

    void init()
    {
        // Each test gets a new fixture, the computer registered again and account 101's basket
        // emptied.
        m_server = std::make_unique<AppServerFixture>(3000);
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
        QVERIFY(m_server->registerComputer(QStringLiteral("E2E-PC"), QStringLiteral("BAYI")));
        m_server->query(QStringLiteral("DELETE FROM SEPET WHERE CARINO = 101"));
    }

    void cleanup()
    {
        m_shell.reset();
        m_proxy.reset();
        m_server.reset();
    }

    // Ctrl+H, the lines pasted, searched, one of two items picked, added; the unknown code stays.
    void pastedLines()
    {
        // a, c, d and e come from offsets 10, 20, 30 and 40 among stock with KAMPFIYAT = 0, so
        // they are four different items.
        const Item a = item(QStringLiteral("s.KAMPFIYAT = 0"), 10);
        // An OEM number printed with blanks that no other item carries.
        const QList<QVariantList> oem = m_server->query(QStringLiteral(
            "SELECT s.STOKNO, s.OEM1 FROM STOK s WHERE s.OEM1 LIKE '% % %' AND NOT EXISTS (SELECT 1 FROM "
            "STOK t "
            "WHERE t.STOKNO <> s.STOKNO AND REPLACE(s.OEM1, ' ', '') IN (REPLACE(t.OEM1, ' ', ''), "
            "REPLACE(t.OEM2, ' ', ''), REPLACE(t.OEM3, ' ', ''), REPLACE(t.OEM4, ' ', ''), t.OEMNO)) "
            "ORDER BY s.STOKNO LIMIT 1"));
        QVERIFY(!oem.isEmpty());
        // b's code is its OEM1 as stored, with blanks. It is typed later with dashes in their
        // place.
        const Item b{oem[0][0].toInt(), oem[0][1].toString()};
        const Item c = item(QStringLiteral("s.KAMPFIYAT = 0"), 20);
        const Item d = item(QStringLiteral("s.KAMPFIYAT = 0"), 30);
        const Item e = item(QStringLiteral("s.KAMPFIYAT = 0"), 40);
        // b was checked by the query's result. The other four are checked through their stokno.
        QVERIFY(a.stokno && c.stokno && d.stokno && e.stokno);
        // e carries d's item code as an OEM number: that code means two items.
        m_server->query(QStringLiteral("UPDATE STOK SET OEM4 = ?1, ARAMA = ARAMA || ' ' || ?1 || ' ' || "
                                       "REPLACE(?1, '-', '') WHERE STOKNO = ?2"),
                        {d.barkod, e.stokno});
        m_server->query(QStringLiteral("INSERT INTO STOKARA(STOKARA) VALUES ('rebuild')"));
        // c is already in the basket with 2, so the pasted 4 must join that line: 2 + 4 = 6 in one
        // line.
        putInBasket(c.stokno, 2);

        TForm1 &form = start();
        // a is typed in lower case with each dash replaced by " . ". For example, AB-12 becomes
        // "ab . 12".
        QString typedA = a.barkod.toLower();
        typedA.replace(QLatin1Char('-'), QStringLiteral(" . "));
        QString typedB = b.barkod;
        typedB.replace(QLatin1Char(' '), QLatin1Char('-'));
        // Quantities follow ;, a tab and a blank. The empty line gets no state, so six lines give
        // five states: a 3, b 2, c 4, d's code 1 and the unknown code 5.
        const QString pasted = QStringLiteral("%1;3\n%2\t2\n\n%3 4\n%4;1\nYOK-424242;5\n")
                                   .arg(typedA, typedB, c.barkod, d.barkod);

        // Filled inside the reaction while the window is open, and checked only after it has been
        // closed.
        QList<State> searched, added;
        int peak = 0;
        QString left;
        QStringList choices;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<QuickOrderWindow *>(dialog);
            if (!w)
                return QStringLiteral("not the quick order window: ") + dialog->metaObject()->className();
            if (w->windowTitle() != QStringLiteral("Hızlı Sipariş"))
                return QStringLiteral("title ") + w->windowTitle();
            auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("kodlar"));
            text->setFocus();
            QGuiApplication::clipboard()->setText(pasted);
            // The paste goes through the clipboard and Ctrl+V, the keyboard's way in, not through
            // setPlainText.
            QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
            if (QString problem = clickButton(w, "aratus"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->searching(); }))
                return QStringLiteral("the search did not end");
            searched = w->states();
            // The largest number of lookups in flight at once. It must lie between 1 and
            // CodeLookup::kInFlight.
            peak = w->peakLookups();
            auto *choice = w->findChild<QComboBox *>(QStringLiteral("secim3"));
            if (!choice)
                return QStringLiteral("no choice for the code with two items");
            for (int i = 0; i < choice->count(); ++i)
                choices << choice->itemText(i);
            // Down to e's entry, as the keyboard picks it.
            choice->setFocus();
            // target is the position of the first entry whose text contains e's barkod. Values
            // below 1 are rejected, since an item is never offered in the first entry.
            const int target = int(choices.indexOf(choices.filter(e.barkod).value(0)));
            if (target < 1)
                return QStringLiteral("the item carrying the code as OEM number is not offered");
            // Down presses move the selection as the keyboard would, so the box reacts to the
            // change as it does for a user.
            for (int i = 0; i < target; ++i)
                QTest::keyClick(choice, Qt::Key_Down);
            if (QString problem = clickButton(w, "sepeteekle"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->adding(); }))
                return QStringLiteral("the adds did not end");
            added = w->states();
            // The text left in the box after adding is what could not be added.
            left = text->toPlainText();
            return clickButton(w, "kapat");
        });
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(dialogs.waitForDialogs(1, 30000));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));

        // The states follow the lines in order. d's code, shared with e's OEM4, is Choose and the
        // unknown code is NotFound.
        QCOMPARE(searched,
                 (QList<State>{State::Found, State::Found, State::Found, State::Choose, State::NotFound}));
        QVERIFY(peak >= 1 && peak <= CodeLookup::kInFlight);
        QCOMPARE(choices.size(), 3); // "Seçiniz" and the two items
        // After adding, the chosen line is Added as well, and the unknown code stays NotFound.
        QCOMPARE(added,
                 (QList<State>{State::Added, State::Added, State::Added, State::Added, State::NotFound}));
        QCOMPARE(inBasket(a.stokno), qMakePair(3.0, 1));
        QCOMPARE(inBasket(b.stokno), qMakePair(2.0, 1));
        QCOMPARE(inBasket(c.stokno), qMakePair(6.0, 1)); // added to its line
        QCOMPARE(inBasket(e.stokno), qMakePair(1.0, 1));
        // d itself gets nothing: the choice sent e instead.
        QCOMPARE(inBasket(d.stokno), qMakePair(0.0, 0));
        // Only the unknown code is left for correction.
        QCOMPARE(left, QStringLiteral("YOK-424242;5"));
        // The prices are the catalogue's, as a double click adds them.
        const QList<QVariantList> price = m_server->query(
            QStringLiteral(
                "SELECT b.BIRIMFIYAT, s.LISTEFIYAT FROM SEPET b JOIN STOK s ON s.STOKNO = b.STOKNO "
                "WHERE b.CARINO = 101 AND b.STOKNO = ?"),
            {a.stokno});
        QCOMPARE(price[0][0].toDouble(), price[0][1].toDouble());
        // Four lines: a, b, c's joined line and e.
        QCOMPARE(form.tabCaption(form.tabSheet(QStringLiteral("ssepet"))), QStringLiteral("4=Sepet"));
    }

    // Two ways the second add can fail. Either the server stores it but its answer is cut off, or
    // the proxy answers 503 in front of the server.
    void retryAddsEveryLineOnce_data()
    {
        QTest::addColumn<bool>("reachedServer");
        QTest::newRow("answer lost after the server added it") << true;
        QTest::newRow("refused before it reached the server") << false;
    }

    // The second add fails without an answer; the window settles it against the basket and the
    // retry sends only what is not in the basket yet.
    void retryAddsEveryLineOnce()
    {
        QFETCH(bool, reachedServer);
        const Item a = item(QStringLiteral("s.KAMPFIYAT = 0"), 11);
        const Item b = item(QStringLiteral("s.KAMPFIYAT = 0"), 12);
        const Item c = item(QStringLiteral("s.KAMPFIYAT = 0"), 13);
        TForm1 &form = start();
        // The counter lives in a shared_ptr so that the hook holds it for as long as the proxy
        // keeps the hook. It is atomic so the count holds whichever thread runs the hook.
        auto adds = std::make_shared<std::atomic<int>>(0);
        const std::string path = ScriptedServer::methodPath("SepetEkle2");
        ScriptedServer *proxy = m_proxy.get();
        // Runs on every SepetEkle2 answer. With reachedServer, the second answer's body is cut to
        // an unfinished JSON start. Otherwise, after the first add, the proxy answers the next
        // call itself with 503.
        m_proxy->corrupt(path, [adds, reachedServer, proxy, path](ScriptedServer::Answer &answer) {
            const int n = ++*adds;
            if (reachedServer && n == 2)
                answer.body = "{\"result\":"; // stored, but the client cannot read the answer
            if (!reachedServer && n == 1)     // the next add is refused in front of the server
                proxy->answerOnce(path, ScriptedServer::Answer{503, R"({"error":"Sunucu meşgul"})"});
        });

        QList<State> first, settled, retried;
        bool retryEnabled = false;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<QuickOrderWindow *>(dialog);
            if (!w)
                return QStringLiteral("not the quick order window");
            auto *text = w->findChild<QPlainTextEdit *>(QStringLiteral("kodlar"));
            text->setFocus();
            // Typed with key clicks and Return between the lines, so each code;quantity line goes
            // in as a user types it.
            QTest::keyClicks(text, QStringLiteral("%1;2").arg(a.barkod));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, QStringLiteral("%1;3").arg(b.barkod));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, QStringLiteral("%1;4").arg(c.barkod));
            if (QString problem = clickButton(w, "aratus"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->searching(); }))
                return QStringLiteral("the search did not end");
            first = w->states();
            if (QString problem = clickButton(w, "sepeteekle"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->adding(); }))
                return QStringLiteral("the adds did not end");
            settled = w->states();
            // Once the adds stop, with one line failed and one not tried, the add button must be
            // on for a retry.
            retryEnabled = w->findChild<QPushButton *>(QStringLiteral("sepeteekle"))->isEnabled();
            // An empty hook stops the faults before the retry.
            m_proxy->corrupt(path, {});
            if (retryEnabled) {
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("sepeteekle")), Qt::LeftButton);
                if (!waitFor([w] { return !w->adding(); }))
                    return QStringLiteral("the retry did not end");
            }
            retried = w->states();
            return clickButton(w, "kapat");
        });
        form.menuItems().HizliSiparis1->trigger();
        QVERIFY(dialogs.waitForDialogs(1, 30000));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(first, (QList<State>{State::Found, State::Found, State::Found}));
        // a went through before the failure. With reachedServer the window finds b in the basket
        // and marks it Added, otherwise NotAdded. c was never tried.
        QCOMPARE(settled.value(0), State::Added);
        QCOMPARE(settled.value(1), reachedServer ? State::Added : State::NotAdded);
        QCOMPARE(settled.value(2), State::Found); // not tried after the failure
        QVERIFY(retryEnabled);
        QCOMPARE(retried, (QList<State>{State::Added, State::Added, State::Added}));
        // Each item is there once with its own quantity, so the retry did not send b a second
        // time.
        QCOMPARE(inBasket(a.stokno), qMakePair(2.0, 1));
        QCOMPARE(inBasket(b.stokno), qMakePair(3.0, 1));
        QCOMPARE(inBasket(c.stokno), qMakePair(4.0, 1));
    }
    // The user stops waiting for an add that the server stores late: "Sepete Ekle" stays off until the
    // call has ended, then the line is found in the basket and never sent again.
    void givenUpAddIsSettledWhenItEnds()
    {
        const Item a = item(QStringLiteral("s.KAMPFIYAT = 0"), 16);
        const Item b = item(QStringLiteral("s.KAMPFIYAT = 0"), 17);
        TForm1 &form = start();
        auto adds = std::make_shared<std::atomic<int>>(0);
        // Only the first add's answer is held for 2500 ms; later ones pass at once.
        m_proxy->corrupt(ScriptedServer::methodPath("SepetEkle2"), [adds](ScriptedServer::Answer &answer) {
            if (++*adds == 1)
                answer.delayMs = 2500;
        });
        bool gaveUp = false;
        // Polls every 20 ms for an active modal widget named WaitNotice and clicks its GiveUp
        // button. gaveUp keeps it from clicking a second time.
        QTimer watcher;
        watcher.setInterval(20);
        connect(&watcher, &QTimer::timeout, this, [&] {
            QWidget *notice = QApplication::activeModalWidget();
            if (gaveUp || !notice || notice->objectName() != QLatin1String("WaitNotice"))
                return;
            if (auto *button = notice->findChild<QPushButton *>(QStringLiteral("GiveUp"))) {
                gaveUp = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        watcher.start();

        QList<State> givenUp, settled, retried;
        bool offWhileRunning = false;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<QuickOrderWindow *>(dialog);
            if (!w)
                return QStringLiteral("not the quick order window");
            w->findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))
                ->setPlainText(QStringLiteral("%1;2\n%2;3").arg(a.barkod, b.barkod));
            if (QString problem = clickButton(w, "aratus"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->searching(); }))
                return QStringLiteral("the search did not end");
            auto *add = w->findChild<QPushButton *>(QStringLiteral("sepeteekle"));
            QTest::mouseClick(add, Qt::LeftButton);
            if (!waitFor([w] { return !w->adding(); }))
                return QStringLiteral("the adds did not end");
            // Right after giving up: a's outcome is Unknown and b was not tried.
            givenUp = w->states();
            // Read before waiting: the add button must be off while a's call is still running.
            offWhileRunning = !add->isEnabled();
            // The button comes back on once the delayed call has ended. By then a is found in the
            // basket as Added.
            if (!waitFor([add] { return add->isEnabled(); }))
                return QStringLiteral("the given-up add never ended");
            settled = w->states();
            // The retry sends only b, since a is already Added.
            QTest::mouseClick(add, Qt::LeftButton);
            if (!waitFor([w] { return !w->adding(); }))
                return QStringLiteral("the retry did not end");
            retried = w->states();
            return clickButton(w, "kapat");
        });
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(dialogs.waitForDialogs(1, 30000));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QVERIFY(gaveUp);
        QCOMPARE(givenUp, (QList<State>{State::Unknown, State::Found}));
        QVERIFY(offWhileRunning);
        QCOMPARE(settled, (QList<State>{State::Added, State::Found}));
        QCOMPARE(retried, (QList<State>{State::Added, State::Added}));
        QCOMPARE(inBasket(a.stokno), qMakePair(2.0, 1));
        QCOMPARE(inBasket(b.stokno), qMakePair(3.0, 1));
    }

    void reorder_data()
    {
        // The same re-order started from the previous orders' context menu or from the order's
        // detail window.
        QTest::addColumn<bool>("fromDetailWindow");
        QTest::newRow("previous orders menu") << false;
        QTest::newRow("order detail window") << true;
    }

    // An order of two items; one has left the catalogue since and the other costs more today.
    void reorder()
    {
        QFETCH(bool, fromDetailWindow);
        const Item p = item(QStringLiteral("s.KAMPFIYAT = 0"), 14);
        const Item q = item(QStringLiteral("s.KAMPFIYAT = 0"), 15);
        // p and q are put in the basket, all lines are ticked and the basket is sent as one order
        // with the note ilk. The order leaves no line of p in the basket.
        putInBasket(p.stokno, 2);
        putInBasket(q.stokno, 5);
        m_server->query(QStringLiteral("UPDATE SEPET SET SEC = 1 WHERE CARINO = 101"));
        {
            TSQLConnection c;
            c.setHostName(m_server->host());
            c.setPort(m_server->port());
            c.Open();
            TServerMethods1Client proxy(c);
            const std::optional<TSonucBilgisi> s = proxy.BuyukGetir(QStringLiteral("E2E-PC"));
            QVERIFY(proxy.SiparisKaydet(*s, 101, 1, 1, QStringLiteral("ilk"), s->Sirano(), 1));
            c.Close();
        }
        const int idno =
            m_server->query(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = 101"))[0][0].toInt();
        QCOMPARE(inBasket(p.stokno).second, 0);
        // p's list price rises by 10 after the order, so the re-added line shows whether today's
        // price is used.
        m_server->query(QStringLiteral("UPDATE STOK SET LISTEFIYAT = LISTEFIYAT + 10 WHERE STOKNO = ?"),
                        {p.stokno});
        // q's ARAMA is replaced, so its code is no longer found. The re-order's search must report
        // it NotFound.
        m_server->query(QStringLiteral("UPDATE STOK SET ARAMA = 'KALDIRILDI' WHERE STOKNO = ?"), {q.stokno});
        m_server->query(QStringLiteral("INSERT INTO STOKARA(STOKARA) VALUES ('rebuild')"));

        TForm1 &form = start();
        QVERIFY(e2e::clickTab(form, QStringLiteral("sonceki")));
        auto *onceki = form.tabSheet(QStringLiteral("sonceki"))->findChild<OncekiSiparislerSekmesi *>();
        QVERIFY(onceki);
        GridView *grid = onceki->cxGridDBTableView2();
        // Waits until the previous orders tab has finished loading and shows a record with the new
        // IDNO.
        QTRY_VERIFY_WITH_TIMEOUT(!onceki->isLoading() && e2e::recordWhere(grid, "IDNO", idno) >= 0, 30000);
        const int record = e2e::recordWhere(grid, QStringLiteral("IDNO"), idno);
        // The field of the second visible column names the cell that is double-clicked or
        // right-clicked on the order's row.
        const QString field = grid->visibleColumns().value(1)->FieldName();

        QList<State> searched, added;
        QString shown, summary;
        DialogHelper dialogs;
        // In the detail-window case two windows are recorded: the order window first, then the
        // quick order window on top of it. The reactions are used in the order they are queued.
        if (fromDetailWindow) {
            dialogs.interactOnNext([&](QWidget *dialog) -> QString {
                if (!qobject_cast<Tayrinti_siparis *>(dialog))
                    return QStringLiteral("not the order window");
                // Returns once the quick order window on top of it has been closed.
                if (QString problem = clickButton(dialog, "tekrarsiparis"); !problem.isEmpty())
                    return problem;
                return clickButton(dialog, "Button1");
            });
        }
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<QuickOrderWindow *>(dialog);
            if (!w)
                return QStringLiteral("not the quick order window: ") + dialog->metaObject()->className();
            // The re-order fills the codes and starts the search without any click. The reaction
            // only waits for the search to end.
            if (!waitFor([w] { return !w->searching(); }))
                return QStringLiteral("the search did not end");
            searched = w->states();
            shown = w->findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))->toPlainText();
            if (QString problem = clickButton(w, "sepeteekle"); !problem.isEmpty())
                return problem;
            if (!waitFor([w] { return !w->adding(); }))
                return QStringLiteral("the adds did not end");
            added = w->states();
            summary = w->findChild<QLabel *>(QStringLiteral("ozet"))->text();
            return clickButton(w, "kapat");
        });
        if (fromDetailWindow)
            QVERIFY(e2e::doubleClickCell(grid, record, field));
        else
            QVERIFY(e2e::contextMenuItem(grid, record, field, QStringLiteral("TekrarSiparis1")));
        QVERIFY(dialogs.waitForDialogs(fromDetailWindow ? 2 : 1, 30000));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));

        // The order's lines arrive as code;quantity with the ordered quantities 2 and 5.
        QCOMPARE(shown, QStringLiteral("%1;2\n%2;5").arg(p.barkod, q.barkod));
        QCOMPARE(searched, (QList<State>{State::Found, State::NotFound}));
        QCOMPARE(added, (QList<State>{State::Added, State::NotFound}));
        QVERIFY2(summary.contains(QStringLiteral("1 kod bulunamadı")), qPrintable(summary));
        QCOMPARE(inBasket(p.stokno), qMakePair(2.0, 1));
        // q got no line, only the NotFound state and the count in the summary.
        QCOMPARE(inBasket(q.stokno).second, 0);
        const QList<QVariantList> price = m_server->query(
            QStringLiteral(
                "SELECT b.BIRIMFIYAT, s.LISTEFIYAT FROM SEPET b JOIN STOK s ON s.STOKNO = b.STOKNO "
                "WHERE b.CARINO = 101 AND b.STOKNO = ?"),
            {p.stokno});
        QCOMPARE(price[0][0].toDouble(), price[0][1].toDouble()); // today's price
    }
};

QTEST_MAIN(QuickOrderTest)
#include "tst_quickorder.moc"
