// The whole ordering path through the real main window against the in-process server: search,
// double click, quantity, basket, tick, note, send, and the order among the previous orders.
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "catalogue/stokayarintiu.h"
#include "core/mesajdialog.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dbx/datasetloader.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/system/formatfloat.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "rules/money.h"
#include "server/proxim.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

// Drives one order from search to send through the real widgets. Each step depends on the state
// the previous one left, so the whole path is a single slot.
class OrderPathTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The Turkish locale shows numbers with comma decimals, as the 0,00 label and the
        // FormatFloat comparison expect.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Sounds go to a player that does nothing.
        setSystemSoundPlayer([](SystemSound) {});
        // Any request to end the process fails the test at once.
        setProcessEndHandler([] { QFAIL("the process would end"); });
    }

    void wholePath()
    {
        AppServerFixture server(3000);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // The login below fetches its record under E2E-PC, so that name is registered first.
        QVERIFY(server.registerComputer(QStringLiteral("E2E-PC"), QStringLiteral("BAYI")));
        // Account 101's basket is emptied so that the caption count and the total start from zero.
        server.query(QStringLiteral("DELETE FROM SEPET WHERE CARINO = 101"));

        ShellSettings settings;
        settings.host = server.host();
        settings.port = server.port();
        settings.login = [](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
            bagc.Open();
            {
                TServerMethods1Client p(bagc);
                sbilgi = *p.BuyukGetir(QStringLiteral("E2E-PC"));
            }
            bagc.Close();
            sbilgi.setDisip(QStringLiteral("127.0.0.1"));
            return true;
        };
        ProgramShell shell(settings);
        QVERIFY(shell.start());
        TForm1 &form = *shell.window();
        form.resize(1366, 768);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Search "YAG" as typed into the search box.
        QLineEdit *araedit = form.searchBox();
        araedit->setFocus();
        QTest::keyClicks(araedit, QStringLiteral("YAG"));
        QTest::keyClick(araedit, Qt::Key_Return);
        auto *stokGrid =
            form.tabSheet(QStringLiteral("sstoklistesi"))->findChild<GridView *>(QStringLiteral("cxGrid1"));
        QVERIFY(stokGrid);
        // Waits up to 20 seconds until the stock grid shows rows and the search box is enabled
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(stokGrid->shownRecordCount() > 0 && araedit->isEnabled(), 20000);

        // Double-click the first row; the detail window takes the quantity 3.
        QTableView *stokView = stokGrid->tableView();
        const QModelIndex first =
            stokView->model()->index(0, stokGrid->indexOf(stokGrid->visibleColumns().at(1)));
        stokView->setCurrentIndex(first);
        // The stock number of the focused record is kept so that the SEPET row can be found by
        // STOKNO later.
        const int stokno = stokGrid->dataSet()
                               ->value(stokGrid->focusedRecord(),
                                       stokGrid->dataSet()->fieldIndex(QStringLiteral("STOK_STOKNO")))
                               .toInt();
        DialogHelper dialogs;
        // The reaction is queued before the double click, so it runs on the window that the click
        // opens. Returning text records a problem; returning an empty string means it went as
        // planned.
        dialogs.interactOnNext([](QWidget *dialog) -> QString {
            auto *w = qobject_cast<Tstokayarinti *>(dialog);
            if (!w)
                return QStringLiteral("not the stock detail window: ") + dialog->metaObject()->className();
            // The quantity 3 is checked later in the SEPET row's MIKTAR.
            w->adet->setValue(3);
            w->ParcaliTus1->click();
            return QString();
        });
        QTest::mouseDClick(stokView->viewport(), Qt::LeftButton, {}, stokView->visualRect(first).center());
        QVERIFY(dialogs.waitForDialogs(1));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));

        QWidget *ssepet = form.tabSheet(QStringLiteral("ssepet"));
        QCOMPARE(form.tabCaption(ssepet), QStringLiteral("1=Sepet"));
        // The new line is not ticked yet, so the total still reads 0,00.
        QCOMPARE(ssepet->findChild<QLabel *>(QStringLiteral("geneltoplaml"))->text(), QStringLiteral("0,00"));

        // On the basket tab: tick the line with a double click on its "Seç" cell.
        form.activateTab(ssepet);
        auto *sepetGrid = ssepet->findChild<GridView *>(QStringLiteral("cxGrid2"));
        QTRY_COMPARE(sepetGrid->shownRecordCount(), 1);
        QTableView *sepetView = sepetGrid->tableView();
        const QModelIndex sec =
            sepetView->model()->index(0, sepetGrid->indexOf(sepetGrid->columnByField(QStringLiteral("SEC"))));
        sepetView->setCurrentIndex(sec);
        // A double click on the SEC cell ticks the line. The server row must then have SEC = 1.
        QTest::mouseDClick(sepetView->viewport(), Qt::LeftButton, {}, sepetView->visualRect(sec).center());
        const QList<QVariantList> line = server.query(
            QStringLiteral(
                "SELECT SEC, MIKTAR, TUTAR, INDIRIMTUTAR FROM SEPET WHERE CARINO = 101 AND STOKNO = ?"),
            {stokno});
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0][0].toInt(), 1);
        QCOMPARE(line[0][1].toDouble(), 3.0);
        // n is TUTAR minus INDIRIMTUTAR, rounded, and g is n plus (Yuvarla(n * 1.18) - n). For
        // example, n = 100.00 gives Yuvarla(118.00) - 100 = 18 and g = 118.00, shown through the
        // same format string as the label.
        const double n = Yuvarla(line[0][2].toDouble() - line[0][3].toDouble());
        const double g = Yuvarla(n + (Yuvarla(n * 1.18) - n));
        QCOMPARE(ssepet->findChild<QLabel *>(QStringLiteral("geneltoplaml"))->text(),
                 FormatFloat(QStringLiteral("#,###,##0.00"), g));

        // A two-line note; Enter in the memo makes a new line, it does not send.
        auto *note = ssepet->findChild<QPlainTextEdit *>(QStringLiteral("aciklamagir"));
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("Kargo ile"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("acil gelsin"));
        // Return in the memo opened no dialog: the count is still 1, from the detail window.
        QCOMPARE(dialogs.dialogCount(), 1);

        // The two answers are used in the order they were queued: the first dialog after the click
        // gets Evet and the second gets the OK caption. The wait for 3 counts the detail window as
        // well.
        dialogs.pressOnNext(QStringLiteral("Evet"));
        dialogs.pressOnNext(TMesajDialog::buttonCaption(mbOK));
        ssepet->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        QVERIFY(dialogs.waitForDialogs(3));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(dialogs.records()[1].title, QStringLiteral("Sipariş Onay"));
        // The note reaches the confirmation with CRLF between its two lines, even though a single
        // Return was typed in the memo.
        QVERIFY(dialogs.records()[1].text.contains(QStringLiteral("Açıklama : Kargo ile\r\nacil gelsin")));
        QCOMPARE(dialogs.records()[2].text, QStringLiteral("Siparişiniz Gönderildi !"));

        // After sending, the memo is empty, the caption count is back to 0, the grid is empty and
        // the server holds no basket rows for 101.
        QVERIFY(note->toPlainText().isEmpty());
        QCOMPARE(form.tabCaption(ssepet), QStringLiteral("0=Sepet"));
        QCOMPARE(sepetGrid->shownRecordCount(), 0);
        QVERIFY(server.query(QStringLiteral("SELECT 1 FROM SEPET WHERE CARINO = 101")).isEmpty());

        // The order is among the previous orders the server gives.
        const QList<QVariantList> order = server.query(QStringLiteral(
            "SELECT IDNO, VERENINNOTU FROM SIPARIS WHERE CARINO = 101 ORDER BY IDNO DESC LIMIT 1"));
        // The newest order by IDNO carries the note, also with CRLF.
        QCOMPARE(order[0][1].toString(), QStringLiteral("Kargo ile\r\nacil gelsin"));
        TSQLConnection &bagc = form.connection();
        bagc.Open();
        TClientDataSet onceki;
        {
            TServerMethods1Client p(bagc);
            // Reads OncekiSiparisler(101) through the form's own connection, so the previous
            // orders are read as the form would read them. Locate must then find the new IDNO
            // there.
            CopyReaderToClientDataSet(p.OncekiSiparisler(101), onceki);
        }
        bagc.Close();
        QVERIFY(onceki.Locate(QStringLiteral("IDNO"), order[0][0]));
    }
};

QTEST_MAIN(OrderPathTest)
#include "tst_order.moc"
