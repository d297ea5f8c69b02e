/*
 * Keeps an INI file in memory as an ordered list of sections, each holding ordered key and value
 * entries, filled once by load() from the constructor. Section and key lookups ignore case. Every
 * Write*, DeleteKey and EraseSection call changes the list and then rewrites the whole file
 * through save(), which writes a temporary file beside the target and renames it over the target,
 * throwing EIniFileException on failure. Read* calls return the given default when the section or
 * key is missing or the text is not a number.
 */
#include "platform/system/inifile.h"

#include "platform/system/exception.h"
#include "platform/system/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Section and key names match without regard to case, so "Ayar" and "AYAR" name one section.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool quoted(const QString &value)
{
    // A value counts as quoted only with at least two characters that start and end with the same
    // quote, double or single; a lone '"' does not count.
    return value.size() >= 2 && value.front() == value.back() &&
           (value.front() == u'"' || value.front() == u'\'');
}

// Lines are trimmed on reading, so a value with spaces at its ends (a password may have them) is
// written in double quotes; one pair of quotes around a value is taken off, as Windows does.
QString quoteValue(const QString &value)
{
    // Example: 'x' is already quoted, so it is written as "'x'" and a later read removes only the
    // outer double quotes, giving 'x' back.
    return value != value.trimmed() || quoted(value) ? u'"' + value + u'"' : value;
}
} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName)
{
    load();
}

void TIniFile::load()
{
    QFile file(m_fileName);
    // A file that cannot be opened, such as one not yet created, leaves the object empty; the
    // first write then creates it.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    // Without this, a UTF-8 byte order mark would stay at the start of the first line and keep it
    // from reading as a section header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    // Splitting on '\n' alone is enough because trimming each line also removes the '\r' of CRLF
    // endings.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A header that appears twice joins the first section of that name, so later entries
            // are added to it.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                // current is set afresh after each append, so it never points at an element a
                // later append may have moved.
                current = &m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(u'=');
        // Lines before the first header, lines without '=' and lines whose '=' comes first (an
        // empty key) are skipped.
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Example: "Name = 'a b'" gives key "Name" and value "a b".
        QString value = line.mid(eq + 1).trimmed();
        if (quoted(value))
            value = value.mid(1, value.size() - 2);
        bool replaced = false;
        for (Entry &entry : current->entries) {
            if (sameName(entry.key, key)) {
                replaced = true; // the first occurrence wins, as on Windows
                break;
            }
        }
        if (!replaced)
            current->entries.append(Entry{key, value});
    }
}

// Each section is written as "[name]", its key=value lines and a blank line, all with CRLF
// endings, in UTF-8 without a byte order mark.
void TIniFile::save() const
{
    QByteArray data;
    for (const Section &section : m_sections) {
        data += '[' + section.name.toUtf8() + "]\r\n";
        for (const Entry &entry : section.entries) {
            QString line = entry.key + u'=' + quoteValue(entry.value);
            // A key read as "[" from "[=']'" would come back as a section header: the value in
            // quotes keeps the line an entry.
            if (line.startsWith(u'[') && line.endsWith(u']'))
                line = entry.key + u'=' + u'"' + entry.value + u'"';
            data += line.toUtf8() + "\r\n";
        }
        data += "\r\n";
    }

    const QFileInfo info(m_fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw EIniFileException(FileNotWrittenText(m_fileName));
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // The temporary name is the target plus ".tmp" and the process id, for example
    // "a.ini.tmp1234". The unlink clears any file left under that name so that O_EXCL does not
    // refuse it.
    const QByteArray temporary = target + ".tmp" + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EIniFileException(FileNotWrittenText(m_fileName));
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        // A write interrupted by a signal is retried; a zero or failed write ends the loop with
        // written short, which makes ok false.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // fsync runs before the rename so the new name only ever points at data that has reached the
    // disk.
    const bool ok = written == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        throw EIniFileException(FileNotWrittenText(m_fileName));
    }
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

// Returns a pointer into m_sections that is valid only until the list next grows or shrinks.
TIniFile::Section *TIniFile::findSection(const QString &name)
{
    for (Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries) {
            if (sameName(entry.key, ident))
                return entry.value;
        }
    }
    return defaultValue;
}

int TIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    bool ok = false;
    // A "0x" prefix in either case reads the rest as hex: "0x1F" gives 31, while "1F" is not a
    // number and gives the default. A missing key gives empty text, which also gives the default.
    const int value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                                : text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    // Any nonzero integer reads as true; text such as "true" is not a number and yields the
    // default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &ident) const
{
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries) {
            if (sameName(entry.key, ident))
                return true;
        }
    }
    return false;
}

// Keys come back in file order, spelled as they were first read or written.
QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries)
            keys << entry.key;
    }
    return keys;
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // A line break would start a new key on the next read.
    QString flat = value;
    // Example: "a\r\nb" is stored as "a  b".
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    bool found = false;
    for (Entry &entry : s->entries) {
        if (sameName(entry.key, ident)) {
            entry.value = flat;
            found = true;
            break;
        }
    }
    if (!found)
        s->entries.append(Entry{ident, flat});
    // The file is saved after every change; if save throws, the change still stays in memory.
    save();
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Section *s = findSection(section);
    if (!s)
        return;
    // Removes every entry of that name; the file is saved whenever the section exists, even if no
    // key matched.
    s->entries.removeIf([&](const Entry &entry) { return sameName(entry.key, ident); });
    save();
}

void TIniFile::EraseSection(const QString &section)
{
    // The file is saved even when no section matched.
    m_sections.removeIf([&](const Section &s) { return sameName(s.name, section); });
    save();
}
