// Renders the main window after the start-up loads over the demo data, the opening-advertisement
// pager and the announcements tab: messages_screens <folder>
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "core/application.h"
#include "core/callframe.h"
#include "core/windowstyle.h"
#include "messages/acilisreklamu.h"
#include "tests/support/appserverfixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    // Exit codes are 2 when the demo server does not run and 3 when the shell fails to start or
    // the pager is not captured within 30 s. The code is 1 when a picture cannot be saved.
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ApplyWindowStyle(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    AppServerFixture server;
    if (!server.isRunning())
        return 2;

    ShellSettings settings = ShellSettings::program();
    settings.host = server.host();
    settings.port = server.port();
    // Logs in as the demo dealer. A failed call refuses the login, while an empty result still
    // succeeds with the record untouched except for Disip, which is set to 127.0.0.1.
    settings.login = [](TSQLConnection &bagc, TSonucBilgisi &sbilgi) {
        const CallResult<std::optional<TSonucBilgisi>> bilgi = CallServer(
            bagc, [](TServerMethods1Client &proxy) { return proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")); });
        if (!bilgi.ok())
            return false;
        if (bilgi.value)
            sbilgi = *bilgi.value;
        sbilgi.setDisip(QStringLiteral("127.0.0.1"));
        return true;
    };
    bool pagerSaved = false;
    QTimer watch;
    // Every 300 ms the timer looks for the advertisement pager. Once it has loaded and has pages,
    // the first tick presses Right to turn a page, and the next saves its picture and closes it
    // with Escape.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *pager = qobject_cast<Tacilisreklam *>(QApplication::activeModalWidget());
        if (!pager || pager->isLoading() || pager->adet == 0)
            return;
        if (!pagerSaved) {
            QTest::keyClick(pager, Qt::Key_Right);
            pagerSaved = true;
            return;
        }
        pager->grab().save(folder + QStringLiteral("/acilisreklam.png"));
        QTest::keyClick(pager, Qt::Key_Escape);
        watch.stop();
    });
    watch.start(300);

    ProgramShell shell(settings);
    if (!shell.start())
        return 3;
    TForm1 &form = *shell.window();
    form.resize(1280, 800);
    form.show();
    if (!QTest::qWaitFor([&] { return pagerSaved && !watch.isActive(); }, 30000))
        return 3;
    // Pauses of 1.5 s let the window finish drawing before each grab; a failed save of either
    // picture makes the result 1.
    QTest::qWait(1500);
    bool ok = form.grab().save(folder + QStringLiteral("/TForm1_acilis.png"));
    form.activateTab(form.tabSheet(QStringLiteral("sTabSheetduyuru")));
    QTest::qWait(1500);
    ok = form.grab().save(folder + QStringLiteral("/duyurular.png")) && ok;
    return ok ? 0 : 1;
}
