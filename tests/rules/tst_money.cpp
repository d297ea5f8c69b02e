/*
 * Tests three money and layout helpers without any window. FormatAyarla must give a grouped
 * two-decimal display format to plain float fields only. Yuvarla must round to two decimals with
 * halves away from zero. SayiBasligi must build a tab caption of the form count, "=", title. The
 * Turkish default locale set in initTestCase decides the separators in every expected text.
 */
#include "platform/dataset/clientdataset.h"
#include "rules/layout.h"
#include "rules/money.h"

#include <QTest>

// The money format, the rounding and the count captions, without any window.
class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Only the ftFloat field receives "#,###,##0.00" and shows 1234.5 as "1.234,50". The currency,
    // BCD, integer and string fields keep an empty format, and the currency text is unchanged. A
    // never-created dataset without float fields must come through with every format still empty.
    void formatAyarlaOnlyPlainDoubles()
    {
        TClientDataSet ds;
        TField *plain = ds.addField(QStringLiteral("FIYAT"), TFieldType::ftFloat);
        TField *currency = ds.addField(QStringLiteral("TUTAR"), TFieldType::ftCurrency);
        TField *bcd = ds.addField(QStringLiteral("ORAN"), TFieldType::ftBCD);
        TField *integer = ds.addField(QStringLiteral("ADET"), TFieldType::ftInteger);
        TField *text = ds.addField(QStringLiteral("ADI"), TFieldType::ftString);
        ds.CreateDataSet();
        ds.appendRow({1234.5, 1234.5, 1234.5, 1234, QStringLiteral("x")});
        // The currency text is taken before the call, so any change FormatAyarla made to it would
        // show without the test depending on its default form.
        const QString currencyBefore = currency->DisplayText();
        FormatAyarla(&ds);
        QCOMPARE(plain->DisplayFormat(), QStringLiteral("#,###,##0.00"));
        QCOMPARE(plain->DisplayText(), QStringLiteral("1.234,50"));
        QCOMPARE(currency->DisplayFormat(), QString());
        QCOMPARE(currency->DisplayText(), currencyBefore);
        QCOMPARE(bcd->DisplayFormat(), QString());
        QCOMPARE(integer->DisplayFormat(), QString());
        QCOMPARE(text->DisplayFormat(), QString());

        TClientDataSet none;
        none.addField(QStringLiteral("ADET"), TFieldType::ftInteger);
        none.addField(QStringLiteral("TUTAR"), TFieldType::ftCurrency);
        FormatAyarla(&none);
        for (const auto &f : none.Fields())
            QVERIFY(f->DisplayFormat().isEmpty());
    }

    // Rounding is to two decimals with halves away from zero in both signs: 1.005 gives 1.01,
    // 0.335 gives 0.34 and −7.126 gives −7.13. Values that already have two or fewer decimals
    // (0.5, −0.5) come back unchanged, and 0.004 gives 0.
    void yuvarla_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("12.3456") << 12.3456 << 12.35;
        QTest::newRow("0.004") << 0.004 << 0.0;
        QTest::newRow("-7.126") << -7.126 << -7.13;
        QTest::newRow("1234567.891") << 1234567.891 << 1234567.89;
        QTest::newRow("1.005") << 1.005 << 1.01;
        QTest::newRow("0.5") << 0.5 << 0.5;
        QTest::newRow("-0.5") << -0.5 << -0.5;
        QTest::newRow("0.335") << 0.335 << 0.34;
    }

    void yuvarla()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // QCOMPARE on doubles compares fuzzily, so this checks the rounded value rather than its
        // exact bit pattern.
        QCOMPARE(Yuvarla(value), rounded);
    }

    // The count is written without thousands grouping even under the Turkish locale, so 12345
    // stays "12345", and zero is written as "0".
    void countCaption()
    {
        QCOMPARE(SayiBasligi(25, QStringLiteral("Stok Listesi")), QStringLiteral("25=Stok Listesi"));
        QCOMPARE(SayiBasligi(0, QStringLiteral("Sepet")), QStringLiteral("0=Sepet"));
        QCOMPARE(SayiBasligi(12345, QStringLiteral("Kampanyalı")), QStringLiteral("12345=Kampanyalı"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
