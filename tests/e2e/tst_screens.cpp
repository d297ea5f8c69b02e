// The program on a dealer's screen: the main window fills the (offscreen) screen this run is given,
// every tab and detail window is opened over the demo data, and each grid must show its headers,
// amounts and dates whole, enough rows, and no sideways scroll; captions must fit their controls.
// Pictures of what was checked go to $RAVLA_SCREENS (default: a temporary folder).
#include "catalogue/stokayarintiu.h"
#include "core/callframe.h"
#include "history/cariekstre.h"
#include "history/oncekisiparisler.h"
#include "platform/desktop/shellopen.h"
#include "platform/grid/screenwidth.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "tests/e2e/e2esupport.h"
#include "tests/e2e/screencheck.h"
#include "tests/support/tempfolders.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

QString picturesFolder()
{
    const QString folder = qEnvironmentVariableIsSet("RAVLA_SCREENS")
                               ? qEnvironmentVariable("RAVLA_SCREENS")
                               : QDir::temp().filePath(QStringLiteral("ravla-screens"));
    QDir().mkpath(folder);
    return folder;
}

QString sizeName()
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void save(QWidget *window, const QString &name)
{
    window->grab().save(
        QDir(picturesFolder()).filePath(name + QLatin1Char('_') + sizeName() + QStringLiteral(".png")));
}

QStringList problemsIn(const QString &where, const QStringList &problems)
{
    QStringList out;
    for (const QString &p : problems)
        out << where + QStringLiteral(": ") + p;
    return out;
}

// Every shown grid of a modal window, and its captions; then the window is closed.
std::function<QString(QWidget *)> checkWindow(const QString &title, int minRows, QStringList *problems)
{
    return [=](QWidget *dialog) -> QString {
        if (dialog->windowTitle() != title)
            return QStringLiteral("\"%1\" instead of \"%2\"").arg(dialog->windowTitle(), title);
        QList<GridView *> grids;
        for (GridView *grid : dialog->findChildren<GridView *>()) {
            if (grid->isVisible())
                grids << grid;
        }
        // A grid still empty after the wait is reported by the row checks below.
        (void)QTest::qWaitFor(
            [&] {
                for (GridView *grid : grids) {
                    if (grid->shownRecordCount() == 0)
                        return false;
                }
                return true;
            },
            10000);
        QTest::qWait(200);
        save(dialog, dialog->objectName().isEmpty() ? QString(dialog->metaObject()->className())
                                                    : dialog->objectName());
        if (grids.isEmpty())
            *problems << title + QStringLiteral(": no grid");
        for (GridView *grid : grids) {
            if (grid->shownRecordCount() == 0)
                *problems << title + QStringLiteral(": an empty grid");
            *problems << problemsIn(title, screens::gridProblems(grid, minRows));
        }
        *problems << problemsIn(title, screens::captionProblems(dialog));
        if (auto *window = qobject_cast<QDialog *>(dialog))
            window->reject();
        else
            dialog->close();
        return QString();
    };
}

GridView *gridOf(TForm1 &form, const char *sheet)
{
    return form.tabSheet(QLatin1String(sheet))->findChild<GridView *>();
}

// The first shown record whose text in the field contains the part.
int recordContaining(GridView *grid, const QString &field, const QString &part)
{
    GridColumn *column = grid->columnByField(field);
    for (int record : grid->shownRecords()) {
        if (column && grid->rawValue(column, record).toString().contains(part))
            return record;
    }
    return -1;
}

// One run of the program against its own reference server with the demo data.
struct Run
{
    TempFolders home;
    AppServerFixture server{3000};
    DialogHelper dialogs;
    std::unique_ptr<ProgramShell> shell;
    TForm1 *form = nullptr;
};

struct TabRows
{
    const char *sheet;
    int minRows;
};

// A search for "FILTRE" in the stock list, its picture and its grid's problems.
void searchStock(TForm1 &form, const QString &picture, int minRows, QStringList &problems)
{
    QTest::keyClicks(form.searchBox(), QStringLiteral("FILTRE"));
    QTest::keyClick(form.searchBox(), Qt::Key_Return);
    GridView *stok = gridOf(form, "sstoklistesi");
    QTRY_VERIFY_WITH_TIMEOUT(stok->shownRecordCount() >= 12 && form.searchBox()->isEnabled(), 30000);
    QTest::qWait(300);
    save(&form, picture);
    problems << problemsIn(QStringLiteral("Stok Listesi"), screens::gridProblems(stok, minRows));
}

// Each tab after its load: its picture, its grid's and the window's problems, and a window that kept
// the screen's size.
void checkTabs(TForm1 &form, const QString &picturePrefix, std::initializer_list<TabRows> tabs,
               QStringList &problems)
{
    for (const auto &[sheet, minRows] : tabs) {
        QVERIFY2(e2e::clickTab(form, QLatin1String(sheet)), sheet);
        GridView *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (grid = gridOf(form, sheet)) && grid->isVisible() && grid->shownRecordCount() > 0, 30000);
        QTest::qWait(500);
        save(&form, picturePrefix + QLatin1String(sheet));
        problems << problemsIn(QLatin1String(sheet), screens::gridProblems(grid, minRows));
        problems << problemsIn(QLatin1String(sheet), screens::captionProblems(&form));
        if (form.size() != QGuiApplication::primaryScreen()->availableSize())
            problems << QStringLiteral("%1: the window grew to %2 px").arg(sheet).arg(form.width());
    }
}

} // namespace

class ScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        setSystemSoundPlayer([](SystemSound) {});
        setProcessEndHandler([] {});
        setShellOpenHandler([](const QUrl &) { return true; });
        QVERIFY(QGuiApplication::primaryScreen());
        setScreenWidthOverride(QGuiApplication::primaryScreen()->size().width());
    }

    void dealer();
    void salesStaff();

private:
    // The main window as main() shows it, logged in as the demo user, the opening advertisement
    // closed and every banner in place.
    static void start(Run &run, const QString &user);
};

void ScreensTest::start(Run &run, const QString &user)
{
    QVERIFY(run.home.isValid());
    QVERIFY2(run.server.isRunning(), qPrintable(run.server.errorString()));
    AppServerFixture &server = run.server;
    DialogHelper &dialogs = run.dialogs;
    ShellSettings settings = ShellSettings::program();
    settings.host = server.host();
    settings.port = server.port();
    settings.login = [user](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        const CallResult<std::optional<TSonucBilgisi>> bilgi =
            CallServer(bagc, [user](TServerMethods1Client &proxy) {
                return proxy.BuyukGetir(QStringLiteral("DEMO-") + user);
            });
        if (!bilgi.ok())
            return false;
        if (bilgi.value)
            sbilgi = *bilgi.value;
        // Sales staff act for the dealer BAYI's account here.
        if (sbilgi.CARINO() <= 0) {
            sbilgi.setCARINO(101);
            sbilgi.setCariAdi(QStringLiteral("KAYA OTO YEDEK PARÇA LTD. ŞTİ."));
        }
        sbilgi.setDisip(QStringLiteral("127.0.0.1"));
        return true;
    };
    dialogs.pressOnNext(QStringLiteral("Kapat")); // the opening advertisement
    run.shell = std::make_unique<ProgramShell>(settings);
    QVERIFY2(run.shell->start(), qPrintable(dialogs.problems()));
    TForm1 *form = run.form = run.shell->window();
    form->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->size(), QGuiApplication::primaryScreen()->availableSize());
    QVERIFY2(dialogs.waitForDialogs(1, 60000), qPrintable(dialogs.problems()));
    // The banners of the demo data: the upper strip and the bottom picture marquee.
    QTRY_VERIFY_WITH_TIMEOUT(form->upperBanner()->height() > 0 && form->bottomPanel()->height() > 40, 20000);
}

void ScreensTest::dealer()
{
    Run run;
    start(run, QStringLiteral("BAYI"));
    if (QTest::currentTestFailed())
        return;
    TForm1 *form = run.form;
    AppServerFixture &server = run.server;
    DialogHelper &dialogs = run.dialogs;
    QStringList problems;
    problems << problemsIn(QStringLiteral("main window"), screens::captionProblems(form));

    // The stock list after a search, then the tabs, each after its load.
    searchStock(*form, QStringLiteral("TForm1_stoklistesi"), 12, problems);
    if (QTest::currentTestFailed())
        return;
    GridView *stok = gridOf(*form, "sstoklistesi");
    checkTabs(*form, QStringLiteral("TForm1_"),
              {{"ssepet", 6},
               {"sonceki", 6},
               {"sccariekstre", 6},
               {"syeniler", 10},
               {"skampanyali", 10},
               {"sTabbakiyeler", 6}},
              problems);
    if (QTest::currentTestFailed())
        return;

    // The basket's totals and its send button are on screen.
    QWidget *sepet = form->tabSheet(QStringLiteral("ssepet"));
    QVERIFY(e2e::clickTab(*form, QStringLiteral("ssepet")));
    QTest::qWait(500);
    for (const char *name : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml", "Button1"}) {
        QWidget *w = sepet->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w && w->isVisible() && !w->visibleRegion().isEmpty(), name);
        QVERIFY2(form->rect().contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size())), name);
    }

    // The detail windows of the previous orders.
    GridView *onceki = gridOf(*form, "sonceki");
    QVERIFY(e2e::clickTab(*form, QStringLiteral("sonceki")));
    QTRY_VERIFY_WITH_TIMEOUT(onceki->shownRecordCount() > 0, 30000);
    const QString first = onceki->visibleColumns().first()->FieldName();
    const int order = onceki->shownRecords().first();
    const struct
    {
        const char *item;
        const char *title;
    } orderWindows[] = {{"S1", "Sipariş Ayrıntısı"},
                        {"SipariBakiyeleriniz1", "Bakiye Siparişler"},
                        {"T1", "Sipariş Hareketleri"}};
    int expected = dialogs.dialogCount();
    for (const auto &w : orderWindows) {
        dialogs.interactOnNext(checkWindow(QString::fromUtf8(w.title), 6, &problems));
        QVERIFY2(e2e::contextMenuItem(onceki, order, first, QLatin1String(w.item)), w.item);
        QVERIFY2(dialogs.waitForDialogs(++expected, 30000), w.title);
    }

    // The invoice and collection windows of the statement.
    GridView *ekstre = gridOf(*form, "sccariekstre");
    QVERIFY(e2e::clickTab(*form, QStringLiteral("sccariekstre")));
    QTRY_VERIFY_WITH_TIMEOUT(ekstre->shownRecordCount() > 0, 30000);
    const struct
    {
        const char *kind;
        const char *title;
        int minRows;
    } documents[] = {{"Fatura", "Evrak Ayrıntısı", 6}, {"Tahsilat", "Evrak Ayrıntı", 1}};
    for (const auto &d : documents) {
        const int record = recordContaining(ekstre, QStringLiteral("TURADI"), QLatin1String(d.kind));
        QVERIFY2(record >= 0, d.kind);
        dialogs.interactOnNext(checkWindow(QString::fromUtf8(d.title), d.minRows, &problems));
        QVERIFY2(e2e::contextMenuItem(ekstre, record, QStringLiteral("EVRAK"), QStringLiteral("H1")), d.kind);
        QVERIFY2(dialogs.waitForDialogs(++expected, 30000), d.title);
    }

    // The stock detail window of an item not in the basket.
    QVERIFY(e2e::clickTab(*form, QStringLiteral("sstoklistesi")));
    QSet<int> inBasket;
    for (const QVariantList &row :
         server.query(QStringLiteral("SELECT STOKNO FROM SEPET WHERE CARINO = 101")))
        inBasket << row[0].toInt();
    int item = -1;
    for (int record : stok->shownRecords()) {
        if (!inBasket.contains(
                stok->rawValue(stok->columnByField(QStringLiteral("STOK_STOKNO")), record).toInt())) {
            item = record;
            break;
        }
    }
    QVERIFY(item >= 0);
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        if (!qobject_cast<Tstokayarinti *>(dialog))
            return QStringLiteral("not the stock detail window: %1").arg(dialog->metaObject()->className());
        QTest::qWait(300);
        save(dialog, QStringLiteral("stokayarinti"));
        problems << problemsIn(QStringLiteral("Sepete Ekle"), screens::captionProblems(dialog));
        qobject_cast<QDialog *>(dialog)->reject();
        return QString();
    });
    QVERIFY(e2e::doubleClickCell(stok, item, QStringLiteral("BARKOD")));
    QVERIFY(dialogs.waitForDialogs(++expected, 30000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void ScreensTest::salesStaff()
{
    Run run;
    start(run, QStringLiteral("PLASIYER"));
    if (QTest::currentTestFailed())
        return;
    TForm1 *form = run.form;
    QCOMPARE(form->session().MusteriTipi(), 1);
    QStringList problems = problemsIn(QStringLiteral("main window"), screens::captionProblems(form));

    // Staff see three more columns in the catalogue lists and twenty in the balances, and as many rows.
    searchStock(*form, QStringLiteral("TForm1_plasiyer_stoklistesi"), 12, problems);
    if (QTest::currentTestFailed())
        return;
    checkTabs(*form, QStringLiteral("TForm1_plasiyer_"),
              {{"ssepet", 6}, {"syeniler", 12}, {"skampanyali", 12}, {"sTabbakiyeler", 6}}, problems);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ScreensTest)
#include "tst_screens.moc"
