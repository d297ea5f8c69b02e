/*
 * Drives BasketTab and BasketController against a real app server started afresh for each test
 * function. init builds the server fixture and a BasketHost pointed at it, logs in as a registered
 * computer, unticks every line on the server and creates the tab with a fake detail window;
 * cleanup tears these down in reverse order. Tests act through the tab's buttons, popup actions,
 * grid clicks and dialogs answered by DialogHelper. They then check both the tab's own dataset,
 * labels and caption and the server's SEPET and SIPARIS rows by SQL, counting server calls in the
 * fixture's log. Some tests route the connection through a ScriptedServer proxy that delays or
 * rewrites chosen answers.
 */
#include "basket/baskettab.h"
#include "basket/onaysipu.h"
#include "catalogue/stokayarintiu.h"
#include "core/mesajdialog.h"
#include "core/utils.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"
#include "platform/system/sounds.h"
#include "platform/widgets/amountedit.h"
#include "rules/money.h"
#include "server/proxim.h"
#include "tests/basket/baskethost.h"
#include "tests/platform/xls/freexlreader.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Taken from the dialog class itself, so that tests press the button by the same text the dialog
// shows.
const QString kTamam = TMesajDialog::buttonCaption(mbOK);

// What the fake detail window saw and answers.
struct FakeDetail
{
    // Each value set the tab passed to the detail window, in call order.
    QList<StokDetayDegerleri> shown;
    // An empty answer makes the tab send nothing, as cancelledDetailSendsNothing checks.
    std::optional<DetayCevabi> answer;
};

} // namespace

class BasketTabTest : public QObject
{
    Q_OBJECT

private:
    // These are created in init and destroyed in cleanup in the order tab, host, server. The tab
    // therefore never outlives its host, nor the host its server.
    std::unique_ptr<AppServerFixture> m_server;
    std::unique_ptr<BasketHost> m_host;
    std::unique_ptr<BasketTab> m_tab;
    FakeDetail m_detail;

    // Registers TEST-PC for the user and reads its session record with BuyukGetir, opening the
    // connection only for this call. A non-zero carino replaces the account in the local record
    // only; the server's record is left alone.
    void login(const QString &user, int carino = 0)
    {
        QVERIFY(m_server->registerComputer(QStringLiteral("TEST-PC"), user));
        TSQLConnection &c = m_host->bagc;
        c.Open();
        {
            // The client is scoped so it is destroyed before the connection is closed.
            TServerMethods1Client p(c);
            const std::optional<TSonucBilgisi> s = p.BuyukGetir(QStringLiteral("TEST-PC"));
            QVERIFY(s.has_value());
            m_host->sbilgi = *s;
        }
        c.Close();
        if (carino)
            m_host->sbilgi.setCARINO(carino);
    }

    // A repeated call destroys the old tab first, then swaps the sheet for a new empty widget
    // named ssepet at the same tab index. The new BasketTab thus builds its widgets on a clean
    // sheet, not beside the old tab's.
    void makeTab()
    {
        if (m_tab) { // a fresh sheet for a second tab object
            m_tab.reset();
            const int index = m_host->tabs->indexOf(m_host->sheet);
            m_host->tabs->removeTab(index);
            delete m_host->sheet;
            m_host->sheet = new QWidget;
            m_host->sheet->setObjectName(QStringLiteral("ssepet"));
            m_host->tabs->insertTab(index, m_host->sheet, QStringLiteral("Sepet"));
        }
        // The fake detail window goes in here, so a test only sees the real stock window after it
        // clears the fake with setDetayPenceresi.
        m_tab = std::make_unique<BasketTab>(*m_host, m_host->sheet, m_host->popup, nullptr, fakeDetail());
        // The popup is shared by every tab made on this host. A destroyed tab's connections go
        // with it, so each action reaches only the current tab.
        m_host->connectPopup(m_tab.get());
    }

    void showBasket()
    {
        m_host->frame.show();
        m_host->tabs->setCurrentWidget(m_host->sheet);
        // The caption leaves the plain "Sepet" for "<count>=Sepet" only after a load. This waits
        // for the load that showing the tab starts.
        QTRY_VERIFY(m_host->tabCaption(m_host->sheet) != QStringLiteral("Sepet"));
    }

    int calls(const QString &method) const
    {
        // The trailing space keeps one method from counting another whose name starts the same
        // way. For example, SepetVer2 matches "TServerMethods1.SepetVer2 ..." lines only.
        const QString prefix = QStringLiteral("TServerMethods1.") + method + QLatin1Char(' ');
        int n = 0;
        for (const QString &line : m_server->logLines())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // Columns by position: 0 SIRANO, 1 SEC, 2 MIKTAR, 3 STOKNO, 4 BIRIMFIYAT. The tests index the
    // rows by these numbers.
    QList<QVariantList> serverBasket(int carino = 101) const
    {
        return m_server->query(
            QStringLiteral(
                "SELECT SIRANO, SEC, MIKTAR, STOKNO, BIRIMFIYAT FROM SEPET WHERE CARINO = ? ORDER BY SIRANO"),
            {carino});
    }

    // These lookups search the current sheet, so they only find widgets after makeTab has built
    // the tab on it.
    QString label(const char *name) const
    {
        return m_host->sheet->findChild<QLabel *>(QLatin1String(name))->text();
    }
    QPushButton *button(const char *name) const
    {
        return m_host->sheet->findChild<QPushButton *>(QLatin1String(name));
    }
    QPlainTextEdit *note() const
    {
        return m_host->sheet->findChild<QPlainTextEdit *>(QStringLiteral("aciklamagir"));
    }

    // A stock of the catalogue that account 101 does not have in its basket.
    QVariantMap newStockRow()
    {
        // Takes the lowest STOKNO with KAMPFIYAT 0 that account 101 does not already have in
        // SEPET. With no such stock, an empty map is returned.
        const QList<QVariantList> rows = m_server->query(QStringLiteral(
            "SELECT STOKNO, BARKOD, ADI, KDV, LISTEFIYAT FROM STOK WHERE KAMPFIYAT = 0 AND STOKNO NOT IN "
            "(SELECT STOKNO FROM SEPET WHERE CARINO = 101) ORDER BY STOKNO LIMIT 1"));
        if (rows.isEmpty())
            return {};
        const QVariantList &r = rows.first();
        // Every price field gets LISTEFIYAT, all four discounts are 0, K is 0, and MARKA,
        // FINISHKOD and MODEL get fixed one-letter texts. Tests change single fields of this map
        // before passing it to katalogdanEkle.
        return {{"STOK_STOKNO", r[0]}, {"BARKOD", r[1]},   {"ADI", r[2]},        {"MARKA", "M"},
                {"FINISHKOD", "F"},    {"MODEL", "X"},     {"KDV", r[3]},        {"FIYAT", r[4]},
                {"NETFIYAT", r[4]},    {"KDVDAHIL", r[4]}, {"INDIRIMYAZI", "0"}, {"K", 0},
                {"IND1", 0.0},         {"IND2", 0.0},      {"IND3", 0.0},        {"IND4", 0.0}};
    }

    // The detail window's stand-in: records what it was filled with and gives the set answer.
    BasketTab::DetayPenceresi fakeDetail()
    {
        // Each call appends the values and returns the answer current at that moment, so tests may
        // set m_detail.answer after makeTab.
        return [this](QWidget *, TSQLConnection &, const StokDetayDegerleri &d) {
            m_detail.shown << d;
            return m_detail.answer;
        };
    }

    // Updates every SEPET row of every account, not only account 101.
    void tickOnServer(int sec) { m_server->query(QStringLiteral("UPDATE SEPET SET SEC = ?"), {sec}); }

private slots:
    void initTestCase()
    {
        // The Turkish locale is the reason totals read "0,00" and amounts are compared through
        // QLocale().toString.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        setSystemSoundPlayer([](SystemSound) {});
        // Retry waits become no-ops, so failing calls in the unreachable-server tests do not slow
        // the run.
        setRetryWait([](int) {});
    }

    void init()
    {
        // A new server for each test function keeps basket changes from leaking into the next
        // test.
        m_server = std::make_unique<AppServerFixture>(300);
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
        m_host = std::make_unique<BasketHost>(m_server->host(), m_server->port());
        m_detail = {};
        login(QStringLiteral("BAYI"));
        // Every line starts unticked, so the totals labels begin at 0,00 and only the test's own
        // ticks count.
        tickOnServer(0);
        makeTab();
    }

    void cleanup()
    {
        m_tab.reset();
        m_host.reset();
        m_server.reset();
    }

    void columnsByUserType_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("durum");
        QTest::addColumn<bool>("kalan");
        // By type: 1 and 2 show both DURUM and KALAN, 3 hides both, 4 shows DURUM only.
        QTest::newRow("sales staff") << 1 << true << true;
        QTest::newRow("manager") << 2 << true << true;
        QTest::newRow("dealer") << 3 << false << false;
        QTest::newRow("dealer without campaigns") << 4 << true << false;
    }

    void columnsByUserType()
    {
        QFETCH(int, tip);
        m_host->sbilgi.setMusteriTipi(tip);
        // The tab is rebuilt after the type is set, since the column visibility checked below is
        // read from the new tab.
        makeTab();
        GridView *grid = m_tab->grid();
        GridColumn *durum = grid->columnByField(QStringLiteral("DURUM"));
        GridColumn *kalan = grid->columnByField(QStringLiteral("KALAN"));
        QTEST(durum->Visible(), "durum");
        QTEST(durum->VisibleForCustomization(), "durum");
        QTEST(kalan->Visible(), "kalan");
        QTEST(kalan->VisibleForCustomization(), "kalan");
        QCOMPARE(kalan->Caption(), QStringLiteral("Kalan"));

        GridColumn *sec = grid->columnByField(QStringLiteral("SEC"));
        QCOMPARE(sec->Caption(), QStringLiteral("Seç"));
        QCOMPARE(sec->kind(), GridCellKind::CheckBox);
        QVERIFY(sec->Visible() && !sec->VisibleForCustomization());
        GridColumn *sirano = grid->columnByField(QStringLiteral("SIRANO"));
        QVERIFY(!sirano->Visible() && !sirano->VisibleForCustomization());
        GridColumn *marka = grid->columnByField(QStringLiteral("MARKA"));
        QVERIFY(!marka->Visible() && marka->VisibleForCustomization());
        QCOMPARE(grid->columnByField(QStringLiteral("STOKADI"))->Tag(), 3);
        QCOMPARE(grid->columnByField(QStringLiteral("BARKOD"))->Tag(), 2);
        QVERIFY(grid->autoRowHeight());
        QCOMPARE(grid->headerHeight(), 40);
        QVERIFY(grid->readOnly());
    }

    void loadShowsCountFooterAndZeroTotals()
    {
        showBasket();
        // The fixture's account 101 starts with three lines, hence 3=Sepet, loaded by exactly one
        // SepetVer2.
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("3=Sepet"));
        QCOMPARE(calls(QStringLiteral("SepetVer2")), 1);
        GridView *grid = m_tab->grid();
        const QList<QVariantList> lines = m_server->query(
            QStringLiteral("SELECT SUM(MIKTAR), SUM(NETTUTAR) FROM SEPET WHERE CARINO = 101"));
        // The VERILISTARIHI footer shows the line count. The MIKTAR footer shows the sum over all
        // lines, ticked or not.
        QCOMPARE(grid->footerText(grid->columnByField(QStringLiteral("VERILISTARIHI"))), QStringLiteral("3"));
        QCOMPARE(grid->footerText(grid->columnByField(QStringLiteral("MIKTAR"))),
                 QLocale().toString(lines[0][0].toDouble(), 'f', 2));
        // The NETTUTAR footer sums every line, while the totals labels below cover ticked lines
        // only. With nothing ticked, the footer is non-zero and the labels are 0,00.
        QVERIFY(grid->footerText(grid->columnByField(QStringLiteral("NETTUTAR"))) != QStringLiteral("0,00"));
        for (const char *name : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
            QCOMPARE(label(name), QStringLiteral("0,00"));
        QCOMPARE(m_tab->sepet().FieldByName(QStringLiteral("NETTUTAR"))->DisplayFormat(),
                 QStringLiteral("#,###,##0.00"));
    }

    void emptyBasketCaption()
    {
        m_server->query(QStringLiteral("DELETE FROM SEPET WHERE CARINO = 101"));
        showBasket();
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("0=Sepet"));
        QCOMPARE(label("geneltoplaml"), QStringLiteral("0,00"));
    }

    void warningRefetchedOnEachShow()
    {
        TSQLConnection &c = m_host->bagc;
        c.Open();
        QString expected;
        {
            TServerMethods1Client p(c);
            expected = p.CariVadeGunGecmismiBul(101);
        }
        c.Close();
        QVERIFY(!expected.isEmpty());
        // The count is read after the direct call above, which the server logs too, so only calls
        // made by the tab are counted.
        const int before = calls(QStringLiteral("CariVadeGunGecmismiBul"));
        showBasket();
        QTRY_COMPARE(label("lbluyarbakiye"), expected);
        QCOMPARE(calls(QStringLiteral("CariVadeGunGecmismiBul")), before + 1);

        m_host->tabs->setCurrentWidget(m_host->first);
        // The label is overwritten while the tab is hidden. Getting the server's text back proves
        // that the next show fetches the warning again instead of keeping the old text.
        m_host->sheet->findChild<QLabel *>(QStringLiteral("lbluyarbakiye"))->setText(QStringLiteral("ESKİ"));
        m_host->tabs->setCurrentWidget(m_host->sheet);
        QTRY_COMPARE(calls(QStringLiteral("CariVadeGunGecmismiBul")), before + 2);
        QTRY_COMPARE(label("lbluyarbakiye"), expected);
    }

    void selectAllAndNone_data()
    {
        QTest::addColumn<bool>("searchEnabled");
        QTest::newRow("search box enabled") << true;
        QTest::newRow("search box disabled") << false;
    }

    void selectAllAndNone()
    {
        QFETCH(bool, searchEnabled);
        showBasket();
        // The frame must be the active window for the focus checks after the click to hold.
        QApplication::setActiveWindow(&m_host->frame);
        m_host->araedit->setEnabled(searchEnabled);
        m_host->tabs->setCurrentWidget(m_host->sheet);
        m_tab->grid()->tableView()->setFocus();
        QTRY_VERIFY(m_tab->grid()->tableView()->hasFocus());
        const int before = calls(QStringLiteral("SepetSecimGuncelle"));

        button("Button4")->click();
        // One SepetSecimGuncelle per line (three lines, three calls), and no reload, as the
        // SepetVer2 count shows. aratoplaml then equals the server's SUM(TUTAR).
        QCOMPARE(calls(QStringLiteral("SepetSecimGuncelle")), before + 3);
        for (const QVariantList &line : serverBasket())
            QCOMPARE(line[1].toInt(), 1);
        const QList<QVariantList> sums = m_server->query(
            QStringLiteral("SELECT SUM(TUTAR), SUM(INDIRIMTUTAR) FROM SEPET WHERE CARINO = 101"));
        QCOMPARE(label("aratoplaml"), QLocale().toString(sums[0][0].toDouble(), 'f', 2));
        QVERIFY(label("geneltoplaml") != QStringLiteral("0,00"));
        QCOMPARE(calls(QStringLiteral("SepetVer2")), 1); // not reloaded
        // After ticking, focus moves to the enabled search box with its text selected. When the
        // box is disabled, focus stays in the grid.
        if (searchEnabled) {
            QVERIFY(m_host->araedit->hasFocus());
            QCOMPARE(m_host->araedit->selectedText(), QStringLiteral("YAG"));
        } else {
            QVERIFY(m_tab->grid()->tableView()->hasFocus());
        }

        button("Button5")->click();
        QCOMPARE(calls(QStringLiteral("SepetSecimGuncelle")), before + 6);
        for (const QVariantList &line : serverBasket())
            QCOMPARE(line[1].toInt(), 0);
        QCOMPARE(label("geneltoplaml"), QStringLiteral("0,00"));
    }

    void doubleClickOnSecTogglesLine()
    {
        showBasket();
        GridView *grid = m_tab->grid();
        QTableView *view = grid->tableView();
        const int secColumn = grid->indexOf(grid->columnByField(QStringLiteral("SEC")));
        const QModelIndex index = view->model()->index(0, secColumn);
        const QPoint at = view->visualRect(index).center();
        view->setCurrentIndex(index);
        // The focused record is kept so the test can check that the toggle and the totals pass
        // leave it unchanged.
        const int record = grid->focusedRecord();
        QVERIFY(record >= 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(grid->focusedRecord(), record); // the totals pass leaves the focus on the line
        const int sirano =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("SIRANO"))).toInt();
        QCOMPARE(m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("SEC"))).toInt(), 1);
        QCOMPARE(
            m_server->query(QStringLiteral("SELECT SEC FROM SEPET WHERE SIRANO = ?"), {sirano})[0][0].toInt(),
            1);
        const double tutar =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("TUTAR"))).toDouble();
        QCOMPARE(label("aratoplaml"), QLocale().toString(tutar, 'f', 2));
        // A double click on the SEC cell only toggles the tick: no detail window opens and no
        // reload happens.
        QVERIFY(m_detail.shown.isEmpty());
        QCOMPARE(calls(QStringLiteral("SepetVer2")), 1);

        // Waiting past the double-click interval keeps Qt from treating the next clicks as part of
        // the previous double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(
            m_server->query(QStringLiteral("SELECT SEC FROM SEPET WHERE SIRANO = ?"), {sirano})[0][0].toInt(),
            0);
        QCOMPARE(label("aratoplaml"), QStringLiteral("0,00"));
    }

    void doubleClickOnOtherCellEditsLine()
    {
        showBasket();
        GridView *grid = m_tab->grid();
        QTableView *view = grid->tableView();
        const int column = grid->indexOf(grid->columnByField(QStringLiteral("STOKADI")));
        const QPoint at = view->visualRect(view->model()->index(1, column)).center();
        view->setCurrentIndex(view->model()->index(1, column));
        const int record = grid->focusedRecord();
        const int sirano =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("SIRANO"))).toInt();
        const double miktar =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("MIKTAR"))).toDouble();
        m_detail.answer = DetayCevabi{QStringLiteral("7"), 1.0};
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_detail.shown.size(), 1);
        // The window receives the quantity cut to a whole number: a MIKTAR of 2.5 would be shown
        // as 2.
        QCOMPARE(m_detail.shown[0].adet, double(qlonglong(miktar)));
        // For the BAYI login the window gets fiyatDegisir false.
        QVERIFY(!m_detail.shown[0].fiyatDegisir);
        QCOMPARE(calls(QStringLiteral("SepetGuncelle2")), 1);
        QCOMPARE(m_server->query(QStringLiteral("SELECT MIKTAR FROM SEPET WHERE SIRANO = ?"), {sirano})[0][0]
                     .toDouble(),
                 7.0);
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("3=Sepet"));
    }

    void itemAlreadyInBasketEditsItsLine()
    {
        const QVariantList first = serverBasket().first();
        QVariantMap row = newStockRow();
        row["STOK_STOKNO"] = first[3];
        m_detail.answer = DetayCevabi{QStringLiteral("5"), 999.0};
        m_tab->katalogdanEkle(row, SepetKaynagi::StokListesi); // the basket was never loaded
        // katalogdanEkle finds the existing line even though the basket was never loaded, and
        // opens the window with that line's quantity.
        QCOMPARE(m_detail.shown.size(), 1);
        QCOMPARE(m_detail.shown[0].adet, first[2].toDouble());
        QCOMPARE(m_detail.shown[0].fiyatBasligi, QStringLiteral("Fiyat:"));
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), 0);
        QCOMPARE(calls(QStringLiteral("SepetGuncelle2")), 1);
        const QList<QVariantList> lines = serverBasket();
        QCOMPARE(lines.size(), 3);
        // Only the quantity changes, to 5. The 999 in the answer does not reach the server, as the
        // line comment below checks.
        QCOMPARE(lines.first()[2].toDouble(), 5.0);
        QCOMPARE(lines.first()[4].toDouble(), first[4].toDouble()); // the line's own price went back
    }

    void newItemIsAdded_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("priceSent");
        QTest::newRow("dealer") << QStringLiteral("BAYI") << 77.0 << false;
        QTest::newRow("manager types a price") << QStringLiteral("MUDUR") << 77.0 << true;
    }

    void newItemIsAdded()
    {
        QFETCH(QString, user);
        QFETCH(double, typed);
        login(user, 101);
        makeTab();
        const QVariantMap row = newStockRow();
        m_detail.answer = DetayCevabi{QStringLiteral("3"), typed};
        m_tab->katalogdanEkle(row, SepetKaynagi::StokListesi);
        QCOMPARE(m_detail.shown.size(), 1);
        QCOMPARE(m_detail.shown[0].stokno, row["STOK_STOKNO"].toInt());
        QCOMPARE(m_detail.shown[0].indirimBasligi, QStringLiteral("İndirim: %0"));
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), 1);
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("4=Sepet"));
        const QList<QVariantList> added = m_server->query(
            QStringLiteral("SELECT MIKTAR, BIRIMFIYAT FROM SEPET WHERE CARINO = 101 AND STOKNO = ?"),
            {row["STOK_STOKNO"]});
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0][0].toDouble(), 3.0);
        QFETCH(bool, priceSent);
        // For BAYI the typed 77 is ignored and BIRIMFIYAT is the row's FIYAT. For MUDUR the line
        // gets the typed 77.
        QCOMPARE(added[0][1].toDouble(), priceSent ? typed : row["FIYAT"].toDouble());
    }

    void cancelledDetailSendsNothing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new item") << false;
        QTest::newRow("item in the basket") << true;
    }

    void cancelledDetailSendsNothing()
    {
        QFETCH(bool, existing);
        QVariantMap row = newStockRow();
        if (existing)
            row["STOK_STOKNO"] = serverBasket().first()[3];
        const QList<QVariantList> before = serverBasket();
        // No answer stands for a cancelled window. Neither the add nor the update call may follow,
        // and the server's basket must stay exactly as it was.
        m_detail.answer.reset();
        m_tab->katalogdanEkle(row, SepetKaynagi::Yeniler);
        QCOMPARE(m_detail.shown.size(), 1);
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), 0);
        QCOMPARE(calls(QStringLiteral("SepetGuncelle2")), 0);
        QCOMPARE(serverBasket(), before);
    }

    void quantityNotANumberSendsNothing()
    {
        m_detail.answer = DetayCevabi{QStringLiteral("üç"), 0.0};
        // A quantity text that does not parse as a number throws EConvertError out of
        // katalogdanEkle, before any add call reaches the server.
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 m_tab->katalogdanEkle(newStockRow(), SepetKaynagi::StokListesi));
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), 0);
    }

    // A tick by double click: while its call waits the window goes on, and a reload asked before the
    // tick was stored lands meanwhile. The line and the totals end as the server has them.
    void tickSurvivesAReloadMeanwhile()
    {
        ScriptedServer proxy;
        proxy.forwardTo(m_server->host().toStdString(), m_server->port());
        auto before = std::make_shared<std::string>();
        // The first SepetVer2 answer (the initial load) is kept, and every later one is replaced
        // with it. The reload during the tick therefore returns the lines as they were before the
        // tick.
        proxy.corrupt(ScriptedServer::methodPath("SepetVer2"), [before](ScriptedServer::Answer &a) {
            if (before->empty())
                *before = a.body; // the basket as it was before the tick
            else
                a.body = *before;
        });
        // Delaying the tick's call by 300 ms leaves room for the 100 ms timer to fire while the
        // call is still waiting.
        proxy.corrupt(ScriptedServer::methodPath("SepetSecimGuncelle"),
                      [](ScriptedServer::Answer &a) { a.delayMs = 300; });
        // From here on, every call of the tab goes through the proxy.
        m_host->bagc.setPort(proxy.port());
        showBasket();
        GridView *grid = m_tab->grid();
        GridColumn *sec = grid->columnByField(QStringLiteral("SEC"));
        const int record = 0;
        const int sirano =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("SIRANO"))).toInt();
        const int was =
            m_tab->sepet().value(record, m_tab->sepet().fieldIndex(QStringLiteral("SEC"))).toInt();
        const QString totalBefore = label("geneltoplaml");
        grid->tableView()->setCurrentIndex(grid->tableView()->model()->index(record, grid->indexOf(sec)));
        // The timer is armed before the double click, so its reload starts while the tick's call
        // is still blocking.
        QTimer::singleShot(100, m_tab.get(), [this] { m_tab->SepetGetir(); });
        m_tab->cxGridDBTableView1DblClick(record, sec);

        // Two loads in all: the one on show and the one from the timer.
        QCOMPARE(proxy.requestsTo(ScriptedServer::methodPath("SepetVer2")).size(), size_t(2));
        const int onServer =
            m_server->query(QStringLiteral("SELECT SEC FROM SEPET WHERE SIRANO = ?"), {sirano})[0][0].toInt();
        QCOMPARE(onServer, 1 - was);
        QVERIFY(m_tab->sepet().Locate(QStringLiteral("SIRANO"), sirano));
        // Even though the reload brought the pre-tick body, the local SEC must equal the server's
        // value, and the totals must have moved.
        QCOMPARE(m_tab->sepet().FieldByName(QStringLiteral("SEC"))->AsInteger(), onServer);
        QVERIFY(label("geneltoplaml") != totalBefore);
    }

    // The add path without the tab or any window: the quick order and the re-order use it so.
    void controllerAddsWithoutAWindow()
    {
        // Without the tab, nothing else on the host reacts to the basket, so any change seen comes
        // from the controller alone.
        m_tab.reset();
        BasketController basket(*m_host);
        // The two explicit load() calls give 2 signals, so neither addLine call emits loaded.
        QSignalSpy loaded(&basket, &BasketController::loaded);
        const QVariantMap row = newStockRow();
        const int stokno = row["STOK_STOKNO"].toInt();
        QVERIFY(basket.load());
        QCOMPARE(basket.quantityOf(stokno), 0.0);
        for (const double quantity : {2.0, 5.0}) {
            const CallResult<int> added = basket.addLine(row, quantity, row["FIYAT"].toDouble());
            QVERIFY(added.ok());
            QCOMPARE(added.value, 1);
        }
        QVERIFY(basket.load());
        QCOMPARE(loaded.count(), 2);
        // One line per stock: the second add went to the first one's line.
        QCOMPARE(basket.quantityOf(stokno), 7.0);
        const QList<QVariantList> lines = m_server->query(
            QStringLiteral("SELECT MIKTAR FROM SEPET WHERE CARINO = 101 AND STOKNO = ?"), {stokno});
        // 2 + 5 = 7 on a single row, although SepetEkle2 was called twice.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][0].toDouble(), 7.0);
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), 2);
    }

    void realDetailWindow_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("source"); // SepetKaynagi
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("priceCaption");
        QTest::addColumn<QString>("discountCaption");
        QTest::addColumn<bool>("priceEditable");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("stock list, dealer") << QStringLiteral("BAYI") << 0 << 0 << QStringLiteral("Fiyat:")
                                            << QStringLiteral("İndirim: %0") << false << true;
        QTest::newRow("stock list campaign row, staff")
            << QStringLiteral("MUDUR") << 0 << 1 << QStringLiteral("Kampanyalı Fiyat:")
            << QStringLiteral("Kampanyalı 0") << true << true;
        QTest::newRow("new stock, staff") << QStringLiteral("MUDUR") << 1 << 0 << QStringLiteral("Fiyat:")
                                          << QStringLiteral("İndirim:  % 0") << true << true;
        QTest::newRow("campaign list, staff, Vazgeç")
            << QStringLiteral("MUDUR") << 2 << 0 << QStringLiteral("Kampanyalı Fiyat:")
            << QStringLiteral("Kampanyalı 0") << false << false;
    }

    void realDetailWindow()
    {
        QFETCH(QString, user);
        QFETCH(int, source);
        QFETCH(int, k);
        QFETCH(bool, confirm);
        // BAYI keeps the account from its own record; the staff logins are moved to account 101.
        login(user, user == QStringLiteral("BAYI") ? 0 : 101);
        makeTab();
        // An empty function makes the tab open its real stock window, which DialogHelper then
        // drives. The fake is put back afterwards, at the setDetayPenceresi call below.
        m_tab->setDetayPenceresi({});
        QVariantMap row = newStockRow();
        row["K"] = k;
        DialogHelper dialogs;
        QString seen;
        // The handler returns a description of the first thing that differs from the data row, or
        // an empty string when all matched. It then either cancels or sets the quantity to 3 and
        // confirms.
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<Tstokayarinti *>(dialog);
            if (!w)
                return QStringLiteral("not the stock detail window");
            // QFETCH works inside the lambda because the lambda runs during the test function,
            // while its data row is current.
            QFETCH(QString, priceCaption);
            QFETCH(QString, discountCaption);
            QFETCH(bool, priceEditable);
            if (w->Label2->text() != priceCaption || w->indirimoran->text() != discountCaption)
                return w->Label2->text() + QLatin1Char('|') + w->indirimoran->text();
            // isReadOnly equal to priceEditable means the price box is in the opposite state of
            // what the row expects.
            if (w->birimfiyat->isReadOnly() == priceEditable)
                return QStringLiteral("price editable: %1").arg(!w->birimfiyat->isReadOnly());
            if (w->barkod->text() != row["BARKOD"].toString() || w->adet->value() != 1)
                return QStringLiteral("labels or quantity");
            if (!confirm) {
                // The data row labelled Vazgeç expects this button to close the window without an
                // add.
                w->ParcaliTus2->click();
                return QString();
            }
            w->adet->setValue(3);
            w->ParcaliTus1->click();
            return QString();
        });
        m_tab->katalogdanEkle(row, SepetKaynagi(source));
        m_tab->setDetayPenceresi(fakeDetail());
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(dialogs.dialogCount(), 1);
        const QList<QVariantList> added =
            m_server->query(QStringLiteral("SELECT MIKTAR FROM SEPET WHERE CARINO = 101 AND STOKNO = ?"),
                            {row["STOK_STOKNO"]});
        QCOMPARE(added.size(), confirm ? 1 : 0);
        QCOMPARE(calls(QStringLiteral("SepetEkle2")), confirm ? 1 : 0);
        if (confirm)
            QCOMPARE(added[0][0].toDouble(), 3.0);
    }

    void typedPriceIsTheAmountShown_data()
    {
        QTest::addColumn<int>("source"); // SepetKaynagi
        QTest::newRow("stock list") << 0;
        QTest::newRow("new stock") << 1;
    }

    // Sales staff type their own unit price: the amounts shown are those the server books.
    void typedPriceIsTheAmountShown()
    {
        QFETCH(int, source);
        login(QStringLiteral("MUDUR"), 101);
        makeTab();
        m_tab->setDetayPenceresi({});
        QVariantMap row = newStockRow();
        const double kdv = row["KDV"].toDouble();
        // With discounts of 10 and 5, NETFIYAT = FIYAT × 0.9 × 0.95, and KDVDAHIL adds KDV percent
        // on top. The row is thus consistent before the price is retyped.
        row["IND1"] = 10.0;
        row["IND2"] = 5.0;
        row["NETFIYAT"] = Yuvarla(row["FIYAT"].toDouble() * 0.9 * 0.95);
        row["KDVDAHIL"] = Yuvarla(row["NETFIYAT"].toDouble() * (kdv / 100 + 1));
        QStringList shown;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *w = qobject_cast<Tstokayarinti *>(dialog);
            if (!w)
                return QStringLiteral("not the stock detail window");
            w->birimfiyat->setFocus();
            // Ctrl+A selects the box's current text, so the typed digits replace it instead of
            // being appended.
            QTest::keyClick(w->birimfiyat, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->birimfiyat, QStringLiteral("500"));
            w->adet->setFocus();
            QTest::keyClick(w->adet, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->adet, QStringLiteral("3"));
            // The amounts are read before Return, which closes the window.
            shown << w->indtutar->text() << w->kdvdahiltutar->text() << w->geneltutar->text();
            QTest::keyClick(w->adet, Qt::Key_Return);
            return QString();
        });
        m_tab->katalogdanEkle(row, SepetKaynagi(source));
        m_tab->setDetayPenceresi(fakeDetail());
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const QList<QVariantList> line = m_server->query(
            QStringLiteral("SELECT BIRIMFIYAT, NETBIRIMFIYAT, MIKTAR, NETTUTAR + VERGITUTARI FROM SEPET "
                           "WHERE CARINO = 101 AND STOKNO = ?"),
            {row["STOK_STOKNO"]});
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0][0].toDouble(), 500.0);
        QCOMPARE(line[0][2].toDouble(), 3.0);
        const double net = line[0][1].toDouble();
        // The typed 500 is discounted the same way: 500 × 0.9 × 0.95 = 427.5.
        QCOMPARE(net, Yuvarla(500 * 0.9 * 0.95));
        // With KDV 20, for example, kdvli = 427.50 × 1.2 = 513.00, and three units come to
        // 1.539,00. The window must show exactly these three figures.
        const double kdvli = Yuvarla(net * (kdv / 100 + 1));
        QCOMPARE(shown, (QStringList{FormatFloat(QStringLiteral("#,###,##0.00"), net),
                                     FormatFloat(QStringLiteral("#,###,##0.00"), kdvli),
                                     FormatFloat(QStringLiteral("#,###,##0.00"), Yuvarla(3 * kdvli))}));
        // What the window showed as the line's amount is what the line costs with its VAT.
        QVERIFY(qAbs(line[0][3].toDouble() - Yuvarla(3 * kdvli)) < 0.015);
    }

    void deleteAllOnEmptyOrUnloadedAsksNothing()
    {
        DialogHelper dialogs;
        // Neither call may open a dialog: an unloaded basket and a loaded empty one are both
        // skipped.
        m_tab->HepsiniSil1Click(); // not loaded
        m_server->query(QStringLiteral("DELETE FROM SEPET WHERE CARINO = 101"));
        showBasket();
        m_tab->HepsiniSil1Click(); // loaded, empty
        QTest::qWait(100);
        QCOMPARE(dialogs.dialogCount(), 0);
        QCOMPARE(calls(QStringLiteral("SepetHepsiniSil")), 0);
    }

    void deleteAllQuestion_data()
    {
        QTest::addColumn<int>("answer"); // 0 close box, 1 No, 2 Esc, 3 Yes
        QTest::addColumn<bool>("deleted");
        QTest::newRow("close box") << 0 << false;
        QTest::newRow("Hayır") << 1 << false;
        QTest::newRow("Esc") << 2 << false;
        QTest::newRow("Evet") << 3 << true;
    }

    void deleteAllQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        showBasket();
        DialogHelper dialogs;
        // Each case answers the question differently. Only the last also answers the follow-up
        // message, which only a deletion produces.
        switch (answer) {
        case 0:
            dialogs.closeOnNext();
            break;
        case 1:
            dialogs.pressOnNext(QStringLiteral("Hayır"));
            break;
        case 2:
            dialogs.escapeOnNext();
            break;
        default:
            dialogs.pressOnNext(QStringLiteral("Evet"));
            // The message is checked while the caption still reads 3=Sepet: delete-all shows its
            // message first and reloads afterwards.
            dialogs.interactOnNext([this](QWidget *dialog) {
                // The message comes before the reload.
                if (m_host->tabCaption(m_host->sheet) != QStringLiteral("3=Sepet"))
                    return QStringLiteral("reloaded before the message");
                for (QPushButton *b : dialog->findChildren<QPushButton *>())
                    if (b->text() == kTamam)
                        b->click();
                return QString();
            });
        }
        // Action 4 is Hepsini Sil, because the separators take indices 1 and 3.
        m_host->popup->actions().at(4)->trigger();
        QVERIFY(dialogs.waitForDialogs(deleted ? 2 : 1));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const auto records = dialogs.records();
        // The question's text ends in a space, and the default focus is on Hayır.
        QCOMPARE(records[0].text, QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "));
        QCOMPARE(records[0].focusButton, QStringLiteral("Hayır"));
        QCOMPARE(calls(QStringLiteral("SepetHepsiniSil")), deleted ? 1 : 0);
        QCOMPARE(serverBasket().size(), deleted ? 0 : 3);
        QCOMPARE(m_host->tabCaption(m_host->sheet),
                 deleted ? QStringLiteral("0=Sepet") : QStringLiteral("3=Sepet"));
        if (deleted)
            QCOMPARE(records[1].text, QStringLiteral("Sepet Silindi !"));
    }

    void deleteLineReloadsBeforeMessage()
    {
        showBasket();
        GridView *grid = m_tab->grid();
        grid->setFocusedRecord(1);
        const int sirano =
            m_tab->sepet().value(1, m_tab->sepet().fieldIndex(QStringLiteral("SIRANO"))).toInt();
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Evet"));
        QString captionAtMessage;
        dialogs.interactOnNext([&](QWidget *dialog) {
            // Unlike delete-all, deleting a line reloads before its message, so the caption
            // already reads 2=Sepet here.
            captionAtMessage = m_host->tabCaption(m_host->sheet);
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == kTamam)
                    b->click();
            return QString();
        });
        m_host->popup->actions().at(2)->trigger();
        QVERIFY(dialogs.waitForDialogs(2));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(dialogs.records()[0].text, QStringLiteral("Satırı silmek istiyor musunuz "));
        QCOMPARE(dialogs.records()[0].focusButton, QStringLiteral("Hayır"));
        QCOMPARE(dialogs.records()[1].text, QStringLiteral("Satır silindi !"));
        QCOMPARE(captionAtMessage, QStringLiteral("2=Sepet"));
        QVERIFY(m_server->query(QStringLiteral("SELECT 1 FROM SEPET WHERE SIRANO = ?"), {sirano}).isEmpty());
        const QList<QVariantList> logged =
            m_server->query(QStringLiteral("SELECT ACIKLAMA FROM SEPETSILINEN WHERE SIRANO = ?"), {sirano});
        QCOMPARE(logged.size(), 1);
        // The deleted line is logged in SEPETSILINEN with an ACIKLAMA that contains a hyphen.
        QVERIFY(logged[0][0].toString().contains(QLatin1Char('-')));
    }

    void unreachableServerKeepsBasketAndTicks()
    {
        showBasket();
        m_host->bagc.setPort(1); // nothing listens there
        DialogHelper dialogs;
        // Four OK presses are queued: three for the ticks, one per line, and one for the failed
        // reload below.
        for (int i = 0; i < 4; ++i)
            dialogs.pressOnNext(kTamam);
        button("Button4")->click(); // one connection message per line, the local ticks stay
        QVERIFY(dialogs.waitForDialogs(3));
        for (const DialogHelper::Record &r : dialogs.records())
            QCOMPARE(r.text, BaglantiHatasi);
        // The local ticks and totals stay, while every server row keeps SEC 0.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(m_tab->sepet().value(row, m_tab->sepet().fieldIndex(QStringLiteral("SEC"))).toInt(), 1);
        QVERIFY(label("geneltoplaml") != QStringLiteral("0,00"));
        for (const QVariantList &line : serverBasket())
            QCOMPARE(line[1].toInt(), 0);

        m_tab->SepetGetir(); // the old basket stays on screen
        QVERIFY(dialogs.waitForDialogs(4));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        // The failed reload leaves the three old lines and the caption as they were.
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("3=Sepet"));
        QCOMPARE(m_tab->sepet().RecordCount(), 3);
    }

    void excelKaydet()
    {
        showBasket();
        QTemporaryDir dir;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files)
                return QStringLiteral("not a file dialog");
            // Either an exact "Excel (*.xls*)" entry or any filter containing *.xls* is accepted.
            // Otherwise, the filters are reported as the problem.
            if (!files->nameFilters().contains(QStringLiteral("Excel (*.xls*)")) &&
                !files->nameFilters().join(QString()).contains(QStringLiteral("*.xls*")))
                return files->nameFilters().join(QLatin1Char(';'));
            auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return QStringLiteral("no file name box");
            files->setDirectory(dir.path());
            QTest::keyClicks(edit, QStringLiteral("sepet.xlsx"));
            QTest::keyClick(edit, Qt::Key_Return);
            return QString();
        });
        button("Button2")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        // The test expects sepet.xls on disk, although sepet.xlsx was typed.
        const QString written = dir.filePath(QStringLiteral("sepet.xls"));
        QVERIFY(QFile::exists(written));
        const FreeXlSheet sheet = FreeXlSheet::read(written);
        QVERIFY(sheet.rows >= 4u); // captions, the three lines (and the footer)
        const QList<QVariantList> barkods =
            m_server->query(QStringLiteral("SELECT s.BARKOD FROM SEPET b JOIN STOK s ON s.STOKNO = b.STOKNO "
                                           "WHERE b.CARINO = 101 ORDER BY b.SIRANO"));
        // Row 0 holds the captions. Column 0 is Seç, so the Barkod column must come after it, and
        // rows 1 to 3 follow SIRANO order.
        const int barkodColumn = int(sheet.cells.value(0).indexOf(QVariant(QStringLiteral("Barkod"))));
        QVERIFY(barkodColumn > 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sheet.at(i + 1, barkodColumn).toString(), barkods[i][0].toString());
        QStringList captions;
        for (const QVariant &v : sheet.cells.value(0))
            captions << v.toString();
        QCOMPARE(captions.first(), QStringLiteral("Seç"));
        QVERIFY(captions.contains(QStringLiteral("Stok Açıklama")));
        QVERIFY(captions.contains(QStringLiteral("Net Tutar")));
        QVERIFY(!captions.contains(QStringLiteral("SIRANO")));
        QVERIFY(!captions.contains(QStringLiteral("Durum"))); // dealer: hidden for type 3
    }

    void sendWithoutTickedLineWarns()
    {
        showBasket();
        DialogHelper dialogs;
        dialogs.pressOnNext(kTamam);
        QTest::keyClick(m_tab->grid()->tableView(), Qt::Key_Return); // Enter reaches "Gönder"
        QVERIFY(dialogs.waitForDialogs(1));
        // The extra wait lets a second, unexpected dialog show up before the count is checked.
        QTest::qWait(100);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records()[0].text, QStringLiteral("Gönderilecek Parça Yok "));
        QCOMPARE(dialogs.records()[0].title, TMesajDialog::kindTitle(mtWarning));
        QCOMPARE(calls(QStringLiteral("SiparisKaydet")), 0);
    }

    // The order's answer is lost after the server stored it, and the basket cannot be reloaded at
    // once: the next "Gönder" only brings the server's basket, it sends nothing.
    void lostOrderAnswerIsNeverSentTwice()
    {
        ScriptedServer proxy;
        proxy.forwardTo(m_server->host().toStdString(), m_server->port());
        // Shared with the proxy's handlers through a shared_ptr, which keeps it alive as long as
        // they are. The test sets it back to false before the second send.
        auto down = std::make_shared<std::atomic<bool>>(false);
        // The order is stored on the server first; only its answer is cut short, so the client
        // cannot read it.
        proxy.corrupt(ScriptedServer::methodPath("SiparisKaydet"), [down](ScriptedServer::Answer &a) {
            *down = true;
            a.body = "{\"result\":";
        });
        // The reload fails too (a kept-alive socket needs no handshake, so the call itself fails).
        proxy.corrupt(ScriptedServer::methodPath("SepetVer2"), [down](ScriptedServer::Answer &a) {
            // While the flag is set, every reload answers 503 with an error body, whose message
            // the click later rethrows.
            if (*down) {
                a.status = 503;
                a.body = R"({"error":"Sunucu bakımda"})";
            }
        });
        // All calls go through the proxy, so its rewrites apply to the tab's traffic.
        m_host->bagc.setPort(proxy.port());
        showBasket();
        GridView *grid = m_tab->grid();
        const int secColumn = grid->indexOf(grid->columnByField(QStringLiteral("SEC")));
        grid->tableView()->setCurrentIndex(grid->tableView()->model()->index(0, secColumn));
        m_host->popup->actions().at(0)->trigger(); // ticks the first line
        QCOMPARE(serverBasket()[0][1].toInt(), 1);
        note()->setPlainText(QStringLiteral("acil"));
        const int ordersBefore =
            m_server->query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"))[0][0].toInt();

        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Evet"));
        dialogs.pressOnNext(kTamam);
        // The reload's error goes on to the application's default error display.
        QString reloadError;
        // The reload's failure escapes the button's click as an Exception, which is caught here to
        // read its message.
        try {
            button("Button1")->click();
        } catch (const Exception &error) {
            reloadError = error.Message();
        }
        QCOMPARE(reloadError, QStringLiteral("Sunucu bakımda"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(dialogs.dialogCount(), 2);
        QCOMPARE(dialogs.records()[1].text, QStringLiteral("Sipariş Göndermede Hata"));
        const int orders = m_server->query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"))[0][0].toInt();
        QCOMPARE(orders, ordersBefore + 1); // the server did store it
        QCOMPARE(note()->toPlainText(), QStringLiteral("acil"));
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("3=Sepet")); // still the old lines

        *down = false;
        // The second send only reloads. The order already stored on the server has removed the
        // ticked line, so nothing is confirmed or sent again.
        button("Button1")->click();
        QTest::qWait(50);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(dialogs.dialogCount(), 2); // no confirmation: nothing is sent
        QCOMPARE(proxy.requestsTo(ScriptedServer::methodPath("SiparisKaydet")).size(), size_t(1));
        QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("2=Sepet"));
        QCOMPARE(m_tab->sepet().RecordCount(), int(serverBasket().size()));
        // No line is ticked after the reload, and the note is kept.
        QVERIFY(!SecimVarMi(m_tab->sepet()));
        QCOMPARE(note()->toPlainText(), QStringLiteral("acil"));
    }

    void sendOrder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("serverRefuses");
        QTest::newRow("Evet") << QStringLiteral("Evet") << false;
        QTest::newRow("Hayır") << QStringLiteral("Hayır") << false;
        QTest::newRow("server refuses") << QStringLiteral("Evet") << true;
    }

    void sendOrder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, serverRefuses);
        showBasket();
        QTRY_VERIFY(!label("lbluyarbakiye").isEmpty());
        const QString warning = label("lbluyarbakiye");
        GridView *grid = m_tab->grid();
        const int secColumn = grid->indexOf(grid->columnByField(QStringLiteral("SEC")));
        grid->tableView()->setCurrentIndex(grid->tableView()->model()->index(0, secColumn));
        m_host->popup->actions().at(0)->trigger(); // "Satır Değiştir" on the "Seç" cell ticks
        QVERIFY(m_detail.shown.isEmpty());
        QCOMPARE(serverBasket()[0][1].toInt(), 1);
        // Unticking on the server after the local tick makes the server refuse the order, while
        // the tab still believes a line is ticked.
        if (serverRefuses)
            tickOnServer(0);
        note()->setPlainText(QStringLiteral("ilk satır\nikinci satır"));
        const int ordersBefore =
            m_server->query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"))[0][0].toInt();

        DialogHelper dialogs;
        dialogs.pressOnNext(answer);
        // Only a confirmed order produces a second message, so OK is queued only for Evet.
        if (answer == QStringLiteral("Evet"))
            dialogs.pressOnNext(kTamam);
        button("Button1")->click();
        QVERIFY(dialogs.waitForDialogs(answer == QStringLiteral("Evet") ? 2 : 1));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const DialogHelper::Record onay = dialogs.records()[0];
        QCOMPARE(onay.title, QStringLiteral("Sipariş Onay"));
        const TSonucBilgisi &s = m_host->sbilgi;
        // The summary carries the note with its \n turned into \r\n. The order's stored note uses
        // the same form.
        QVERIFY(onay.text.contains(
            SiparisOzeti(s.ADI(), s.CariAdi(), QStringLiteral("ilk satır\r\nikinci satır"))));
        QVERIFY(onay.text.contains(warning));
        QVERIFY(
            onay.text.contains(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?")));
        // The buttons come in this order, with a 16 px bold text font.
        QCOMPARE(onay.buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
        QCOMPARE(onay.textFont.pixelSize(), 16);
        QVERIFY(onay.textFont.bold());

        const int orders = m_server->query(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"))[0][0].toInt();
        // A refusal and a cancel both leave the note and the order count untouched. Only a success
        // clears the note and drops the sent line, giving 2=Sepet.
        if (answer == QStringLiteral("Hayır")) {
            QCOMPARE(calls(QStringLiteral("SiparisKaydet")), 0);
            QCOMPARE(note()->toPlainText(), QStringLiteral("ilk satır\nikinci satır"));
            QCOMPARE(orders, ordersBefore);
        } else if (serverRefuses) {
            QCOMPARE(dialogs.records()[1].text, QStringLiteral("Sipariş Göndermede Hata"));
            QCOMPARE(dialogs.records()[1].title, TMesajDialog::kindTitle(mtError));
            QCOMPARE(note()->toPlainText(), QStringLiteral("ilk satır\nikinci satır"));
            QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("3=Sepet"));
            QCOMPARE(orders, ordersBefore);
        } else {
            QCOMPARE(dialogs.records()[1].text, QStringLiteral("Siparişiniz Gönderildi !"));
            QVERIFY(note()->toPlainText().isEmpty());
            QCOMPARE(m_host->tabCaption(m_host->sheet), QStringLiteral("2=Sepet"));
            QCOMPARE(orders, ordersBefore + 1);
            const QList<QVariantList> order = m_server->query(QStringLiteral(
                "SELECT VERENINNOTU, TESLIMID, KARGOID FROM SIPARIS ORDER BY IDNO DESC LIMIT 1"));
            QCOMPARE(order[0][0].toString(), QStringLiteral("ilk satır\r\nikinci satır"));
            QCOMPARE(order[0][1].toInt(), 1);
            QCOMPARE(order[0][2].toInt(), 1);
        }
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need. The .moc include brings in
// the Q_OBJECT code for this class, which is defined in a .cpp file.
QTEST_MAIN(BasketTabTest)
#include "tst_baskettab.moc"
