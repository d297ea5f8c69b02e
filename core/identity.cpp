/*
 * Works out the machine's identity: host name, user name, local IPv4 address, MAC address and disk
 * serial, mostly from Linux sysfs and udev files and POSIX calls. Each public getter asks the
 * replaceable IdentitySources function first and otherwise uses the SystemIdentity reader. Every
 * getter turns any exception into an empty result. A single mutex guards both the sources and the
 * disk alias table, and the setters swap in new values and return the old ones. BilgisayarIdAl
 * builds its identifier from the disk serial, or the MAC address when there is none, then maps it
 * through the aliases.
 */
#include "core/identity.h"

#include "core/diskaliases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A single lock for both the replaceable sources and the alias table.
std::mutex sourcesMutex;

IdentitySources &sourcesRef()
{
    static IdentitySources sources;
    return sources;
}

QHash<QString, QString> &aliasesRef()
{
    // Parsed from the build-time setting on first use; setDiskAliases replaces it afterwards.
    static QHash<QString, QString> aliases = parseDiskAliases(QStringLiteral(RAVLA_DISK_ALIASES));
    return aliases;
}

// Returns a copy taken under the lock, so the source functions later run without holding it.
// std::mutex is not recursive, so a source that called a setter while the lock was held would
// deadlock.
IdentitySources currentSources()
{
    std::lock_guard lock(sourcesMutex);
    return sourcesRef();
}

template<class T, class F>
T guarded(F &&f)
{
    // Catches every exception, not only std ones, and returns a default-constructed T, which is an
    // empty string for the getters.
    try {
        return f();
    } catch (...) {
        return T();
    }
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Reads at most 4096 bytes. A missing or unreadable file gives an empty array, which callers
    // treat as no value.
    return file.read(4096);
}

// Disks that are not physical drives.
bool isVirtualBlock(const QString &name)
{
    static const QStringList prefixes = {
        QStringLiteral("loop"), QStringLiteral("ram"), QStringLiteral("zram"),
        QStringLiteral("dm-"),  QStringLiteral("md"),  QStringLiteral("sr"),
        QStringLiteral("fd"),   QStringLiteral("nbd"), QStringLiteral("mmcblk0boot")};
    // Matching is by prefix, so "mmcblk0boot0" is dropped while "mmcblk0" is kept.
    for (const QString &p : prefixes) {
        if (name.startsWith(p))
            return true;
    }
    return false;
}

// sda before sdb before sdaa; nvme0n1 before nvme1n1.
bool blockOrder(const QString &a, const QString &b)
{
    // Names that share their first two letters sort by length first, then by text. For example,
    // "sdb" sorts before "sdaa" because 3 < 4, and "nvme0n1" before "nvme1n1" because equal
    // lengths fall back to text order.
    if (a.size() != b.size() && a.left(2) == b.left(2))
        return a.size() < b.size();
    return a < b;
}

QString serialFromUdev(const QString &udevRoot, const QString &sysBlock)
{
    // The dev file holds the device's major:minor pair; udev's database names a block device's
    // record "b" followed by that pair.
    const QString dev = QString::fromLatin1(readSmallFile(sysBlock + QStringLiteral("/dev"))).trimmed();
    if (dev.isEmpty())
        return QString();
    const QString data = QString::fromUtf8(readSmallFile(udevRoot + QStringLiteral("/data/b") + dev));
    // MultilineOption makes ^ and $ match at each line of the record, not only at the ends of the
    // whole file.
    static const QRegularExpression shortSerial(QStringLiteral("^E:ID_SERIAL_SHORT=(.*)$"),
                                                QRegularExpression::MultilineOption);
    const auto match = shortSerial.match(data);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString serialFromVpd(const QString &path)
{
    // Unit serial number page: 4 header bytes, then the serial.
    const QByteArray page = readSmallFile(path);
    if (page.size() <= 4)
        return QString();
    // The serial length is the big-endian value of bytes 2 and 3: bytes 00 80 00 08 give a length
    // of 8. mid() stops at the end of the data when the page is shorter than that.
    const int length = (quint8(page.at(2)) << 8) | quint8(page.at(3));
    return QString::fromLatin1(page.mid(4, length)).trimmed();
}
} // namespace

namespace SystemIdentity {

QString diskSerial(const QString &sysRoot, const QString &udevRoot)
{
    QStringList names =
        QDir(sysRoot + QStringLiteral("/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(), isVirtualBlock), names.end());
    // A physical drive has a device behind it.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &n) {
                                   return !QFileInfo::exists(sysRoot + QStringLiteral("/block/") + n +
                                                             QStringLiteral("/device"));
                               }),
                names.end());
    // After the filters, only the first drive in blockOrder is read.
    std::sort(names.begin(), names.end(), blockOrder);
    if (names.isEmpty())
        return QString();
    const QString block = sysRoot + QStringLiteral("/block/") + names.first();
    // Sources are tried in turn until one gives text: udev's short serial, device/serial, the
    // block's own serial file, then VPD page 0x80.
    QString serial = serialFromUdev(udevRoot, block);
    if (serial.isEmpty())
        serial = QString::fromLatin1(readSmallFile(block + QStringLiteral("/device/serial"))).trimmed();
    if (serial.isEmpty())
        serial = QString::fromLatin1(readSmallFile(block + QStringLiteral("/serial"))).trimmed();
    if (serial.isEmpty())
        serial = serialFromVpd(block + QStringLiteral("/device/vpd_pg80"));
    return serial;
}

QStringList macAddresses(const QString &sysRoot)
{
    const QString net = sysRoot + QStringLiteral("/class/net/");
    QStringList names = QDir(net).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    std::sort(names.begin(), names.end());
    QStringList physical;
    QStringList other;
    // Only six colon-separated hex pairs are accepted, so empty or longer link addresses are
    // skipped.
    static const QRegularExpression hex(QStringLiteral("^([0-9a-fA-F]{2}:){5}[0-9a-fA-F]{2}$"));
    for (const QString &name : names) {
        if (name == QLatin1String("lo"))
            continue;
        // Ethernet-like adapters only (type 1); bridges, tunnels and container links are not machines.
        if (QString::fromLatin1(readSmallFile(net + name + QStringLiteral("/type"))).trimmed() !=
            QLatin1String("1"))
            continue;
        const QString address =
            QString::fromLatin1(readSmallFile(net + name + QStringLiteral("/address"))).trimmed();
        if (!hex.match(address).hasMatch())
            continue;
        // For example, "aa:bb:cc:00:11:22" becomes "AA-BB-CC-00-11-22".
        const QString formatted = address.toUpper().replace(u':', u'-');
        // An adapter with a device link counts as physical. Virtual ones named veth, docker, br-
        // or virbr are dropped, and any others are kept only in case no physical adapter exists.
        if (QFileInfo::exists(net + name + QStringLiteral("/device")))
            physical << formatted;
        else if (!name.startsWith(QLatin1String("veth")) && !name.startsWith(QLatin1String("docker")) &&
                 !name.startsWith(QLatin1String("br-")) && !name.startsWith(QLatin1String("virbr")))
            other << formatted;
    }
    // The result is in adapter-name order, because the names were sorted first.
    return physical.isEmpty() ? other : physical;
}

QString hostName()
{
    char buffer[256] = {};
    // One byte is held back so the buffer stays NUL-terminated even if a long name is cut short.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(buffer);
}

QString userName()
{
    const struct passwd *pw = ::getpwuid(::geteuid());
    // getpwuid returns null for an id with no account entry, which gives an empty name.
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString localIp()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return QString();
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *result = nullptr;
    // Only the first IPv4 result of looking up the host's own name is used.
    if (::getaddrinfo(host, nullptr, &hints, &result) != 0 || !result)
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(result->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(result);
    return ok ? QString::fromLatin1(text) : QString();
}

} // namespace SystemIdentity

IdentitySources setIdentitySources(IdentitySources sources)
{
    std::lock_guard lock(sourcesMutex);
    // The previous sources are returned so a caller can put them back.
    return std::exchange(sourcesRef(), std::move(sources));
}

QHash<QString, QString> parseDiskAliases(const QString &text)
{
    QHash<QString, QString> aliases;
    for (const QString &entry : text.split(u';', Qt::SkipEmptyParts)) {
        const int eq = entry.indexOf(u'=');
        // An entry with no '=' or with nothing before it is skipped. A later entry with the same
        // key replaces the earlier one. For example, "A = B;;C" gives {A: B}.
        if (eq <= 0)
            continue;
        aliases.insert(entry.left(eq).trimmed(), entry.mid(eq + 1).trimmed());
    }
    return aliases;
}

QHash<QString, QString> setDiskAliases(QHash<QString, QString> aliases)
{
    std::lock_guard lock(sourcesMutex);
    return std::exchange(aliasesRef(), std::move(aliases));
}

QString BilgisayarAdiAl()
{
    return guarded<QString>([] {
        const IdentitySources s = currentSources();
        QString name = s.hostName ? s.hostName() : SystemIdentity::hostName();
        // Keeps the first label of the name, cut to 15 characters and upper-cased:
        // "kasa-bilgisayari.lan" becomes "KASA-BILGISAYAR".
        name = name.section(u'.', 0, 0).trimmed();
        return name.left(15).toUpper();
    });
}

QString KullaniciAdiAl()
{
    return guarded<QString>([] {
        const IdentitySources s = currentSources();
        return s.userName ? s.userName() : SystemIdentity::userName();
    });
}

QString IcIpAl()
{
    const QString ip = guarded<QString>([] {
        const IdentitySources s = currentSources();
        return s.localIp ? s.localIp() : SystemIdentity::localIp();
    });
    // An empty answer, including one caused by an exception, becomes the loopback address.
    return ip.isEmpty() ? QStringLiteral("127.0.0.1") : ip;
}

QString MacAdresiAl()
{
    return guarded<QString>([] {
        const IdentitySources s = currentSources();
        const QStringList addresses = s.macAddresses ? s.macAddresses() : SystemIdentity::macAddresses();
        // The next adapter is asked only while the answer so far is all zeros.
        QString result;
        // The result is the first address that is not all zeros. If every address is all zeros it
        // is the last one, and with no adapters it is empty.
        for (const QString &address : addresses) {
            result = address;
            if (result != QLatin1String("00-00-00-00-00-00"))
                break;
        }
        return result;
    });
}

QString DiskSeriNoAl()
{
    return guarded<QString>([] {
        const IdentitySources s = currentSources();
        return (s.diskSerial ? s.diskSerial() : SystemIdentity::diskSerial()).toUpper();
    });
}

QString BilgisayarIdAl()
{
    return guarded<QString>([] {
        // The disk serial wins when present. The MAC address is used only when the serial is empty
        // after trimming.
        QString id = DiskSeriNoAl().trimmed();
        if (id.isEmpty())
            id = MacAdresiAl().trimmed();
        id.remove(u' ');
        QHash<QString, QString> aliases;
        {
            std::lock_guard lock(sourcesMutex);
            // The table is copied under the lock so the lookup runs outside it. value(id, id)
            // returns the identifier unchanged when it has no alias.
            aliases = aliasesRef();
        }
        return aliases.value(id, id);
    });
}
