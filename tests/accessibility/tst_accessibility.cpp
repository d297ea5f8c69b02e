// Every window of the program read as a screen reader reads it: each edit, grid and button that a
// user can reach has a name, labelled edits are named by their label, grids by their tab, icon-only
// buttons by their hint.
#include "app/login/dosyaindiru.h"
#include "app/login/formistekyeniu.h"
#include "app/login/girisformu.h"
#include "app/login/kullanicikayitu.h"
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "basket/basketcontroller.h"
#include "basket/onaysipu.h"
#include "basket/quickorderwindow.h"
#include "catalogue/stokayarintiu.h"
#include "core/mesajdialog.h"
#include "core/utils.h"
#include "history/ayrinti_faturau.h"
#include "history/ayrinti_siparisu.h"
#include "history/ayrinti_tahsilatu.h"
#include "history/bakiyedegistiru.h"
#include "history/bakiyesiparisleru.h"
#include "history/fiyatdegistiru.h"
#include "history/tumsiparisleru.h"
#include "messages/acilisreklamu.h"
#include "messages/mailformu.h"
#include "platform/grid/gridview.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "platform/widgets/busyindicator.h"
#include "sales/raporformu.h"
#include "sales/seccariu.h"
#include "sales/tarihsecu.h"
#include "server/proxim.h"
#include "tests/accessibility/screenreadernames.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/tabhost.h"
#include "tests/support/tempfolders.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A label's text as a name: without the blanks around it, a trailing ':' and the '&' of a mnemonic.
QString labelName(const QString &text)
{
    // Removes each '&' not followed by another '&', so "&Şifre" loses its mnemonic marker and
    // "A&&B" keeps one ampersand as "A&B". The first '&' of a pair stays because the lookahead
    // sees the second.
    QString name = text;
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name = name.trimmed();
    // Chops every trailing colon, one per pass, and stops at a blank. For example, "Adet ::"
    // becomes "Adet :" and then "Adet ", and the final trim gives "Adet".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Searches every QLabel in the widget's top-level window and returns the first whose buddy is this
// widget. It returns null when no label names it as buddy, so a label placed beside an edit
// without setBuddy does not count here.
QLabel *buddyLabel(QWidget *widget)
{
    for (QLabel *label : widget->window()->findChildren<QLabel *>()) {
        if (label->buddy() == widget)
            return label;
    }
    return nullptr;
}

// Decides which controls the label rule applies to. QDateTimeEdit and QSpinBox pass as
// QAbstractSpinBox, while buttons and tables never do.
bool isEdit(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
           qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

// The rules beyond "has a name", one line per breach: a labelled edit carries its label's text, an
// icon-only button its hint.
QString ruleBreaches(const QList<NamedControl> &controls)
{
    // Collects one line per breach; a control can add two lines if it is both an edit and an
    // icon-only button.
    QStringList lines;
    for (const NamedControl &c : controls) {
        if (isEdit(c.widget)) {
            // Only edits that have a buddy label are checked here; an edit with no buddy is left
            // to unnamedReport.
            if (QLabel *label = buddyLabel(c.widget); label && c.name != labelName(label->text()))
                lines << QStringLiteral("%1 is named \"%2\", its label says \"%3\"")
                             .arg(c.path, c.name, labelName(label->text()));
        }
        // A button counts as icon-only when it has no caption but has a tooltip. A captioned
        // button is skipped even if it also has a tooltip.
        auto *button = qobject_cast<QAbstractButton *>(c.widget);
        if (button && button->text().isEmpty() && !button->toolTip().isEmpty() && c.name != button->toolTip())
            lines << QStringLiteral("%1 is named \"%2\", its hint says \"%3\"")
                         .arg(c.path, c.name, button->toolTip());
    }
    // Gives an empty string when nothing breaches, which walkerSeesUnnamedControls compares
    // against QString().
    return lines.join(QLatin1Char('\n'));
}

// Lets background loads finish: no busy animation of the window showing.
bool settle(QWidget *window)
{
    QTest::qWait(50);
    // Polls for up to 20000 ms and returns false if a busy indicator is still visible by then.
    const bool idle = QTest::qWaitFor(
        [window] {
            // The search runs again on each poll, so an indicator created while waiting is also
            // seen.
            const QList<BusyIndicator *> busy = window->findChildren<BusyIndicator *>();
            return std::none_of(busy.begin(), busy.end(), [](BusyIndicator *b) { return b->isVisible(); });
        },
        20000);
    // After the last indicator hides, waits 50 ms more before the caller reads the window.
    QTest::qWait(50);
    return idle;
}

// "sstoklistesi/cxGrid1": each part an object name below the previous one; a grid stands for its
// table. Each part's page is shown before the next is looked for: some tabs fill in when first shown.
QWidget *findControl(QWidget *window, const QString &path)
{
    QObject *current = window;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        // findChild searches recursively, so a part may sit at any depth below the previous one.
        // Once a part is missing, current stays null for every later part.
        current = current ? current->findChild<QObject *>(part) : nullptr;
        if (auto *widget = qobject_cast<QWidget *>(current)) {
            showPageOf(widget);
            // A load that never finishes aborts the lookup with null; exactNames then fails naming
            // the path.
            if (!settle(window))
                return nullptr;
        }
    }
    // A GridView is replaced by its table view, which is the widget that carries the name.
    // gridFilterListNamed also sets the name on tableView().
    if (auto *grid = qobject_cast<GridView *>(current))
        return grid->tableView();
    // A final object that is not a widget yields null.
    return qobject_cast<QWidget *>(current);
}

} // namespace

// QtTest runs the private slots in declaration order. Each _data slot feeds rows to the slot of
// the same name without the suffix.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void walkerSeesUnnamedControls();

    void everyControlNamed_data();
    void everyControlNamed();

    void exactNames_data();
    void exactNames();

    void gridFilterListNamed();

private:
    // Returns null for a key it does not know.
    std::unique_ptr<QWidget> build(const QString &key);
    // Marks the one window that closeUnexpectedModal leaves open even when it is the active modal
    // widget.
    void allow(QWidget *window) { m_allowed = window; }
    void closeUnexpectedModal();
    std::unique_ptr<QWidget> mainWindow(const QString &computerId);
    // Each mainWindow call replaces this, which destroys the shell made for the previous row.
    std::unique_ptr<ProgramShell> m_shell;

    std::unique_ptr<TempFolders> m_home;
    std::unique_ptr<AppServerFixture> m_server;
    // Opened only around the proxy calls in initTestCase; windows built later receive it by
    // reference.
    TSQLConnection m_bagc;
    std::unique_ptr<TabHost> m_tabHost;
    std::unique_ptr<BasketController> m_basket;
    // Account fetched for "DEMO-BAYI"; initTestCase requires customer type 3.
    TSonucBilgisi m_bayi;
    // Account fetched for "DEMO-MUDUR"; it must have customer type 2, and its CARINO is set to
    // 101.
    TSonucBilgisi m_mudur;
    // Any other modal window (a message) is recorded and closed, so a walk never hangs on one.
    QTimer m_modalWatch;
    // QPointer becomes null when the allowed window is deleted, so a stale address never matches a
    // later modal.
    QPointer<QWidget> m_allowed;
    // Cleared at the start of each row and checked at its end, so a message from one window is
    // never blamed on another.
    QStringList m_unexpected;
};

// Runs every 20 ms from m_modalWatch, including inside nested event loops of modal dialogs.
void AccessibilityTest::closeUnexpectedModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_allowed)
        return;
    // Records the title and the text of every label, joined by blanks, so the failure shows what
    // the message said.
    QStringList texts{modal->windowTitle()};
    for (QLabel *label : modal->findChildren<QLabel *>())
        texts << label->text();
    m_unexpected << texts.join(QLatin1Char(' '));
    // Closing lets the nested loop of an exec() return, so the walk continues.
    modal->close();
}

void AccessibilityTest::initTestCase()
{
    // Turkish locale so that dates and numbers format as the windows expect.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Sounds are replaced by a no-op.
    setSystemSoundPlayer([](SystemSound) {});
    // Any path that would end the process fails the test instead.
    setProcessEndHandler([] { QFAIL("the process would end"); });
    // Retry waits return at once, so retries do not slow the run.
    setRetryWait([](int) {});
    connect(&m_modalWatch, &QTimer::timeout, this, &AccessibilityTest::closeUnexpectedModal);
    m_modalWatch.start(20);
    m_home = std::make_unique<TempFolders>();
    QVERIFY(m_home->isValid());
    // Later steps depend on the server running; the check below stops the whole case with the
    // fixture's error text otherwise.
    m_server = std::make_unique<AppServerFixture>(600);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_bagc.setHostName(m_server->host());
    m_bagc.setPort(m_server->port());
    m_bagc.Open();
    {
        // The proxy is scoped, so it is destroyed before the connection closes.
        TServerMethods1Client proxy(m_bagc);
        m_bayi = *proxy.BuyukGetir(QStringLiteral("DEMO-BAYI"));
        m_mudur = *proxy.BuyukGetir(QStringLiteral("DEMO-MUDUR"));
    }
    m_bagc.Close();
    // These checks pin the demo accounts to the types that the windows below are built for.
    QCOMPARE(m_bayi.MusteriTipi(), 3);
    QCOMPARE(m_mudur.MusteriTipi(), 2);
    // Same CARINO that mainWindow sets for DEMO-MUDUR, so both paths see the same account.
    m_mudur.setCARINO(101);
}

void AccessibilityTest::cleanupTestCase()
{
    // The shell goes before the server it was started against, and the temporary folders go last.
    m_shell.reset();
    m_server.reset();
    m_home.reset();
}

std::unique_ptr<QWidget> AccessibilityTest::mainWindow(const QString &computerId)
{
    // Only DEMO-MUDUR gets a CARINO of 101; zero means none is set.
    const int carino = computerId == QLatin1String("DEMO-MUDUR") ? 101 : 0;
    ShellSettings settings;
    settings.host = m_server->host();
    settings.port = m_server->port();
    // Captures by value because the shell calls this later, during start(). It fetches the account
    // afresh and always reports success.
    settings.login = [computerId, carino](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        bagc.Open();
        {
            TServerMethods1Client proxy(bagc);
            sbilgi = *proxy.BuyukGetir(computerId);
        }
        bagc.Close();
        if (carino)
            sbilgi.setCARINO(carino);
        // The login address is fixed to the loopback.
        sbilgi.setDisip(QStringLiteral("127.0.0.1"));
        return true;
    };
    m_shell = std::make_unique<ProgramShell>(settings);
    // A failed start gives null, which everyControlNamed and exactNames report through their
    // QVERIFY.
    if (!m_shell->start())
        return nullptr;
    // The caller owns the window; the shell lets it go.
    TForm1 *window = m_shell->window();
    std::unique_ptr<QWidget> form(window);
    // A fixed 1366×768 size keeps the layout, and so the visible controls, the same on every run.
    form->resize(1366, 768);
    form->show();
    // A search, so the stock list shows rows as it does in use.
    QTest::keyClicks(window->searchBox(), QStringLiteral("FILTRE"));
    QTest::keyClick(window->searchBox(), Qt::Key_Return);
    return form;
}

std::unique_ptr<QWidget> AccessibilityTest::build(const QString &key)
{
    std::unique_ptr<QWidget> w;
    if (key == QLatin1String("girisform")) {
        // Built on the test's own connection and the DEMO-BAYI account.
        w = std::make_unique<Tgirisform>(nullptr, m_bagc, m_bayi, GirisOrtami());
    } else if (key == QLatin1String("dosyaindir")) {
        auto indir = std::make_unique<Tdosyaindir>(nullptr, 4,
                                                   QStringLiteral("http://127.0.0.1:1/exe/RavlaSetup.exe"));
        indir->basladi = true; // showing it must not start the download
        w = std::move(indir);
    } else if (key == QLatin1String("formistekyeni")) {
        w = std::make_unique<Tformistekyeni>(nullptr);
    } else if (key == QLatin1String("kullanicikayit")) {
        // Ac returns a raw pointer, which w takes over.
        w.reset(Tkullanicikayit::Ac(nullptr, m_bagc, m_bayi));
    } else if (key == QLatin1String("mesajdialog")) {
        // A yes/no confirmation whose default button is No.
        w = std::make_unique<TMesajDialog>(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"),
                                           mtConfirmation, mbYesNo, mbNo);
    } else if (key == QLatin1String("anapencere_bayi")) {
        w = mainWindow(QStringLiteral("DEMO-BAYI"));
    } else if (key == QLatin1String("anapencere_satici")) {
        w = mainWindow(QStringLiteral("DEMO-MUDUR"));
    } else if (key == QLatin1String("stokayarinti")) {
        w = std::make_unique<Tstokayarinti>();
    } else if (key == QLatin1String("onaysip")) {
        w = std::make_unique<TONAYSIP>();
    } else if (key == QLatin1String("ayrinti_siparis")) {
        w = std::make_unique<Tayrinti_siparis>();
    } else if (key == QLatin1String("ayrinti_fatura")) {
        w = std::make_unique<Tayrinti_fatura>();
    } else if (key == QLatin1String("ayrinti_tahsilat")) {
        auto tahsilat = std::make_unique<Tayrinti_tahsilat>();
        tahsilat->con = &m_bagc;
        tahsilat->sirano = 1; // a virtual-POS collection: "PDF Al" shows
        w = std::move(tahsilat);
    } else if (key == QLatin1String("bakiyedegistir")) {
        w = std::make_unique<Tbakiyedegistir>();
    } else if (key == QLatin1String("fiyatdegistir")) {
        w = std::make_unique<Tfiyatdegistir>();
    } else if (key == QLatin1String("bakiyesiparisler")) {
        auto bakiye = std::make_unique<Tbakiyesiparisler>(nullptr, m_bagc, m_mudur);
        // The user type is applied and the balances are loaded before the walk, so the grid holds
        // data.
        bakiye->KullaniciTipiUygula(m_mudur.MusteriTipi(), Tbakiyesiparisler::Yer::Pencere);
        bakiye->BakiyeAlalim();
        w = std::move(bakiye);
    } else if (key == QLatin1String("tumsiparisler")) {
        auto tum = std::make_unique<Ttumsiparisler>(nullptr, m_bagc, m_mudur, 0);
        // Applies the manager's customer type and runs the fetch before the window is shown.
        tum->KullaniciTipiUygula(m_mudur.MusteriTipi());
        tum->Getir();
        w = std::move(tum);
    } else if (key == QLatin1String("seccari")) {
        // Fills the basket count and the results before the walk.
        auto seccari = std::make_unique<Tseccari>(nullptr, m_bagc, m_mudur);
        seccari->SepetSayisiYaz();
        seccari->TusSonuclari();
        w = std::move(seccari);
    } else if (key == QLatin1String("tarihsec")) {
        w = std::make_unique<Ttarihsec>(nullptr);
    } else if (key == QLatin1String("raporform")) {
        // Gets a cloned connection, then its report runs over the last year before the walk.
        auto rapor = std::make_unique<Traporform>(nullptr, m_bagc.CloneConnection(), m_mudur);
        rapor->tarih1()->setDate(QDate::currentDate().addYears(-1));
        rapor->Button1Click();
        w = std::move(rapor);
    } else if (key == QLatin1String("acilisreklam")) {
        auto reklam = std::make_unique<Tacilisreklam>();
        // The spy exists before Ac and show, so a pageLoaded emitted during either is not missed.
        QSignalSpy loaded(reklam.get(), &Tacilisreklam::pageLoaded);
        // Allowed before Ac, so the watch timer does not close it if it becomes the active modal
        // widget while opening.
        allow(reklam.get());
        reklam->Ac(nullptr, m_bagc, m_bayi);
        reklam->show();
        // Waits up to 10 s; the result is not checked, so the row goes on even without a loaded
        // page.
        loaded.wait(10000);
        w = std::move(reklam);
    } else if (key == QLatin1String("hizlisiparis")) {
        // A tab host with only the "ssepet" tab, connected to the fixture's server as DEMO-BAYI.
        m_tabHost = std::make_unique<TabHost>(std::initializer_list<const char *>{"ssepet"});
        m_tabHost->bagc.setHostName(m_server->host());
        m_tabHost->bagc.setPort(m_server->port());
        m_tabHost->sbilgi = m_bayi;
        m_basket = std::make_unique<BasketController>(*m_tabHost);
        auto quick = std::make_unique<QuickOrderWindow>(*m_basket);
        // The two lowest-numbered stock barcodes. With fewer rows, value() gives an empty QVariant
        // and so an empty string.
        const QList<QVariantList> codes =
            m_server->query(QStringLiteral("SELECT BARKOD FROM STOK ORDER BY STOKNO LIMIT 2"));
        // Four lines mixing the real codes, separated by ';' and by a blank, with two other lines,
        // so the result view holds varied rows.
        quick->findChild<QPlainTextEdit *>(QStringLiteral("kodlar"))
            ->setPlainText(QStringLiteral("%1;2\n%2 3\nYOK-1;1\nX;iki")
                               .arg(codes.value(0).value(0).toString(), codes.value(1).value(0).toString()));
        quick->search();
        // Polls at most 1000 times at 10 ms, about 10 s, and leaves even if the search is still
        // running.
        for (int i = 0; i < 1000 && quick->searching(); ++i)
            QTest::qWait(10);
        w = std::move(quick);
    } else if (key == QLatin1String("mailform")) {
        w = std::make_unique<Tmailform>(nullptr, m_bagc, m_bayi);
    }
    // The built window becomes the allowed modal; for acilisreklam this repeats the earlier call.
    allow(w.get());
    // Windows already shown, such as the main window and acilisreklam, are not shown again.
    if (w && !w->isVisible()) {
        // A top-level window narrower than 200 px is enlarged, for example from 100×30 to 900×600,
        // so its controls get room to show.
        if (w->isWindow() && w->size().width() < 200)
            w->resize(900, 600);
        w->show();
    }
    return w;
}

void AccessibilityTest::walkerSeesUnnamedControls()
{
    // The check itself: an unnamed edit, grid and icon-only button are reported; a buddy, a caption
    // and an accessible name each make a control named.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bare = new QLineEdit(&window);
    bare->setObjectName(QStringLiteral("bare"));
    auto *labelled = new QLineEdit(&window);
    labelled->setObjectName(QStringLiteral("labelled"));
    // The leading blank and the trailing colon make the buddy-derived name differ from the bare
    // label text.
    auto *label = new QLabel(QStringLiteral(" &Şifre:"), &window);
    label->setBuddy(labelled);
    auto *icon = new QToolButton(&window);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setToolTip(QStringLiteral("Temizle"));
    auto *table = new QTableView(&window);
    table->setObjectName(QStringLiteral("table"));
    auto *spin = new QSpinBox(&window);
    spin->setObjectName(QStringLiteral("spin"));
    auto *captioned = new QPushButton(QStringLiteral("&Giriş"), &window);
    for (QWidget *w : std::initializer_list<QWidget *>{bare, label, labelled, icon, table, spin, captioned})
        layout->addWidget(w);
    // The hidden edit is outside the layout and never visible, so the walk must skip it.
    auto *hidden = new QLineEdit(&window);
    hidden->hide();
    window.show();

    // The callback only processes events, since this window has nothing to load.
    QList<NamedControl> controls = visibleControls(&window, [] { QCoreApplication::processEvents(); });
    QCOMPARE(controls.size(), 6); // not the hidden edit, not the table's corner button
    // Sorted, because the test does not depend on the walk's order. Lines read "class objectName".
    QStringList unnamed = unnamedReport(controls).split(QLatin1Char('\n'));
    unnamed.sort();
    QCOMPARE(unnamed, (QStringList{QStringLiteral("QLineEdit bare"), QStringLiteral("QSpinBox spin"),
                                   QStringLiteral("QTableView table"), QStringLiteral("QToolButton icon")}));
    // The caption's mnemonic '&' does not appear in the name.
    QCOMPARE(accessibleName(captioned), QStringLiteral("Giriş"));
    // Named through its buddy, but with the label's blank and colon: the rule wants the bare text.
    QCOMPARE(accessibleName(labelled), QStringLiteral(" Şifre:"));
    // labelName gives "Şifre", which differs from " Şifre:", so this is reported as a breach.
    QVERIFY(ruleBreaches(controls).contains(QStringLiteral("labelled is named \" Şifre:\"")));
    // The tooltip alone does not name the icon-only button; its name is empty.
    QVERIFY(ruleBreaches(controls).contains(QStringLiteral("icon is named \"\", its hint says \"Temizle\"")));

    // Naming every reported control, and the labelled edit exactly as its bare label, must clear
    // both reports.
    bare->setAccessibleName(QStringLiteral("Ara"));
    labelled->setAccessibleName(QStringLiteral("Şifre"));
    icon->setAccessibleName(QStringLiteral("Temizle"));
    table->setAccessibleName(QStringLiteral("Sepet"));
    spin->setAccessibleName(QStringLiteral("Adet"));
    controls = visibleControls(&window, [] { QCoreApplication::processEvents(); });
    QCOMPARE(unnamedReport(controls), QString());
    QCOMPARE(ruleBreaches(controls), QString());
}

void AccessibilityTest::everyControlNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("hasControls");
    // Each of these 21 windows must show at least one control.
    for (const char *key :
         {"girisform",         "formistekyeni",  "kullanicikayit", "mesajdialog",      "anapencere_bayi",
          "anapencere_satici", "stokayarinti",   "onaysip",        "ayrinti_siparis",  "ayrinti_fatura",
          "ayrinti_tahsilat",  "bakiyedegistir", "fiyatdegistir",  "bakiyesiparisler", "tumsiparisler",
          "seccari",           "tarihsec",       "raporform",      "acilisreklam",     "mailform",
          "hizlisiparis"})
        QTest::newRow(key) << QString::fromLatin1(key) << true;
    // Only a message and a progress bar: nothing to name, and nothing may turn up unnamed.
    QTest::newRow("dosyaindir") << QStringLiteral("dosyaindir") << false;
}

void AccessibilityTest::everyControlNamed()
{
    QFETCH(QString, window);
    QFETCH(bool, hasControls);
    // m_unexpected lives across rows, so it is cleared before each build.
    m_unexpected.clear();
    std::unique_ptr<QWidget> w = build(window);
    QVERIFY2(w, qPrintable(window));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    bool idle = true;
    // idle stays false once any settle call times out, however many times the walk calls the
    // callback.
    const QList<NamedControl> controls = visibleControls(w.get(), [&] { idle = settle(w.get()) && idle; });
    QVERIFY2(idle, "a load did not finish");
    qInfo("%s: %d controls", qPrintable(window), int(controls.size()));
    // Requires a non-empty list exactly when hasControls is true; for dosyaindir, the list must be
    // empty.
    QCOMPARE(!controls.isEmpty(), hasControls);
    const QString unnamed = unnamedReport(controls);
    const QString breaches = ruleBreaches(controls);
    // The whole list at once; a failure message alone is cut short.
    if (!unnamed.isEmpty())
        qWarning("without a name:\n%s", qPrintable(unnamed));
    if (!breaches.isEmpty())
        qWarning("%s", qPrintable(breaches));
    // The unnamed and breach reports are checked before the unexpected-message check, so a missing
    // name is reported first.
    QVERIFY2(unnamed.isEmpty(), "controls without a name, listed above");
    QVERIFY2(breaches.isEmpty(), "names that differ from their label or hint, listed above");
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
}

void AccessibilityTest::exactNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const struct
    {
        const char *window;
        const char *control;
        const char *name;
    } rows[] = {
        {"girisform", "adi", "Kullanıcı Adı"},
        {"girisform", "sifre", "Şifre"},
        {"anapencere_bayi", "araedit", "Ara"},
        {"anapencere_bayi", "SpeedButton2", "Ara"},
        {"anapencere_bayi", "SpeedButton1", "Temizle"},
        {"anapencere_bayi", "sstoklistesi/cxGrid1", "Stok Listesi"},
        {"anapencere_bayi", "ssepet/cxGrid2", "Sepet"},
        {"anapencere_bayi", "sonceki/cxGridDBTableView2", "Önceki Siparişler"},
        {"anapencere_bayi", "sccariekstre/cxGridDBTableView4", "Cari Ekstre"},
        {"anapencere_bayi", "syeniler/cxGrid6", "Yeni Stoklar"},
        {"anapencere_bayi", "skampanyali/cxkampanyali", "Kampanyalı Stoklar"},
        {"anapencere_bayi", "sTabSheetduyuru/cxGridduyuru", "Duyurular"},
        {"anapencere_bayi", "sTabbakiyeler/cxGridDBTableView1", "Bakiyeler"},
        {"anapencere_satici", "sTabbakiyeler/cxGridDBTableView1", "Bakiyeler"},
        {"raporform", "cxGrid1DBTableView1", "Alınan Siparişler"},
        {"raporform", "cxGridDBTableView1", "Satılan Stoklar"},
        // Controls whose label is not their buddy, or that share one, or have none at all.
        {"anapencere_bayi", "ssepet/aciklamagir", "Notunuz"},
        {"anapencere_satici", "musteritus", "Başka Cari Seç"},
        {"kullanicikayit", "firmaadi", "Firma Adı"},
        {"kullanicikayit", "ilce", "İlçe"},
        {"kullanicikayit", "sehir", "Şehir"},
        {"kullanicikayit", "telefon", "Telefon"},
        {"kullanicikayit", "fax", "Fax"},
        {"kullanicikayit", "vd", "Vergi Dairesi"},
        {"kullanicikayit", "vn", "Vergi No"},
        {"stokayarinti", "adet", "Adet"},
        {"stokayarinti", "birimfiyat", "Fiyat"},
        {"stokayarinti", "indtutar", "İndirim"},
        {"stokayarinti", "kdvdahiltutar", "KDV Dahil"},
        {"stokayarinti", "geneltutar", "Tutar"},
        {"ayrinti_siparis", "_sizin", "Mesajınız"},
        {"ayrinti_siparis", "_bizim", "Siparişi Alanın Notu"},
        {"ayrinti_siparis", "cxGridDBTableView1", "Sipariş Ayrıntısı"},
        {"seccari", "NEdit1", "Ara"},
        {"seccari", "sBitBtn2", "Tüm Carileri Listeler"},
        {"seccari", "cxGrid1DBTableView1", "Cari Seçimi"},
        {"raporform", "tarih1", "Tarih 1"},
        {"raporform", "tarih2", "Tarih 2"},
        {"acilisreklam", "Button1", "Önceki"},
        {"acilisreklam", "Button2", "Sonraki"},
        {"mailform", "baslik", "Konu"},
        {"mailform", "konu", "Mail"},
    };
    for (const auto &row : rows) {
        // Rows are named "window control". Names are read as UTF-8 because of their Turkish
        // letters.
        QTest::addRow("%s %s", row.window, row.control)
            << QString::fromLatin1(row.window) << QString::fromLatin1(row.control)
            << QString::fromUtf8(row.name);
    }
}

void AccessibilityTest::exactNames()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    m_unexpected.clear();
    std::unique_ptr<QWidget> w = build(window);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The page of each path part is shown first, so controls on unopened tabs are found too.
    QWidget *target = findControl(w.get(), control);
    QVERIFY2(target, qPrintable(control));
    // A control that exists but is hidden fails here, before its name is compared.
    QVERIFY(target->isVisible());
    // The name must match exactly, including letter case and Turkish characters.
    QCOMPARE(accessibleName(target), name);
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
}

void AccessibilityTest::gridFilterListNamed()
{
    // Every grid's header filter button opens a list of the column's values.
    GridView grid;
    // The column caption "Marka" is the name expected for the filter list.
    GridColumn *marka = grid.createColumn(QStringLiteral("MARKA"));
    marka->setCaption(QStringLiteral("Marka"));
    // Two records give the filter list two values to offer.
    grid.setRecordCount(2);
    grid.setValue(0, marka, QStringLiteral("MANN"));
    grid.setValue(1, marka, QStringLiteral("BOSCH"));
    grid.tableView()->setAccessibleName(QStringLiteral("Stok Listesi"));
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Opens the popup at a point 10 px into the grid, mapped to screen coordinates.
    grid.showFilterPopup(marka, grid.mapToGlobal(QPoint(10, 10)));
    // Null if no popup opened, which the next line reports.
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    const QList<NamedControl> controls = visibleControls(popup, [] { QCoreApplication::processEvents(); });
    // The popup must hold exactly one control, named after the column caption rather than the
    // table's "Stok Listesi".
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls[0].name, QStringLiteral("Marka"));
    popup->close();
}

int main(int argc, char **argv)
{
    // Called before the QApplication exists.
    webMotoruHazirla();
    // Qt requires this attribute to be set before the QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    AccessibilityTest test;
    // Runs the slots of AccessibilityTest with the command-line options passed on to QtTest.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
