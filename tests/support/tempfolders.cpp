/*
 * Builds a throwaway home inside a temporary folder, creates its config, data, documents and cache
 * folders, and points HOME and the XDG variables at them. setVariable saves each variable's
 * earlier value before overwriting it, and the destructor puts those values back.
 */
#include "tests/support/tempfolders.h"

#include <QDir>
#include <QFile>

TempFolders::TempFolders()
{
    if (!m_dir.isValid())
        return;
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    QDir().mkpath(documents());
    QDir().mkpath(home() + QStringLiteral("/.cache"));
    setVariable("HOME", home());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_DATA_HOME", dataHome());
    setVariable("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"));
    QFile dirs(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Belgeler\"\n");
}

TempFolders::~TempFolders()
{
    // Restoring newest first means a name set twice ends with its earliest saved value.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        // This is the one-byte marker from setVariable, so a variable that was unset before is
        // removed again.
        if (it->second == QByteArray("\0", 1))
            qunsetenv(it->first.constData());
        else
            qputenv(it->first.constData(), it->second);
    }
}

QString TempFolders::home() const
{
    return m_dir.path();
}

QString TempFolders::configHome() const
{
    return home() + QStringLiteral("/.config");
}

QString TempFolders::dataHome() const
{
    return home() + QStringLiteral("/.local/share");
}

QString TempFolders::documents() const
{
    return home() + QStringLiteral("/Belgeler");
}

void TempFolders::setVariable(const char *name, const QString &value)
{
    m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray("\0", 1)});
    qputenv(name, QFile::encodeName(value));
}

QString TempFolders::withoutDocuments(bool canBeMade)
{
    QDir(documents()).removeRecursively();
    if (canBeMade)
        return documents();
    QFile blocker(home() + QStringLiteral("/dosya"));
    QFile dirs(configHome() + QStringLiteral("/user-dirs.dirs"));
    // If either file fails to open, an empty path comes back.
    if (!blocker.open(QIODevice::WriteOnly) || !dirs.open(QIODevice::WriteOnly))
        return QString();
    // "dosya" is a plain file, so this documents path can never be created.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/dosya/Belgeler\"\n");
    return blocker.fileName() + QStringLiteral("/Belgeler");
}
