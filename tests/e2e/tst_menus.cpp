// Every item of the main window's menus does something the user can see: a window, a tab, a question,
// the browser or a server call. The items are read from the menus themselves, so an item added
// without an action fails here.
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "server/proxim.h"
#include "tests/e2e/e2esupport.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/tempfolders.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest>

namespace {

// The menus of the main window and the tab whose grid each one belongs to.
const struct
{
    // Object name passed to form.menu(). When sheet is null, prepare returns at once, so that
    // menu's items run on whatever tab is active at the time.
    const char *menu;
    // Object name of the tab that prepare brings up before this menu's items are triggered. It is
    // brought up again after any item switches away from it.
    const char *sheet;
    // Object name of the GridView inside that tab. Null takes the first GridView found among the
    // tab's children.
    const char *grid;
    // Busy animation that must stop before the grid counts as loaded. Null means prepare waits
    // only for rows and an enabled grid.
    const char *busy;
} kMenus[] = {
    {"Genelmenu", nullptr, nullptr, nullptr},
    {"popstok", "sstoklistesi", "cxGrid1", "gifstokara"},
    {"PopupMenu1", "ssepet", "cxGrid2", nullptr},
    {"poponceki", "sonceki", nullptr, "gifoncekiler"},
    {"popekstre", "sccariekstre", nullptr, "gifekstre"},
};

// What each item must lead to: the class of the window it opens, the tab it brings up, or the browser.
const QHash<QString, QString> kExpected = {
    {QStringLiteral("HizliSiparis1"), QStringLiteral("window QuickOrderWindow")},
    {QStringLiteral("M1"), QStringLiteral("window Tmailform")},
    {QStringLiteral("N4"), QStringLiteral("window Tkullanicikayit")},
    {QStringLiteral("W1"), QStringLiteral("browser")},
    {QStringLiteral("G1"), QStringLiteral("window TMesajDialog")},
    {QStringLiteral("R1"), QStringLiteral("window Traporform")},
    {QStringLiteral("S2"), QStringLiteral("window Tstokayarinti")},
    {QStringLiteral("SipariBakiyeleriniz2"), QStringLiteral("tab sTabbakiyeler")},
    {QStringLiteral("S3"), QStringLiteral("window Ttumsiparisler")},
    {QStringLiteral("Deitir1"), QStringLiteral("window Tstokayarinti")},
    {QStringLiteral("SatrSil1"), QStringLiteral("window TMesajDialog")},
    {QStringLiteral("HepsiniSil1"), QStringLiteral("window TMesajDialog")},
    {QStringLiteral("S1"), QStringLiteral("window Tayrinti_siparis")},
    {QStringLiteral("TekrarSiparis1"), QStringLiteral("window QuickOrderWindow")},
    {QStringLiteral("SipariBakiyeleriniz1"), QStringLiteral("window Tbakiyesiparisler")},
    {QStringLiteral("T1"), QStringLiteral("window Ttumsiparisler")},
    {QStringLiteral("H1"), QStringLiteral("window Tayrinti_fatura")},
};

} // namespace

// Walks every menu in kMenus and triggers each non-separator action. It then names the effect by
// checking, in a fixed order, for a new dialog, a changed active tab, a new browser open and new
// server log lines.
class MenusTest : public QObject
{
    Q_OBJECT

private slots:
    // catchAll is set up before the test slot runs, so the ends and opened counts read by the test
    // cover the whole run, start-up included.
    void initTestCase() { m_system.catchAll(); }

    void everyMenuItemShowsSomething();

private:
    // Counters of process ends and browser opens that the test reads before and after each item
    // and again at the end.
    e2e::SystemCalls m_system;
};

void MenusTest::everyMenuItemShowsSomething()
{
    TempFolders home;
    QVERIFY(home.isValid());
    // The fixture must be running before any query. Its error string is shown when it is not.
    AppServerFixture server(3000);
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));

    // A salesperson (every item is visible to them) acting for an account with a basket, orders and
    // invoices in its statement.
    const QList<QVariantList> accounts = server.query(QStringLiteral(
        "SELECT c.CARINO, c.CARIADI FROM CARI c JOIN KULLANICI k ON k.SATICINO = c.SATICINO "
        "WHERE k.ADI = 'PLASIYER' AND EXISTS (SELECT 1 FROM SIPARIS o WHERE o.CARINO = c.CARINO) "
        "AND EXISTS (SELECT 1 FROM EKSTRE e WHERE e.CARINO = c.CARINO AND e.TURADI LIKE '%Fatura%') "
        "ORDER BY c.CARINO"));
    // No matching account means the fixture data cannot fill every tab that prepare needs. The
    // test stops here rather than failing later inside prepare.
    QVERIFY(!accounts.isEmpty());
    const int carino = accounts[0][0].toInt();
    const QString cariAdi = accounts[0][1].toString();

    ShellSettings settings;
    settings.host = server.host();
    settings.port = server.port();
    // Runs inside shell.start(). It opens bagc, fetches the record, and gives the chosen account
    // one basket line when it has none. It then closes the connection before filling sbilgi.
    settings.login = [&](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        bagc.Open();
        // Declared outside the proxy's scope so the record is still at hand after the proxy is
        // gone and bagc is closed.
        std::optional<TSonucBilgisi> kayit;
        {
            TServerMethods1Client proxy(bagc);
            kayit = proxy.BuyukGetir(QStringLiteral("DEMO-PLASIYER"));
            // The line is added only when the account's basket is empty, so an existing basket is
            // left as it is.
            if (kayit &&
                server.query(QStringLiteral("SELECT 1 FROM SEPET WHERE CARINO = ?"), {carino}).isEmpty())
                proxy.SepetEkle2(*kayit, carino, 1, QStringLiteral("RO-1"), QStringLiteral("FİLTRE"), 2, 20,
                                 100, 0, kayit->Sirano(), 0, 0, 0, 0);
        }
        bagc.Close();
        // No record reports the login as failed, and sbilgi is left untouched.
        if (!kayit)
            return false;
        sbilgi.Kopyala(*kayit);
        sbilgi.setDisip(QStringLiteral("203.0.113.7"));
        // The account number and name picked by the query replace whatever the copied record held.
        sbilgi.setCARINO(carino);
        sbilgi.setCariAdi(cariAdi);
        return true;
    };
    ProgramShell shell(settings);
    QVERIFY(shell.start());
    TForm1 &form = *shell.window();
    // No process end may have been asked for while the shell started.
    QCOMPARE(m_system.ends, 0);
    // The session's customer type must be 1; any other value stops the test before a menu is
    // walked.
    QCOMPARE(form.session().MusteriTipi(), 1);
    form.resize(1366, 768);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Reads the account's basket ordered by SIRANO, so two reads of an unchanged basket compare
    // equal row by row.
    const auto basket = [&] {
        return server.query(
            QStringLiteral("SELECT SIRANO, MIKTAR FROM SEPET WHERE CARINO = ? ORDER BY SIRANO"), {carino});
    };
    const QList<QVariantList> basketBefore = basket();
    // The basket needs a line both for the basket tab to show rows and for the final comparison to
    // mean anything.
    QVERIFY(!basketBefore.isEmpty());

    // The stock list holds a search result.
    form.searchBox()->setText(QStringLiteral("YAG"));
    // No wait is needed here, because prepare later waits for the stock grid's rows and its busy
    // animation.
    form.startSearch();

    // Brings up the menu's tab with its rows loaded and one row focused (an invoice in the statement).
    const auto prepare = [&](const auto &def) -> QString {
        // Menus without a sheet need no tab. An empty result means ready.
        if (!def.sheet)
            return QString();
        QWidget *sheet = form.tabSheet(QLatin1String(def.sheet));
        form.activateTab(sheet);
        // A short wait lets the tab switch start loading before the loop below looks at the grid.
        QTest::qWait(20);
        auto *grid =
            def.grid ? sheet->findChild<GridView *>(QLatin1String(def.grid)) : sheet->findChild<GridView *>();
        BusyIndicator *busy = def.busy ? form.busyAnimation(QLatin1String(def.busy)) : nullptr;
        QElapsedTimer clock;
        clock.start();
        // Polls every 10 ms for at most 20 seconds until the grid shows rows, the busy animation
        // has stopped and the grid is enabled. A timeout falls through to the row check below.
        while ((grid->shownRecordCount() == 0 || (busy && busy->isAnimating()) || !grid->isEnabled()) &&
               clock.elapsed() < 20000)
            QTest::qWait(10);
        if (grid->shownRecordCount() == 0)
            return QStringLiteral("%1 shows no rows").arg(QLatin1String(def.sheet));
        QTableView *view = grid->tableView();
        // Focus goes to the first visible column whose caption is not Seç. column stays -1 when
        // every visible column has that caption.
        int column = -1;
        for (GridColumn *c : grid->visibleColumns()) {
            if (c->Caption() != QStringLiteral("Seç")) {
                column = grid->indexOf(c);
                break;
            }
        }
        // Moves the focus row by row until the focused record's TURADI contains Fatura. A grid
        // without a TURADI field accepts its first row, so only a grid carrying that field looks
        // past row 0.
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            view->setCurrentIndex(view->model()->index(row, column));
            GridColumn *turadi = grid->columnByField(QStringLiteral("TURADI"));
            if (!turadi ||
                grid->rawValue(turadi, grid->focusedRecord()).toString().contains(QStringLiteral("Fatura")))
                return QString();
        }
        return QStringLiteral("%1 has no invoice row").arg(QLatin1String(def.sheet));
    };

    DialogHelper dialogs; // no reaction queued: every window is recorded and closed as it comes
    // Names of all triggered items. Their count is compared with kExpected at the end, so an entry
    // whose item no menu has also fails.
    QStringList seen;
    for (const auto &def : kMenus) {
        QMenu *menu = form.menu(QLatin1String(def.menu));
        QVERIFY2(menu, def.menu);
        // Each menu's tab is prepared before its items run, so items that work on a row find one
        // focused.
        const QString ready = prepare(def);
        QVERIFY2(ready.isEmpty(), qPrintable(ready));
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = action->objectName();
            seen << name;
            // An item missing from kExpected fails with its name and text, so any new item has to
            // be given an expected effect here.
            QVERIFY2(
                kExpected.contains(name),
                qPrintable(
                    QStringLiteral("%1 \"%2\" is new: say what it must show").arg(name, action->text())));
            // A hidden or disabled item fails, since this user must be able to reach every item.
            QVERIFY2(action->isVisible() && action->isEnabled(), qPrintable(name));

            // Four counts are taken just before the trigger, so the checks below can tell which
            // kind of effect the item had.
            const int dialogsBefore = dialogs.dialogCount();
            QWidget *tabBefore = form.activeTab();
            const qsizetype openedBefore = m_system.opened.size();
            const qsizetype callsBefore = server.logLines().size();
            action->trigger();
            // A short wait lets the item's effects reach the dialog helper, the tab widget,
            // m_system and the server log.
            QTest::qWait(20);

            QString effect;
            // The order of the checks decides what counts: an item that opens a window and also
            // calls the server counts as the window. records().at(dialogsBefore) is the first
            // window this item opened.
            if (dialogs.dialogCount() > dialogsBefore)
                effect = QStringLiteral("window ") + dialogs.records().at(dialogsBefore).className;
            else if (form.activeTab() != tabBefore)
                effect = QStringLiteral("tab ") + form.activeTab()->objectName();
            else if (m_system.opened.size() > openedBefore)
                effect = QStringLiteral("browser");
            else if (server.logLines().size() > callsBefore)
                effect = QStringLiteral("server call");
            // A plain server call counts only when nothing visible changed. No entry in kExpected
            // asks for one, so such an item fails the comparison that follows.
            QVERIFY2(!effect.isEmpty(),
                     qPrintable(QStringLiteral("%1 \"%2\" does nothing").arg(name, action->text())));
            QVERIFY2(
                effect == kExpected.value(name),
                qPrintable(QStringLiteral("%1: %2 instead of %3").arg(name, effect, kExpected.value(name))));
            // An item that switched tabs left the menu's tab behind. That tab is prepared again so
            // the next item finds its row focused.
            if (form.activeTab() != tabBefore) {
                const QString again = prepare(def);
                QVERIFY2(again.isEmpty(), qPrintable(again));
            }
        }
    }
    // Every item was reached, and no answer to a question ended the program or changed the basket.
    QCOMPARE(seen.size(), kExpected.size());
    QCOMPARE(m_system.ends, 0);
    // Exactly one browser open over the whole walk: W1 is the only entry in kExpected that expects
    // the browser.
    QCOMPARE(m_system.opened.size(), 1);
    // The basket is compared row for row, by SIRANO and MIKTAR, with its state before the walk.
    QCOMPARE(basket(), basketBefore);
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
