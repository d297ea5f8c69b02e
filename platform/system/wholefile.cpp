/*
 * Writes a file whole through QSaveFile, whose temporary copy replaces the target only on commit,
 * and builds the message shown when a write fails.
 */
#include "platform/system/wholefile.h"

#include <QDir>
#include <QSaveFile>

bool WriteWholeFile(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        // Cancelling makes the temporary file be dropped, so the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString FileNotWrittenText(const QString &path)
{
    return QStringLiteral("%1 dosyası yazılamadı !").arg(QDir::toNativeSeparators(path));
}
