/*
 * Exercises the StokListesi stock search tab inside a TestHost window. For each test, init builds
 * the host, a busy indicator and a menu whose S2 and S3 actions are wired to the tab's slots. It
 * also records the basket offers and wires Return in the search edit to araeditEnter. Cleanup
 * destroys the tab before the host. Most tests point the host's connection at a ScriptedServer
 * that answers StokAraGetir with table JSON. They start a search, wait for the aramaBitti signal,
 * whose first argument tells success, and then check the request body, the tab caption "n=Stok
 * Listesi", the grid, the search edit and any message boxes. A few tests use AppServerFixture as a
 * real data source.
 */
#include "catalogue/aramafiltresi.h"
#include "catalogue/fiyatbilgisi.h"
#include "catalogue/katalogkolonlari.h"
#include "catalogue/stoklistesi.h"
#include "core/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "server/proxim.h"
#include "tests/catalogue/testhost.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// These are the columns of the canned search result, as name and type code pairs. stockRow must
// list its values in this same order, because tableJson takes rows[r][c] by column position.
const std::vector<std::pair<std::string, int>> kColumns = {
    {"STOK_STOKNO", 6}, {"BARKOD", 26},  {"ADI", 26},     {"OEM1", 26}, {"LISTEFIYAT1", 7},
    {"KAMPFIYAT", 7},   {"NETFIYAT", 7}, {"KDVDAHIL", 7}, {"IND1", 7},  {"DURUM", 6}};

// Returns one row as JSON value texts in kColumns order. Strings are quoted, while numbers go
// through std::to_string, so 1250 becomes "1250.000000". ADI, OEM1, IND1 (10) and DURUM (1) are
// the same in every row.
std::vector<std::string> stockRow(int stokno, const char *barkod, double liste, double kamp, double net,
                                  double kdvli)
{
    return {std::to_string(stokno),
            std::string("\"") + barkod + "\"",
            "\"FILTRE\"",
            "\"OE-1\"",
            std::to_string(liste),
            std::to_string(kamp),
            std::to_string(net),
            std::to_string(kdvli),
            "10",
            "1"};
}

std::string twoRows()
{
    // Stock 11 has no campaign (KAMPFIYAT 0), and stock 12 has a campaign price of 1500. Tests
    // that count price-cell lines depend on this difference.
    return resultOf(tableJson(kColumns, {stockRow(11, "AB-11", 1250, 0, 937.5, 1125),
                                         stockRow(12, "AB-12", 2000, 1500, 1200, 1440)}));
}

// Every search request and canned answer is matched on this method path.
const std::string kSearchPath = ScriptedServer::methodPath("StokAraGetir");

// Sends a press and a release event for each character, with only its text and key code 0. The key
// handling of the search edit therefore sees every character, unlike setText, which bypasses it.
void typeInto(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace

class TestStokListesi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        setRetryWait([](int) {});
    }

    void init()
    {
        // Each test gets a fresh host, so captions, the active tab and the search edit start the
        // same every time.
        m_host = std::make_unique<TestHost>();
        // The busy indicator and the menu are parented to the host window. They are deleted with
        // it when cleanup resets m_host, and the raw pointers are not owned here.
        m_busy = new BusyIndicator(m_host->window());
        m_menu = new QMenu(m_host->window());
        for (const char *name : {"S2", "S3"}) {
            // Each action gets an object name equal to its text, because the connections below
            // find the actions by object name.
            auto *action = m_menu->addAction(QLatin1String(name));
            action->setObjectName(QLatin1String(name));
        }
        // The tab is given the host, its "sstoklistesi" sheet, the indicator and the menu. It must
        // be destroyed before the host, which cleanup ensures.
        m_tab = std::make_unique<StokListesi>(*m_host, m_host->sheet("sstoklistesi"), m_busy, m_menu);
        // The items as the program shell connects them.
        QObject::connect(m_menu->findChild<QAction *>("S2"), &QAction::triggered, m_tab.get(),
                         &StokListesi::cxGrid1DBTableView1DblClick);
        // S3 goes to S3Click, which the double-click test expects to emit siparisleriGosterIstendi
        // for the current row.
        QObject::connect(m_menu->findChild<QAction *>("S3"), &QAction::triggered, m_tab.get(),
                         &StokListesi::S3Click);
        m_host->takeOffers(m_tab.get());
        // Only this connection makes Return in the search edit start a search. Tests that call
        // araeditEnter directly do not depend on it.
        QObject::connect(m_host->araedit, &QLineEdit::returnPressed, m_tab.get(), &StokListesi::araeditEnter);
        m_host->window()->show();
    }

    void cleanup()
    {
        // Resetting the tab first keeps it from outliving the host and sheet it was built on.
        m_tab.reset();
        m_host.reset();
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Typed Turkish letters become unaccented capitals, so "şirket" turns into "SIRKET". Both
        // the dotless ı and the dotted İ map to a plain I, and other characters are only
        // upper-cased.
        QTest::newRow("şirket") << QStringLiteral("şirket") << QStringLiteral("SIRKET");
        QTest::newRow("dotless ı") << QStringLiteral("ı") << QStringLiteral("I");
        QTest::newRow("dotted İ") << QStringLiteral("İ") << QStringLiteral("I");
        QTest::newRow("small letters") << QStringLiteral("ğüşöç") << QStringLiteral("GUSOC");
        QTest::newRow("capitals") << QStringLiteral("ĞÜŞİÖÇ") << QStringLiteral("GUSIOC");
        QTest::newRow("others pass") << QStringLiteral("ab-12 x") << QStringLiteral("AB-12 X");
    }

    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        typeInto(m_host->araedit, typed);
        QCOMPARE(m_host->araedit->text(), shown);
    }

    void pastedTextIsNotConverted()
    {
        // Text set without key events keeps its accents in the edit. AramaMetni, called directly,
        // still produces the converted form.
        m_host->araedit->setText(QStringLiteral("şirket"));
        QCOMPARE(m_host->araedit->text(), QStringLiteral("şirket"));
        QCOMPARE(AramaMetni(QStringLiteral("şirket")), QStringLiteral("SIRKET"));
    }

    void typedTextIsSearchedAsShown()
    {
        ScriptedServer server;
        server.answer(kSearchPath, {200, twoRows()});
        m_host->bagc.setPort(server.port());
        // The customer number set here must appear in the request as "FCARINO":101.
        m_host->sbilgi.setCARINO(101);
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        typeInto(m_host->araedit, QStringLiteral("şirket"));
        QTest::keyClick(m_host->araedit, Qt::Key_Return);
        // aramaBitti arrives after the reply is loaded, and true marks a successful search.
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().toBool(), true);
        const auto calls = server.requestsTo(kSearchPath);
        QCOMPARE(calls.size(), size_t(1));
        QVERIFY2(calls[0].body.find("\"SIRKET\"") != std::string::npos, calls[0].body.c_str());
        QVERIFY(calls[0].body.find("\"FCARINO\":101") != std::string::npos);
        // With two rows the caption becomes "2=Stok Listesi" and the tab is brought to the front.
        QCOMPARE(m_host->tabCaption(m_tab->tabSheet()), QStringLiteral("2=Stok Listesi"));
        QCOMPARE(m_tab->cxGrid1DBTableView1()->shownRecordCount(), 2);
        QCOMPARE(m_host->activeTab(), m_tab->tabSheet());
        // After the search the edit is enabled again with its whole text selected, so the next
        // typing replaces it, and the busy indicator has stopped.
        QVERIFY(m_host->araedit->isEnabled());
        QCOMPARE(m_host->araedit->selectedText(), QStringLiteral("SIRKET"));
        QVERIFY(!m_busy->isAnimating());
        // The money format came with the result.
        GridView *grid = m_tab->cxGrid1DBTableView1();
        // LISTEFIYAT1 1250 is shown as "1.250,00".
        QCOMPARE(grid->displayText(grid->columnByField("LISTEFIYAT1"), 0), QStringLiteral("1.250,00"));
    }

    void shortText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // "  A  " trimmed holds one letter and is rejected, and an empty text is rejected too. "
        // AB  C " passes and is sent unchanged with its blanks, so trimming applies only to the
        // length check.
        QTest::newRow("one letter between blanks") << QStringLiteral("  A  ") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("two letters") << QStringLiteral("AB") << true;
        QTest::newRow("blanks kept") << QStringLiteral(" AB  C ") << true;
    }

    void shortText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        ScriptedServer server;
        server.answer(kSearchPath, {200, twoRows()});
        m_host->bagc.setPort(server.port());
        DialogHelper dialogs;
        // A rejected text raises a warning box, which is answered here so that it does not block.
        if (!accepted)
            dialogs.pressOnNext(QStringLiteral("Tamam"));
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(text);
        QCOMPARE(m_host->activeTab(), m_host->sheet("ssepet"));
        m_tab->araeditEnter();
        // The tab is activated before the length check, so a rejected search still switches to it.
        QCOMPARE(m_host->activeTab(), m_tab->tabSheet());
        if (accepted) {
            QVERIFY(done.wait(10000));
            const auto calls = server.requestsTo(kSearchPath);
            QCOMPARE(calls.size(), size_t(1));
            // The search text must be the first value of "_parameters".
            const std::string sent = "\"_parameters\":[\"" + text.toStdString() + "\"";
            QVERIFY2(calls[0].body.find(sent) != std::string::npos, calls[0].body.c_str());
            QCOMPARE(dialogs.dialogCount(), 0);
        } else {
            QCOMPARE(dialogs.dialogCount(), 1);
            const DialogHelper::Record shown = dialogs.records().first();
            QCOMPARE(shown.text, QStringLiteral("Lütfen en az 2 harf giriniz !"));
            QCOMPARE(shown.title, QStringLiteral("Uyarı"));
            QCOMPARE(shown.buttons, QStringList{QStringLiteral("Tamam")});
            // After a rejection no signal is emitted and no request reaches the server.
            QCOMPARE(done.count(), 0);
            QVERIFY(server.requestsTo(kSearchPath).empty());
        }
    }

    void clearDuringASearchChangesNothing()
    {
        ScriptedServer server;
        ScriptedServer::Answer slow{200, twoRows()};
        // The 400 ms delay keeps the reply pending while the running state is checked.
        slow.delayMs = 400;
        server.answer(kSearchPath, slow);
        m_host->bagc.setPort(server.port());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        // While the search runs, aramaSuruyor is true, the edit is disabled and the busy indicator
        // animates.
        QVERIFY(m_tab->aramaSuruyor());
        QVERIFY(!m_host->araedit->isEnabled());
        QVERIFY(m_busy->isAnimating());
        // Clearing is ignored while a search runs, so the text stays.
        m_tab->SpeedButton1Click();
        QCOMPARE(m_host->araedit->text(), QStringLiteral("FILTRE"));
        // A second search cannot start either.
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        // Only one request went out, even though araeditEnter was called twice.
        QCOMPARE(server.requestsTo(kSearchPath).size(), size_t(1));
        QCOMPARE(m_tab->stok()->RecordCount(), 2);

        // Afterwards "Temizle" empties the list, the caption and the filters.
        GridView *grid = m_tab->cxGrid1DBTableView1();
        // The BARKOD filter on AB-11 leaves one of the two rows shown, so the later clear can be
        // seen removing it.
        grid->setFilter(grid->columnByField("BARKOD"), QStringLiteral("AB-11"));
        QCOMPARE(grid->shownRecordCount(), 1);
        m_host->activateTab(m_host->sheet("ssepet"));
        // The basket sheet is made active first, so that the clear can be seen bringing this tab
        // to the front again.
        m_tab->SpeedButton1Click();
        QCOMPARE(m_tab->stok()->RecordCount(), 0);
        QCOMPARE(m_host->tabCaption(m_tab->tabSheet()), QStringLiteral("Stok Listesi"));
        QVERIFY(grid->filterDescription().isEmpty());
        QCOMPARE(m_host->araedit->text(), QString());
        QCOMPARE(m_host->activeTab(), m_tab->tabSheet());
    }

    void tabClosedDuringASearch()
    {
        ScriptedServer server;
        ScriptedServer::Answer slow{200, twoRows()};
        // The tab is destroyed while its 300 ms reply is still pending.
        slow.delayMs = 300;
        server.answer(kSearchPath, slow);
        m_host->bagc.setPort(server.port());
        DialogHelper dialogs;
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        m_tab.reset();
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(kSearchPath).size(), size_t(1), 5000);
        // Waiting longer than the delay lets the reply arrive after the tab is gone. It must then
        // show no message and write no caption, so the sheet keeps the text it had before any
        // search.
        QTest::qWait(600);
        QCOMPARE(dialogs.dialogCount(), 0);
        QCOMPARE(m_host->tabCaption(m_host->sheet("sstoklistesi")), QStringLiteral("sstoklistesi"));
    }

    void emptyResult()
    {
        ScriptedServer server;
        // A table with columns but no rows is still a success, and the caption shows "0=Stok
        // Listesi".
        server.answer(kSearchPath, {200, resultOf(tableJson(kColumns, {}))});
        m_host->bagc.setPort(server.port());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("YOK"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(m_host->tabCaption(m_tab->tabSheet()), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(m_tab->cxGrid1DBTableView1()->shownRecordCount(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        auto withoutInd1 = kColumns;
        // Index 8 is IND1. Erasing it from both the columns and the row keeps each value under its
        // own column, so this case fails only because IND1 is absent.
        withoutInd1.erase(withoutInd1.begin() + 8);
        auto shortRow = stockRow(5, "X", 1, 0, 1, 1);
        shortRow.erase(shortRow.begin() + 8);
        QTest::newRow("no IND1") << 200
                                 << QString::fromStdString(resultOf(tableJson(withoutInd1, {shortRow})));
        QTest::newRow("server error") << 500 << QStringLiteral(R"({"error":"Veritabanı hatası"})");
        // "table" holds a number where the column array belongs.
        QTest::newRow("broken packet") << 200 << QStringLiteral(R"({"result":[{"table":7}]})");
        // A status of -1 is a marker for this test. Its case switches the connection to a refusing
        // port instead of using the canned answer.
        QTest::newRow("no connection") << -1 << QString();
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        ScriptedServer server;
        // The first request gets two good rows and later requests get the failing answer. Each
        // failure can therefore be seen clearing an earlier result.
        server.answerOnce(kSearchPath, {200, twoRows()});
        server.answer(kSearchPath, {status, body.toStdString()});
        m_host->bagc.setPort(server.port());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        QCOMPARE(m_tab->stok()->RecordCount(), 2);

        RefusingPort refusing;
        // The refusing port is created in every case but used only for the no-connection row.
        if (status < 0)
            m_host->bagc.setPort(refusing.port());
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        m_host->araedit->setText(QStringLiteral("FILTRE 2"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(20000));
        QCOMPARE(done.last().first().toBool(), false);
        // Every failure kind ends the same way: aramaBitti reports false, and one "Hata" box shows
        // BaglantiHatasi.
        QVERIFY(dialogs.waitForDialogs(1));
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().text, BaglantiHatasi);
        QCOMPARE(dialogs.records().first().title, QStringLiteral("Hata"));
        // The failed search empties the data set, the grid and the count in the caption.
        QCOMPARE(m_tab->stok()->RecordCount(), 0);
        QCOMPARE(m_tab->cxGrid1DBTableView1()->shownRecordCount(), 0);
        QCOMPARE(m_host->tabCaption(m_tab->tabSheet()), QStringLiteral("Stok Listesi"));
        // The edit is enabled again, keeping "FILTRE 2" fully selected for another try.
        QVERIFY(m_host->araedit->isEnabled());
        QCOMPARE(m_host->araedit->text(), QStringLiteral("FILTRE 2"));
        QCOMPARE(m_host->araedit->selectedText(), QStringLiteral("FILTRE 2"));
    }

    void firstSearchFailing()
    {
        RefusingPort refusing;
        m_host->bagc.setPort(refusing.port());
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        // A failure with no earlier result still emits aramaBitti and shows one message, and the
        // grid stays empty.
        QVERIFY(done.wait(20000));
        QVERIFY(dialogs.waitForDialogs(1));
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(m_tab->cxGrid1DBTableView1()->shownRecordCount(), 0);
    }

    void filtersClearedByANewSearch()
    {
        ScriptedServer server;
        server.answer(kSearchPath, {200, twoRows()});
        m_host->bagc.setPort(server.port());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        GridView *grid = m_tab->cxGrid1DBTableView1();
        // The AB-12 filter shows one of the two rows. Running the same search again must drop the
        // filter and show both rows.
        grid->setFilter(grid->columnByField("BARKOD"), QStringLiteral("AB-12"));
        QCOMPARE(grid->shownRecordCount(), 1);
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        QVERIFY(grid->filterDescription().isEmpty());
        QCOMPARE(grid->shownRecordCount(), 2);
    }

    void priceCellText_data()
    {
        QTest::addColumn<double>("kampanya");
        QTest::addColumn<QString>("text");
        // Each line ends with CRLF. The campaign line appears only for a campaign price above
        // zero, so 0 and -1 both give three lines, while 999.9 gives four.
        QTest::newRow("no campaign") << 0.0
                                     << QStringLiteral("Liste Fiyatı: 1.250,00\r\nNetFiyat: 937,50\r\n"
                                                       "KDV li Fiyat: 1.125,00\r\n");
        QTest::newRow("campaign") << 999.9
                                  << QStringLiteral("Liste Fiyatı: 1.250,00\r\nKampanyalı Fiyat: 999,90\r\n"
                                                    "NetFiyat: 937,50\r\nKDV li Fiyat: 1.125,00\r\n");
        QTest::newRow("negative campaign") << -1.0
                                           << QStringLiteral("Liste Fiyatı: 1.250,00\r\nNetFiyat: 937,50\r\n"
                                                             "KDV li Fiyat: 1.125,00\r\n");
    }

    void priceCellText()
    {
        QFETCH(double, kampanya);
        QFETCH(QString, text);
        QCOMPARE(FiyatBilgisiMetni(1250, kampanya, 937.5, 1125), text);
    }

    void layoutSwitch_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the switch: a window width of 1152 keeps the narrow
        // layout, and 1153 gives the wide one.
        QTest::newRow("1152 narrow") << 1152 << false;
        QTest::newRow("1153 wide") << 1153 << true;
    }

    void layoutSwitch()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        m_host->window()->resize(width, 700);
        // processEvents lets the resize take effect before StokEnIyile reads the size.
        QCoreApplication::processEvents();
        GridView *grid = m_tab->cxGrid1DBTableView1();
        m_tab->StokEnIyile();
        // In the narrow layout the combined price column replaces the four separate price columns,
        // and in the wide layout the reverse holds.
        QCOMPARE(grid->columnByName(FiyatBilgisiKolonu)->Visible(), !wide);
        for (const char *field : {"KDVDAHIL", "NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"})
            QCOMPARE(grid->columnByField(field)->Visible(), wide);
        // Rows follow their content; the combined price column's four lines while it is shown.
        QVERIFY(grid->autoRowHeight());
        if (!wide) {
            // The narrow layout also fixes the combined column at 150 and OEM1 at 80.
            QCOMPARE(grid->columnByName(FiyatBilgisiKolonu)->Width(), 150);
            QCOMPARE(grid->columnByField("OEM1")->Width(), 80);
        }
    }

    void priceCellDrawnAtNarrowWidth()
    {
        ScriptedServer server;
        server.answer(kSearchPath, {200, twoRows()});
        m_host->bagc.setPort(server.port());
        // A width of 1152 selects the narrow layout, so the combined price column is drawn.
        m_host->window()->resize(1152, 700);
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        QCoreApplication::processEvents();
        m_tab->StokEnIyile();
        GridView *grid = m_tab->cxGrid1DBTableView1();
        GridColumn *fiyat = grid->columnByName(FiyatBilgisiKolonu);
        QVERIFY(fiyat->Visible());
        QList<GridCustomDrawArgs> calls;
        // The hook records every call's arguments and still draws through FiyatBilgisiCiz, so the
        // painted output stays as it would be.
        fiyat->setCustomDraw([&calls, grid](QPainter *painter, const GridCustomDrawArgs &args) {
            calls << args;
            FiyatBilgisiCiz(painter, args, grid->gridStyle());
        });
        grid->setFocusedRecord(1);
        // grab() renders the grid off screen, which runs the hook for each visible price cell.
        grid->grab();
        QVERIFY(calls.size() >= 2);
        bool sawSelected = false;
        for (const GridCustomDrawArgs &args : calls) {
            const double kamp = args.values.value("KAMPFIYAT").toDouble();
            QCOMPARE(FiyatBilgisiMetni(args.values.value("LISTEFIYAT1").toDouble(), kamp,
                                       args.values.value("NETFIYAT").toDouble(),
                                       args.values.value("KDVDAHIL").toDouble())
                         .count(QStringLiteral("\r\n")),
                     args.sourceRow == 1 ? 4 : 3);
            if (args.selected) {
                sawSelected = true;
                // Only the focused record 1 is drawn as selected.
                QCOMPARE(args.sourceRow, 1);
            }
        }
        QVERIFY(sawSelected);

        // The selected cell is filled with the selection colour, the others with the content colour.
        for (bool selected : {true, false}) {
            // The cell is drawn directly into a black image, so pixel (3,3) shows only the
            // background that FiyatBilgisiCiz painted.
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            GridCustomDrawArgs args;
            args.rect = QRect(0, 0, 200, 100);
            args.selected = selected;
            args.values = {
                {"LISTEFIYAT1", 1250.0}, {"KAMPFIYAT", 0.0}, {"NETFIYAT", 937.5}, {"KDVDAHIL", 1125.0}};
            FiyatBilgisiCiz(&painter, args, grid->gridStyle());
            painter.end();
            QCOMPARE(QColor(image.pixel(3, 3)),
                     selected ? grid->gridStyle().selectionBackground : grid->gridStyle().background);
        }
    }

    void columns()
    {
        GridView *grid = m_tab->cxGrid1DBTableView1();
        // This is the expected column order by field name. The final empty name is a column
        // without a field.
        const QStringList order = {"DURUM",
                                   "OEM1",
                                   "OEM2",
                                   "OEM3",
                                   "BARKOD",
                                   "ADI",
                                   "OEM4",
                                   "STOK_STOKNO",
                                   "FINISHKOD",
                                   "URETICIKODU",
                                   "RESIM",
                                   "BARKOD_BARKODNO",
                                   "DIGERADI",
                                   "DPKOD",
                                   "OEMNO",
                                   "BIRIM",
                                   "MARKA",
                                   "MODEL",
                                   "ANAGRUP",
                                   "OZELKOD",
                                   "KALAN",
                                   "PKOD",
                                   "KDV",
                                   "ALINANSIPARIS",
                                   "VERILENSIPARIS",
                                   "LISTEFIYAT1",
                                   "KAMPFIYAT",
                                   "FIYAT",
                                   "Y",
                                   "K",
                                   "INDIRIMYAZI",
                                   "NETFIYAT",
                                   "KDVDAHIL",
                                   ""};
        // The column count must equal the 34 entries listed, so an added or removed column fails
        // here.
        QCOMPARE(grid->columnCount(), order.size());
        int weights = 0;
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(grid->columnAt(i)->FieldName(), order.at(i));
            weights += grid->columnAt(i)->Tag();
        }
        // The Tag values of all columns must add up to 60.
        QCOMPARE(weights, 60);
        QCOMPARE(grid->columnByField("ADI")->headerText(), QStringLiteral("Açıklama"));
        QCOMPARE(grid->columnByField("FIYAT")->headerText(), QStringLiteral("Liste Fiyatı"));
        QCOMPARE(grid->columnByField("KALAN")->headerText(), QStringLiteral("KALAN"));
        // DPKOD keeps a minimum width of 404, and STOK_STOKNO is hidden from the customization
        // list.
        QCOMPARE(grid->columnByField("DPKOD")->MinWidth(), 404);
        QVERIFY(!grid->columnByField("STOK_STOKNO")->VisibleForCustomization());
        QCOMPARE(grid->columnByField("OEM1")->footerSummary(), GridSummaryKind::Count);
        // Status 6 has its "Kritik" icon here; the flag "Yeni" shows icon 0 for unknown values.
        QVERIFY(grid->columnByField("DURUM")->iconFor(6) != nullptr);
        QCOMPARE(grid->columnByField("DURUM")->iconFor(6)->description, QStringLiteral("Kritik"));
        QVERIFY(!grid->columnByField("Y")->otherIcon().isNull());
        // RESIM has no icon for the value 0.
        QVERIFY(grid->columnByField("RESIM")->iconFor(0) == nullptr);
        QVERIFY(grid->rowIndicatorVisible());
    }

    void userTypes_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("kalan");
        QTest::addColumn<bool>("kampanya");
        // User types 1 and 2 show the stock columns, 3 hides them, and 4 also hides the campaign
        // column K. The test checks both visibility and whether each column appears for
        // customization.
        QTest::newRow("1") << 1 << true << true;
        QTest::newRow("2") << 2 << true << true;
        QTest::newRow("3") << 3 << false << true;
        QTest::newRow("4") << 4 << false << false;
    }

    void userTypes()
    {
        QFETCH(int, tip);
        QFETCH(bool, kalan);
        QFETCH(bool, kampanya);
        m_tab->KullaniciTipiUygula(tip);
        GridView *grid = m_tab->cxGrid1DBTableView1();
        for (const char *field : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            QCOMPARE(grid->columnByField(field)->Visible(), kalan);
            QCOMPARE(grid->columnByField(field)->VisibleForCustomization(), kalan);
        }
        QCOMPARE(grid->columnByField("K")->Visible(), kampanya);
        QCOMPARE(grid->columnByField("K")->VisibleForCustomization(), kampanya);
        // KAMPFIYAT is checked only for customization, not for visibility.
        QCOMPARE(grid->columnByField("KAMPFIYAT")->VisibleForCustomization(), kampanya);
    }

    void doubleClickOffersTheFocusedRow()
    {
        ScriptedServer server;
        server.answer(kSearchPath, {200, twoRows()});
        m_host->bagc.setPort(server.port());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(QStringLiteral("FILTRE"));
        m_tab->araeditEnter();
        QVERIFY(done.wait(10000));
        GridView *grid = m_tab->cxGrid1DBTableView1();
        // Sorted descending, the first shown row is stock 12 while the data set starts at 11.
        grid->sortBy(grid->columnByField("BARKOD"), Qt::DescendingOrder);
        // The focused record and the data set cursor are both moved away from stock 12 before the
        // click, so the offer can follow only the clicked row.
        grid->setFocusedRecord(1);
        m_tab->stok()->First();
        QTableView *table = grid->tableView();
        const QModelIndex cell = table->model()->index(0, grid->indexOf(grid->columnByField("BARKOD")));
        QVERIFY(cell.isValid());
        table->setCurrentIndex(cell);
        // A double-click on the first shown row offers stock 12 from source StokListesi. The row
        // carries its IND1 of 10, and the data set cursor moves to stock 12.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QCOMPARE(m_host->offered.size(), 1);
        QCOMPARE(m_host->offered.first().second, SepetKaynagi::StokListesi);
        QCOMPARE(m_host->offered.first().first.value("STOK_STOKNO").toInt(), 12);
        QCOMPARE(m_host->offered.first().first.value("IND1").toDouble(), 10.0);
        QCOMPARE(m_tab->stok()->FieldByName("STOK_STOKNO")->AsInteger(), 12);

        // S2 runs the same double-click handler on the current row, so a second offer is recorded.
        m_menu->findChild<QAction *>("S2")->trigger();
        QCOMPARE(m_host->offered.size(), 2);
        QSignalSpy orders(m_tab.get(), &StokListesi::siparisleriGosterIstendi);
        m_menu->findChild<QAction *>("S3")->trigger();
        QCOMPARE(orders.count(), 1);
        // S3 emits siparisleriGosterIstendi once, with stock number 12.
        QCOMPARE(orders.first().first().toInt(), 12);
    }

    void searchAgainstTheReferenceServer()
    {
        AppServerFixture server(300);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        m_host->bagc.setHostName(server.host());
        m_host->bagc.setPort(server.port());
        {
            // A separate connection, closed at the end of this block, fetches the session record
            // for "DEMO-BAYI" into sbilgi before any search runs.
            TSQLConnection login;
            login.setHostName(server.host());
            login.setPort(server.port());
            login.Open();
            TServerMethods1Client proxy(login);
            const auto record = proxy.BuyukGetir(QStringLiteral("DEMO-BAYI"));
            QVERIFY(record.has_value());
            m_host->sbilgi = *record;
        }
        // The first barcode in the STOK table is used as the search text, so at least one row must
        // come back.
        const QList<QVariantList> codes = server.query(QStringLiteral("SELECT BARKOD FROM STOK LIMIT 1"));
        QVERIFY(!codes.isEmpty());
        QSignalSpy done(m_tab.get(), &StokListesi::aramaBitti);
        m_host->araedit->setText(codes.first().first().toString());
        m_tab->araeditEnter();
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().first().toBool(), true);
        const int n = m_tab->stok()->RecordCount();
        QVERIFY(n >= 1);
        // The caption count must match the data set's record count.
        QCOMPARE(m_host->tabCaption(m_tab->tabSheet()), QStringLiteral("%1=Stok Listesi").arg(n));
        // Each listed field must be present in the real result, and KDVDAHIL must arrive with its
        // money display format.
        for (const char *field : {"IND1", "KDVDAHIL", "DURUM", "RESIM", "Y", "K", "INDIRIMYAZI"})
            QVERIFY2(m_tab->stok()->FindField(field), field);
        QCOMPARE(m_tab->stok()->FieldByName("KDVDAHIL")->DisplayFormat(), QStringLiteral("#,###,##0.00"));
    }

private:
    // The host holds the connection, the session record, the search edit and the recorded offers
    // that the tests use.
    std::unique_ptr<TestHost> m_host;
    BusyIndicator *m_busy = nullptr;
    QMenu *m_menu = nullptr;
    // This is declared after m_host but is reset explicitly first in cleanup.
    // tabClosedDuringASearch resets it early to destroy the tab mid-search.
    std::unique_ptr<StokListesi> m_tab;
};

QTEST_MAIN(TestStokListesi)
#include "tst_stoklistesi.moc"
