// "Başka Cari Seç" in the real main window with its tabs, against the reference server in-process.
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "basket/baskettab.h"
#include "catalogue/stoklistesi.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/grid/gridview.h"
#include "sales/seccariu.h"
#include "server/proxim.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/tempfolders.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// Runs the real main window through ProgramShell and changes the acting customer with the "Başka
// Cari Seç" button.
class CariDegistirTest : public QObject
{
    Q_OBJECT

private slots:
    void customerChangeRefreshesTabs();
};

// The session starts on an account without basket lines, and a stock search is run first. After
// choosing an account that has lines, the test can see the basket reload, the stock list empty and
// the stock tab return with a zero count. The retry wait is replaced by a no-op for the test and
// put back at the end.
void CariDegistirTest::customerChangeRefreshesTabs()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TempFolders home;
    AppServerFixture server(300);
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    const RetryWait previousWait = setRetryWait([](int) {});
    // The account acted for until now: one without basket lines.
    const QList<QVariantList> empty = server.query(
        QStringLiteral("SELECT CARINO, CARIADI FROM CARI WHERE CARINO NOT IN (SELECT CARINO FROM "
                       "SEPET) ORDER BY CARINO LIMIT 1"));
    QVERIFY(!empty.isEmpty());
    ShellSettings settings;
    settings.host = server.host();
    settings.port = server.port();
    // The login hook logs in as the manager, then overrides the account number and name in the
    // session with the account found above.
    settings.login = [&empty](TSQLConnection &bag, TSonucBilgisi &sbilgi) {
        bag.Open();
        sbilgi = TServerMethods1Client(bag).BuyukGetir(QStringLiteral("DEMO-MUDUR")).value();
        bag.Close();
        sbilgi.setCARINO(empty[0][0].toInt());
        sbilgi.setCariAdi(empty[0][1].toString());
        sbilgi.setDisip(QStringLiteral("127.0.0.1"));
        return true;
    };
    ProgramShell shell(settings);
    QVERIFY(shell.start());
    TForm1 &form = *shell.window();
    form.show();

    auto *stokListesi = form.findChild<StokListesi *>();
    auto *sepet = form.findChild<BasketTab *>();
    QVERIFY(stokListesi && sepet);
    form.searchBox()->setText(QStringLiteral("FILTRE"));
    form.startSearch();
    // Polls for up to 20000 ms until the stock list is open and holds rows, so its later emptying
    // is meaningful.
    QTRY_VERIFY_WITH_TIMEOUT(stokListesi->stok()->Active() && stokListesi->stok()->RecordCount() > 0, 20000);
    sepet->SepetGetir();
    QCOMPARE(sepet->sepet().RecordCount(), 0);

    int chosen = 0;
    DialogHelper dialogs;
    // The selection window lists by state code 1, the code the first state button (sepettus)
    // sends, so only accounts with a basket appear. The handler then focuses the first row, keeps
    // its CARINO and chooses it. It returns a problem text instead when the window is wrong or no
    // account has a basket.
    dialogs.interactOnNext([&chosen](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Tseccari *>(dialog);
        if (!w)
            return QStringLiteral("not the customer selection");
        w->DurumListele(1);
        if (w->CARILER().IsEmpty())
            return QStringLiteral("no account with a basket");
        w->cxGrid1DBTableView1()->setFocusedRecord(0);
        chosen = w->CARILER().value(0, w->CARILER().fieldIndex(QStringLiteral("CARINO"))).toInt();
        w->CariSec();
        return {};
    });
    QTest::mouseClick(form.customerButton(), Qt::LeftButton);
    QVERIFY2(dialogs.waitForDialogs(1), qPrintable(dialogs.problems()));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    QVERIFY(chosen > 0);
    QCOMPARE(form.session().CARINO(), chosen);

    // The expected basket size comes straight from the server's database. QTRY_COMPARE polls until
    // the basket tab shows that many rows.
    const QList<QVariantList> lines =
        server.query(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), {chosen});
    QVERIFY(lines[0][0].toInt() > 0);
    QTRY_COMPARE(sepet->sepet().RecordCount(), lines[0][0].toInt());
    // The CARINO value of the first basket row is checked only if the basket dataset has that
    // column.
    const int carino = sepet->sepet().fieldIndex(QStringLiteral("CARINO"));
    if (carino >= 0)
        QCOMPARE(sepet->sepet().value(0, carino).toInt(), chosen);

    // After the change the stock list is closed or empty, its tab caption reads "0=Stok Listesi",
    // that tab is active, and the customer label shows the new session name.
    QVERIFY(!stokListesi->stok()->Active() || stokListesi->stok()->RecordCount() == 0);
    QWidget *stokSheet = form.tabSheet(QStringLiteral("sstoklistesi"));
    QCOMPARE(form.tabCaption(stokSheet), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(form.activeTab(), stokSheet);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("cariadilbl"))->text(), form.session().CariAdi());
    setRetryWait(previousWait);
}

QTEST_MAIN(CariDegistirTest)
#include "tst_caridegistir.moc"
