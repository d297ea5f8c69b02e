/*
 * Tests the quick order rules without any window or server. parseQuickOrder turns pasted text into
 * QuickOrderLine records, each with a code, a quantity, a problem text and the 1-based source line
 * number. normalizeCode reduces a code to a comparable form. codeMatchesRow compares an already
 * normalized code with the code fields of a row. parse flattens the records into parallel lists so
 * that a single mismatch shows the whole column.
 */
#include "rules/quickorder.h"

#include <QTest>

// The quick order's line parser and code comparison, without any window or server.
class TestQuickOrder : public QObject
{
    Q_OBJECT

private slots:
    // A line is split on ';' or a tab. Failing that, it is split on blanks, and the last word is
    // the quantity while the rest is the code. A code alone orders 1. A problem line gets quantity
    // 0 and a message, and is kept so the user sees it next to its line number.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QList<int>>("lineNos");

        QTest::newRow("semicolon") << "ABC-100;3" << QStringList{"ABC-100"} << QList<double>{3}
                                   << QStringList{""} << QList<int>{1};
        QTest::newRow("tab") << "ABC-100\t12" << QStringList{"ABC-100"} << QList<double>{12}
                             << QStringList{""} << QList<int>{1};
        QTest::newRow("blanks: last word is the quantity")
            << "  82 00 123 456   4 " << QStringList{"82 00 123 456"} << QList<double>{4} << QStringList{""}
            << QList<int>{1};
        QTest::newRow("code alone orders one")
            << "ABC-100" << QStringList{"ABC-100"} << QList<double>{1} << QStringList{""} << QList<int>{1};
        QTest::newRow("empty lines skipped, numbers kept")
            << "\r\nA;1\r\n\r\n  \nB;2\rC;3\n"
            << QStringList{"A", "B", "C"} << QList<double>{1, 2, 3} << QStringList{"", "", ""}
            << QList<int>{2, 5, 6};
        // A leading byte order mark is dropped and quotes are removed, so a ';' inside quotes
        // stays part of the code.
        QTest::newRow("quoted csv fields and a byte order mark")
            << QString(QChar(0xFEFF)) + "\"AB;C\";\"2\"" << QStringList{"AB;C"} << QList<double>{2}
            << QStringList{""} << QList<int>{1};
        // Empty fields after the quantity are ignored here, while a third non-empty field
        // ("A;2;9") is reported as an extra field.
        QTest::newRow("quoted csv") << QString(QChar(0xFEFF)) + "\"ABC-1\";\"2\";;" << QStringList{"ABC-1"}
                                    << QList<double>{2} << QStringList{""} << QList<int>{1};
        // A header line gets no special treatment: it becomes an entry whose quantity problem
        // quotes the text it found.
        QTest::newRow("header line is a bad quantity")
            << "Kod;Miktar\nX1;5" << QStringList{"Kod", "X1"} << QList<double>{0, 5}
            << QStringList{"Miktar geçersiz: Miktar", ""} << QList<int>{1, 2};
        // Only whole numbers above zero are valid quantities. Zero, negatives, a locale fraction
        // like "1,5" and words are rejected with the original text in the message.
        QTest::newRow("zero, negative, fraction, text")
            << "A;0\nB;-2\nC;1,5\nD;iki" << QStringList{"A", "B", "C", "D"} << QList<double>{0, 0, 0, 0}
            << QStringList{"Miktar geçersiz: 0", "Miktar geçersiz: -2", "Miktar geçersiz: 1,5",
                           "Miktar geçersiz: iki"}
            << QList<int>{1, 2, 3, 4};
        // The Turkish grouping separator is accepted, so "1.000" is a thousand, not one.
        QTest::newRow("Turkish thousands")
            << "A;1.000" << QStringList{"A"} << QList<double>{1000} << QStringList{""} << QList<int>{1};
        // An empty code and a code of just "-" both give "Kod yok". The code is still returned
        // trimmed, and the quantity is 0.
        QTest::newRow("no code") << ";5\n - ;2" << QStringList{"", "-"} << QList<double>{0, 0}
                                 << QStringList{"Kod yok", "Kod yok"} << QList<int>{1, 2};
        QTest::newRow("extra field") << "A;2;9" << QStringList{"A"} << QList<double>{0}
                                     << QStringList{"Fazla alan var"} << QList<int>{1};
    }

    // Every line is parsed with the Turkish locale, which the thousands and fraction rows depend
    // on.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, quantities);
        QFETCH(QStringList, problems);
        QFETCH(QList<int>, lineNos);
        const QList<QuickOrderLine> lines = parseQuickOrder(text, QLocale(QLocale::Turkish, QLocale::Turkey));
        QStringList gotCodes, gotProblems;
        QList<double> gotQuantities;
        QList<int> gotLineNos;
        for (const QuickOrderLine &l : lines) {
            gotCodes << l.code;
            gotQuantities << l.quantity;
            gotProblems << l.problem;
            gotLineNos << l.lineNo;
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotQuantities, quantities);
        QCOMPARE(gotProblems, problems);
        QCOMPARE(gotLineNos, lineNos);
    }

    // Blanks, tabs, '-', '.' and '/' are removed and letters are upper-cased, with every Turkish i
    // form (i, ı, İ) ending as a plain "I". Other signs such as '+' and '_' are kept, and a code
    // made only of separators becomes empty.
    void normalize_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("normal");
        QTest::newRow("separators") << "ab-12.3/4 5"
                                    << "AB12345";
        QTest::newRow("tabs and blanks") << " 82 00\t123 "
                                         << "8200123";
        QTest::newRow("Turkish i") << "fiıİ-x"
                                   << "FIIIX";
        QTest::newRow("only separators") << " -./ "
                                         << "";
        QTest::newRow("other signs stay") << "A+B_C"
                                          << "A+B_C";
    }

    void normalize()
    {
        QFETCH(QString, code);
        QTEST(normalizeCode(code), "normal");
    }

    // A typed code matches when its normalized form equals the whole normalized value of BARKOD,
    // any of OEM1–OEM4, or OEMNO. For example "rd fl.1000" and "RDFL-1000" both reduce to
    // "RDFL1000". A prefix such as "RDFL-100" does not match, the name field ADI is never
    // compared, and an empty code matches nothing.
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        QTest::newRow("item code, other case and separators") << "rd fl.1000" << true;
        QTest::newRow("item code exactly") << "RDFL-1000" << true;
        QTest::newRow("OEM with blanks") << "8200123456" << true;
        QTest::newRow("fourth OEM") << "55-123.456" << true;
        QTest::newRow("OEMNO") << "a/998" << true;
        QTest::newRow("part of a code is no match") << "RDFL-100" << false;
        QTest::newRow("name is no code") << "FILTRE" << false;
        QTest::newRow("empty") << "" << false;
    }

    void matches()
    {
        QFETCH(QString, typed);
        // OEM2 is empty and OEM3 is null, so the "empty" row shows that a blank code never matches
        // a blank field.
        const QVariantMap row{
            {"BARKOD", "RDFL-1000"}, {"ADI", "FILTRE"},    {"OEM1", "82 00 123 456"}, {"OEM2", ""},
            {"OEM3", QVariant()},    {"OEM4", "55123456"}, {"OEMNO", "A998"}};
        QTEST(codeMatchesRow(normalizeCode(typed), row), "match");
    }
};

QTEST_GUILESS_MAIN(TestQuickOrder)
#include "tst_quickorder.moc"
