/*
 * Probes a DataSnap REST server call by call and reports each outcome as one DSCheckResult.
 * parseTarget turns the command-line address into a DSCheckTarget. runChecks stores that target's
 * settings with dsserver, opens a TSQLConnection as the handshake and, when a computer ID is
 * given, fetches its session record through BuyukGetir. It then runs every entry of checks()
 * through a fresh proxy on the same connection. dscheckMain reads the arguments, calls both,
 * prints one line per result with a summary and picks the exit code.
 */
#include "dscheck/dscheck.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dbx/datasetloader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/exception.h"
#include "server/proxim.h"
#include "server/servermethodnames.h"

#include <QDate>
#include <QUrl>

#include <functional>

namespace {

// Harmless arguments: record number 0, a search text that matches nothing, and the session record
// and account of the computer given (a fresh record and account 0 without one).
const QString kNoComputer = QStringLiteral("RAVLA-DSCHECK");
// The same text is the search argument of both CariAra and StokAraGetir.
const QString kNoStock = QStringLiteral("RAVLA-DSCHECK-YOK");

// The arguments every check shares; the check lambdas hold a reference to it, so it must stay
// alive while they run. runChecks replaces the defaults only when BuyukGetir returns a record.
struct Context
{
    QString computer = kNoComputer;
    TSonucBilgisi session;
    int carino = 0;
};

// Turns a returned reader into the check's detail text; a loader exception propagates and makes
// the check fail. For example, 3 columns and no rows give "tablo: 3 sütun, 0 satır".
QString tableText(const TDBXReader &table)
{
    // Loading it the way the tabs do also checks that every column has a field class.
    TClientDataSet dataSet;
    CopyReaderToClientDataSet(table, dataSet);
    if (table.columnCount() == 0)
        return QStringLiteral("tablo (sütunsuz, satırsız)");
    return QStringLiteral("tablo: %1 sütun, %2 satır").arg(table.columnCount()).arg(table.rowCount());
}

template<typename T>
QString objectText(const std::optional<T> &object)
{
    // An empty optional is still a passed check; only an exception from the call fails it.
    return object ? QStringLiteral("nesne") : QStringLiteral("boş nesne (null)");
}

// Compares the announced size with the bytes received. A negative size throws. Zero skips the
// comparison, so any data passes. Announcing 10 while 8 bytes arrive throws EConvertError, which
// runChecks records as a failure.
QString streamText(const QByteArray &data, qint64 announced)
{
    if (announced < 0)
        throw EConvertError(QStringLiteral("bildirilen boyut eksi: %1").arg(announced));
    if (announced > 0 && data.size() != announced)
        throw EConvertError(QStringLiteral("bildirilen boyut %1 bayt, gelen veri tutmuyor").arg(announced));
    return QStringLiteral("akış: %1 bayt").arg(announced);
}

// method is both the printed label and the key given to serverMethodName; call returns the detail
// text or throws.
struct Check
{
    const char *method;
    std::function<QString(TServerMethods1Client &)> call;
};

// The list order is the order of the output lines. Every lambda captures c by reference, so the
// returned list must not outlive the Context passed in.
QList<Check> checks(const Context &c)
{
    // Today as a whole-day count taken as a double; both report checks get it as the start and end
    // of the range, so they ask about a single day.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    return {
        {"BuyukGetir", [&c](auto &p) { return objectText(p.BuyukGetir(c.computer)); }},
        {"MobilCariBilgisiGetir",
         [&c](auto &p) { return objectText(p.MobilCariBilgisiGetir(c.session.Sirano(), c.computer)); }},
        {"CariAra", [&c](auto &p) { return tableText(p.CariAra(c.session, kNoStock)); }},
        {"SepetSayisi",
         [&c](auto &p) { return QStringLiteral("tamsayı: %1").arg(p.SepetSayisi(c.session)); }},
        {"TusSonuclariVer", [&c](auto &p) { return objectText(p.TusSonuclariVer(c.session)); }},
        {"CariSepetVer", [&c](auto &p) { return tableText(p.CariSepetVer(c.session, 0)); }},
        {"CariVadeGunGecmismiBul",
         [&c](auto &p) { return QStringLiteral("metin: \"%1\"").arg(p.CariVadeGunGecmismiBul(c.carino)); }},
        {"StokAraGetir", [&c](auto &p) { return tableText(p.StokAraGetir(kNoStock, c.session)); }},
        {"YenilerVer2", [&c](auto &p) { return tableText(p.YenilerVer2(c.carino)); }},
        {"KampanyaliVer2",
         [&c](auto &p) { return tableText(p.KampanyaliVer2(c.carino, c.session.MusteriTipi())); }},
        {"ResimVer5",
         [&c](auto &p) {
             // The call reports its announced size through size; if it stayed 0, streamText would
             // skip the length comparison.
             qint64 size = 0;
             const QByteArray data = p.ResimVer5(0, size);
             return streamText(data, size);
         }},
        {"TumSiparislerVer", [&c](auto &p) { return tableText(p.TumSiparislerVer(c.carino, 0)); }},
        {"SepetVer2", [&c](auto &p) { return tableText(p.SepetVer2(c.carino)); }},
        {"OncekiSiparisler", [&c](auto &p) { return tableText(p.OncekiSiparisler(c.carino)); }},
        {"SiparisAyrintisi2", [&c](auto &p) { return tableText(p.SiparisAyrintisi2(c.carino, 0)); }},
        {"SiparisAytintisiDip", [&c](auto &p) { return objectText(p.SiparisAytintisiDip(c.carino, 0)); }},
        {"BakiyelerVer2", [&c](auto &p) { return tableText(p.BakiyelerVer2(c.carino)); }},
        {"CariEkstreVer", [&c](auto &p) { return tableText(p.CariEkstreVer(c.carino)); }},
        {"FaturaGetir", [&c](auto &p) { return tableText(p.FaturaGetir(c.carino, 0)); }},
        {"FaturaAltGetir", [&c](auto &p) { return tableText(p.FaturaAltGetir(0)); }},
        {"Tahsilat", [&c](auto &p) { return tableText(p.Tahsilat(0)); }},
        {"SanalposSiranoVer",
         [&c](auto &p) { return QStringLiteral("tamsayı: %1").arg(p.SanalposSiranoVer(0)); }},
        {"SAnalPosPdfVer",
         [&c](auto &p) {
             qint64 size = 0;
             const QByteArray data = p.SAnalPosPdfVer(0, size);
             return streamText(data, size);
         }},
        {"RaporAlinanSiparisler",
         [&c, today](auto &p) { return tableText(p.RaporAlinanSiparisler(c.session, today, today)); }},
        {"RaporEnCokSatilanStoklar",
         [&c, today](auto &p) { return tableText(p.RaporEnCokSatilanStoklar(c.session, today, today)); }},
        {"AcilisEkranlarVer2", [&c](auto &p) { return objectText(p.AcilisEkranlarVer2()); }},
        {"AcilisReklamAdet",
         [&c](auto &p) { return QStringLiteral("tamsayı: %1").arg(p.AcilisReklamAdet()); }},
        {"BalonGetir", [&c](auto &p) { return tableText(p.BalonGetir(c.session)); }},
        {"KayanYaziGetir",
         [&c](auto &p) { return QStringLiteral("metin: %1 karakter").arg(p.KayanYaziGetir().size()); }},
        {"BannerResimVer",
         [&c](auto &p) {
             qint64 size = 0;
             const QByteArray data = p.BannerResimVer(size);
             return streamText(data, size);
         }},
        {"BannerResimVer2",
         [&c](auto &p) {
             qint64 size = 0;
             const QByteArray data = p.BannerResimVer2(size);
             return streamText(data, size);
         }},
        {"BannerResimVer3",
         [&c](auto &p) {
             qint64 size = 0;
             const QByteArray data = p.BannerResimVer3(size);
             return streamText(data, size);
         }},
    };
}

} // namespace

DSCheckTarget parseTarget(const QString &url, QString *error)
{
    DSCheckTarget target;
    const QUrl parsed(url, QUrl::StrictMode);
    target.scheme = parsed.scheme().toLower();
    if (!parsed.isValid() ||
        (target.scheme != QLatin1String("http") && target.scheme != QLatin1String("https")) ||
        parsed.host().isEmpty()) {
        *error =
            QStringLiteral("Adres http://SUNUCU:PORT/datasnap/rest/ ya da https://... biçiminde olmalı: %1")
                .arg(url);
        return target;
    }
    target.host = parsed.host();
    target.port = parsed.port(target.scheme == QLatin1String("https") ? 443 : 80);
    target.restContext = parsed.path();
    // A bare host or a single "/" falls back to the client's usual REST context.
    if (target.restContext.isEmpty() || target.restContext == QLatin1String("/"))
        target.restContext = QStringLiteral("datasnap/rest/");
    // Cleared on success so callers can test isEmpty() alone.
    error->clear();
    return target;
}

QList<DSCheckResult> runChecks(const DSCheckTarget &target)
{
    DSServerSettings settings;
    settings.scheme = target.scheme;
    settings.restContext = target.restContext;
    settings.caFile = target.caFile;
    settings.user = target.user;
    settings.password = target.password;
    // The scheme, CA file and credentials are stored under this host and port in dsserver before
    // any connection is opened.
    dsserver::setSettings(target.host, target.port, settings);

    QList<DSCheckResult> results;
    TSQLConnection connection;
    connection.setHostName(target.host);
    connection.setPort(target.port);
    // The handshake's server text is the REST path plus the admin call, so it never ends with its
    // method label and dscheckMain always prints it in parentheses.
    DSCheckResult handshake{QStringLiteral("Bağlantı"),
                            QString::fromStdString(connection.restPath()) +
                                QStringLiteral("DSAdmin/GetPlatformName"),
                            false,
                            {}};
    try {
        connection.Open();
        handshake.ok = true;
        handshake.detail = QStringLiteral("DataSnap REST sunucusu yanıt verdi");
    } catch (const Exception &e) {
        handshake.detail = e.Message();
    }
    results.append(handshake);
    // With no handshake the list holds exactly one result; dscheckMain uses that size to print its
    // unreachable-server line.
    if (!handshake.ok)
        return results;

    // The session-record methods answer only for a computer the server knows: with one given, its
    // record and account are the arguments.
    Context context;
    // Without a computer ID the defaults stay: the placeholder computer, a default session record
    // and account 0.
    if (!target.computer.isEmpty()) {
        context.computer = target.computer;
        try {
            TServerMethods1Client proxy(connection);
            // An empty answer leaves the defaults in place; the BuyukGetir check later reports the
            // same call on its own line.
            if (const std::optional<TSonucBilgisi> record = proxy.BuyukGetir(target.computer)) {
                context.session = *record;
                context.carino = record->CARINO();
            }
        } catch (const Exception &) {
            // BuyukGetir's own line says what went wrong.
        }
        // A failed call may have closed the connection, so it is reopened before the checks start.
        if (!connection.Connected())
            connection.Open();
    }
    // Built only after the context is final, because the lambdas read it at call time.
    const QList<Check> all = checks(context);
    for (const Check &check : all) {
        DSCheckResult result{QLatin1String(check.method),
                             QStringLiteral("TServerMethods1.") + serverMethodName(check.method),
                             false,
                             {}};
        try {
            // A proxy per call, as the client makes them: a failed call leaves nothing behind.
            TServerMethods1Client proxy(connection);
            // ok becomes true only when the call and its decoding return without throwing; any
            // Exception turns its message into the detail.
            result.detail = check.call(proxy);
            result.ok = true;
        } catch (const Exception &e) {
            result.detail = e.Message();
        }
        results.append(result);
        // Reopening keeps one closed connection from failing every later check.
        if (!connection.Connected())
            connection.Open();
    }
    return results;
}

int dscheckMain(const QStringList &arguments, QTextStream &out)
{
    QString url;
    DSCheckTarget options;
    bool usable = true;
    for (qsizetype i = 0; i < arguments.size() && usable; ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--ca") && hasValue)
            options.caFile = arguments[++i];
        else if (a == QLatin1String("--user") && hasValue)
            options.user = arguments[++i];
        else if (a == QLatin1String("--password") && hasValue)
            options.password = arguments[++i];
        else if (a == QLatin1String("--computer") && hasValue)
            options.computer = arguments[++i];
        else if (!a.startsWith(QLatin1String("--")) && url.isEmpty())
            url = a;
        else
            usable = false;
    }
    if (url.isEmpty() || !usable) {
        out << "Kullanım: ravla-dscheck http(s)://SUNUCU:PORT/datasnap/rest/ [--computer BİLGİSAYAR-KİMLİĞİ] "
               "[--ca CA.pem] [--user KULLANICI --password ŞİFRE]\n";
        // Exit code 2 is shared by an unusable command line and an address parseTarget rejects.
        return 2;
    }
    QString error;
    DSCheckTarget target = parseTarget(url, &error);
    if (!error.isEmpty()) {
        out << error << "\n";
        return 2;
    }
    // parseTarget returns a fresh target, so the options are copied onto it afterwards.
    target.caFile = options.caFile;
    target.user = options.user;
    target.password = options.password;
    target.computer = options.computer;

    const QList<DSCheckResult> results = runChecks(target);
    int failed = 0;
    for (const DSCheckResult &r : results) {
        failed += r.ok ? 0 : 1;
        out << (r.ok ? "TAMAM " : "HATA  ") << r.method;
        // A check's server text "TServerMethods1.BuyukGetir" ends with its label and is not
        // repeated; the handshake line is always shown in parentheses.
        if (!r.server.endsWith(r.method))
            out << " (" << r.server << ")";
        out << ": " << r.detail << "\n";
    }
    // One failed result means only the handshake ran. Failures without --computer get the hint
    // instead of a count. Otherwise, for example, 2 failures among the 33 results print "31 / 33
    // denetim geçti.", with the handshake counted.
    if (results.size() == 1 && failed)
        out << "Sunucuya ulaşılamadı; yöntemler denenmedi.\n";
    else if (failed && target.computer.isEmpty())
        out << "Oturum kaydı isteyen yöntemler için sunucuda kayıtlı bir bilgisayar kimliği verin: "
               "--computer "
               "KİMLİK\n";
    else
        out << results.size() - failed << " / " << results.size() << " denetim geçti.\n";
    out.flush();
    // Any failed line, including the handshake, gives exit code 1.
    return failed ? 1 : 0;
}
