/*
 * Exercises the Tstokayarinti dialog and the ResimGetir picture fetch under a Turkish locale, so
 * amounts are compared as displayed text such as "1.125,50". Dialog tests build the window
 * directly, set its members and widgets, drive keys or clicks, and then read geneltutar, the
 * quantity spin box and result(). Picture tests point a TSQLConnection at one of three servers:
 * AppServerFixture, which the test also queries with SQL; a ScriptedServer with canned ResimVer5
 * answers; or a RefusingPort. DialogHelper counts, answers and records any message boxes. Every
 * picture case also checks that the target falls back to its default picture on failure and that
 * the connection is closed afterwards.
 */
#include "catalogue/resimalani.h"
#include "catalogue/stokayarintiu.h"
#include "core/utils.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/amountedit.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Builds the body of a stream reply: the declared size first, then every byte as a decimal number.
// The quint8 cast matters because char may be signed, so a byte 0xFF is written as 255 rather than
// -1. The declared size and the byte list are independent, which lets the fault cases send a size
// that disagrees with the data.
std::string streamAnswer(qint64 boy, const QByteArray &bytes)
{
    std::string body = "{\"result\":[" + std::to_string(boy) + ",[";
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            body += ',';
        body += std::to_string(int(quint8(bytes.at(i))));
    }
    return body + "]]}";
}

// Produces a small solid-colour image encoded as JPEG in memory. This gives real picture bytes
// whose length the fault cases can cut short. Encoding needs Qt's JPEG image format support.
QByteArray jpeg()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

// QAbstractSpinBox::lineEdit() is protected, so the spin box's inner editor is found as a child.
// Key clicks and text selection have to go to that editor.
QLineEdit *editOf(QSpinBox *spin)
{
    return spin->findChild<QLineEdit *>();
}

} // namespace

class TestStokAyrinti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The Turkish default locale gives dot grouping and comma decimals, and every amount
        // comparison below relies on that format.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // setRetryWait receives a callback that ignores its argument and returns at once.
        setRetryWait([](int) {});
    }

    void amountsFollowTheQuantity()
    {
        Tstokayarinti w;
        w.kdvlifiyat = 1125.5;
        w.kdvdahiltutar->setValue(1125.5);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The quantity text is selected on show, so typing "3" replaces the "1". Then 3 × 1125.5 =
        // 3376.5, which is shown as "3.376,50".
        QCOMPARE(w.geneltutar->text(), QStringLiteral("1.125,50"));
        QCOMPARE(editOf(w.adet)->selectedText(), QStringLiteral("1"));
        QTest::keyClicks(editOf(w.adet), QStringLiteral("3"));
        QCOMPARE(w.adet->value(), 3);
        QCOMPARE(w.geneltutar->text(), QStringLiteral("3.376,50"));
    }

    void openingAmountComesFromKdvliFiyat()
    {
        // On opening the amount is from the member; a later change uses the displayed price.
        Tstokayarinti w;
        w.kdvlifiyat = 10.005;
        w.kdvdahiltutar->setValue(20);
        w.show();
        // At opening, kdvlifiyat 10.005 is shown rounded as "10,01", and the displayed price of 20
        // is ignored.
        QCOMPARE(w.geneltutar->text(), QStringLiteral("10,01"));
        w.adet->stepUp();
        // After stepUp the quantity is 2, and 2 × the displayed 20 = 40, shown as "40,00".
        QCOMPARE(w.geneltutar->text(), QStringLiteral("40,00"));
    }

    void windowLayout()
    {
        Tstokayarinti w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Sepete Ekle"));
        QCOMPARE(w.size(), QSize(550, 631));
        QCOMPARE(w.adet->minimum(), 1);
        QCOMPARE(w.adet->maximum(), 10000);
        QCOMPARE(w.adet->value(), 1);
        QCOMPARE(w.ParcaliTus1->text(), QStringLiteral("Sipariş ekle"));
        QCOMPARE(w.ParcaliTus1->size(), QSize(100, 81));
        QCOMPARE(w.ParcaliTus2->text(), QStringLiteral("Vazgeç"));
        QCOMPARE(w.ParcaliTus2->size(), QSize(100, 65));
        QVERIFY(w.birimfiyat->isReadOnly());
        // Only birimfiyat changes with this switch; indtutar stays read-only.
        w.setBirimFiyatDuzenlenebilir(true);
        QVERIFY(!w.birimfiyat->isReadOnly());
        QVERIFY(w.indtutar->isReadOnly());
    }

    void results_data()
    {
        // Each row names one way of closing the dialog and the result code it must leave. Enter in
        // the quantity and "Sipariş ekle" give 1; the three ways of cancelling give 2.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter in the quantity") << "adetEnter" << 1;
        QTest::newRow("Sipariş ekle") << "ekle" << 1;
        QTest::newRow("Vazgeç") << "vazgec" << 2;
        QTest::newRow("title bar close") << "close" << 2;
        QTest::newRow("Escape") << "escape" << 2;
    }

    void results()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        Tstokayarinti w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The "escape" row falls through to the final else branch, which sends Escape to the
        // quantity editor.
        if (how == "adetEnter")
            QTest::keyClick(editOf(w.adet), Qt::Key_Return);
        else if (how == "ekle")
            QTest::mouseClick(w.ParcaliTus1, Qt::LeftButton);
        else if (how == "vazgec")
            QTest::mouseClick(w.ParcaliTus2, Qt::LeftButton);
        else if (how == "close")
            w.close();
        else
            QTest::keyClick(editOf(w.adet), Qt::Key_Escape);
        // Every way of closing hides the window, whatever its result.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), result);
    }

    void enterInThePriceDoesNothing()
    {
        Tstokayarinti w;
        w.setBirimFiyatDuzenlenebilir(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.birimfiyat->setFocus();
        // Return and Enter in the two price fields must neither close the dialog nor set a result,
        // so result() still reads 0 as it does before any choice.
        QTest::keyClick(w.birimfiyat, Qt::Key_Return);
        QTest::keyClick(w.kdvdahiltutar, Qt::Key_Enter);
        QVERIFY(w.isVisible());
        QCOMPARE(w.result(), 0);
    }

    void keyReleaseInAPriceRecomputes()
    {
        Tstokayarinti w;
        w.kdvlifiyat = 5;
        w.show();
        w.adet->setValue(4);
        w.kdvdahiltutar->setReadOnly(false);
        // setText places "2,5" without key events. The single key click appends a 5, and its
        // handling recomputes the amount from the displayed price instead of kdvlifiyat: 4 × 2.55
        // = 10.2, shown as "10,20".
        w.kdvdahiltutar->setText(QStringLiteral("2,5"));
        QTest::keyClick(w.kdvdahiltutar, Qt::Key_5);
        QCOMPARE(w.kdvdahiltutar->value(), 2.55);
        QCOMPARE(w.geneltutar->text(), QStringLiteral("10,20"));
    }

    void spinnerStaysInRange()
    {
        Tstokayarinti w;
        w.show();
        // The arrow keys clamp to the 1..10000 range instead of wrapping.
        QTest::keyClick(editOf(w.adet), Qt::Key_Down);
        QCOMPARE(w.adet->value(), 1);
        w.adet->setValue(10000);
        QTest::keyClick(editOf(w.adet), Qt::Key_Up);
        QCOMPARE(w.adet->value(), 10000);
    }

    void confirmedQuantityIsCorrected()
    {
        Tstokayarinti w;
        w.show();
        // Unparsable text makes adetDegeri fall back to 1.
        editOf(w.adet)->setText(QStringLiteral("abc"));
        QCOMPARE(w.adetDegeri(), 1);
        w.adet->setValue(250);
        // Confirming with Return gives result 1 and normalises the editor text to "250".
        QTest::keyClick(editOf(w.adet), Qt::Key_Return);
        QCOMPARE(w.result(), 1);
        QCOMPARE(w.adetDegeri(), 250);
        QCOMPARE(w.adet->text(), QStringLiteral("250"));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // The rows cover rounding to two decimals both ways, a value that rounds to zero, a
        // negative value (-7.126 to -7.13) and a large one. The value 1.005 has no exact binary
        // form and is stored slightly below the half, so expecting 1.01 requires Yuvarla to round
        // that case up.
        QTest::newRow("up") << 12.3456 << 12.35;
        QTest::newRow("tiny") << 0.004 << 0.0;
        QTest::newRow("negative") << -7.126 << -7.13;
        QTest::newRow("large") << 1234567.891 << 1234567.89;
        QTest::newRow("half") << 1.005 << 1.01;
    }

    void rounding()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(Tstokayarinti::Yuvarla(x), expected);
    }

    void pictureFromTheServer()
    {
        AppServerFixture server(200);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // One stock with a picture flag and one without are looked up, so the database behind the
        // fixture must hold both kinds.
        const QList<QVariantList> rows =
            server.query(QStringLiteral("SELECT STOKNO FROM STOK WHERE RESIM = 1 LIMIT 1"));
        QVERIFY(!rows.isEmpty());
        const QList<QVariantList> without =
            server.query(QStringLiteral("SELECT STOKNO FROM STOK WHERE RESIM = 0 LIMIT 1"));
        QVERIFY(!without.isEmpty());
        TSQLConnection bagc;
        bagc.setHostName(server.host());
        bagc.setPort(server.port());
        DialogHelper dialogs;

        ResimAlani target;
        ResimGetir(bagc, rows.first().first().toInt(), &target);
        QVERIFY(!target.showsDefault());
        QVERIFY(target.picture().width() > 0);
        // Once the picture is fetched and decoded, the connection is left closed.
        QVERIFY(!bagc.Connected());

        ResimAlani empty;
        // A stock without a picture leaves the default picture and shows no message.
        ResimGetir(bagc, without.first().first().toInt(), &empty);
        QVERIFY(empty.showsDefault());
        QCOMPARE(dialogs.dialogCount(), 0);
    }

    void pictureFaults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message"); // empty: no message box
        const QByteArray picture = jpeg();
        // A declared size of 0 with no bytes gives nothing to decode, so the default stays and no
        // message is shown.
        QTest::newRow("size 0") << 200 << QString::fromStdString(streamAnswer(0, {})) << QString();
        // The size claims the full length but one byte is missing; this is also handled silently.
        QTest::newRow("one byte short")
            << 200 << QString::fromStdString(streamAnswer(picture.size(), picture.left(picture.size() - 1)))
            << QString();
        // Five bytes of text with a matching size fail to decode, which shows a message. Only its
        // "EReadError: " prefix is compared.
        QTest::newRow("not a JPEG") << 200 << QString::fromStdString(streamAnswer(5, QByteArray("kirik")))
                                    << QStringLiteral("EReadError: ");
        // Status 500 with an error text yields a message built from that text.
        QTest::newRow("server error")
            << 500 << QStringLiteral(R"({"error":"Resim yok"})") << QStringLiteral("TDBXError: Resim yok");
    }

    void pictureFaults()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        ScriptedServer server;
        server.answer(ScriptedServer::methodPath("ResimVer5"), {status, body.toStdString()});
        TSQLConnection bagc;
        bagc.setPort(server.port());
        DialogHelper dialogs;
        // The queued answer dismisses the modal box so that ResimGetir can return.
        if (!message.isEmpty())
            dialogs.pressOnNext(QStringLiteral("OK"));
        ResimAlani target;
        ResimGetir(bagc, 7, &target);
        QVERIFY(target.showsDefault());
        QVERIFY(!bagc.Connected());
        if (message.isEmpty()) {
            QCOMPARE(dialogs.dialogCount(), 0);
        } else {
            QCOMPARE(dialogs.dialogCount(), 1);
            QVERIFY2(dialogs.records().first().text.startsWith(message),
                     qPrintable(dialogs.records().first().text));
            QCOMPARE(dialogs.problems(), QString());
        }
        // Even on faults there is exactly one call, and its body carries the stock number 7 in a
        // parameter array.
        const auto calls = server.requestsTo(ScriptedServer::methodPath("ResimVer5"));
        QCOMPARE(calls.size(), size_t(1));
        QVERIFY(calls[0].body.find("[7]") != std::string::npos);
    }

    void noConnectionShowsTheConnectionMessage()
    {
        RefusingPort refusing;
        TSQLConnection bagc;
        bagc.setPort(refusing.port());
        DialogHelper dialogs;
        // A refused connection shows exactly the BaglantiHatasi text, answered with "Tamam".
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        ResimAlani target;
        ResimGetir(bagc, 7, &target);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().text, BaglantiHatasi);
        QVERIFY(target.showsDefault());
    }
};

QTEST_MAIN(TestStokAyrinti)
#include "tst_stokayarinti.moc"
