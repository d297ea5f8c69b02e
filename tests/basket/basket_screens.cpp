// Not a test: renders the basket tab with the demo data, the order confirmation, the notice of a
// slow call and the quick order window to docs/screens/ (basket_tab.png, basket_onaysip.png,
// wait_notice.png, hizli_siparis.png).
#include "basket/baskettab.h"
#include "basket/onaysipu.h"
#include "basket/quickorderwindow.h"
#include "core/utils.h"
#include "platform/grid/gridview.h"
#include "platform/system/sounds.h"
#include "platform/widgets/waitnotice.h"
#include "server/proxim.h"
#include "tests/basket/baskethost.h"
#include "tests/support/appserverfixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

int main(int argc, char **argv)
{
    // The offscreen platform must be chosen before QApplication is built, so the shots render
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With the Turkish locale, numbers in the shots use its separators, e.g. 1.234,50.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The silent sound player keeps the run quiet.
    setSystemSoundPlayer([](SystemSound) {});
    // The output directory is the first argument when given, else docs/screens in the source tree.
    // mkpath creates it along with any missing parents.
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RAVLA_SOURCE_DIR "/docs/screens");
    QDir().mkpath(out);

    // If the fixture's server is not running, the program exits with 1 before any shot is written.
    AppServerFixture server(3000);
    if (!server.isRunning())
        return 1;
    // The computer must be registered before BuyukGetir is asked for this computer ID. The
    // connection is open only around that one call.
    server.registerComputer(QStringLiteral("SHOT-PC"), QStringLiteral("MUDUR"));
    BasketHost host(server.host(), server.port());
    host.bagc.Open();
    {
        // The client lives in its own scope, so it is gone before the connection is closed.
        TServerMethods1Client p(host.bagc);
        host.sbilgi = *p.BuyukGetir(QStringLiteral("SHOT-PC"));
    }
    host.bagc.Close();
    // The account and its name are set locally after the fetch, so both the basket and the order
    // summary show that account.
    host.sbilgi.setCARINO(101);
    host.sbilgi.setCariAdi(QStringLiteral("KAYA OTO YEDEK PARÇA LTD. ŞTİ."));
    host.tabs->tabBar()->setMinimumHeight(50);
    BasketTab tab(host, host.sheet, host.popup);
    host.frame.resize(1366, 720);
    host.frame.show();
    host.tabs->setCurrentWidget(host.sheet);
    QLabel *uyari = host.sheet->findChild<QLabel *>(QStringLiteral("lbluyarbakiye"));
    // Polls up to 100 × 100 ms = 10 s for the warning label, which is only filled some time after
    // the tab is shown. The loop stops early once the label has text.
    for (int i = 0; i < 100 && uyari->text().isEmpty(); ++i)
        QTest::qWait(100);
    // Two of the three lines ticked, as a user would before sending.
    tab.Button4Click();
    // Button4Click ticks every line. Then the third line is made current and Deitir1Click is run
    // on it, which leaves the two ticked lines the comment above describes.
    tab.grid()->tableView()->setCurrentIndex(tab.grid()->tableView()->model()->index(2, 0));
    tab.Deitir1Click();
    auto *note = host.sheet->findChild<QPlainTextEdit *>(QStringLiteral("aciklamagir"));
    // A two-line note, so the confirmation shot shows how line breaks are carried over.
    note->setPlainText(QStringLiteral("Kargo ile gönderilsin.\nAcil."));
    QTest::qWait(200);
    host.frame.grab().save(out + QStringLiteral("/basket_tab.png"));

    TONAYSIP onay(&host.frame);
    // The confirmation is filled by hand: the note's \n become \r\n before SiparisOzeti, as in the
    // summary the tests expect, and the warning label's text is copied over.
    onay.Label2->setText(
        SiparisOzeti(host.sbilgi.ADI(), host.sbilgi.CariAdi(),
                     note->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
    onay.Label3->setText(uyari->text());
    onay.show();
    // Short waits before each grab let the window finish painting.
    QTest::qWait(100);
    onay.grab().save(out + QStringLiteral("/basket_onaysip.png"));
    onay.hide();

    WaitNotice notice(&host.frame);
    notice.show();
    QTest::qWait(300);
    notice.grab().save(out + QStringLiteral("/wait_notice.png"));
    notice.hide();

    // The quick order after its search: found codes typed as dealers type them, a code two items
    // carry, an unknown code and an unreadable quantity.
    const QList<QVariantList> items = server.query(QStringLiteral(
        "SELECT BARKOD, OEM1 FROM STOK WHERE KAMPFIYAT = 0 AND OEM1 LIKE '% %' ORDER BY STOKNO LIMIT 5"));
    // The query needs five stocks with KAMPFIYAT 0 and a space in OEM1. With fewer, the program
    // exits with 1.
    if (items.size() < 5)
        return 1;
    // The fifth stock's BARKOD becomes the code that two items carry.
    const QString shared = items[4][0].toString();
    // ?1 is used three times. The shared code goes into OEM4 of the highest-numbered stock with
    // KAMPFIYAT 0, and is appended to its ARAMA text both as is and without hyphens. A search for
    // the code then matches that stock as well.
    server.query(
        QStringLiteral("UPDATE STOK SET OEM4 = ?1, ARAMA = ARAMA || ' ' || ?1 || ' ' || REPLACE(?1, '-', "
                       "'') WHERE STOKNO = (SELECT MAX(STOKNO) FROM STOK WHERE KAMPFIYAT = 0)"),
        {shared});
    // Inserting 'rebuild' into STOKARA is the SQLite full-text rebuild command form. It refreshes
    // the search index after ARAMA changed.
    server.query(QStringLiteral("INSERT INTO STOKARA(STOKARA) VALUES ('rebuild')"));
    QuickOrderWindow quick(tab.controller(), &host.frame);
    // One line per case, in this order: first BARKOD lower-cased with ;4; second OEM1 with a tab
    // and 2; third BARKOD with hyphens as spaces and " 10"; fourth OEM1 with spaces as hyphens;
    // the shared code ;6; the unknown RD-99999; and third BARKOD again with a word as its
    // quantity.
    quick.findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))
        ->setPlainText(QStringLiteral("%1;4\n%2\t2\n%3 10\n%4;1\n%5;6\nRD-99999;2\n%6;iki")
                           .arg(items[0][0].toString().toLower(), items[1][1].toString(),
                                items[2][0].toString().replace(QLatin1Char('-'), QLatin1Char(' ')),
                                items[3][1].toString().replace(QLatin1Char(' '), QLatin1Char('-')), shared,
                                items[2][0].toString()));
    quick.show();
    quick.search();
    // Waits up to 10 s for the search to end, then another 200 ms for the window to repaint.
    for (int i = 0; i < 100 && quick.searching(); ++i)
        QTest::qWait(100);
    QTest::qWait(200);
    quick.grab().save(out + QStringLiteral("/hizli_siparis.png"));
    return 0;
}
