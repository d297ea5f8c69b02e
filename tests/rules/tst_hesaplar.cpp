// The arithmetic and rules of the order and statement windows, without windows.
#include "platform/dataset/clientdataset.h"
#include "rules/hesaplar.h"

#include <QtTest>

using Amounts = QList<QPair<double, double>>;

namespace {

// Compares with an absolute tolerance of 1e-9, so a total that is equal to two decimals but
// carries binary representation error (0.33 + 0.33 + 0.33 held as a double) still passes, while a
// one-cent difference still fails.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

} // namespace

// Drives the free functions of the order and statement rules through Qt Test data rows: order
// totals from amount pairs or from a dataset, their texts, the running balance pass, the document
// kind, the receiver note, the price dialog and the receipt path.
class TestHesaplar : public QObject
{
    Q_OBJECT

private slots:
    // Turkish is the default locale for the whole run, so formatted amounts use ',' for decimals
    // and '.' for thousands, as the expected texts such as "1.234,50" assume.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void totals_data();
    void totals();
    void totalsTexts_data();
    void totalsTexts();
    void totalsOverDataSetLeaveCursor();
    void totalsOfClosedOrIncompleteDataSet();
    void balancePass_data();
    void balancePass();
    void balancePassRestartsAndSkipsClosed();
    void documentKind_data();
    void documentKind();
    void receiverNote_data();
    void receiverNote();
    void priceDialog_data();
    void priceDialog();
    void receiptPath();
};

// Each row gives (amount, discount) pairs and the expected toplam, indirim, net, vergi and genel.
// The rows imply an 18% tax on the net. In "100 less 10", 60 + 40 = 100 and 4 + 6 = 10, net 90,
// tax 90 × 0.18 = 16.2, grand total 90 + 16.2 = 106.2.
void TestHesaplar::totals_data()
{
    QTest::addColumn<Amounts>("lines");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("i");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("g");
    QTest::newRow("no lines") << Amounts{} << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("100 less 10") << Amounts{{60.0, 4.0}, {40.0, 6.0}} << 100.0 << 10.0 << 90.0 << 16.2
                                 << 106.2;
    // Rounded after each addition: 0.33, 0.66, 0.99 rather than 1.00.
    QTest::newRow("running rounding")
        << Amounts{{0.333, 0}, {0.333, 0}, {0.333, 0}} << 0.99 << 0.0 << 0.99 << 0.18 << 1.17;
    // Tax 4.66 × 0.18 = 0.8388 rounds to 0.84, and 4.66 + 0.84 gives a grand total of 5.50, with
    // no cent lost.
    QTest::newRow("under ten") << Amounts{{4.66, 0}} << 4.66 << 0.0 << 4.66 << 0.84 << 5.5;
    // 10.005 rounds up to 10.01 and the 0.004 discount rounds to 0, so the net is 10.01. Tax 10.01
    // × 0.18 = 1.8018 rounds to 1.80, and the grand total is 11.81.
    QTest::newRow("halves away from zero")
        << Amounts{{10.005, 0.004}} << 10.01 << 0.0 << 10.01 << 1.8 << 11.81;
}

// Each failure message prints the actual double with 17 significant digits, so a value off by a
// rounding step shows exactly rather than as its display form.
void TestHesaplar::totals()
{
    QFETCH(Amounts, lines);
    QFETCH(double, t);
    QFETCH(double, i);
    QFETCH(double, n);
    QFETCH(double, v);
    QFETCH(double, g);
    const SiparisToplami s = SiparisToplamHesapla(lines);
    QVERIFY2(near(s.toplam, t), qPrintable(QString::number(s.toplam, 'g', 17)));
    QVERIFY2(near(s.indirim, i), qPrintable(QString::number(s.indirim, 'g', 17)));
    QVERIFY2(near(s.net, n), qPrintable(QString::number(s.net, 'g', 17)));
    QVERIFY2(near(s.vergi, v), qPrintable(QString::number(s.vergi, 'g', 17)));
    QVERIFY2(near(s.genel, g), qPrintable(QString::number(s.genel, 'g', 17)));
}

// genel is expected with at least two integer digits ("05,50", "00,00"). The other totals use the
// plain form. Both use two decimals and thousands grouping, so 1234567.891 gives "1.234.567,89".
void TestHesaplar::totalsTexts_data()
{
    QTest::addColumn<double>("genel");
    QTest::addColumn<QString>("genelText");
    QTest::addColumn<double>("toplam");
    QTest::addColumn<QString>("toplamText");
    QTest::newRow("5.5") << 5.5 << "05,50" << 5.5 << "5,50";
    QTest::newRow("0") << 0.0 << "00,00" << 0.0 << "0,00";
    QTest::newRow("thousands") << 1234.5 << "1.234,50" << 1234567.891 << "1.234.567,89";
}

// indirim, net and vergi are all set to toplam, so the single "toplamText" column checks the four
// non-grand texts with one expected value each row.
void TestHesaplar::totalsTexts()
{
    QFETCH(double, genel);
    QFETCH(double, toplam);
    SiparisToplami s;
    s.genel = genel;
    s.toplam = toplam;
    s.indirim = toplam;
    s.net = toplam;
    s.vergi = toplam;
    const ToplamYazilari y = ToplamYazilariniVer(s);
    QTEST(y.geneltoplam, "genelText");
    QTEST(y.aratoplam, "toplamText");
    QTEST(y.indirim, "toplamText");
    QTEST(y.nettutar, "toplamText");
    QTEST(y.vergi, "toplamText");
}

// The dataset overload reads TUTAR and INDIRIMTUTAR. The third row, which has nulls in both, adds
// nothing, so the grand total is the same 106.2 as the two-row case. The cursor must stay on
// record 2 without a single cursorMoved signal.
void TestHesaplar::totalsOverDataSetLeaveCursor()
{
    TClientDataSet sepet;
    sepet.addField(QStringLiteral("STOKADI"), TFieldType::ftWideString, 50);
    sepet.addField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
    sepet.addField(QStringLiteral("INDIRIMTUTAR"), TFieldType::ftFloat);
    sepet.CreateDataSet();
    sepet.appendRow({QStringLiteral("a"), 60.0, 4.0});
    sepet.appendRow({QStringLiteral("b"), 40.0, 6.0});
    sepet.appendRow({QStringLiteral("c"), QVariant(), QVariant()});
    // The cursor is placed before the signal is connected, so only moves made by
    // SiparisToplamHesapla would be counted.
    sepet.setRecNo(2);
    int moves = 0;
    connect(&sepet, &TClientDataSet::cursorMoved, this, [&] { ++moves; });
    const SiparisToplami s = SiparisToplamHesapla(sepet);
    QVERIFY(near(s.genel, 106.2));
    QCOMPARE(sepet.RecNo(), 2);
    QCOMPARE(moves, 0);
}

// Two inputs give zero totals and raise nothing. The first is a dataset whose fields are defined
// but that was never created. The second lacks INDIRIMTUTAR, and its toplam stays 0 even though
// its only row holds 50.
void TestHesaplar::totalsOfClosedOrIncompleteDataSet()
{
    TClientDataSet closed;
    closed.addField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
    closed.addField(QStringLiteral("INDIRIMTUTAR"), TFieldType::ftFloat);
    QVERIFY(near(SiparisToplamHesapla(closed).genel, 0));

    TClientDataSet noDiscount;
    noDiscount.addField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
    noDiscount.CreateDataSet();
    noDiscount.appendRow({50.0});
    QVERIFY(near(SiparisToplamHesapla(noDiscount).toplam, 0));
}

// The balance is a running sum of BORC − ALACAK. D is "B" when the balance is above zero, "A"
// below zero and " " at zero. First row: 100, so B. Second: 100 − 100 = 0, so blank. Third: 0 − 50
// = −50, so A. With both sides: 30 − 10 = 20, then 20 + 20 − 45 = −5.
void TestHesaplar::balancePass_data()
{
    QTest::addColumn<QList<double>>("borc");
    QTest::addColumn<QList<double>>("alacak");
    QTest::addColumn<QList<double>>("bakiye");
    QTest::addColumn<QStringList>("taraf");
    QTest::newRow("debit, credit, credit") << QList<double>{100, 0, 0} << QList<double>{0, 100, 50}
                                           << QList<double>{100, 0, -50} << QStringList{"B", " ", "A"};
    QTest::newRow("both sides on one row")
        << QList<double>{30, 20} << QList<double>{10, 45} << QList<double>{20, -5} << QStringList{"B", "A"};
    QTest::newRow("empty") << QList<double>{} << QList<double>{} << QList<double>{} << QStringList{};
}

// Columns 2 and 3 are BAKIYE and D, following the order of addField. After the pass, controls must
// be enabled again and the cursor must rest on the first record.
void TestHesaplar::balancePass()
{
    QFETCH(QList<double>, borc);
    QFETCH(QList<double>, alacak);
    QFETCH(QList<double>, bakiye);
    QFETCH(QStringList, taraf);
    TClientDataSet ekstre;
    ekstre.addField(QStringLiteral("BORC"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("ALACAK"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("BAKIYE"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("D"), TFieldType::ftWideString, 1);
    ekstre.CreateDataSet();
    // What the server sends in BAKIYE and D is replaced.
    for (int r = 0; r < borc.size(); ++r)
        ekstre.appendRow({borc[r], alacak[r], 999.0, QStringLiteral("X")});
    BakiyeHesapla(ekstre);
    QCOMPARE(ekstre.RecordCount(), bakiye.size());
    for (int r = 0; r < bakiye.size(); ++r) {
        QVERIFY2(near(ekstre.value(r, 2).toDouble(), bakiye[r]), qPrintable(QString::number(r)));
        QCOMPARE(ekstre.value(r, 3).toString(), taraf[r]);
    }
    // The pass must not leave the dataset's controls disabled, even when there are no rows.
    QVERIFY(!ekstre.ControlsDisabled());
    // Only checked when there are rows, since an empty dataset has no first record to return to.
    if (!bakiye.isEmpty())
        QCOMPARE(ekstre.RecNo(), 1);
}

// A closed dataset is skipped without raising and stays closed. Two passes over a row of 100 still
// give 100, not 200, so each pass starts from zero rather than from the BAKIYE it wrote before.
void TestHesaplar::balancePassRestartsAndSkipsClosed()
{
    TClientDataSet ekstre;
    ekstre.addField(QStringLiteral("BORC"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("ALACAK"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("BAKIYE"), TFieldType::ftFloat);
    ekstre.addField(QStringLiteral("D"), TFieldType::ftWideString, 1);
    BakiyeHesapla(ekstre); // closed: nothing to do, nothing raised
    QVERIFY(!ekstre.Active());
    ekstre.CreateDataSet();
    ekstre.appendRow({100.0, 0.0, 0.0, QStringLiteral(" ")});
    BakiyeHesapla(ekstre);
    BakiyeHesapla(ekstre);
    QVERIFY(near(ekstre.value(0, 2).toDouble(), 100));
}

// Only exact, case-sensitive names count: "Tahsilat" and "Tediye" give 1, and "Satış Faturası" and
// "İade Faturası" give 2. Everything else gives 0, including surrounding blanks, lower case,
// "Tahsilat İade", "Devir" and the empty string.
void TestHesaplar::documentKind_data()
{
    QTest::addColumn<QString>("turadi");
    QTest::addColumn<int>("kind");
    QTest::newRow("Tahsilat") << "Tahsilat" << 1;
    QTest::newRow("Tediye") << "Tediye" << 1;
    QTest::newRow("Tahsilat İade") << "Tahsilat İade" << 0;
    QTest::newRow("Satış Faturası") << "Satış Faturası" << 2;
    QTest::newRow("satış faturası") << "satış faturası" << 0;
    QTest::newRow("İade Faturası") << "İade Faturası" << 2;
    QTest::newRow("blank before") << " Tahsilat" << 0;
    QTest::newRow("blank after") << "Tediye " << 0;
    QTest::newRow("lower case") << "tahsilat" << 0;
    QTest::newRow("Devir") << "Devir" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestHesaplar::documentKind()
{
    QFETCH(QString, turadi);
    QTEST(EvrakTuru(turadi), "kind");
}

// The seller's note is added only when it holds something besides blanks. It goes after a dashed
// line and a "Satıcı Notu:" heading and keeps its own blanks. With no message of ours, the result
// starts at the dashed line with no newline before it.
void TestHesaplar::receiverNote_data()
{
    QTest::addColumn<QString>("bizim");
    QTest::addColumn<QString>("satici");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no note") << "Kargoya verildi."
                             << ""
                             << "Kargoya verildi.";
    QTest::newRow("blanks only") << "Kargoya verildi."
                                 << "   "
                                 << "Kargoya verildi.";
    QTest::newRow("note") << "Kargoya verildi."
                          << " Bayi aradı "
                          << "Kargoya verildi.\n----------------------\nSatıcı Notu:\n Bayi aradı ";
    QTest::newRow("note, no message") << ""
                                      << "Bayi aradı"
                                      << "----------------------\nSatıcı Notu:\nBayi aradı";
}

void TestHesaplar::receiverNote()
{
    QFETCH(QString, bizim);
    QFETCH(QString, satici);
    QTEST(AlaninNotu(bizim, satici), "expected");
}

// The rows imply net = price × (1 − rate/100) and a price with tax = net × 1.18. For 200 at 10%,
// the net is 180 and 180 × 1.18 = 212.4. A negative rate counts as 0, so 200 becomes 236, and a
// zero price stays zero.
void TestHesaplar::priceDialog_data()
{
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<double>("oran");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("kdvli");
    QTest::newRow("rate 10 on 200") << 200.0 << 10.0 << 180.0 << 212.4;
    QTest::newRow("rate 0") << 200.0 << 0.0 << 200.0 << 236.0;
    QTest::newRow("negative rate counts as none") << 200.0 << -5.0 << 200.0 << 236.0;
    QTest::newRow("nothing readable") << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestHesaplar::priceDialog()
{
    QFETCH(double, fiyat);
    QFETCH(double, oran);
    QFETCH(double, net);
    QFETCH(double, kdvli);
    const FiyatSonucu s = FiyatHesapla(fiyat, oran);
    QVERIFY(near(s.net, net));
    QVERIFY(near(s.kdvDahil, kdvli));
}

// The receipt path is the folder, "/sanalposodeme", the number and ".pdf", with no separator
// between the name and the number.
void TestHesaplar::receiptPath()
{
    QCOMPARE(MakbuzYolu(QStringLiteral("/home/ali/Belgeler"), 4711),
             QStringLiteral("/home/ali/Belgeler/sanalposodeme4711.pdf"));
}

// Only free functions and datasets are tested, so no widget application is started.
QTEST_GUILESS_MAIN(TestHesaplar)
#include "tst_hesaplar.moc"
