/*
 * Checks that GridRowsModel binds columns to data set fields by name, formats values by each
 * field's display format, sorts, filters and sums, and falls back to each column's own index when
 * it has no source. Each test builds a fresh Fixture, so nothing carries over between tests. The
 * Fixture chains a client data set, a data source and a DataSetModel, then hands that model to the
 * rows model last. The Turkish locale is set once, and every expected string is in its number
 * format.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/dataset/datasource.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridrowsmodel.h"

#include <QTest>

// The rows model on its own: columns and a data set, no grid widget anywhere.
class TestGridRowsModel : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are built in declaration order, so each one already exists when the next one
        // refers to it: ds before source, source before data, and columns before rows.
        TClientDataSet ds;
        TDataSource source{&ds};
        DataSetModel data{&source};
        GridRowsModel::Columns columns;
        GridRowsModel rows{columns, nullptr};

        Fixture()
        {
            ds.addField(QStringLiteral("ADI"), TFieldType::ftString);
            ds.addField(QStringLiteral("FIYAT"), TFieldType::ftFloat);
            // Fields are added first, then CreateDataSet, and only then are rows appended.
            ds.CreateDataSet();
            ds.appendRow({QStringLiteral("Yağ filtresi"), 1234.5});
            ds.appendRow({QStringLiteral("Hava filtresi"), 10.0});
            ds.appendRow({QStringLiteral("Yakıt filtresi"), 99.25});
            // The format is set after the rows are in. Under the Turkish locale, 1234.5 shows as
            // "1.234,50".
            ds.FieldByName(QStringLiteral("FIYAT"))->setDisplayFormat(QStringLiteral("#,###,##0.00"));
            columns.push_back(
                std::make_unique<GridColumn>(nullptr, QStringLiteral("adi"), QStringLiteral("ADI")));
            columns.push_back(
                std::make_unique<GridColumn>(nullptr, QStringLiteral("fiyat"), QStringLiteral("FIYAT")));
            // The YOK column names a field that the data set does not have.
            columns.push_back(
                std::make_unique<GridColumn>(nullptr, QStringLiteral("yok"), QStringLiteral("YOK")));
            // The source model is attached after all three columns exist, so they are bound by
            // field name at this point.
            rows.setSourceModel(&data);
        }
        // The accessors index the columns in the order they were pushed.
        GridColumn *adi() const { return columns[0].get(); }
        GridColumn *fiyat() const { return columns[1].get(); }
        GridColumn *yok() const { return columns[2].get(); }
    };

private slots:
    // The Turkish locale groups digits with '.' and uses ',' as the decimal mark, which the
    // expected strings rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void bindsColumnsToTheDataSetByFieldName()
    {
        Fixture f;
        QCOMPARE(f.adi()->modelColumn(), 0);
        QCOMPARE(f.fiyat()->modelColumn(), 1);
        // YOK is not found, so its model column is -1, yet it still counts toward the three
        // columns.
        QCOMPARE(f.yok()->modelColumn(), -1);
        QCOMPARE(f.rows.columnCount(), 3);
        QCOMPARE(f.rows.rowCount(), 3);
        QCOMPARE(f.rows.index(0, 1).data().toString(), QStringLiteral("1.234,50"));
        QVERIFY(f.rows.fieldOf(f.fiyat()) == f.ds.FieldByName(QStringLiteral("FIYAT")));
        QVERIFY(!f.rows.fieldOf(f.yok()));
    }

    void sortsFiltersAndSumsWithTheFieldsFormat()
    {
        Fixture f;
        // Ascending by price gives 10.0 Hava, then 99.25 Yakıt, then 1234.5 Yağ.
        f.rows.sortBy(f.fiyat(), Qt::AscendingOrder);
        QCOMPARE(f.rows.index(0, 0).data().toString(), QStringLiteral("Hava filtresi"));
        QCOMPARE(f.rows.index(2, 0).data().toString(), QStringLiteral("Yağ filtresi"));
        // The sum over the shown rows is 1234.5 + 10 + 99.25 = 1343.75, formatted by the field as
        // "1.343,75".
        QCOMPARE(f.rows.summaryText(f.fiyat(), GridSummaryKind::Sum, f.rows.shownSourceRows()),
                 QStringLiteral("1.343,75"));
        // Filtering ADI to one name leaves one row, whose price 99.25 shows as "99,25".
        f.rows.setFilter(f.adi(), QStringLiteral("Yakıt filtresi"));
        QCOMPARE(f.rows.rowCount(), 1);
        QCOMPARE(f.rows.index(0, 1).data().toString(), QStringLiteral("99,25"));
    }

    void unboundSourceUsesTheColumnsOwnIndex()
    {
        Fixture f;
        // Each column gets an unbound index before the source is removed. With no source,
        // modelColumn reports that index, even for YOK, and no field is found.
        f.adi()->setUnboundIndex(0);
        f.fiyat()->setUnboundIndex(1);
        f.yok()->setUnboundIndex(2);
        f.rows.setSourceModel(nullptr);
        QCOMPARE(f.adi()->modelColumn(), 0);
        QCOMPARE(f.yok()->modelColumn(), 2);
        QVERIFY(!f.rows.fieldOf(f.fiyat()));
    }
};

QTEST_MAIN(TestGridRowsModel)
#include "tst_gridrowsmodel.moc"
