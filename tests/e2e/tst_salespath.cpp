// A salesperson through the real program against the in-process server, by mouse and keyboard only:
// login window, the customer selection with its order-state counters, another customer with an
// account report PDF on the way, and the reports window.
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "rules/layout.h"
#include "sales/raporformu.h"
#include "sales/seccariu.h"
#include "sales/tarihsecu.h"
#include "tests/e2e/e2esupport.h"
#include "tests/support/tempfolders.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Returns the text of the named child label, or a "<no name>" marker when there is no such label,
// so a comparison fails with a readable value instead of dereferencing null.
QString labelText(QWidget *parent, const char *name)
{
    auto *label = parent->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The order-state buttons of the customer selection and the counts they must show.
QString countersProblem(QWidget *dialog, const QHash<QString, QString> &expected)
{
    // Stops at the first button that is missing or shows another text. QHash order is unspecified,
    // so when several differ, which one is reported is arbitrary.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        auto *button = dialog->findChild<QToolButton *>(it.key());
        if (!button)
            return QStringLiteral("no button %1").arg(it.key());
        if (button->text() != it.value())
            return QStringLiteral("%1 shows \"%2\" instead of \"%3\"")
                .arg(it.key(), button->text(), it.value());
    }
    // An empty string means every expected button showed its count; the dialog interactions treat
    // any non-empty result as a problem.
    return QString();
}

// Clicks the item of the popup menu the next click opens (a tool button's menu runs its own loop).
void clickMenuItemWhenShown(const QString &itemName, bool *clicked)
{
    // The timer is parented to qApp so that it outlives this function. Every 20 ms it looks for an
    // active popup menu and does nothing until one exists.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QTimer::singleShot(30000, timer, &QObject::deleteLater); // no menu came: the test fails on its own
    // The lambda keeps only the pointer `clicked`, so the caller's bool must stay alive until the
    // menu has been handled or the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, [timer, itemName, clicked] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The timer is stopped and deleted before the click, so the menu is handled at most once
        // even if the click opens another popup.
        timer->stop();
        timer->deleteLater();
        QAction *action = menu->findChild<QAction *>(itemName);
        // When the item is missing or hidden, the menu is closed without a click and `*clicked`
        // stays false, which the caller's check then catches.
        if (!action || !action->isVisible()) {
            menu->close();
            return;
        }
        *clicked = true;
        // The click lands at the centre of the action's rectangle inside the menu, while the
        // menu's own event loop is running.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    // Starting here, before the click that opens the menu, is needed because that click does not
    // return until the menu's loop ends.
    timer->start();
}

} // namespace

class SalesPathTest : public QObject
{
    Q_OBJECT

private slots:
    // catchAll runs before the test, so that the later checks of m_system.ends and m_system.opened
    // see what the program asked of the system.
    void initTestCase() { m_system.catchAll(); }

    void salespersonSwitchesCustomersAndReports();

private:
    // Shared by the whole test case. Its counters are read at the end of the test method.
    e2e::SystemCalls m_system;
};

void SalesPathTest::salespersonSwitchesCustomersAndReports()
{
    TempFolders home;
    QVERIFY(home.isValid());
    AppServerFixture server(3000);
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QVERIFY(
        server.registerComputer(e2e::machineId(QStringLiteral("E2E SALES 1")), QStringLiteral("PLASIYER")));

    // What the server holds for this salesperson's accounts, to compare the windows with.
    const int saticino = server.query(QStringLiteral("SELECT SATICINO FROM KULLANICI WHERE ADI = 'PLASIYER'"))
                             .value(0)
                             .value(0)
                             .toInt();
    // Sorted by CARINO, so accounts[0] is the lowest account number. At least two accounts are
    // needed for the later switch to a second customer.
    const QList<QVariantList> accounts = server.query(
        QStringLiteral("SELECT CARINO, CARIADI FROM CARI WHERE SATICINO = ? ORDER BY CARINO"), {saticino});
    QVERIFY(accounts.size() >= 2);
    QHash<QString, QString> counters;
    const char *const stateButtons[] = {"alinditus",         "onaylanditus",  "goruldutus",
                                        "parcalihazirlandi", "hazirlanditus", "sevktus"};
    // Order states 2 to 7 map onto stateButtons by state - 2. For example, state 2 expects its
    // count on "alinditus" and state 7 on "sevktus".
    for (int state = 2; state <= 7; ++state) {
        const int n =
            server
                .query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO "
                                      "WHERE c.SATICINO = ? AND o.DURUMKODU = ?"),
                       {saticino, state})
                .value(0)
                .value(0)
                .toInt();
        counters.insert(QLatin1String(stateButtons[state - 2]), QString::number(n));
    }
    const int withBasket =
        server
            .query(QStringLiteral("SELECT COUNT(DISTINCT b.CARINO) FROM SEPET b JOIN CARI c "
                                  "ON c.CARINO = b.CARINO WHERE c.SATICINO = ?"),
                   {saticino})
            .value(0)
            .value(0)
            .toInt();
    // The basket button shows no text when no account has a basket, otherwise the number of
    // distinct accounts. For example, 0 gives "" and 3 gives "3".
    counters.insert(QStringLiteral("sepettus"), withBasket < 1 ? QString() : QString::number(withBasket));
    const int firstCarino = accounts[0][0].toInt();
    const QString firstName = accounts[0][1].toString();
    const int secondCarino = accounts[1][0].toInt();
    const QString secondName = accounts[1][1].toString();

    // Login; the customer selection follows inside it: all accounts listed, the first one chosen.
    DialogHelper dialogs;
    // Interactions are queued in the order the dialogs will appear: login, customer selection,
    // then the advertisement. They must all be queued before shell.start(), because the first two
    // run inside it.
    dialogs.interactOnNext(e2e::typeLogin(QStringLiteral("PLASIYER"), QStringLiteral("1234")));
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Tseccari *>(dialog);
        if (!w)
            return QStringLiteral("not the customer selection: %1").arg(dialog->metaObject()->className());
        if (const QString p = countersProblem(w, counters); !p.isEmpty())
            return p;
        // sBitBtn2 is clicked first; after that the grid must list exactly as many records as the
        // server holds accounts for this salesperson.
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("sBitBtn2")), Qt::LeftButton);
        GridView *grid = w->cxGrid1DBTableView1();
        if (grid->shownRecordCount() != accounts.size())
            return QStringLiteral("%1 accounts listed").arg(grid->shownRecordCount());
        // clickCell fails when recordWhere finds no shown record with this CARINO.
        const int record = e2e::recordWhere(grid, QStringLiteral("CARINO"), firstCarino);
        if (!e2e::clickCell(grid, record, QStringLiteral("CARIADI")))
            return QStringLiteral("the first account is not shown");
        if (labelText(w, "cariadi") != firstName)
            return QStringLiteral("details of \"%1\"").arg(labelText(w, "cariadi"));
        // Button1 confirms the chosen account and ends the selection dialog.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        return QString();
    });
    dialogs.pressOnNext(QStringLiteral("Kapat")); // the opening advertisement
    ProgramShell shell(e2e::programSettings(server));
    QVERIFY(shell.start());
    TForm1 &form = *shell.window();
    // Only two dialogs exist at this point. The advertisement appears once the window is shown,
    // which is why the test waits for a third dialog below.
    QCOMPARE(dialogs.dialogCount(), 2);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QCOMPARE(dialogs.records()[0].title, QStringLiteral("Giriş"));
    QCOMPARE(dialogs.records()[1].title, QStringLiteral("Cari Seçimi"));
    QCOMPARE(m_system.ends, 0);
    QCOMPARE(form.session().MusteriTipi(), 1);
    QCOMPARE(form.session().CARINO(), firstCarino);
    // A fixed size, so the tab captions and labels are laid out the same way on every run.
    form.resize(1366, 768);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(dialogs.waitForDialogs(3, 60000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QCOMPARE(dialogs.records()[2].className, QStringLiteral("Tacilisreklam"));
    QCOMPARE(labelText(&form, "kullanicilbl"), QStringLiteral("PLASIYER"));
    QCOMPARE(labelText(&form, "cariadilbl"), firstName);
    QVERIFY(form.customerButton()->isVisible());
    QVERIFY(form.menuItem(QStringLiteral("R1"))->isVisible());
    // The tab counters of the start-up loads, for the chosen account.
    const auto count = [&](const char *sql) {
        return server.query(QLatin1String(sql), {firstCarino}).value(0).value(0).toInt();
    };
    // Three captions come from SayiBasligi. The balances caption is built by hand, so 4 open order
    // lines give "4=Bakiyeler".
    const QList<QPair<QString, QString>> tabCounters = {
        {QStringLiteral("ssepet"),
         SayiBasligi(count("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), "Sepet")},
        {QStringLiteral("syeniler"),
         SayiBasligi(count("SELECT COUNT(*) FROM STOK WHERE YENI = 1 AND ? > 0"), "Yeni Stoklar")},
        {QStringLiteral("sTabSheetduyuru"),
         SayiBasligi(count("SELECT COUNT(*) FROM DUYURU WHERE REKLAM = 0 AND ? > 0"), "Duyurular")},
        {QStringLiteral("sTabbakiyeler"),
         QString::number(count("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = ? AND KALAN > 0")) +
             QStringLiteral("=Bakiyeler")},
    };
    // The start-up loads finish asynchronously, so each caption is polled for up to 20 s.
    for (const auto &[sheet, caption] : tabCounters)
        QTRY_COMPARE_WITH_TIMEOUT(form.tabCaption(form.tabSheet(sheet)), caption, 20000);

    // "Başka Cari Seç": the second account found by a typed part of its name; its summary report
    // first (date window, PDF handed to the viewer), then the choice.
    const QString searchText = secondName.section(QLatin1Char(' '), 0, 0);
    // The expected PDF path is computed up front so that it can be compared with the single file
    // handed to the viewer.
    const QString pdf = RaporDosyasi(6, secondCarino);
    // Three interactions follow each other: the search with the context menu item C1, the date
    // window for the report, and the selection dialog shown again afterwards.
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Tseccari *>(dialog);
        if (!w)
            return QStringLiteral("not the customer selection: %1").arg(dialog->metaObject()->className());
        if (const QString p = countersProblem(w, counters); !p.isEmpty())
            return p;
        // The search box must already hold the focus when the dialog opens, since the typed text
        // goes to it without a click.
        if (!w->NEdit1()->hasFocus())
            return QStringLiteral("the search box does not have the focus");
        // searchText is the first word of the account name. A name "ABC DEF" is searched for as
        // "ABC".
        QTest::keyClicks(w->NEdit1(), searchText);
        QTest::keyClick(w->NEdit1(), Qt::Key_Return);
        GridView *grid = w->cxGrid1DBTableView1();
        const int record = e2e::recordWhere(grid, QStringLiteral("CARINO"), secondCarino);
        if (record < 0)
            return QStringLiteral("\"%1\" did not find the account").arg(searchText);
        if (!e2e::contextMenuItem(grid, record, QStringLiteral("CARIADI"), QStringLiteral("C1")))
            return QStringLiteral("no \"Cari Özeti Göster\" on the account's menu");
        return QString();
    });
    dialogs.interactOnNext([](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Ttarihsec *>(dialog);
        if (!w)
            return QStringLiteral("not the date window: %1").arg(dialog->metaObject()->className());
        // The summary asks for a single date, so a visible second picker counts as a problem.
        if (w->DateTimePicker2->isVisible())
            return QStringLiteral("two dates asked for the summary");
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        return QString();
    });
    // The selection dialog comes back after the report and is recorded as a separate dialog. The
    // account that was reported must still hold the focus.
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Tseccari *>(dialog);
        if (!w)
            return QStringLiteral("not back in the customer selection: %1")
                .arg(dialog->metaObject()->className());
        GridView *grid = w->cxGrid1DBTableView1();
        if (grid->rawValue(grid->columnByField(QStringLiteral("CARINO")), grid->focusedRecord()).toInt() !=
            secondCarino)
            return QStringLiteral("the reported account is no longer focused");
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        return QString();
    });
    // One click on the customer button must produce dialogs 4 to 6, all checked by the
    // interactions queued above.
    QTest::mouseClick(form.customerButton(), Qt::LeftButton);
    QVERIFY(dialogs.waitForDialogs(6, 30000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QStringList titles;
    for (const DialogHelper::Record &r : dialogs.records())
        titles << r.title;
    // mid(3) skips the login, the first selection and the advertisement.
    QCOMPARE(titles.mid(3), (QStringList{QStringLiteral("Tarih Seç"), QStringLiteral("Cari Seçimi"),
                                         QStringLiteral("Cari Seçimi")}));
    // The viewer was asked to open exactly one URL, the local report file.
    QCOMPARE(m_system.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    QVERIFY(pdf.startsWith(home.documents()));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // "%PDF" is the signature every PDF file starts with.
    QVERIFY(file.readAll().startsWith("%PDF"));

    // The window follows the new account: header, its basket, an empty stock list in front.
    QCOMPARE(form.session().CARINO(), secondCarino);
    QCOMPARE(labelText(&form, "cariadilbl"), secondName);
    QWidget *stokSheet = form.tabSheet(QStringLiteral("sstoklistesi"));
    // After a customer switch, the stock list is in front with no records, which gives the caption
    // "0=Stok Listesi".
    QCOMPARE(form.activeTab(), stokSheet);
    QCOMPARE(form.tabCaption(stokSheet), QStringLiteral("0=Stok Listesi"));
    const int lines =
        server.query(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), {secondCarino})
            .value(0)
            .value(0)
            .toInt();
    // The basket caption is recomputed for the second account's own basket lines.
    QCOMPARE(form.tabCaption(form.tabSheet(QStringLiteral("ssepet"))), SayiBasligi(lines, "Sepet"));

    // "Raporlar" from the menu button: the received orders of a date range, grouped by salesperson.
    const QDate from(2020, 1, 1);
    // Counts the salesperson's orders dated from the first of January 2020 through today, both
    // ends included, with the dates bound as ISO strings. The count must be above zero, or the
    // grid comparison below would prove nothing.
    const int received =
        server
            .query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO "
                                  "WHERE c.SATICINO = ? AND o.TARIH BETWEEN ? AND ?"),
                   {saticino, from.toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate)})
            .value(0)
            .value(0)
            .toInt();
    QVERIFY(received > 0);
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Traporform *>(dialog);
        if (!w)
            return QStringLiteral("not the reports window: %1").arg(dialog->metaObject()->className());
        // Tabbed into, the date box selects its day; typed digits fill a part and move to the next.
        w->tarih1()->setFocus(Qt::TabFocusReason);
        // "ddMMyyyy" turns the first of January 2020 into "01012020". The digits fill day, month
        // and year in turn.
        QTest::keyClicks(w->tarih1(), from.toString(QStringLiteral("ddMMyyyy")));
        if (w->tarih1()->date() != from)
            return QStringLiteral("the first date took %1").arg(w->tarih1()->date().toString(Qt::ISODate));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        GridView *grid = w->cxGrid1DBTableView1();
        if (w->siparis().RecordCount() != received)
            return QStringLiteral("%1 orders instead of %2").arg(w->siparis().RecordCount()).arg(received);
        // Exactly one group is expected, and its caption must contain the logged-in salesperson's
        // name.
        if (grid->groupCount() != 1 || !grid->groupCaption(0).contains(form.session().SaticiAdi()))
            return QStringLiteral("groups: %1, \"%2\"").arg(grid->groupCount()).arg(grid->groupCaption(0));
        w->close(); // the window frame's close box: the window has no button of its own
        return QString();
    });
    bool clicked = false;
    // The menu clicker is armed before Button3 is pressed, because its menu's loop blocks
    // mouseClick until the menu closes.
    clickMenuItemWhenShown(QStringLiteral("R1"), &clicked);
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("Button3")), Qt::LeftButton);
    // The reports window is the seventh dialog, index 6 in records().
    QVERIFY(dialogs.waitForDialogs(7, 30000));
    QVERIFY(clicked);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QCOMPARE(dialogs.records()[6].title, QStringLiteral("Raporlar"));

    // The picture goes to a fixed path, and a failed save fails the test.
    QVERIFY(form.grab().save(QStringLiteral("/tmp/e2e_sales.png")));
    // Every queued interaction must have been used up by a dialog.
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(m_system.ends, 0);
}

// QTEST_MAIN supplies main(), which runs every private slot of SalesPathTest.
QTEST_MAIN(SalesPathTest)
#include "tst_salespath.moc"
