/*
 * Drives a data-bound grid widget through a Qt test harness, mostly with real mouse and key
 * events, and checks captions, display text, footer and group summaries, filtering, sorting, focus
 * and its sync with the data set cursor, row heights, column widths and custom painting. Most
 * cases build a Fixture: a five-row client data set, a data source over it, and a GridView with
 * six columns bound to it. Results are checked through the view's text accessors, the underlying
 * QTableView, and pixels read from grabbed images. initTestCase sets a Turkish default locale, so
 * expected numbers use a decimal comma and a dot as thousands separator, and text sorts in Turkish
 * order.
 */
#include "core/gridlayouts.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridfooter.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"
#include "rules/money.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWindow>

// Event filter that counts paint events on whatever object it is installed on; a test resets count
// before the change it wants to observe.
struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paint events included, continue to its target, so
        // counting never changes what is drawn.
        return false;
    }
};

// Each private slot is one test case; QtTest runs initTestCase before the others whatever its
// place in the class.
class TestGrid : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Member order matters: source is built from &ds and view binds to source, so declaring
        // them in this order makes destruction run view, then source, then ds, and nothing
        // outlives what it points at.
        TClientDataSet ds;
        TDataSource source{&ds};
        GridView view;
        GridColumn *durum = nullptr;
        GridColumn *barkod = nullptr;
        GridColumn *adi = nullptr;
        GridColumn *fiyat = nullptr;
        GridColumn *stokno = nullptr;
        GridColumn *marka = nullptr;

        // Builds the shared scenario. Record 4 has a null DURUM so that null-icon, blank-filter
        // and empty-first sorting have a case; record 3's DURUM of 3 has no icon registered for
        // it. The stock-number column is hidden and kept out of the column chooser, and the five
        // shown columns all get width 110, which later tests compare against.
        Fixture()
        {
            ds.addField(QStringLiteral("STOK_STOKNO"), TFieldType::ftInteger);
            ds.addField(QStringLiteral("DURUM"), TFieldType::ftInteger);
            ds.addField(QStringLiteral("BARKOD"), TFieldType::ftString, 30);
            ds.addField(QStringLiteral("ADI"), TFieldType::ftWideString, 100);
            ds.addField(QStringLiteral("MARKA"), TFieldType::ftString, 30);
            ds.addField(QStringLiteral("FIYAT"), TFieldType::ftFloat);
            ds.CreateDataSet();
            // Worked totals used below: FIYAT sums to 1234.5 + 99.9 + 10.0 + 0.5 + 2000.0 =
            // 3344.9, shown as "3.344,90"; records 0 and 2 share a MARKA value and sum to 1244.5.
            const QList<QVariantList> rows{
                {10, 1, QStringLiteral("YF-100"), QStringLiteral("Yağ filtresi"), QStringLiteral("Mann"),
                 1234.5},
                {11, 0, QStringLiteral("HF-200"), QStringLiteral("Hava filtresi"), QStringLiteral("Bosch"),
                 99.9},
                {12, 1, QStringLiteral("ÇF-300"), QStringLiteral("Çay süzgeci"), QStringLiteral("Mann"),
                 10.0},
                {13, 3, QStringLiteral("ŞF-400"), QStringLiteral("Şanzıman filtresi"),
                 QStringLiteral("Ölmez"), 0.5},
                {14, QVariant(), QStringLiteral("IF-500"), QStringLiteral("İnce filtre"),
                 QStringLiteral("Bosch"), 2000.0},
            };
            for (const QVariantList &r : rows)
                ds.appendRow(r);
            FormatAyarla(&ds);
            stokno = view.createColumn(QStringLiteral("stokno"), QStringLiteral("STOK_STOKNO"));
            stokno->setVisible(false);
            stokno->setVisibleForCustomization(false);
            durum = view.createColumn(QStringLiteral("durum"), QStringLiteral("DURUM"));
            durum->setCaption(QStringLiteral("Durum"));
            // IconByValue maps exact field values to pixmaps with a description; the descriptions
            // ("Yok", "Var") are what header filters offer and match for this column, and the null
            // icon covers record 4.
            durum->setKind(GridCellKind::IconByValue);
            QPixmap red(16, 16), green(16, 16), grey(16, 16);
            red.fill(Qt::red);
            green.fill(Qt::green);
            grey.fill(Qt::gray);
            durum->addIconValue(0, red, QStringLiteral("Yok"));
            durum->addIconValue(1, green, QStringLiteral("Var"));
            durum->setNullIcon(grey);
            barkod = view.createColumn(QStringLiteral("barkod"), QStringLiteral("BARKOD"));
            barkod->setCaption(QStringLiteral("Barkod"));
            // Footer summaries: Count on BARKOD gives the number of shown records, Sum on FIYAT
            // adds the shown prices; columns without one have an empty footer text.
            barkod->setFooterSummary(GridSummaryKind::Count);
            adi = view.createColumn(QStringLiteral("adi"), QStringLiteral("ADI"));
            adi->setCaption(QStringLiteral("Açıklama"));
            marka = view.createColumn(QStringLiteral("marka"), QStringLiteral("MARKA"));
            fiyat = view.createColumn(QStringLiteral("fiyat"), QStringLiteral("FIYAT"));
            fiyat->setCaption(QStringLiteral("Liste Fiyatı"));
            fiyat->setFooterSummary(GridSummaryKind::Sum);
            for (GridColumn *c : {durum, barkod, adi, marka, fiyat})
                c->setWidth(110);
            view.setFooterVisible(true);
            // The data source is attached after all columns exist and are configured, so binding
            // works with the final column set.
            view.setDataSource(&source);
            view.resize(700, 300);
        }

        // Returns BARKOD texts in the order the view lists its records, so filtering and sorting
        // can both be checked by comparing one list of strings.
        QStringList shownBarcodes() const
        {
            QStringList out;
            for (int r : view.shownRecords())
                out << view.displayText(barkod, r);
            return out;
        }
    };

    // Through the window, as the platform delivers it, so a right click also makes a context menu event.
    static void rightClick(QWidget *widget, const QPoint &at)
    {
        // Clicks on the top-level QWindow at the widget's point mapped into window coordinates,
        // rather than on the widget itself.
        QWindow *window = widget->window()->windowHandle();
        const QPoint pos = widget->mapTo(widget->window(), at);
        QTest::mouseClick(window, Qt::RightButton, {}, pos);
    }

    // Sends each character as a press and release with key code 0 and the character as event text,
    // so the receiver has only the text to work with; sendEvent delivers synchronously.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    // Waits up to 2000 ms for a popup to appear and returns it, or null if none did; callers check
    // the result with QVERIFY before use.
    static QWidget *waitForPopup()
    {
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
        return QApplication::activePopupWidget();
    }

private slots:
    void rowsAsHighAsTheirContent()
    {
        // One text line per row; a description too long for its column wraps and makes its row
        // taller, and a wider column takes it back to one line.
        TClientDataSet ds;
        ds.addField(QStringLiteral("ADI"), TFieldType::ftWideString, 100);
        ds.addField(QStringLiteral("FIYAT"), TFieldType::ftFloat);
        ds.CreateDataSet();
        ds.appendRow({QStringLiteral("Yağ filtresi"), 10.0});
        ds.appendRow({QStringLiteral("Hava filtresi Opel Astra J 1.3 CDTI dizel"), 20.0});
        TDataSource source(&ds);
        GridView view;
        applyCatalogueLook(&view);
        GridColumn *adi = view.createColumn(QStringLiteral("adi"), QStringLiteral("ADI"));
        adi->setWordWrap(true);
        GridColumn *fiyat = view.createColumn(QStringLiteral("fiyat"), QStringLiteral("FIYAT"));
        view.setDataSource(&source);
        adi->setWidth(150);
        fiyat->setWidth(80);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.tableView();
        // lineRowHeight is the height of a one-line row; the test first pins it below 30 so that
        // the 70 and 60 set later are clearly taller.
        const int line = view.lineRowHeight();
        QVERIFY(line < 30);
        // At width 150 the long description in record 1 wraps, and the view recomputes row heights
        // after showing, so QTRY polls until the row has grown.
        QTRY_VERIFY(table->rowHeight(1) > line);
        QCOMPARE(table->rowHeight(0), line);
        const QFontMetrics fm(view.gridStyle().cellFont);
        // Two font heights is the least a wrapped two-line row can need, which rules out a row
        // that only grew by padding.
        QVERIFY(table->rowHeight(1) >= 2 * fm.height());
        adi->setWidth(380);
        // At width 380 the same text fits on one line and the row shrinks back to the one-line
        // height.
        QTRY_COMPARE(table->rowHeight(1), line);
        // A shown column may ask for taller rows (a drawn cell of several lines); hidden, it does not.
        fiyat->setMinRowHeight(70);
        QTRY_COMPARE(table->rowHeight(0), 70);
        fiyat->setVisible(false);
        QTRY_COMPARE(table->rowHeight(0), line);
        // A fixed height turns the rule off.
        view.setRowHeight(60);
        QTRY_COMPARE(table->rowHeight(1), 60);
        QVERIFY(!view.autoRowHeight());
    }

    // A wrapped column with a most number of lines: a longer text keeps its row that high, ends its
    // last line with an ellipsis and shows itself whole as the cell's tooltip; a short one is untouched.
    void wrappedTextAtMostLines()
    {
        TClientDataSet ds;
        ds.addField(QStringLiteral("ADI"), TFieldType::ftWideString, 200);
        ds.CreateDataSet();
        const QString uzun =
            QStringLiteral("Hidrolik filtre Opel Vectra C 1.9 CDTI dizel motor için orijinal");
        ds.appendRow({QStringLiteral("Yağ filtresi")});
        ds.appendRow({uzun});
        TDataSource source(&ds);
        GridView view;
        applyCatalogueLook(&view);
        GridColumn *adi = view.createColumn(QStringLiteral("adi"), QStringLiteral("ADI"));
        adi->setWordWrap(true);
        view.setDataSource(&source);
        adi->setWidth(110);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.tableView();
        const int line = view.lineRowHeight();
        // Before setMaxLines, the long text in a 110-wide column wraps to more than three lines'
        // worth of height.
        QTRY_VERIFY(table->rowHeight(1) > 3 * (line - 6));
        adi->setMaxLines(2);
        QFont bold = view.gridStyle().cellFont.resolve(table->font());
        bold.setBold(true);
        // Upper bound for a two-line row, measured with the bold form of the cell font plus 6
        // pixels.
        const int twoLines = 2 * QFontMetrics(bold).lineSpacing() + 6;
        QTRY_VERIFY(table->rowHeight(1) <= twoLines);
        QVERIFY(table->rowHeight(1) > line);
        QCOMPARE(table->rowHeight(0), line);
        auto *delegate = qobject_cast<GridDelegate *>(table->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex cut = table->model()->index(1, view.indexOf(adi));
        const QModelIndex whole = table->model()->index(0, view.indexOf(adi));
        // elidedText gives the full text for a cell cut short by the line limit, which is what the
        // tooltip shows, and an empty string for a cell that fits.
        QCOMPARE(delegate->elidedText(cut, table->visualRect(cut)), uzun);
        QVERIFY(delegate->elidedText(whole, table->visualRect(whole)).isEmpty());
    }

    // Setting the default locale here affects number formatting and string collation in every test
    // that follows.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void showsBoundRowsWithCaptions()
    {
        Fixture f;
        QCOMPARE(f.view.shownRecordCount(), 5);
        // MARKA was given no caption, so its header falls back to the field name; stokno stays in
        // the model but its section is hidden.
        QCOMPARE(f.view.header()->model()->headerData(f.view.indexOf(f.marka), Qt::Horizontal).toString(),
                 QStringLiteral("MARKA"));
        QCOMPARE(f.view.header()->model()->headerData(f.view.indexOf(f.adi), Qt::Horizontal).toString(),
                 QStringLiteral("Açıklama"));
        QVERIFY(f.view.header()->isSectionHidden(f.view.indexOf(f.stokno)));
        QCOMPARE(f.view.visibleColumns(), QList<GridColumn *>({f.durum, f.barkod, f.adi, f.marka, f.fiyat}));
        // 1234.5 shows with two decimals and Turkish separators as "1.234,50".
        QCOMPARE(f.view.displayText(f.fiyat, 0), QStringLiteral("1.234,50"));
        QCOMPARE(f.view.footerText(f.barkod), QStringLiteral("5"));
        // Sum of all five prices, 3344.9; ADI has no footer summary, so its text is a null
        // QString.
        QCOMPARE(f.view.footerText(f.fiyat), QStringLiteral("3.344,90"));
        QCOMPARE(f.view.footerText(f.adi), QString());
    }

    // Checks both directions: moving the data set cursor moves the grid focus and emits
    // focusedRecordChanged, and clicking a row moves the data set cursor.
    void focusFollowsDataSetCursorBothWays()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy focused(&f.view, &GridView::focusedRecordChanged);
        // STOK_STOKNO 13 is record index 3; focusedRecord is zero-based while RecNo is one-based,
        // hence 3 here and 2 for record 1 below.
        QVERIFY(f.ds.Locate(QStringLiteral("STOK_STOKNO"), 13));
        QCOMPARE(f.view.focusedRecord(), 3);
        QCOMPARE(focused.last().at(0).toInt(), 3);

        QTableView *table = f.view.tableView();
        const QRect cell = table->visualRect(table->model()->index(1, f.view.indexOf(f.adi)));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.view.focusedRecord(), 1);
        QCOMPARE(f.ds.RecNo(), 2);
        QCOMPARE(f.ds.FieldByName(QStringLiteral("STOK_STOKNO"))->AsInteger(), 11);

        // A column that cannot take the focus leaves it where it was.
        f.marka->setFocusable(false);
        // The click lands on a non-focusable MARKA cell in row 2: the row focus moves, but the
        // current column stays ADI.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, f.view.indexOf(f.marka))).center());
        QCOMPARE(table->currentIndex().column(), f.view.indexOf(f.adi));
        QCOMPARE(f.view.focusedRecord(), 2);
        // This click returns the focus to record 1 in ADI before the double click, so the signal
        // is checked against a known cell.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());

        // recordDoubleClicked carries the record index and the column that was hit.
        QSignalSpy doubles(&f.view, &GridView::recordDoubleClicked);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.at(0).at(0).toInt(), 1);
        QCOMPARE(doubles.at(0).at(1).value<GridColumn *>(), f.adi);
    }

    void headerFilterByMouse()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        GridHeader *header = f.view.header();
        // A shown column has a non-null filter button rectangle in its header section.
        const QRect button = header->filterButtonRect(f.view.indexOf(f.marka));
        QVERIFY(!button.isNull());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
        QWidget *popup = waitForPopup();
        QVERIFY(popup);
        auto *list = popup->findChild<QListWidget *>(QStringLiteral("headerfilterlist"));
        QVERIFY(list);
        QStringList offered;
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        // The list offers "(Tümü)" first, then the distinct MARKA values in Turkish order, with Ö
        // after M.
        QCOMPARE(offered, QStringList({"(Tümü)", "Bosch", "Mann", "Ölmez"}));
        // Item 2 is the MARKA value of records 0 and 2; picking it closes the popup and applies
        // the filter.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QCOMPARE(f.shownBarcodes(), QStringList({"YF-100", "ÇF-300"}));
        QCOMPARE(f.view.footerText(f.barkod), QStringLiteral("2"));
        // Footers follow the filter: Count becomes 2 and Sum becomes 1234.5 + 10.0 = 1244.5.
        QCOMPARE(f.view.footerText(f.fiyat), QStringLiteral("1.244,50"));
        QVERIFY(f.view.filterBar()->isVisible());
        QCOMPARE(f.view.filterBar()->findChild<QLabel *>(QStringLiteral("gridfiltertext"))->text(),
                 QStringLiteral("MARKA = Mann"));
        // The data set follows the focus into what is shown.
        QCOMPARE(f.ds.FieldByName(QStringLiteral("MARKA"))->AsString(), QStringLiteral("Mann"));

        // A second filter offers only the values left by the first; icon columns filter by description.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          header->filterButtonRect(f.view.indexOf(f.durum)).center());
        popup = waitForPopup();
        list = popup->findChild<QListWidget *>(QStringLiteral("headerfilterlist"));
        // Records 0 and 2 both have DURUM 1, so the list holds only "(Tümü)" and the description
        // "Var".
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Var"));
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        auto *clear = f.view.filterBar()->findChild<QPushButton *>(QStringLiteral("gridfilterclear"));
        // Clearing through the filter bar removes every filter, shows all five records again and
        // hides the bar.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(f.view.shownRecordCount(), 5);
        QVERIFY(!f.view.filterBar()->isVisible());
    }

    // Editing and posting through the data set, with no action in the grid, must refresh the
    // footer sum, the cell text and the footer's painting.
    void postedValueUpdatesFooter()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // The pauses let the paints from showing and from Locate finish, so that after the reset
        // the counter sees only repaints caused by the post.
        QTest::qWait(50);
        PaintCounter paints;
        f.view.footer()->installEventFilter(&paints);
        QVERIFY(f.ds.Locate(QStringLiteral("STOK_STOKNO"), 12));
        QTest::qWait(50);
        paints.count = 0;
        f.ds.Edit();
        f.ds.FieldByName(QStringLiteral("FIYAT"))->setValue(1010.0);
        f.ds.Post();
        // Record 2's price goes from 10.0 to 1010.0, so the sum rises by 1000 to 4344.9.
        QCOMPARE(f.view.footerText(f.fiyat), QStringLiteral("4.344,90"));
        QCOMPARE(f.view.displayText(f.fiyat, 2), QStringLiteral("1.010,00"));
        QTRY_VERIFY(paints.count > 0);
    }

    // Filters can be set by code with a display value; an icon column matches by description, and
    // an empty QString matches the null values.
    void filterPicksAllAgainAndBlanks()
    {
        Fixture f;
        f.view.setFilter(f.durum, QStringLiteral("Var"));
        QCOMPARE(f.shownBarcodes(), QStringList({"YF-100", "ÇF-300"}));
        f.view.clearFilter(f.durum);
        // DURUM is null only in record 4, so the blank filter leaves just IF-500.
        f.view.setFilter(f.durum, QString());
        QCOMPARE(f.shownBarcodes(), QStringList({"IF-500"}));
        f.view.clearFilters();
        QCOMPARE(f.view.shownRecordCount(), 5);
    }

    // Right-clicking a header section opens the column chooser menu; toggling an entry hides or
    // shows that column and emits columnVisibilityChanged once.
    void columnChooserByMouse()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy changed(&f.view, &GridView::columnVisibilityChanged);
        GridHeader *header = f.view.header();
        const QPoint at(header->sectionViewportPosition(f.view.indexOf(f.adi)) + 10, header->height() / 2);
        rightClick(header->viewport(), at);
        auto *menu = qobject_cast<QMenu *>(waitForPopup());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("gridcolumnchooser"));
        QStringList captions;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                captions << a->text();
        }
        // The technical stock number is not offered; the default layout is, below the columns.
        QCOMPARE(captions,
                 QStringList({"Durum", "Barkod", "Açıklama", "MARKA", "Liste Fiyatı", "Varsayılan Düzen"}));
        // With stokno not offered and no separator before it, action 3 is MARKA.
        QAction *markaAction = menu->actions().at(3);
        QVERIFY(markaAction->isChecked());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(markaAction).center());
        QTRY_VERIFY(!f.marka->Visible());
        QVERIFY(header->isSectionHidden(f.view.indexOf(f.marka)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.view.visibleColumns(), QList<GridColumn *>({f.durum, f.barkod, f.adi, f.fiyat}));
        QTRY_VERIFY(!QApplication::activePopupWidget());

        rightClick(header->viewport(), at);
        menu = qobject_cast<QMenu *>(waitForPopup());
        QVERIFY(!menu->actions().at(3)->isChecked());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(3)).center());
        QTRY_VERIFY(f.marka->Visible());
        // Shown again, the column gets back the 110 it had before it was hidden.
        QCOMPARE(f.marka->Width(), 110);
    }

    void headerClickSorts()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        GridHeader *header = f.view.header();
        auto clickHeader = [&](GridColumn *c) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(f.view.indexOf(c)) + 10, header->height() / 2));
        };
        clickHeader(f.fiyat);
        // First click sorts FIYAT ascending: 0.5, 10.0, 99.9, 1234.5, 2000.0.
        QCOMPARE(f.shownBarcodes(), QStringList({"ŞF-400", "ÇF-300", "HF-200", "YF-100", "IF-500"}));
        clickHeader(f.fiyat);
        // A second click on the same column reverses the order.
        QCOMPARE(f.shownBarcodes(), QStringList({"IF-500", "YF-100", "HF-200", "ÇF-300", "ŞF-400"}));
        // Turkish order: Ç after C, İ after I, Ş after S.
        clickHeader(f.adi);
        QCOMPARE(f.shownBarcodes(), QStringList({"ÇF-300", "HF-200", "IF-500", "ŞF-400", "YF-100"}));
        // Empty values first.
        clickHeader(f.durum);
        // Record 4's null DURUM sorts before every value, so it comes first.
        QCOMPARE(f.shownBarcodes().first(), QStringLiteral("IF-500"));

        // With sorting off, header clicks leave the last sort column, DURUM, in place.
        f.view.setSortingEnabled(false);
        clickHeader(f.barkod);
        QCOMPARE(f.view.rowsModel()->sortColumn(), f.durum);
    }

    // Typing while the grid has focus jumps to the first record whose text in the current column
    // starts with what was typed, compared without regard to case.
    void incrementalSearchByKeys()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QTableView *table = f.view.tableView();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, f.view.indexOf(f.adi)));
        // Lowercase "şan" finds "Şanzıman filtresi" in record 3 under the Turkish locale.
        typeText(table, QStringLiteral("şan"));
        QCOMPARE(f.view.focusedRecord(), 3);
        QCOMPARE(f.ds.FieldByName(QStringLiteral("STOK_STOKNO"))->AsInteger(), 13);

        f.view.setIncrementalSearch(false);
        // Waiting longer than the keyboard input interval starts a fresh search string, so "hava"
        // would be a new search if it were still enabled.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        typeText(table, QStringLiteral("hava"));
        QCOMPARE(f.view.focusedRecord(), 3);
    }

    // With focusFollowsMouse on, hovering a row focuses it and moves the data set cursor; turned
    // off, moving the mouse changes nothing.
    void focusFollowsMouse()
    {
        Fixture f;
        f.view.setFocusFollowsMouse(true);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QTableView *table = f.view.tableView();
        const QRect cell = table->visualRect(table->model()->index(2, f.view.indexOf(f.adi)));
        QTest::mouseMove(table->viewport(), cell.center());
        QTRY_COMPARE(f.view.focusedRecord(), 2);
        QCOMPARE(f.ds.RecNo(), 3);
        f.view.setFocusFollowsMouse(false);
        // Row 4 would otherwise take the focus; the short wait gives any pending reaction time to
        // happen.
        QTest::mouseMove(table->viewport(), table->visualRect(table->model()->index(4, 1)).center());
        QTest::qWait(20);
        QCOMPARE(f.view.focusedRecord(), 2);
    }

    // With auto width on, the shown columns share the viewport width in proportion to their set
    // widths, and the total stays equal to the viewport after a column is hidden.
    void autoWidthSharesTheGrid()
    {
        Fixture f;
        f.durum->setWidth(100);
        f.barkod->setWidth(100);
        f.adi->setWidth(200);
        f.marka->setWidth(100);
        f.fiyat->setWidth(100);
        f.view.setColumnAutoWidth(true);
        // Adding both frame widths leaves 602 pixels inside the frame; a shown vertical scroll bar
        // takes its width from that.
        f.view.resize(602 + 2 * f.view.tableView()->frameWidth(), 300);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        const int scroll = f.view.tableView()->verticalScrollBar()->isVisible()
                               ? f.view.tableView()->verticalScrollBar()->width()
                               : 0;
        int total = 0;
        for (GridColumn *c : f.view.visibleColumns())
            total += c->Width();
        QCOMPARE(total, 602 - scroll);
        // ADI was set to twice BARKOD's width and keeps that ratio after scaling, within 2 pixels
        // of rounding.
        QVERIFY(qAbs(f.adi->Width() - 2 * f.barkod->Width()) <= 2);
        f.marka->setVisible(false);
        total = 0;
        for (GridColumn *c : f.view.visibleColumns())
            total += c->Width();
        QCOMPARE(total, 602 - scroll);
    }

    // A right click on a cell focuses its row before contextMenuRequested is emitted; argument 1
    // of the signal is the record index.
    void contextMenuFocusesRow()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy menu(&f.view, &GridView::contextMenuRequested);
        QTableView *table = f.view.tableView();
        const QRect cell = table->visualRect(table->model()->index(4, f.view.indexOf(f.barkod)));
        rightClick(table->viewport(), cell.center());
        QCOMPARE(menu.count(), 1);
        // Record 4 is RecNo 5 in the data set's one-based numbering.
        QCOMPARE(menu.at(0).at(1).toInt(), 4);
        QCOMPARE(f.ds.RecNo(), 5);
    }

    // Grouping by MARKA gives one group per distinct value in Turkish order, each with its own
    // summaries, while the grand footer still covers all records.
    void groupsWithFooters()
    {
        Fixture f;
        f.adi->setGroupSummary(GridSummaryKind::Count);
        f.fiyat->setGroupSummary(GridSummaryKind::Sum);
        f.marka->setVisible(false);
        f.view.setGroupColumn(f.marka);
        // Groups: index 0 holds records 1 and 4, index 1 records 0 and 2, index 2 record 3.
        QCOMPARE(f.view.groupCount(), 3);
        QCOMPARE(f.view.groupCaption(0), QStringLiteral("MARKA : Bosch"));
        QCOMPARE(f.view.groupCaption(2), QStringLiteral("MARKA : Ölmez"));
        // Group 1 sums 1234.5 + 10.0 = 1244.5 and counts two records.
        QCOMPARE(f.view.groupFooterText(1, f.fiyat), QStringLiteral("1.244,50"));
        QCOMPARE(f.view.groupFooterText(1, f.adi), QStringLiteral("2"));
        QCOMPARE(f.view.footerText(f.fiyat), QStringLiteral("3.344,90"));

        f.view.collapseAllGroups();
        GridRowsModel *rows = f.view.rowsModel();
        // Collapsed: a caption row and a footer row per group.
        QCOMPARE(rows->rowCount(), 6);
        QCOMPARE(rows->rowKind(0), GridRowsModel::GroupRow);
        QCOMPARE(rows->rowKind(1), GridRowsModel::GroupFooterRow);
        QCOMPARE(rows->index(3, f.view.indexOf(f.fiyat)).data().toString(), QStringLiteral("1.244,50"));
        QCOMPARE(f.view.shownRecordCount(), 5);

        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QTableView *table = f.view.tableView();
        // Row 2 is group 1's caption row; clicking near its left edge expands it.
        const QRect groupRow = table->visualRect(rows->index(2, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(groupRow.left() + 10, groupRow.center().y()));
        QVERIFY(f.view.groupExpanded(1));
        // Expanding adds records 0 and 2 as rows 3 and 4, taking the count from 6 to 8.
        QCOMPARE(rows->rowCount(), 8);
        QCOMPARE(rows->sourceRow(3), 0);
        QCOMPARE(rows->sourceRow(4), 2);
        // Export order: every group expanded.
        QCOMPARE(f.view.shownRecords(), QVector<int>({1, 4, 0, 2, 3}));
    }

    // BeginUpdate calls nest: changes made inside wait, and the filter takes effect only when the
    // count of EndUpdate calls matches.
    void updatesWaitForTheLastEnd()
    {
        Fixture f;
        f.view.BeginUpdate();
        f.view.BeginUpdate();
        // Inside the update the filter is stored but not applied, so five records stay shown until
        // the outer EndUpdate, after which the two records with that MARKA value remain.
        f.view.setFilter(f.marka, QStringLiteral("Bosch"));
        QCOMPARE(f.view.shownRecordCount(), 5);
        f.view.EndUpdate();
        QCOMPARE(f.view.shownRecordCount(), 5);
        f.view.EndUpdate();
        QCOMPARE(f.view.shownRecordCount(), 2);
        QVERIFY(!f.view.isUpdating());
    }

    // A best-fit pass sizes columns to their content, bounded by each column's minimum width, and
    // updates the header sections to match.
    void bestFitMeasuresContent()
    {
        Fixture f;
        f.adi->setWidth(20);
        f.barkod->setMinWidth(300);
        f.view.BeginBestFitUpdate();
        f.view.EndBestFitUpdate();
        const QFontMetrics fm(f.view.gridStyle().cellFont);
        // ADI must fit its widest text, "Şanzıman filtresi", measured with the cell font.
        QVERIFY(f.adi->Width() >= fm.horizontalAdvance(QStringLiteral("Şanzıman filtresi")));
        QVERIFY(f.adi->Width() < 300);
        // BARKOD's content is narrower than 300, so its minimum width decides.
        QCOMPARE(f.barkod->Width(), 300);
        QCOMPARE(f.view.header()->sectionSize(f.view.indexOf(f.adi)), f.adi->Width());
    }

    // Disabling the data source detaches the grid, so the data set can be reloaded without the
    // grid following each change; enabling it again rebinds.
    void reattachAfterWorkerFill()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // While the source is disabled the grid shows no records.
        f.source.setEnabled(false);
        QCOMPARE(f.view.shownRecordCount(), 0);
        // DisableControls and EnableControls bracket the reload, so controls are notified once it
        // is complete.
        f.ds.DisableControls();
        f.ds.EmptyDataSet();
        f.ds.appendRow({20, 1, QStringLiteral("N-1"), QStringLiteral("Yeni"), QStringLiteral("Mann"), 5.0});
        f.ds.EnableControls();
        f.source.setEnabled(true);
        QCOMPARE(f.shownBarcodes(), QStringList({"N-1"}));
        QCOMPARE(f.view.footerText(f.fiyat), QStringLiteral("5,00"));
        // The user's widths and hidden columns survive the reload.
        QCOMPARE(f.adi->Width(), 110);
        QCOMPARE(f.view.header()->sectionSize(f.view.indexOf(f.adi)), 110);
        QVERIFY(f.view.header()->isSectionHidden(f.view.indexOf(f.stokno)));
    }

    // Runs a grid with no data source: the record count and values are set directly on the view,
    // per record and column.
    void unboundPictureRowsAndCustomDraw()
    {
        GridView view;
        GridColumn *picture = view.createColumn(QStringLiteral("duyuru"));
        picture->setKind(GridCellKind::Picture);
        picture->setWidth(120);
        GridColumn *target = view.createColumn(QStringLiteral("arama"));
        target->setVisible(false);
        target->setVisibleForCustomization(false);
        GridColumn *drawn = view.createColumn(QStringLiteral("ozel"));
        drawn->setWidth(80);
        QList<GridCustomDrawArgs> calls;
        // The callback records each call's arguments and fills the cell blue when selected and
        // yellow otherwise, so the grabbed image shows which cells it drew.
        drawn->setCustomDraw([&calls](QPainter *painter, const GridCustomDrawArgs &args) {
            calls << args;
            painter->fillRect(args.rect, args.selected ? Qt::blue : Qt::yellow);
        });
        view.setHeaderVisible(false);
        view.setRowHeight(50);
        view.setGridLines(false);

        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(QColor(200, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Only record 0 gets a picture, the PNG bytes of a 60 by 40 image filled with one colour.
        view.setRecordCount(2);
        view.setValue(0, picture, png);
        view.setValue(0, target, QStringLiteral("#KAMPANYA#"));
        view.setValue(1, target, QStringLiteral("#YENİ#"));
        QCOMPARE(view.shownRecordCount(), 2);
        QCOMPARE(view.value(1, target).toString(), QStringLiteral("#YENİ#"));

        view.resize(260, 140);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Focusing record 1 selects it; calls is cleared after this so only the paints done by
        // grab are examined.
        view.setFocusedRecord(1);
        calls.clear();
        const QImage shot = view.grab().toImage();
        QTableView *table = view.tableView();
        const QRect pictureCell = table->visualRect(table->model()->index(0, 0));
        const QPoint inPicture = table->viewport()->mapTo(&view, pictureCell.center());
        QCOMPARE(QColor(shot.pixel(inPicture)), QColor(200, 0, 0));
        QVERIFY(!calls.isEmpty());
        bool sawSelected = false, sawPlain = false;
        for (const GridCustomDrawArgs &args : calls) {
            // Values of the hidden column reach the custom draw through args.values, keyed by
            // column name.
            QCOMPARE(args.values.value(QStringLiteral("arama")).toString(),
                     args.sourceRow == 0 ? QStringLiteral("#KAMPANYA#") : QStringLiteral("#YENİ#"));
            (args.selected ? sawSelected : sawPlain) = true;
            QCOMPARE(args.selected, args.sourceRow == 1);
        }
        QVERIFY(sawSelected && sawPlain);
        const QRect drawnCell = table->visualRect(table->model()->index(1, 2));
        // Column 2 is the custom-drawn one; the selected record 1 must be filled blue.
        QCOMPARE(QColor(shot.pixel(table->viewport()->mapTo(&view, drawnCell.center()))), QColor(Qt::blue));
    }

    // Checks painting of check-box cells and of icon cells whose value has no icon registered, or
    // is null.
    void checkAndIconCellsPaint()
    {
        TClientDataSet ds;
        ds.addField(QStringLiteral("SEC"), TFieldType::ftInteger);
        ds.addField(QStringLiteral("DURUM"), TFieldType::ftInteger);
        ds.CreateDataSet();
        ds.appendRow({1, 7});
        ds.appendRow({0, QVariant()});
        TDataSource source(&ds);
        GridView view;
        GridColumn *sec = view.createColumn(QStringLiteral("sec"), QStringLiteral("SEC"));
        sec->setKind(GridCellKind::CheckBox);
        sec->setWidth(40);
        GridColumn *durum = view.createColumn(QStringLiteral("durum"), QStringLiteral("DURUM"));
        durum->setKind(GridCellKind::IconByValue);
        durum->setAlignment(Qt::AlignCenter);
        durum->setWidth(40);
        QPixmap other(10, 10), none(10, 10);
        other.fill(QColor(0, 0, 255));
        none.fill(QColor(0, 255, 0));
        // No icon is registered for any value, so DURUM 7 gets the other icon and the null value
        // the null icon.
        durum->setOtherIcon(other);
        durum->setNullIcon(none);
        view.setGridLines(false);
        view.setDataSource(&source);
        view.resize(200, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Focus off the rows so the selection colour does not hide the cells.
        view.tableView()->clearSelection();
        view.tableView()->setCurrentIndex(QModelIndex());
        const QImage shot = view.grab().toImage();
        QTableView *table = view.tableView();
        auto centre = [&](int row, int col) {
            return table->viewport()->mapTo(&view,
                                            table->visualRect(table->model()->index(row, col)).center());
        };
        // Column 1 is DURUM; the centre pixels must match the two pixmap fills.
        QCOMPARE(QColor(shot.pixel(centre(0, 1))), QColor(0, 0, 255));
        QCOMPARE(QColor(shot.pixel(centre(1, 1))), QColor(0, 255, 0));
        // Ticked and unticked check boxes do not look alike.
        const QRect box0(
            table->viewport()->mapTo(&view, table->visualRect(table->model()->index(0, 0)).topLeft()),
            QSize(40, view.rowHeight()));
        // Record 1's check box lies one row height below record 0's; the two row regions are
        // compared as whole images.
        const QRect box1 = box0.translated(0, view.rowHeight());
        QVERIFY(shot.copy(box0) != shot.copy(box1));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
