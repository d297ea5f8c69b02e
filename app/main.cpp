#include "app/login/formistekyeniu.h"
#include "app/shell/programshell.h"
#include "app/unit1.h"
#include "core/application.h"
#include "core/buildconfig.h"
#include "core/windowstyle.h"

#include <QScreen>

int main(int argc, char **argv)
{
    webMotoruHazirla();
    TApplication app(argc, argv);
    // A machine without a configured locale gets the program's own: Turkish separators and casing.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QtCevirileriniYukle(app);
    ApplyWindowStyle(app);
    dsserver::setSettings(serverHost(), serverPort(), serverSettings());
    ProgramShell shell;
    if (!shell.start())
        return 0;
    TForm1 &form = *shell.window();
    // Without a window manager "maximised" means nothing: start with the screen's size anyway.
    if (QScreen *screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
