/*
 * Tests the catalogue grid sizing functions. OrantiliGenislik shares a width among the visible
 * columns by the weight in each column's Tag; the three EnIyile functions switch between best fit
 * and proportional sizing by screen width; StokEnIyile picks wide and narrow stock layouts.
 * makeWeighted builds fourteen visible weighted columns plus one hidden one, and fillRows gives
 * them content for best fit. The screen width is forced with setScreenWidthOverride and reset to 0
 * after every test so it never reaches the next one.
 */
#include "core/gridlayouts.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/grid/gridview.h"
#include "platform/grid/screenwidth.h"
#include "rules/money.h"

#include <QTest>

class TestGridLayouts : public QObject
{
    Q_OBJECT

private:
    // A grid whose visible weights sum to 31: 2+4+3+1+2+2+2+1+1+2+2+3+2+4 = 31.
    static void makeWeighted(GridView &view)
    {
        const QList<int> weights{2, 4, 3, 1, 2, 2, 2, 1, 1, 2, 2, 3, 2, 4};
        for (int i = 0; i < weights.size(); ++i)
            view.createColumn(QStringLiteral("c%1").arg(i))->setTag(weights[i]);
        // Hidden with weight 3 and width 77: the 3 must not enter the sum, and the 77 must survive
        // sizing.
        GridColumn *hidden = view.createColumn(QStringLiteral("hidden"));
        hidden->setTag(3);
        hidden->setVisible(false);
        hidden->setWidth(77);
    }

    // Three rows per column with 1, 5 and 9 x's after the same prefix, identical in every column,
    // so best fit gives all columns one width.
    static void fillRows(GridView &view)
    {
        view.setRecordCount(3);
        for (int c = 0; c < view.columnCount(); ++c) {
            for (int r = 0; r < 3; ++r)
                view.setValue(r, view.columnAt(c),
                              QStringLiteral("değer %1").arg(QString(r * 4 + 1, QLatin1Char('x'))));
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    // Clears any forced screen width.
    void cleanup() { setScreenWidthOverride(0); }

    void proportionalWidthsAreWholeMultiples()
    {
        GridView view;
        makeWeighted(view);
        // Returns true when it sized columns; allHiddenLeavesWidths checks the false case.
        QVERIFY(OrantiliGenislik(&view, 1342));
        // trunc(1312 / 31) = 42; 10 pixels stay empty.
        int total = 0;
        for (GridColumn *column : view.visibleColumns()) {
            // Each column is its weight times the unit, so c0 (weight 2) gets 84 and c1 (weight 4)
            // gets 168.
            QCOMPARE(column->Width(), column->Tag() * 42);
            total += column->Width();
        }
        QCOMPARE(total, 1302);
        QCOMPARE(view.columnByName(QStringLiteral("c0"))->Width(), 84);
        QCOMPARE(view.columnByName(QStringLiteral("c1"))->Width(), 168);
        QCOMPARE(view.columnByName(QStringLiteral("hidden"))->Width(), 77);
    }

    void allHiddenLeavesWidths()
    {
        GridView view;
        makeWeighted(view);
        for (int i = 0; i < view.columnCount(); ++i) {
            view.columnAt(i)->setWidth(50 + i);
            view.columnAt(i)->setVisible(false);
        }
        // With no visible column there is nothing to share: it returns false and leaves every
        // width as set.
        QVERIFY(!OrantiliGenislik(&view, 1342));
        for (int i = 0; i < view.columnCount(); ++i)
            QCOMPARE(view.columnAt(i)->Width(), 50 + i);
    }

    void weightZeroColumnKeepsItsHeader()
    {
        // A shown column is never cut below its header, whatever its weight; the rest is shared.
        GridView view;
        view.createColumn(QStringLiteral("a"))->setTag(1);
        GridColumn *zero = view.createColumn(QStringLiteral("sirano"), QStringLiteral("SIRANO"));
        zero->setTag(0);
        zero->setWidth(90);
        // 530 wide leaves 500 to share here, as the last check shows.
        QVERIFY(OrantiliGenislik(&view, 530));
        const QFontMetrics header(view.gridStyle().headerFont);
        QVERIFY(zero->Width() >= header.horizontalAdvance(QStringLiteral("SIRANO")) + 8);
        // The zero-weight column ends exactly at its floor, its header text plus 8, and column a
        // takes all the rest.
        QCOMPARE(zero->Width(), view.columnFloor(zero));
        QCOMPARE(view.columnByName(QStringLiteral("a"))->Width(), 500 - zero->Width());
    }

    void amountsAndHeadersKeepTheirWidth()
    {
        // A narrow grid: the long text gives way, the amount, its footer sum and the header do not.
        TClientDataSet ds;
        ds.addField(QStringLiteral("ADI"), TFieldType::ftString, 100);
        ds.addField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
        ds.addField(QStringLiteral("KAMPFIYAT"), TFieldType::ftFloat);
        ds.CreateDataSet();
        ds.appendRow({QStringLiteral("YAĞ FİLTRESİ OPEL ASTRA J 1.3 CDTI"), 4420.5, 0.0});
        ds.appendRow({QStringLiteral("HAVA FİLTRESİ"), 7729698.7, 0.0});
        FormatAyarla(&ds);
        TDataSource source(&ds);
        GridView view;
        applyCatalogueLook(&view);
        GridColumn *adi = view.createColumn(QStringLiteral("adi"), QStringLiteral("ADI"));
        adi->setTag(6);
        GridColumn *tutar = view.createColumn(QStringLiteral("tutar"), QStringLiteral("TUTAR"));
        tutar->setCaption(QStringLiteral("Tutar"));
        tutar->setTag(1);
        // A footer sum: 4420.5 + 7729698.7 = 7734119.2, shown as 7.734.119,20; the column must fit
        // that text too.
        tutar->setFooterSummary(GridSummaryKind::Sum);
        GridColumn *kamp = view.createColumn(QStringLiteral("kamp"), QStringLiteral("KAMPFIYAT"));
        kamp->setCaption(QStringLiteral("Kampanyalı Fiyat"));
        kamp->setTag(1);
        view.setDataSource(&source);
        // At 430 wide with weights 6, 1 and 1, the two weight-1 columns are kept wide enough for
        // their content, so ADI gets less than its weight share.
        QVERIFY(OrantiliGenislik(&view, 430));
        QFont bold = view.gridStyle().cellFont;
        bold.setBold(true);
        const QFontMetrics cell(bold);
        const QFontMetrics plain(view.gridStyle().cellFont);
        // The widest value as the focused (bold) row shows it, inside the cell's margins.
        QVERIFY(tutar->Width() >= cell.horizontalAdvance(QStringLiteral("7.729.698,70")) + 6);
        QVERIFY(tutar->Width() >= plain.horizontalAdvance(view.footerText(tutar)) + 9);
        QCOMPARE(view.footerText(tutar), QStringLiteral("7.734.119,20"));
        // The header on two lines; its filter button shows over it while the mouse is there.
        const QFontMetrics header(view.gridStyle().headerFont);
        // The caption may wrap, so the column must fit the longer word Kampanyalı plus 8 but need
        // not fit the whole caption on one line.
        QVERIFY(kamp->Width() >= header.horizontalAdvance(QStringLiteral("Kampanyalı")) + 8);
        QVERIFY(kamp->Width() < header.horizontalAdvance(QStringLiteral("Kampanyalı Fiyat")) + 8);
        // The text column has what is left, in whole units of its weight.
        QCOMPARE(adi->Width(), 6 * ((400 - tutar->Width() - kamp->Width()) / 6));
        // A filter that is on keeps its button beside the text.
        const int floor = view.columnFloor(kamp);
        view.setFilter(kamp, QStringLiteral("0,00"));
        // Turning the filter on raises kamp's floor by exactly 18 pixels.
        QCOMPARE(view.columnFloor(kamp), floor + 18);
    }

    void screenSwitch_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("proportional");
        // The two sides of the edge: 1152 gets best fit, 1153 proportional sizing.
        QTest::newRow("1152 best fit") << 1152 << false;
        QTest::newRow("1153 proportional") << 1153 << true;
    }

    void screenSwitch()
    {
        QFETCH(int, screen);
        QFETCH(bool, proportional);
        // The same switch is checked for SepetEnIyile, YenilerEnIyile and KampanyaliEnIyile.
        for (void (*operation)(GridView *) : {&SepetEnIyile, &YenilerEnIyile, &KampanyaliEnIyile}) {
            GridView view;
            makeWeighted(view);
            fillRows(view);
            // 1342 wide, as in proportionalWidthsAreWholeMultiples, so the proportional case must
            // give the same 84 and 168.
            view.resize(1342, 400);
            setScreenWidthOverride(screen);
            operation(&view);
            GridColumn *first = view.columnByName(QStringLiteral("c0"));
            GridColumn *second = view.columnByName(QStringLiteral("c1"));
            if (proportional) {
                QCOMPARE(first->Width(), 84);
                QCOMPARE(second->Width(), 168);
            } else {
                // Best fit: every visible column sized to its content, the same text in each here.
                QCOMPARE(first->Width(), view.bestFitWidth(first));
                QCOMPARE(second->Width(), first->Width());
                // A width of 84 would mean proportional sizing ran instead.
                QVERIFY(first->Width() != 84);
            }
            // The grid must not be left inside an update batch after the operation.
            QVERIFY(!view.isUpdating());
        }
    }

    void stockLayout_data()
    {
        QTest::addColumn<int>("window");
        // Here the window width picks the layout, not the screen override: 1152 narrow, 1153 wide.
        QTest::addColumn<bool>("wide");
        QTest::newRow("1152 narrow") << 1152 << false;
        QTest::newRow("1153 wide") << 1153 << true;
    }

    void stockLayout()
    {
        QFETCH(int, window);
        QFETCH(bool, wide);
        GridView view;
        StokDuzeni duzen;
        // Three hidden weight-2 columns that add no units to either layout's division.
        for (const char *name : {"Oem1", "Oem2", "Oem3"}) {
            GridColumn *c = view.createColumn(QLatin1String(name));
            c->setTag(2);
            c->setVisible(false);
            duzen.oemKolonlari << c;
        }
        GridColumn *adi = view.createColumn(QStringLiteral("ADI"));
        adi->setTag(4);
        for (const char *name : {"KDVDAHIL", "NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"}) {
            GridColumn *c = view.createColumn(QLatin1String(name));
            c->setTag(2);
            duzen.fiyatKolonlari << c;
        }
        // A user-type rule hid one price column; the wide layout shows it again.
        duzen.fiyatKolonlari[2]->setVisible(false);
        duzen.fiyatBilgisi = view.createColumn(QStringLiteral("FiyatBilgisi"));
        duzen.fiyatBilgisi->setTag(2);
        view.resize(1000, 400);
        // The layout is chosen from window, while the widths are shared from the grid's own 1000.
        StokEnIyile(&view, window, duzen);
        for (GridColumn *c : duzen.fiyatKolonlari)
            QCOMPARE(c->Visible(), wide);
        // Wide shows all four price columns, including the one a rule hid, in place of
        // FiyatBilgisi; narrow does the reverse.
        QCOMPARE(duzen.fiyatBilgisi->Visible(), !wide);
        // Both layouts turn on automatic row height.
        QVERIFY(view.autoRowHeight());
        // 970 / (4 + 4 * 2) = 80 per unit wide; 970 / (4 + 2) = 161 narrow.
        QCOMPARE(adi->Width(), wide ? 4 * 80 : 4 * 161);
        // Hidden in the wide layout, so it keeps its width there.
        QCOMPARE(duzen.fiyatBilgisi->Width(), wide ? 64 : 150);
        for (GridColumn *c : duzen.oemKolonlari)
            QCOMPARE(c->Width(), wide ? 64 : 80);
    }
};

QTEST_MAIN(TestGridLayouts)
#include "tst_gridlayouts.moc"
