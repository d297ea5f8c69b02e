// A grid keeps what its user made of it: the order, widths, shown columns and sort come back at the
// next start for the same user, not for another one; "Varsayılan Düzen" and a damaged file give the
// default layout.
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "core/utils.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridlayoutstore.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"
#include "server/proxim.h"
#include "tests/e2e/e2esupport.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/tempfolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A shell for the user registered to the computer ID, its window shown at 1366x768.
std::unique_ptr<ProgramShell> startAs(const AppServerFixture &server, const QString &computerId)
{
    // Each call builds fresh settings pointing at the same fixture server, so every session in the
    // test below talks to one server and shares its data.
    ShellSettings settings;
    settings.host = server.host();
    settings.port = server.port();
    // The login asks the server for the registration of this computer ID and copies it into the
    // session; with no record it returns false.
    settings.login = [computerId](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        bagc.Open();
        std::optional<TSonucBilgisi> kayit;
        {
            // The proxy lives in its own block so that it is destroyed before the connection is
            // closed below.
            TServerMethods1Client proxy(bagc);
            kayit = proxy.BuyukGetir(computerId);
        }
        bagc.Close();
        if (!kayit)
            return false;
        sbilgi.Kopyala(*kayit);
        sbilgi.setDisip(QStringLiteral("203.0.113.7"));
        return true;
    };
    auto shell = std::make_unique<ProgramShell>(settings);
    // Any failure to start or to show the window gives nullptr, which every caller checks with
    // QVERIFY before touching the shell.
    if (!shell->start())
        return nullptr;
    // A fixed window size keeps the header sections at repeatable positions, which the drags and
    // right clicks below compute from.
    shell->window()->resize(1366, 768);
    shell->window()->show();
    if (!QTest::qWaitForWindowExposed(shell->window()))
        return nullptr;
    QTest::qWait(50);
    return shell;
}

GridView *stockGrid(ProgramShell &shell)
{
    // Returns null if no grid has this object name; the first session checks that.
    return shell.window()->findChild<GridView *>(QStringLiteral("cxGrid1"));
}

QStringList shownNames(GridView *grid)
{
    QStringList names;
    for (GridColumn *column : grid->visibleColumns())
        names << column->name();
    return names;
}

// A move of the mouse with the left button held, as a drag sends it.
void dragTo(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
        // Eight evenly spaced moves end exactly on the target. For example, from (100,10) to
        // (180,10) step 1 gives (110,10) and step 8 gives (180,10).
        const QPoint at = from + (to - from) * step / 8;
        // The event reports no button as changed but the left one as held, which is what separates
        // a drag from a plain hover.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

QRect sectionRect(GridView *grid, GridColumn *column)
{
    GridHeader *header = grid->header();
    const int logical = grid->indexOf(column);
    // The rectangle is in viewport coordinates: x from the section's viewport position, full
    // header height, found through the column's logical index.
    return QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), header->height());
}

// The header's own menu: a right click on a section, then the item.
bool headerMenuItem(GridView *grid, GridColumn *at, const std::function<QAction *(QMenu *)> &pick)
{
    QWidget *viewport = grid->header()->viewport();
    // The point is 20 pixels left of the section's centre, which stays inside any section wider
    // than 40 pixels.
    const QPoint pos = sectionRect(grid, at).center() - QPoint(20, 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    // The menu must already be the active popup once the event has been sent; otherwise the item
    // cannot be picked and false is returned.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *action = pick(menu);
    // The menu is closed when the item is missing, so an open popup does not catch the events of
    // later steps.
    if (!action) {
        menu->close();
        return false;
    }
    // The short wait after the click lets the chosen action take effect before the caller checks
    // the grid.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTest::qWait(20);
    return true;
}

// Exact text match; the first matching action wins, and nullptr means no item has this text.
QAction *byText(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class GridLayoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_system.catchAll(); }
    void layoutComesBackForItsUserOnly();

private:
    // Its ends counter is read in the last session: 0 before the window closes, 1 after.
    e2e::SystemCalls m_system;
};

void GridLayoutsTest::layoutComesBackForItsUserOnly()
{
    TempFolders home;
    QVERIFY(home.isValid());
    AppServerFixture server(3000);
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));

    // These values come from the first session and are the references for every later one.
    QStringList defaultOrder;
    int defaultAdiWidth = 0;
    QStringList changedOrder;
    int draggedWidth = 0;
    {
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        QVERIFY(grid && grid->isVisible());
        defaultOrder = shownNames(grid);
        GridColumn *marka = grid->columnByField(QStringLiteral("MARKA"));
        GridColumn *barkod = grid->columnByField(QStringLiteral("BARKOD"));
        GridColumn *adi = grid->columnByField(QStringLiteral("ADI"));
        GridColumn *oemno = grid->columnByField(QStringLiteral("OEMNO"));
        // OEMNO must start hidden, or showing it from the menu would prove nothing.
        QVERIFY(!oemno->Visible());
        defaultAdiWidth = adi->Width();

        // "Marka" dragged in front of "Barkod".
        QWidget *headerView = grid->header()->viewport();
        // The press lands 15 pixels left of Marka's centre and the release lands 4 pixels into
        // Barkod's left edge, so the drop falls before Barkod.
        dragTo(headerView, sectionRect(grid, marka).center() - QPoint(15, 0),
               sectionRect(grid, barkod).topLeft() + QPoint(4, 10));
        // Visual indices are compared, not logical ones, since a move in the header changes only
        // the visual order.
        QVERIFY(grid->header()->visualIndex(grid->indexOf(marka)) <
                grid->header()->visualIndex(grid->indexOf(barkod)));
        // "Açıklama" made 60 pixels wider at its right edge.
        const QRect adiRect = sectionRect(grid, adi);
        // The press is one pixel inside the right edge so that it grabs the resize handle; the
        // check after the drag allows 10 pixels of slack on the 60-pixel drag.
        const QPoint edge(adiRect.right() - 1, adiRect.center().y());
        dragTo(headerView, edge, edge + QPoint(60, 0));
        QVERIFY2(adi->Width() >= defaultAdiWidth + 50,
                 qPrintable(QStringLiteral("%1 -> %2").arg(defaultAdiWidth).arg(adi->Width())));
        draggedWidth = adi->Width();
        // "Oem No" shown from the header's menu.
        QVERIFY(headerMenuItem(grid, adi, [](QMenu *m) { return byText(m, QStringLiteral("Oem No")); }));
        QVERIFY(oemno->Visible());
        // Sorted by "Marka", then the other way round.
        const QPoint markaAt = sectionRect(grid, marka).center() - QPoint(15, 0);
        QTest::mouseClick(headerView, Qt::LeftButton, {}, markaAt);
        // After two clicks on the same section the order must be descending.
        QTest::mouseClick(headerView, Qt::LeftButton, {}, sectionRect(grid, marka).center() - QPoint(15, 0));
        QCOMPARE(grid->rowsModel()->sortColumn(), marka);
        QCOMPARE(grid->rowsModel()->sortOrder(), Qt::DescendingOrder);
        changedOrder = shownNames(grid);
        QVERIFY(changedOrder != defaultOrder);
    }
    // Exactly one layout file may exist, with this name; its name is the one damaged and read back
    // in the later sessions.
    const QStringList files = QDir(AyarKlasoru()).entryList({QStringLiteral("izgaralar-*.json")});
    QCOMPARE(files, QStringList{QStringLiteral("izgaralar-BAYI.json")});

    {
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        // Order, width, visibility and sort all come back from the file.
        QCOMPARE(shownNames(grid), changedOrder);
        QCOMPARE(grid->columnByField(QStringLiteral("ADI"))->Width(), draggedWidth);
        QVERIFY(grid->columnByField(QStringLiteral("OEMNO"))->Visible());
        QCOMPARE(grid->rowsModel()->sortColumn(), grid->columnByField(QStringLiteral("MARKA")));
        QCOMPARE(grid->rowsModel()->sortOrder(), Qt::DescendingOrder);
    }
    {
        // Another user on the same computer: the default layout.
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI2"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        // This dealer's type hides a column the first one sees; the rest keep the default order.
        const QStringList shown = shownNames(grid);
        QStringList expected;
        for (const QString &name : defaultOrder) {
            if (shown.contains(name))
                expected << name;
        }
        QCOMPARE(shown, expected);
        QVERIFY(expected.size() >= defaultOrder.size() - 2);
        QVERIFY(!grid->columnByField(QStringLiteral("OEMNO"))->Visible());
        QCOMPARE(grid->columnByField(QStringLiteral("ADI"))->userWidth(), 0);
        QCOMPARE(grid->rowsModel()->sortColumn(), nullptr);
    }
    {
        // "Varsayılan Düzen" puts the default back, and it stays so at the next start.
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        QCOMPARE(shownNames(grid), changedOrder);
        // The reset item is found by object name rather than by its text.
        QVERIFY(headerMenuItem(grid, grid->columnByField(QStringLiteral("BARKOD")), [](QMenu *m) {
            return m->findChild<QAction *>(QStringLiteral("varsayilanduzen"));
        }));
        QCOMPARE(shownNames(grid), defaultOrder);
        QVERIFY(!grid->columnByField(QStringLiteral("OEMNO"))->Visible());
        QCOMPARE(grid->columnByField(QStringLiteral("ADI"))->userWidth(), 0);
        // The width returns to the value measured in the first session, not just to an unset user
        // width.
        QCOMPARE(grid->columnByField(QStringLiteral("ADI"))->Width(), defaultAdiWidth);
        QCOMPARE(grid->rowsModel()->sortColumn(), nullptr);
    }
    {
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        // The reset has lasted across a restart; showing OEMNO again makes the file name it, as
        // the damage check needs.
        QCOMPARE(shownNames(stockGrid(*shell)), defaultOrder);
        // A change again, so that the file names a layout the damage below must wipe out.
        GridView *grid = stockGrid(*shell);
        QVERIFY(headerMenuItem(grid, grid->columnByField(QStringLiteral("ADI")),
                               [](QMenu *m) { return byText(m, QStringLiteral("Oem No")); }));
        QVERIFY(grid->columnByField(QStringLiteral("OEMNO"))->Visible());
    }
    {
        // A damaged file: the default layout, and no harm done.
        QFile file(QDir(AyarKlasoru()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray text = file.readAll();
        // Text containing OEMNO shows that the file holds the layout saved just before.
        QVERIFY(text.contains("OEMNO"));
        // The file is truncated and rewritten with its first half plus four extra bytes. For
        // example, 400 bytes become the first 200 bytes followed by those four.
        file.resize(0);
        file.write(text.left(text.size() / 2) + "\x01\xff{[");
        file.close();
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        // The grid falls back to the default layout: OEMNO is hidden again despite the saved
        // change.
        QCOMPARE(shownNames(grid), defaultOrder);
        QVERIFY(!grid->columnByField(QStringLiteral("OEMNO"))->Visible());
    }
    {
        // The program ends at once when the user leaves it: a change of the last moment is written.
        auto shell = startAs(server, QStringLiteral("DEMO-BAYI"));
        QVERIFY(shell);
        GridView *grid = stockGrid(*shell);
        QVERIFY(headerMenuItem(grid, grid->columnByField(QStringLiteral("ADI")),
                               [](QMenu *m) { return byText(m, QStringLiteral("Oem No")); }));
        QCOMPARE(m_system.ends, 0);
        DialogHelper dialogs;
        // The helper answers "Evet" on the dialog that closing the window brings up.
        dialogs.pressOnNext(QStringLiteral("Evet"));
        shell->window()->close();
        // The count rising from 0 to 1 across the close marks the moment the program ends; the
        // file read afterwards must already hold the change made in this session.
        QCOMPARE(m_system.ends, 1);
        QFile file(QDir(AyarKlasoru()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The entry for the stock list is looked up by key, and its OEMNO column must be present
        // and visible.
        const GridLayout saved = parseGridLayouts(file.readAll()).value(QStringLiteral("stoklistesi"));
        const auto oemno =
            std::find_if(saved.columns.begin(), saved.columns.end(),
                         [](const GridLayout::Column &c) { return c.name == QLatin1String("OEMNO"); });
        QVERIFY(oemno != saved.columns.end());
        QVERIFY(oemno->visible);
    }
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(GridLayoutsTest)
#include "tst_gridlayouts.moc"
