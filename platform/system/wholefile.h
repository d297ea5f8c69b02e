#pragma once

#include <QByteArray>
#include <QString>

// Writes the file whole: into a temporary file beside it that is renamed over the target only when
// everything is on disk, so nobody (the shell above all) ever opens half a file. The folder must
// exist. False when anything fails; an old file of that name is then left as it was.
bool WriteWholeFile(const QString &path, const QByteArray &data);

// The message for a file that could not be written, naming it.
QString FileNotWrittenText(const QString &path);
