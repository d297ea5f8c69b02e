// A remembered layout is read safely whatever the file holds, and put on a grid without harm: names
// the grid does not know are passed over, a column the layout does not name keeps its place.
#include "platform/grid/gridlayout.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"

#include <QTableView>
#include <QToolTip>
#include <QtTest>

// Each private slot runs as one QtTest case; damagedText_data supplies the rows that damagedText
// is run once for.
class GridLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItWrote();
    void damagedText_data();
    void damagedText();
    void unknownAndNewColumns();
    void cutTextShowsAsTooltip();
};

// Writing with gridLayoutsText and reading back with parseGridLayouts must give an equal hash: a
// shown column with width 0, one with a set width, a hidden one, a descending sort, and a second
// key holding an empty layout.
void GridLayoutTest::readsWhatItWrote()
{
    GridLayout layout;
    layout.columns = {{QStringLiteral("MARKA"), true, 0},
                      {QStringLiteral("ADI"), true, 240},
                      {QStringLiteral("OEMNO"), false, 0}};
    layout.sortColumn = QStringLiteral("MARKA");
    layout.descending = true;
    QHash<QString, GridLayout> layouts;
    layouts.insert(QStringLiteral("stoklistesi"), layout);
    // An empty default layout is part of the round trip too, so a grid with nothing remembered
    // keeps its entry.
    layouts.insert(QStringLiteral("sepet"), GridLayout{});
    QCOMPARE(parseGridLayouts(gridLayoutsText(layouts)), layouts);
}

// Each row gives the stored text, how many grids parseGridLayouts should return, and the columns
// of grid "g" flattened as the test formats them.
void GridLayoutTest::damagedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("grids");
    QTest::addColumn<QString>("columns"); // of the grid "g": name:visible:width, ...

    // Empty text, text that is not JSON, and JSON of the wrong shape at the root, at "grids" or at
    // a grid all yield no grids rather than an error.
    QTest::newRow("empty") << QByteArray() << 0 << QString();
    QTest::newRow("not json") << QByteArray("\x01\xff{[\"grids\"") << 0 << QString();
    QTest::newRow("an array") << QByteArray("[1,2]") << 0 << QString();
    QTest::newRow("grids not an object") << QByteArray(R"({"grids":[1]})") << 0 << QString();
    QTest::newRow("grid not an object") << QByteArray(R"({"grids":{"g":7}})") << 0 << QString();
    // A grid whose "columns" array is missing does not count as read, so the hash stays empty.
    QTest::newRow("columns missing") << QByteArray(R"({"grids":{"g":{}}})") << 0 << QString();
    // Of the eight entries only three survive: the number, the empty name, the numeric name and
    // the entry without a name are dropped. The second "A" is dropped because a name counts once.
    // The non-boolean "visible" reads as shown, the widths -40 and 1e12 read as 0, and 120.7 reads
    // as 120.
    QTest::newRow("bad entries left out")
        << QByteArray(R"({"grids":{"g":{"columns":[5,{"name":""},{"name":7},{"visible":false},)"
                      R"({"name":"A","visible":"no","width":-40},{"name":"A","width":90},)"
                      R"({"name":"B","visible":false,"width":1e12},{"name":"C","width":120.7}]}}})")
        << 1 << QStringLiteral("A:1:0,B:0:0,C:1:120");
}

// For rows with no grids, value() returns a default layout with no columns, so the list stays
// empty and joins to an empty string.
void GridLayoutTest::damagedText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, grids);
    QFETCH(QString, columns);
    const QHash<QString, GridLayout> layouts = parseGridLayouts(text);
    QCOMPARE(layouts.size(), grids);
    QStringList read;
    for (const GridLayout::Column &c : layouts.value(QStringLiteral("g")).columns)
        read << QStringLiteral("%1:%2:%3").arg(c.name).arg(int(c.visible)).arg(c.width);
    QCOMPARE(read.join(QLatin1Char(',')), columns);
}

// The layout was saved by another version, so it names a column this grid lacks and leaves out one
// it has; applying it must still leave a usable grid.
void GridLayoutTest::unknownAndNewColumns()
{
    GridView grid;
    for (const char *name : {"A", "B", "C", "D"}) {
        GridColumn *column = grid.createColumn(QLatin1String(name), QLatin1String(name));
        // D starts hidden, so the layout taken as before records D as not shown.
        column->setVisible(QByteArray(name) != "D");
    }
    // C is marked as not the user's to change, so the layout's request to hide it should not take
    // effect.
    grid.columnByName(QStringLiteral("C"))->setVisibleForCustomization(false);
    grid.resize(600, 200);
    grid.show();
    // qWaitForWindowExposed fails the test if the window never appears on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const GridLayout before = grid.captureLayout();

    // Written by another version: "X" is gone from this one, "B" was not there yet, "C" was offered.
    GridLayout layout;
    layout.columns = {{QStringLiteral("X"), true, 50},
                      {QStringLiteral("D"), true, 0},
                      {QStringLiteral("C"), false, 0},
                      {QStringLiteral("A"), true, 150}};
    // The sort names X, which this grid does not have, so no sort is set: sortColumn() stays null.
    layout.sortColumn = QStringLiteral("X");
    grid.applyLayout(layout);
    QStringList order;
    // In the starting order A, B, C, D, the named columns D, C and A fill the slots that A, C and
    // D held, in the layout's order. B is unnamed and keeps its slot, so D ends first, C third and
    // A fourth.
    for (GridColumn *column : grid.visibleColumns())
        order << column->name();
    // D and A trade places around B, which stays second; C is not the user's to hide.
    QCOMPARE(order, (QStringList{QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("A")}));
    // The width the layout gave A becomes its user width.
    QCOMPARE(grid.columnByName(QStringLiteral("A"))->userWidth(), 150);
    QCOMPARE(grid.rowsModel()->sortColumn(), nullptr);

    // Restoring the default must undo the order, visibility and width changes, giving the same
    // layout captured before.
    grid.restoreDefaultLayout();
    QCOMPARE(grid.captureLayout(), before);
}

void GridLayoutTest::cutTextShowsAsTooltip()
{
    // A column too narrow for its text shows it cut; the text shows whole where the mouse rests.
    GridView grid;
    GridColumn *kod = grid.createColumn(QStringLiteral("kod"), QStringLiteral("KOD"));
    GridColumn *adi = grid.createColumn(QStringLiteral("adi"), QStringLiteral("ADI"));
    grid.setRecordCount(1);
    const QString longText = QStringLiteral("HAVA FİLTRESİ VOLKSWAGEN PASSAT B8 2.0 TDI");
    grid.setValue(0, kod, QStringLiteral("RO-1"));
    grid.setValue(0, adi, longText);
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The widths are set after the window is shown. At 120 pixels the short code fits, but at 90
    // pixels the long name is cut.
    kod->setWidth(120);
    adi->setWidth(90);
    QTableView *table = grid.tableView();
    // Sends a synthetic tooltip event at the centre of row 0 of the column to the viewport, and
    // returns the text shown, or an empty string if no tooltip appears.
    const auto tooltipAt = [&](GridColumn *column) {
        // indexOf turns the grid column into its column number in the view's model.
        const QRect cell = table->visualRect(table->model()->index(0, grid.indexOf(column)));
        QHelpEvent help(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(table->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tooltipAt(adi), longText);
    // The shown tooltip is hidden and the test waits for it to go, so the next check cannot read
    // the previous text.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(tooltipAt(kod), QString());
    // At 420 pixels the name is expected to fit, so no tooltip is shown.
    adi->setWidth(420);
    QCOMPARE(tooltipAt(adi), QString());
}

QTEST_MAIN(GridLayoutTest)
#include "tst_gridlayout.moc"
