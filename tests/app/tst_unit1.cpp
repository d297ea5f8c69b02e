/*
 * Tests the main window TForm1, alone and as ProgramShell builds it. The tests cover layout on
 * tall and low windows, tabs, legend, menus, header labels, search, the exit question, login, user
 * types, uncaught exceptions, the style sheet and exception text. initTestCase swaps the sound
 * player, the process-end and shell-open handlers and the identity sources for fakes. Ending the
 * process then only bumps m_ends, and opening a URL only records it in m_opened. init zeroes both
 * before each test, and cleanup drops any shell. Dialogs are answered by a DialogHelper set up
 * before the call that shows them, since they are modal.
 */
#include "app/pagecontrol.h"
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "core/application.h"
#include "core/buildconfig.h"
#include "core/identity.h"
#include "core/windowstyle.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/shellopen.h"
#include "platform/system/exception.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "platform/widgets/busyindicator.h"
#include "tests/support/dialoghelper.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {
// Throws from its event handler, as a handler whose server call failed would.
class Thrower : public QObject
{
public:
    // Throws only for User events and passes all others to QObject. The exception leaves the event
    // loop's dispatch, where the application's handler has to catch it.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw EDBXError(QStringLiteral("Sunucu hatası"));
        return QObject::event(e);
    }
};
} // namespace

class TForm1Test : public QObject
{
    Q_OBJECT

private:
    // Counts calls to the process-end handler, which stand in the tests for the process ending.
    int m_ends = 0;
    // URLs passed to the shell-open handler, in order.
    QList<QUrl> m_opened;

    // Holds the shell so that the window it owns lives until cleanup.
    std::unique_ptr<ProgramShell> m_shell;

    // The window as the program shell composes it (its menus connected), logged in without a server.
    TForm1 *makeComposedForm()
    {
        // The login sets a non-blank external address, as the login test shows a blank one ends
        // the process. No server is contacted. The start-up loads do nothing. If start fails, null
        // is returned so that the caller's QVERIFY fails.
        ShellSettings settings;
        settings.host = QStringLiteral("sunucu.example");
        settings.port = 19090;
        settings.login = [](TSQLConnection &, TSonucBilgisi &sbilgi) {
            sbilgi.setDisip(QStringLiteral("1.2.3.4"));
            return true;
        };
        settings.startupLoads = [](TForm1 &) {};
        m_shell = std::make_unique<ProgramShell>(settings);
        if (!m_shell->start())
            return nullptr;
        TForm1 *form = m_shell->window();
        form->resize(1280, 1000);
        form->show();
        return form;
    }

    std::unique_ptr<TForm1> makeForm()
    {
        // Built directly, not through a shell, so the window is the plain form without the shell's
        // wiring.
        auto form = std::make_unique<TForm1>(QStringLiteral("sunucu.example"), 19090);
        // Tall enough for the designed heights; lower windows are compacted (lowScreenLayout).
        form->resize(1280, 1000);
        form->show();
        return form;
    }

    template<class T>
    static T *child(QObject *parent, const char *name)
    {
        // Searches by object name through all descendants. A miss is logged by name before the
        // null is returned, so a later crash can be traced.
        T *found = parent->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("missing %s", name);
        return found;
    }

    static QStringList captions(QMenu *menu)
    {
        QStringList list;
        // Separators become "-", so a menu's layout can be compared as one string list.
        for (QAction *a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The sound player is muted and the process-end and shell-open handlers are replaced, so
        // no test makes a sound, exits or opens a browser.
        setSystemSoundPlayer([](SystemSound) {});
        setProcessEndHandler([this] { ++m_ends; });
        setShellOpenHandler([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        IdentitySources s;
        // Fixed identity values, which formCreate checks after normalising: "wd 123 abc" becomes
        // "WD123ABC" and "bayi-pc" becomes "BAYI-PC".
        s.diskSerial = [] { return QStringLiteral("wd 123 abc"); };
        s.macAddresses = [] { return QStringList(); };
        s.hostName = [] { return QStringLiteral("bayi-pc"); };
        s.userName = [] { return QStringLiteral("ahmet"); };
        s.localIp = [] { return QStringLiteral("10.0.0.5"); };
        setIdentitySources(s);
    }

    void init()
    {
        m_ends = 0;
        m_opened.clear();
    }

    void cleanup() { m_shell.reset(); }

    // Session fields come from the fake identity sources at construction. The connection only
    // holds the host and port, since nothing logged in. The W1 caption is the host part of
    // webBase().
    void formCreate()
    {
        auto form = makeForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("Ravla Fiter B2B Programı"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Ravla Filter B2B"));
        QCOMPARE(messageFont().pointSize(), 15);
        const TSonucBilgisi &s = form->session();
        QCOMPARE(s.MusteriTipi(), 1);
        QCOMPARE(s.Version(), 1);
        QCOMPARE(s.BilgiSayarAdi(), QStringLiteral("BAYI-PC"));
        QCOMPARE(s.BilgisayarKullanici(), QStringLiteral("ahmet"));
        QCOMPARE(s.Icip(), QStringLiteral("10.0.0.5"));
        QCOMPARE(s.BILGISAYARID(), QStringLiteral("WD123ABC"));
        QCOMPARE(form->connection().HostName(), QStringLiteral("sunucu.example"));
        QCOMPARE(form->connection().Port(), 19090);
        QVERIFY(!form->connection().Connected());
        QCOMPARE(form->menuItem(QStringLiteral("W1"))->text(), QUrl(webBase()).host());
        QCOMPARE(form->acilisAdet(), 0);
        QVERIFY(!form->acilisGoruldu());
        QCOMPARE(m_ends, 0);
    }

    void builtInServer()
    {
        // The default constructor takes the built-in server host and port.
        TForm1 form;
        QCOMPARE(form.connection().HostName(), serverHost());
        QCOMPARE(form.connection().Port(), serverPort());
    }

    void layout()
    {
        auto form = makeForm();
        // The second GIF label is kept at zero height.
        QCOMPARE(child<QLabel>(form.get(), "RxGIFAnimator2")->height(), 0);
        QWidget *panel1 = child<QWidget>(form.get(), "Panel1");
        QCOMPARE(panel1->height(), 125);
        for (const char *name :
             {"Image1", "kullanicilbl", "cariadilbl", "saticilbl", "RxGIFAnimator1", "Button3"})
            QVERIFY2(panel1->findChild<QWidget *>(QLatin1String(name)), name);
        auto *button3 = child<QToolButton>(form.get(), "Button3");
        QCOMPARE(button3->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(button3->menu(), form->menu(QStringLiteral("Genelmenu")));

        QWidget *panel2 = child<QWidget>(form.get(), "Panel2");
        auto *speed1 = child<QToolButton>(panel2, "SpeedButton1");
        auto *speed2 = child<QToolButton>(panel2, "SpeedButton2");
        QCOMPARE(speed1->toolTip(), QStringLiteral("Temizle"));
        QCOMPARE(speed2->toolTip(), QStringLiteral("Ara"));
        auto *araedit = child<QLineEdit>(panel2, "araedit");
        QCOMPARE(araedit->width(), 340);
        QCOMPARE(araedit->font().pixelSize(), 20);
        // Retried because focus reaches the search box only once the event loop runs after show.
        QTRY_COMPARE(QApplication::focusWidget(), araedit);
        auto *musteritus = child<QToolButton>(panel2, "musteritus");
        QCOMPARE(musteritus->text(), QStringLiteral("Başka Cari Seç"));
        for (const char *name :
             {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru", "gifekstre", "gifoncekiler"}) {
            BusyIndicator *busy = form->busyAnimation(QLatin1String(name));
            // Each busy indicator is a hidden child of Panel2 until a load starts.
            QVERIFY2(busy && busy->parent() == panel2 && !busy->isVisible(), name);
        }
        QCOMPARE(form->busyAnimation(QStringLiteral("gifstokara"))->size(), QSize(28, 27));

        // Top to bottom.
        const int y2 = panel2->mapTo(form.get(), QPoint()).y();
        QWidget *tabs = child<QWidget>(form.get(), "sPageControl1");
        QWidget *panel5 = child<QWidget>(form.get(), "Panel5");
        QWidget *panel3 = child<QWidget>(form.get(), "Panel3");
        QVERIFY(panel1->mapTo(form.get(), QPoint()).y() < y2);
        QVERIFY(y2 < tabs->mapTo(form.get(), QPoint()).y());
        QVERIFY(tabs->mapTo(form.get(), QPoint()).y() < panel5->mapTo(form.get(), QPoint()).y());
        QVERIFY(panel5->mapTo(form.get(), QPoint()).y() < panel3->mapTo(form.get(), QPoint()).y());
        QCOMPARE(panel5->height(), 40);
        QVERIFY(panel5->findChild<QWidget *>(QStringLiteral("kayanyazi"))->isVisible());
        QVERIFY(!panel5->findChild<QWidget *>(QStringLiteral("RealTimeMarquee1"))->isVisible());
    }

    void lowScreenLayout()
    {
        // A 1366×768 screen: the header, search bar and tabs lower (the legend beside the search box
        // where it fits), and the room they leave to the lists.
        auto form = makeForm();
        QWidget *tabs = child<QWidget>(form.get(), "sPageControl1");
        const int tallList = tabs->height();
        form->resize(1366, 768);
        QTRY_VERIFY(child<QWidget>(form.get(), "Panel1")->height() < 125);
        QWidget *panel3 = child<QWidget>(form.get(), "Panel3");
        QVERIFY(form->pageControl()->tabBar()->tabRect(0).height() < 50);
        QCoreApplication::processEvents();
        // The legend's captions are whole, beside the search box or in their own row.
        for (QLabel *label : panel3->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        // The window lost 232 pixels, but the tabs must lose fewer than 172. With a tall height of
        // 700, for example, the tabs must stay above 528, because compacting the header, search
        // bar and tab bar gives back at least 60 pixels.
        QVERIFY(tabs->height() > tallList - (1000 - 768) + 60);
        // Back on a tall window the designed layout returns.
        form->resize(1280, 1000);
        QTRY_COMPARE(child<QWidget>(form.get(), "Panel1")->height(), 125);
        // On the low window the legend may be moved beside the search box; on a tall one it
        // returns to the central widget.
        QTRY_COMPARE(panel3->parentWidget(), form->centralWidget());
    }

    void tabsStayPut()
    {
        // A count caption that changes does not move the other tabs; a narrow window hides none.
        auto form = makeForm();
        form->resize(1100, 1000);
        QTabBar *bar = form->pageControl()->tabBar();
        QWidget *yeniler = form->tabSheet(QStringLiteral("syeniler"));
        QCoreApplication::processEvents();
        // Going from a one-digit to a four-digit count must leave every tab rectangle unchanged,
        // and all of them must stay inside the bar at width 1100.
        form->setTabCaption(yeniler, QStringLiteral("7=Yeni Stoklar"));
        QCoreApplication::processEvents();
        QList<QRect> before;
        for (int i = 0; i < bar->count(); ++i)
            before << bar->tabRect(i);
        form->setTabCaption(yeniler, QStringLiteral("1874=Yeni Stoklar"));
        QCoreApplication::processEvents();
        for (int i = 0; i < bar->count(); ++i) {
            QCOMPARE(bar->tabRect(i), before.at(i));
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
        }
    }

    void tabs()
    {
        auto form = makeForm();
        TPageControl *pages = form->pageControl();
        const QStringList names = {"sstoklistesi", "ssepet",      "sonceki",         "sccariekstre",
                                   "syeniler",     "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"};
        const QStringList texts = {"Stok Listesi", "Sepet",        "Önceki Siparişler",
                                   "Cari Ekstre",  "Yeni Stoklar", "Kampanyalı Stoklar",
                                   "Duyurular",    "Bakiyeler"};
        // Eight tabs in fixed order, each with an icon and at least 120×50 pixels. Their object
        // names are what tabSheet looks up.
        QCOMPARE(pages->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names.at(i));
            QCOMPARE(pages->tabText(i), texts.at(i));
            QVERIFY(!pages->tabIcon(i).isNull());
            const QSize size = pages->tabBar()->tabRect(i).size();
            QVERIFY2(size.width() >= 120 && size.height() >= 50, qPrintable(texts.at(i)));
        }
        QWidget *yeniler = form->tabSheet(QStringLiteral("syeniler"));
        // The caption is stored and read back as given, count prefix included.
        form->setTabCaption(yeniler, QStringLiteral("12=Yeni Stoklar"));
        QCOMPARE(form->tabCaption(yeniler), QStringLiteral("12=Yeni Stoklar"));
        form->activateTab(yeniler);
        QCOMPARE(form->activeTab(), yeniler);
    }

    void legend()
    {
        auto form = makeForm();
        QWidget *panel3 = child<QWidget>(form.get(), "Panel3");
        QStringList texts;
        QList<QLabel *> labels = panel3->findChildren<QLabel *>();
        // Sorted by x, so the captions compare in left-to-right order. Their padding spaces are
        // part of the expected text.
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        int icons = 0;
        for (QLabel *label : labels) {
            if (!label->text().isEmpty())
                texts << label->text();
            else if (!label->pixmap().isNull())
                ++icons;
        }
        QCOMPARE(texts,
                 QStringList({"Durum Açıklaması:    ", " Stok mevcut  ", " Telefon Açınız  ", " Yolda  ",
                              " Tedarik Sürecinde ", " Özel Sipariş  ", " Yok  ", "Kritik"}));
        // Labels without text but with a pixmap are the coloured markers, seven in all.
        QCOMPARE(icons, 7);
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // The W1 caption is the host of webBase(), worked out at run time.
        QTest::newRow("Genelmenu") << "Genelmenu" << QStringList{"Hızlı Sipariş",
                                                                 "-",
                                                                 "Mail Gönder",
                                                                 "-",
                                                                 "Şifre Değiştirme İsteği",
                                                                 "-",
                                                                 QUrl(webBase()).host(),
                                                                 "-",
                                                                 "Çıkış",
                                                                 "-",
                                                                 "Raporlar"};
        QTest::newRow("popstok") << "popstok"
                                 << QStringList{"Sepete Ekle", "-", "Sipariş Bakiyeleriniz", "-",
                                                "Siparişleri Göster"};
        QTest::newRow("PopupMenu1") << "PopupMenu1"
                                    << QStringList{"Satır Değiştir", "-", "Satır Sil", "-", "Hepsini Sil"};
        QTest::newRow("poponceki") << "poponceki" << QStringList{"Siparişi İncele",
                                                                 "Tekrar Sipariş Ver",
                                                                 "-",
                                                                 "Sipariş Bakiyeleriniz",
                                                                 "-",
                                                                 "Tüm Siparişler"};
        QTest::newRow("popekstre") << "popekstre" << QStringList{"Hareket İncele"};
    }

    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        auto form = makeForm();
        QMenu *m = form->menu(menu);
        QVERIFY(m);
        QCOMPARE(captions(m), items);
    }

    void headerLabels()
    {
        auto form = makeForm();
        TSonucBilgisi &s = form->session();
        s.setADI(QStringLiteral("AHMET"));
        s.setCariAdi(QStringLiteral("YILMAZ OTO"));
        s.setSaticiAdi(QStringLiteral("Mehmet"));
        s.setSaticiTelefon(QStringLiteral("555"));
        s.setSaticiMail(QStringLiteral("m@x.com"));
        form->AnaBilgiAl();
        QCOMPARE(child<QLabel>(form.get(), "kullanicilbl")->text(), QStringLiteral("AHMET"));
        QCOMPARE(child<QLabel>(form.get(), "cariadilbl")->text(), QStringLiteral("YILMAZ OTO"));
        // The seller label joins the name, " Telefonu: ", the phone, " email: " and the mail.
        QCOMPARE(child<QLabel>(form.get(), "saticilbl")->text(),
                 QStringLiteral("Mehmet Telefonu: 555 email: m@x.com"));
    }

    // No startupLoads is given, so the shell's own loading fills the header. The label is still
    // empty right after start and is filled later, which the retried comparison waits for.
    void startupLoadsFillHeader()
    {
        // Without other start-up loads plugged in, the header labels come in the background.
        ShellSettings settings;
        settings.host = QStringLiteral("sunucu.example");
        settings.port = 19090;
        settings.login = [](TSQLConnection &, TSonucBilgisi &sbilgi) {
            sbilgi.setDisip(QStringLiteral("1.2.3.4"));
            sbilgi.setADI(QStringLiteral("AHMET"));
            sbilgi.setCariAdi(QStringLiteral("YILMAZ OTO"));
            return true;
        };
        ProgramShell shell(settings);
        QVERIFY(shell.start());
        TForm1 *form = shell.window();
        form->show();
        QVERIFY(child<QLabel>(form, "kullanicilbl")->text().isEmpty());
        QTRY_COMPARE(child<QLabel>(form, "kullanicilbl")->text(), QStringLiteral("AHMET"));
        QCOMPARE(child<QLabel>(form, "cariadilbl")->text(), QStringLiteral("YILMAZ OTO"));
    }

    void exitQuestion_data()
    {
        // "close" asks the window to close and "G1" triggers the Çıkış menu item.
        QTest::addColumn<QString>("how");    // how the close is asked for
        QTest::addColumn<QString>("answer"); // caption, or "esc" / "close"
        QTest::addColumn<int>("ends");
        QTest::newRow("no keeps the window") << "close"
                                             << "Hayır" << 0;
        QTest::newRow("esc keeps the window") << "close"
                                              << "esc" << 0;
        QTest::newRow("frame close of the question keeps it") << "close"
                                                              << "frame" << 0;
        QTest::newRow("yes ends the process") << "close"
                                              << "Evet" << 1;
        QTest::newRow("Çıkış asks too") << "G1"
                                        << "Hayır" << 0;
        QTest::newRow("Çıkış and yes") << "G1"
                                       << "Evet" << 1;
    }

    void exitQuestion()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(int, ends);
        TForm1 *form = makeComposedForm();
        QVERIFY(form);
        form->session().setADI(QStringLiteral("kalır"));
        // The helper is armed before the close is asked for, because the question is modal and
        // blocks until it is answered.
        DialogHelper dialogs;
        if (answer == QLatin1String("esc"))
            dialogs.escapeOnNext();
        else if (answer == QLatin1String("frame"))
            dialogs.closeOnNext();
        else
            dialogs.pressOnNext(answer);
        if (how == QLatin1String("G1"))
            form->menuItem(QStringLiteral("G1"))->trigger();
        else
            QVERIFY(!form->close());
        QCOMPARE(dialogs.dialogCount(), 1);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const auto r = dialogs.records().first();
        QCOMPARE(r.title, QStringLiteral("Soru"));
        QCOMPARE(r.text, QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"));
        QCOMPARE(r.buttons, QStringList({"Evet", "Hayır"}));
        QCOMPARE(r.focusButton, QStringLiteral("Evet"));
        QCOMPARE(m_ends, ends);
        // In the program a Yes never comes back; here the window and its data are still there.
        QVERIFY(form->isVisible());
        QCOMPARE(form->session().ADI(), QStringLiteral("kalır"));
    }

    void webSiteItem()
    {
        TForm1 *form = makeComposedForm();
        QVERIFY(form);
        // Opening the site must leave the search box focused with its text selected, even though
        // focus was moved to a tab sheet first.
        auto *araedit = child<QLineEdit>(form, "araedit");
        araedit->setText(QStringLiteral("OC 90"));
        form->tabSheet(QStringLiteral("ssepet"))->setFocus();
        form->menuItem(QStringLiteral("W1"))->trigger();
        QCOMPARE(m_opened, QList<QUrl>{QUrl(webBase())});
        QCOMPARE(araedit->selectedText(), QStringLiteral("OC 90"));
        QTRY_COMPARE(QApplication::focusWidget(), araedit);
    }

    void searchBar()
    {
        auto form = makeForm();
        auto *araedit = child<QLineEdit>(form.get(), "araedit");
        QSignalSpy searches(form.get(), &TForm1::searchRequested);
        // Typing "filtre i" gives "FİLTRE İ": the text is upper-cased, and "i" becomes the dotted
        // capital.
        QTest::keyClicks(araedit, QStringLiteral("filtre i"));
        QCOMPARE(araedit->text(), QStringLiteral("FİLTRE İ"));
        QTest::mouseClick(child<QToolButton>(form.get(), "SpeedButton2"), Qt::LeftButton);
        QTest::keyClick(araedit, Qt::Key_Return);
        // The search button and Return each emit searchRequested once.
        QCOMPARE(searches.count(), 2);
        QCOMPARE(searches.at(0).at(0).toString(), QStringLiteral("FİLTRE İ"));
        // SpeedButton1 clears the search box.
        QTest::mouseClick(child<QToolButton>(form.get(), "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(araedit->text(), QString());
    }

    void login_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("disip");
        QTest::addColumn<int>("ends");
        // Both a cancelled login and an external address of only spaces end the process. Only an
        // accepted login with a non-blank address goes on.
        QTest::newRow("cancelled") << false << "1.2.3.4" << 1;
        QTest::newRow("no external address") << true << "   " << 1;
        QTest::newRow("logged in") << true << "1.2.3.4" << 0;
    }

    void login()
    {
        QFETCH(bool, ok);
        QFETCH(QString, disip);
        QFETCH(int, ends);
        int loads = 0;
        bool shownDuringLogin = true;
        ShellSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = 1;
        // The login runs before the window is shown. It records whether any TForm1 was visible at
        // that point, which must never be the case.
        settings.login = [&](TSQLConnection &, TSonucBilgisi &sbilgi) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            shownDuringLogin = std::any_of(windows.begin(), windows.end(), [](QWidget *w) {
                return qobject_cast<TForm1 *>(w) && w->isVisible();
            });
            sbilgi.setDisip(disip);
            return ok;
        };
        settings.startupLoads = [&](TForm1 &) { ++loads; };
        ProgramShell shell(settings);
        // When the process is ended, start returns false, no window exists and the start-up loads
        // never run. A successful login runs them exactly once.
        QCOMPARE(shell.start(), ends == 0);
        QCOMPARE(shell.window() != nullptr, ends == 0);
        QVERIFY(!shownDuringLogin);
        QCOMPARE(m_ends, ends);
        QCOMPARE(loads, ends ? 0 : 1);
    }

    void userType_data()
    {
        // Types 1 and 2 get the customer button and the reports item, types 3 and 4 lose both, and
        // only type 4 also loses the campaign tab.
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("customerButton");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("campaignTab");
        QTest::newRow("1 sales") << 1 << true << true << true;
        QTest::newRow("2 sales with prices") << 2 << true << true << true;
        QTest::newRow("3 dealer") << 3 << false << false << true;
        QTest::newRow("4 dealer without campaigns") << 4 << false << false << false;
    }

    void userType()
    {
        QFETCH(int, tip);
        QFETCH(bool, customerButton);
        QFETCH(bool, reports);
        QFETCH(bool, campaignTab);
        // The session is set up as a login would leave it, then moved into the form, which owns it
        // from then on.
        std::unique_ptr<MainSession> session = MainSession::create(QStringLiteral("sunucu.example"), 19090);
        session->sbilgi.setDisip(QStringLiteral("1.2.3.4"));
        session->sbilgi.setMusteriTipi(tip);
        auto form = std::make_unique<TForm1>(std::move(session));
        form->resize(1280, 1000);
        form->show();
        QCOMPARE(form->customerButton()->isVisible(), customerButton);
        QCOMPARE(form->menuItem(QStringLiteral("R1"))->isVisible(), reports);
        TPageControl *pages = form->pageControl();
        QCOMPARE(pages->isTabVisible(pages->indexOf(form->tabSheet(QStringLiteral("skampanyali")))),
                 campaignTab);
    }

    void uncaughtExceptionShowsErrorBox()
    {
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("OK"));
        Thrower thrower;
        // The event is posted, not sent, so the throw happens inside the event loop that
        // waitForDialogs runs.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QVERIFY(dialogs.waitForDialogs(1));
        const auto r = dialogs.records().first();
        QCOMPARE(r.className, QStringLiteral("QMessageBox"));
        QCOMPARE(r.title, QStringLiteral("Ravla Filter B2B"));
        // The box carries the application name as its title and the message with a full stop
        // added, as exceptionText does.
        QVERIFY2(r.text.contains(QStringLiteral("Sunucu hatası.")), qPrintable(r.text));
        // The program goes on: events are still served.
        bool served = false;
        // A timer that still fires shows the event loop survived the exception.
        QTimer::singleShot(0, [&] { served = true; });
        QTRY_VERIFY(served);
    }

    void windowStyle()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        const QString before = app->styleSheet();
        // A style sheet that does not exist returns false and leaves the current sheet in place.
        QVERIFY(!ApplyWindowStyle(*app, QStringLiteral(":/styles/olmayan.qss")));
        QCOMPARE(app->styleSheet(), before); // the default look stays
        QVERIFY(ApplyWindowStyle(*app));
        QVERIFY(app->styleSheet().contains(QStringLiteral("QTabBar::tab")));
        // The original sheet is put back, so later tests see the default look.
        app->setStyleSheet(before);
    }

    void exceptionText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A full stop is added unless the message already ends in '.' or '!'. An empty message
        // stays empty.
        QTest::newRow("adds a full stop") << "Bağlantı koptu"
                                          << "Bağlantı koptu.";
        QTest::newRow("keeps one") << "Bitti."
                                   << "Bitti.";
        QTest::newRow("after !") << "Hata !"
                                 << "Hata !";
        QTest::newRow("empty") << ""
                               << "";
    }

    void exceptionText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::exceptionText(Exception(message)), shown);
    }
};

int main(int argc, char **argv)
{
    // A TApplication is built instead of using the QTest main macro, so the application name and
    // the handling of uncaught exceptions tested above are in effect.
    TApplication app(argc, argv);
    TForm1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unit1.moc"
