// A dealer who never touches the mouse: login window, search, Down into the results, Enter on a row,
// the quantity typed over the selected one and Enter, back in the search box; into the basket, Space
// ticks the new line, Ctrl+Enter sends it with the usual confirmation. Every key goes to the widget
// that has the focus, as the keyboard would send it, and no mouse event reaches any widget.
#include "basket/onaysipu.h"
#include "catalogue/stokayarintiu.h"
#include "core/mesajdialog.h"
#include "rules/money.h"
#include "tests/e2e/e2esupport.h"
#include "tests/support/tempfolders.h"

#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QtTest>

namespace {

// Counts the mouse's button and wheel events anywhere in the program.
class MouseWatch : public QObject
{
public:
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            seen << QStringLiteral("%1 on %2").arg(int(event->type())).arg(watched->objectName());
            break;
        default:
            break;
        }
        return false;
    }
};

// The main window, which the window manager activates again when a modal window over it closes; the
// offscreen platform has no window manager, so the test does that.
QPointer<QWidget> g_mainWindow;

void activateAsTheWindowManagerWould()
{
    if (!QApplication::activeModalWidget() && !QApplication::activeWindow() && g_mainWindow)
        QApplication::setActiveWindow(g_mainWindow);
}

// Where the keyboard's keys go: the focus widget, or the active window itself when nothing in it has
// the focus (a window of pictures only). A modal window is the active one while it is up.
QWidget *keyTarget()
{
    activateAsTheWindowManagerWould();
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    QWidget *focus = QApplication::focusWidget();
    if (focus && (!active || focus->window() == active))
        return focus;
    return active;
}

// A key as the keyboard sends it. The name of the widget it went to, for messages.
QString press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = keyTarget();
    if (!target)
        return QStringLiteral("<no window to type into>");
    const QString name = target->objectName().isEmpty()
                             ? QString::fromLatin1(target->metaObject()->className())
                             : target->objectName();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    return name;
}

void type(const QString &text)
{
    if (QWidget *target = keyTarget())
        QTest::keyClicks(target, text);
}

bool hasFocus(QWidget *widget)
{
    activateAsTheWindowManagerWould();
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

int count(AppServerFixture &server, const QString &sql, const QVariantList &binds = {})
{
    return server.query(sql, binds).value(0).value(0).toInt();
}

} // namespace

class KeyboardPathTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_system.catchAll(); }

    void loginToSentOrderByKeyboardOnly();

private:
    e2e::SystemCalls m_system;
};

void KeyboardPathTest::loginToSentOrderByKeyboardOnly()
{
    TempFolders home;
    QVERIFY(home.isValid());
    AppServerFixture server(3000);
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QVERIFY(
        server.registerComputer(e2e::machineId(QStringLiteral("E2E KEYBOARD 1")), QStringLiteral("BAYI")));
    QSet<int> inBasket;
    for (const QVariantList &row :
         server.query(QStringLiteral("SELECT STOKNO FROM SEPET WHERE CARINO = 101")))
        inBasket << row[0].toInt();
    // Nothing else is ticked, so the order takes exactly the line ticked here.
    server.query(QStringLiteral("UPDATE SEPET SET SEC = 0 WHERE CARINO = 101"));
    const int ordersBefore = count(server, QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE CARINO = 101"));
    MouseWatch mouse;

    DialogHelper dialogs;
    dialogs.interactOnNext([](QWidget *dialog) -> QString {
        if (!qobject_cast<Tgirisform *>(dialog))
            return QStringLiteral("not the login window: %1").arg(dialog->metaObject()->className());
        auto *adi = dialog->findChild<QLineEdit *>(QStringLiteral("adi"));
        if (!hasFocus(adi))
            return QStringLiteral("the name box does not have the focus");
        type(QStringLiteral("BAYI"));
        press(Qt::Key_Return);
        auto *sifre = dialog->findChild<QLineEdit *>(QStringLiteral("sifre"));
        if (!hasFocus(sifre))
            return QStringLiteral("Enter in the name box did not move to the password box");
        type(QStringLiteral("1234"));
        press(Qt::Key_Return);
        return QString();
    });
    dialogs.interactOnNext([](QWidget *dialog) -> QString {
        if (dialog->objectName() != QLatin1String("acilisreklam"))
            return QStringLiteral("not the opening advertisement: %1").arg(dialog->objectName());
        press(Qt::Key_Escape);
        return QString();
    });
    ProgramShell shell(e2e::programSettings(server));
    QVERIFY(shell.start());
    TForm1 &form = *shell.window();
    QCOMPARE(form.session().CARINO(), 101);
    form.resize(1366, 768);
    form.show();
    g_mainWindow = &form;
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(dialogs.waitForDialogs(2, 60000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));

    // The search, typed where the focus is when the window comes up.
    QLineEdit *araedit = form.searchBox();
    QTRY_VERIFY(hasFocus(araedit));
    type(QStringLiteral("yag"));
    QCOMPARE(araedit->text(), QStringLiteral("YAG"));
    press(Qt::Key_Return);
    auto *stokGrid = form.sheets().sstoklistesi->findChild<GridView *>(QStringLiteral("cxGrid1"));
    QTRY_VERIFY_WITH_TIMEOUT(stokGrid->shownRecordCount() > 1 && araedit->isEnabled(), 30000);
    QVERIFY(hasFocus(araedit));

    // Down into the results, on the first row; Up on it goes back, Down again comes in.
    press(Qt::Key_Down);
    QVERIFY(hasFocus(stokGrid->tableView()));
    QCOMPARE(stokGrid->focusedRecord(), stokGrid->shownRecords().first());
    press(Qt::Key_Up);
    QVERIFY(hasFocus(araedit));
    press(Qt::Key_Down);
    QVERIFY(hasFocus(stokGrid->tableView()));
    // Down to the first item that is not in the basket yet.
    GridColumn *stoknoColumn = stokGrid->columnByField(QStringLiteral("STOK_STOKNO"));
    const auto focusedItem = [&] {
        return stokGrid->rawValue(stoknoColumn, stokGrid->focusedRecord()).toInt();
    };
    for (int i = 0; i < 50 && inBasket.contains(focusedItem()); ++i)
        press(Qt::Key_Down);
    const int stokno = focusedItem();
    QVERIFY(!inBasket.contains(stokno));
    const QString barkod =
        stokGrid->rawValue(stokGrid->columnByField(QStringLiteral("BARKOD")), stokGrid->focusedRecord())
            .toString();

    // Enter: the detail window with the quantity selected; typing replaces it, Enter adds.
    dialogs.interactOnNext([&](QWidget *dialog) -> QString {
        auto *w = qobject_cast<Tstokayarinti *>(dialog);
        if (!w)
            return QStringLiteral("not the stock detail window: %1").arg(dialog->metaObject()->className());
        if (w->barkod->text() != barkod)
            return QStringLiteral("barcode \"%1\" instead of \"%2\"").arg(w->barkod->text(), barkod);
        if (!hasFocus(w->adet))
            return QStringLiteral("the quantity does not have the focus");
        auto *edit = w->adet->findChild<QLineEdit *>();
        if (!edit || edit->selectedText() != QStringLiteral("1"))
            return QStringLiteral("the quantity is not selected");
        type(QStringLiteral("3"));
        press(Qt::Key_Return);
        return QString();
    });
    QVERIFY(hasFocus(stokGrid->tableView()));
    press(Qt::Key_Return);
    QVERIFY(dialogs.waitForDialogs(3, 30000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    const QString miktar = QStringLiteral("SELECT MIKTAR FROM SEPET WHERE CARINO = 101 AND STOKNO = ?");
    QCOMPARE(server.query(miktar, {stokno}).value(0).value(0).toDouble(), 3.0);
    // Back in the search box with its text selected: the next code is typed straight over it.
    QTRY_VERIFY(hasFocus(araedit));
    QCOMPARE(araedit->selectedText(), QStringLiteral("YAG"));

    // Into the basket: Down into the results, Ctrl+Tab to the next tab.
    QWidget *ssepet = form.sheets().ssepet;
    auto *sepetGrid = ssepet->findChild<GridView *>(QStringLiteral("cxGrid2"));
    press(Qt::Key_Down);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form.activeTab(), ssepet);
    QTRY_COMPARE_WITH_TIMEOUT(sepetGrid->shownRecordCount(), int(inBasket.size()) + 1, 20000);
    QTRY_VERIFY(hasFocus(sepetGrid->tableView()));
    const int line = e2e::recordWhere(sepetGrid, QStringLiteral("STOKNO"), stokno);
    QVERIFY(line >= 0);
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= int(inBasket.size()) && sepetGrid->focusedRecord() != line; ++i)
        press(Qt::Key_Down);
    QCOMPARE(sepetGrid->focusedRecord(), line);

    // Space ticks the line (on the server too), a second Space unticks it, a third ticks it again.
    const QString sec = QStringLiteral("SELECT SEC FROM SEPET WHERE CARINO = 101 AND STOKNO = ?");
    press(Qt::Key_Space);
    QCOMPARE(count(server, sec, {stokno}), 1);
    QCOMPARE(sepetGrid->focusedRecord(), line);
    press(Qt::Key_Space);
    QCOMPARE(count(server, sec, {stokno}), 0);
    press(Qt::Key_Space);
    QCOMPARE(count(server, sec, {stokno}), 1);
    QCOMPARE(count(server, QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = 101 AND SEC = 1")), 1);
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("geneltoplaml"))->text() != QStringLiteral("0,00"));

    // Ctrl+Enter sends: the confirmation, "Evet" by Enter; the "sent" message, closed by Enter.
    dialogs.interactOnNext([](QWidget *dialog) -> QString {
        auto *onay = qobject_cast<TONAYSIP *>(dialog);
        if (!onay)
            return QStringLiteral("not the order confirmation: %1").arg(dialog->metaObject()->className());
        if (!hasFocus(onay->Button1))
            return QStringLiteral("\"Evet\" does not have the focus");
        press(Qt::Key_Return);
        return QString();
    });
    dialogs.interactOnNext([](QWidget *dialog) -> QString {
        if (!qobject_cast<TMesajDialog *>(dialog))
            return QStringLiteral("not a message: %1").arg(dialog->metaObject()->className());
        press(Qt::Key_Return);
        return QString();
    });
    press(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(dialogs.waitForDialogs(5, 30000));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    const QString sent =
        e2e::messageProblem(dialogs.records()[4], QStringLiteral("Siparişiniz Gönderildi !"), mtInformation);
    QVERIFY2(sent.isEmpty(), qPrintable(sent));

    // The order reached the server once, with the line as typed; the basket no longer holds it.
    QTRY_VERIFY_WITH_TIMEOUT(e2e::recordWhere(sepetGrid, QStringLiteral("STOKNO"), stokno) < 0, 20000);
    QVERIFY(!dialogs.waitForDialogs(6, 500));
    QCOMPARE(count(server, QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE CARINO = 101")),
             ordersBefore + 1);
    const int idno = count(server, QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = 101"));
    const QList<QVariantList> lines =
        server.query(QStringLiteral("SELECT STOKNO, MIKTAR FROM SIPARISSATIR WHERE IDNO = ?"), {idno});
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0][0].toInt(), stokno);
    QCOMPARE(lines[0][1].toDouble(), 3.0);
    QVERIFY(server.query(miktar, {stokno}).isEmpty());
    QVERIFY2(mouse.seen.isEmpty(), qPrintable(mouse.seen.join(u',')));
}

QTEST_MAIN(KeyboardPathTest)
#include "tst_keyboardpath.moc"
