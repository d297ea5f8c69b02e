/*
 * Provides the application object, which shows Exceptions that escape event handling in a
 * plain-text error box, and loads Qt's Turkish translations.
 */
#include "core/application.h"

#include "platform/system/exception.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Only Exception is caught; the event then counts as unhandled (false), and other exception
    // types still propagate.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception &error) {
        ShowException(error);
        return false;
    }
}

QString TApplication::exceptionText(const Exception &error)
{
    QString text = error.Message();
    // The full stop is added only after a character above '.': "Hata" becomes "Hata.", while
    // "Hata!" and "Hata." are unchanged, and an empty text stays empty.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text;
}

bool QtCevirileriniYukle(QCoreApplication &app)
{
    // The translator is owned by the app; it is deleted at once if the file fails to load.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void TApplication::ShowException(const Exception &error)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), exceptionText(error),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ExceptionBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
