#include "platform/dbx/sqlconnection.h"

#include "platform/system/exception.h"

#include <boost/json.hpp>
#include <httplib.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <QFile>
#include <QScopeGuard>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace {

const char kNotOpen[] = "Connection cannot be nil.  Make sure the connection has been opened.";

using Clock = std::chrono::steady_clock;

// A kept-alive connection idle longer than this is dropped: servers close theirs after a while.
constexpr auto kIdleKept = std::chrono::seconds(25);
// Open skips the handshake for a server that answered this recently.
constexpr auto kAnsweredRecently = std::chrono::seconds(5);
constexpr size_t kMostIdle = 8;

struct IdleClient
{
    std::unique_ptr<httplib::Client> client;
    Clock::time_point since;
};

// What the process knows of one server: its settings, the session it holds there, its idle
// kept-alive connections and when it last answered.
struct ServerEntry
{
    DSServerSettings settings;
    std::string session;
    dsserver::SessionLogin login;
    std::vector<IdleClient> idle;
    // Bumped when the settings change: connections made under the old ones are not pooled again.
    unsigned generation = 0;
    Clock::time_point answeredAt;
    bool answered = false;
};

std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::pair<QString, int>, ServerEntry> &registry()
{
    static std::map<std::pair<QString, int>, ServerEntry> servers;
    return servers;
}

std::string currentSession(const QString &host, int port)
{
    std::lock_guard lock(registryMutex());
    const auto it = registry().find({host, port});
    return it == registry().end() ? std::string() : it->second.session;
}

void keepSession(const QString &host, int port, const std::string &id)
{
    std::lock_guard lock(registryMutex());
    registry()[{host, port}].session = id;
}

dsserver::SessionLogin sessionLogin(const QString &host, int port)
{
    std::lock_guard lock(registryMutex());
    const auto it = registry().find({host, port});
    return it == registry().end() ? dsserver::SessionLogin() : it->second.login;
}

// Drops the id only when it is still the one refused: another thread may already hold a new one.
void dropSession(const QString &host, int port, const std::string &refused)
{
    std::lock_guard lock(registryMutex());
    const auto it = registry().find({host, port});
    if (it != registry().end() && it->second.session == refused)
        it->second.session.clear();
}

// An idle kept-alive socket with nothing to read: a readable one was closed by the server (or holds
// bytes nobody asked for) and is not used again.
bool quietSocket(httplib::Client &client)
{
    if (!client.is_socket_open())
        return false;
    pollfd p{client.socket(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

// The warmest idle connection to the server that is still usable; stale ones go.
std::unique_ptr<httplib::Client> takeIdle(const QString &host, int port, unsigned *generation)
{
    std::vector<IdleClient> stale;
    std::unique_ptr<httplib::Client> found;
    {
        std::lock_guard lock(registryMutex());
        ServerEntry &entry = registry()[{host, port}];
        *generation = entry.generation;
        const auto now = Clock::now();
        while (!entry.idle.empty() && !found) {
            IdleClient last = std::move(entry.idle.back());
            entry.idle.pop_back();
            if (now - last.since < kIdleKept && quietSocket(*last.client))
                found = std::move(last.client);
            else
                stale.push_back(std::move(last));
        }
    }
    return found; // stale sockets close here, outside the lock
}

void keepIdle(const QString &host, int port, unsigned generation, std::unique_ptr<httplib::Client> client)
{
    std::unique_lock lock(registryMutex());
    ServerEntry &entry = registry()[{host, port}];
    if (entry.generation != generation || entry.idle.size() >= kMostIdle) {
        lock.unlock();
        client->stop();
        return;
    }
    entry.idle.push_back({std::move(client), Clock::now()});
}

void noteAnswer(const QString &host, int port)
{
    std::lock_guard lock(registryMutex());
    ServerEntry &entry = registry()[{host, port}];
    entry.answeredAt = Clock::now();
    entry.answered = true;
}

bool answeredRecently(const QString &host, int port)
{
    std::lock_guard lock(registryMutex());
    const auto it = registry().find({host, port});
    return it != registry().end() && it->second.answered &&
           Clock::now() - it->second.answeredAt < kAnsweredRecently;
}

// "dssession=<id>,dssessionexpires=<ms>"
std::string sessionOfPragma(const std::string &pragma)
{
    size_t start = 0;
    while (start <= pragma.size()) {
        size_t end = pragma.find(',', start);
        if (end == std::string::npos)
            end = pragma.size();
        std::string part = pragma.substr(start, end - start);
        const auto first = part.find_first_not_of(' ');
        part.erase(0, first == std::string::npos ? part.size() : first);
        if (part.rfind("dssession=", 0) == 0)
            return part.substr(10);
        start = end + 1;
    }
    return {};
}

} // namespace

void dsserver::setSettings(const QString &host, int port, const DSServerSettings &settings)
{
    std::vector<IdleClient> dropped;
    std::lock_guard lock(registryMutex());
    ServerEntry &entry = registry()[{host, port}];
    entry.settings = settings;
    entry.session.clear();
    // Connections made under other settings (scheme, credentials) are not reused.
    dropped.swap(entry.idle);
    ++entry.generation;
    entry.answered = false;
}

DSServerSettings dsserver::settings(const QString &host, int port)
{
    std::lock_guard lock(registryMutex());
    const auto it = registry().find({host, port});
    return it == registry().end() ? DSServerSettings() : it->second.settings;
}

std::string dsserver::sessionId(const QString &host, int port)
{
    return currentSession(host, port);
}

void dsserver::setSessionLogin(const QString &host, int port, SessionLogin login)
{
    std::lock_guard lock(registryMutex());
    registry()[{host, port}].login = std::move(login);
}

TSQLConnection::TSQLConnection()
    : m_connectionName(QStringLiteral("DataSnapCONNECTION")), m_driverName(QStringLiteral("DataSnap"))
{
    m_params = {
        {QStringLiteral("DriverUnit"), QStringLiteral("Data.DBXDataSnap")},
        {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("HostName"), QStringLiteral("localhost")},
        {QStringLiteral("Port"), QStringLiteral("9090")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
    };
}

TSQLConnection::~TSQLConnection() = default;

void TSQLConnection::setParam(const QString &name, const QString &value)
{
    m_params.insert(name, value);
}

std::string TSQLConnection::restPath() const
{
    const QString rest =
        m_connected ? m_settings.restContext : dsserver::settings(HostName(), Port()).restContext;
    if (!rest.isEmpty()) {
        QString path = rest;
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        if (!path.endsWith(u'/'))
            path.append(u'/');
        return path.toStdString();
    }
    QString context = param(QStringLiteral("DatasnapContext"));
    if (!context.startsWith(u'/'))
        context.prepend(u'/');
    if (!context.endsWith(u'/'))
        context.append(u'/');
    return (context + QStringLiteral("rest/")).toStdString();
}

std::unique_ptr<httplib::Client> TSQLConnection::newClient() const
{
    const int port = Port();
    const QString scheme = m_settings.scheme.isEmpty() ? QStringLiteral("http") : m_settings.scheme.toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw EDBXError(
            QStringLiteral("Sunucu adresinin şeması http ya da https olmalı: %1").arg(m_settings.scheme));
    auto client = std::make_unique<httplib::Client>(
        QStringLiteral("%1://%2:%3").arg(scheme, HostName()).arg(port).toStdString());
    if (!client->is_valid())
        throw EDBXError(
            QStringLiteral("Geçersiz sunucu adresi: %1://%2:%3").arg(scheme, HostName()).arg(port));
    if (scheme == QLatin1String("https")) {
        client->enable_server_certificate_verification(true);
        if (!m_settings.caFile.isEmpty()) {
            // The system's store is added to this one when the first connection is made.
            X509_STORE *store = X509_STORE_new();
            if (!store || !QFile::exists(m_settings.caFile) ||
                X509_STORE_load_locations(store, QFile::encodeName(m_settings.caFile).constData(), nullptr) !=
                    1) {
                X509_STORE_free(store);
                throw EDBXError(
                    QStringLiteral("Güvenilen sertifika dosyası okunamadı: %1").arg(m_settings.caFile));
            }
            client->set_ca_cert_store(store);
        }
    }
    if (!m_settings.user.isEmpty())
        client->set_basic_auth(m_settings.user.toStdString(), m_settings.password.toStdString());
    client->set_keep_alive(true);
    // Requests are small and answered at once: without this each call waits for a delayed ACK.
    client->set_tcp_nodelay(true);
    return client;
}

void TSQLConnection::Open()
{
    if (m_connected)
        return;
    const int port = Port();
    if (port <= 0 || port > 65535)
        throw EDBXError(QStringLiteral("Invalid port: %1").arg(param(QStringLiteral("Port"))));

    m_settings = dsserver::settings(HostName(), port);
    m_client = takeIdle(HostName(), port, &m_generation);
    const bool warm = m_client != nullptr;
    if (!warm)
        m_client = newClient();
    m_client->set_connection_timeout(std::chrono::milliseconds(m_connectTimeoutMs));
    m_client->set_write_timeout(std::chrono::milliseconds(m_readTimeoutMs));
    m_connected = true;
    m_clean = true;

    // A kept-alive socket to a server that has just answered: the call itself is the next exchange.
    // A new socket is always tried with the handshake, so Open still fails where nobody answers.
    if (warm && answeredRecently(HostName(), port)) {
        m_client->set_read_timeout(std::chrono::milliseconds(m_readTimeoutMs));
        return;
    }
    // The handshake belongs to connecting: a server that accepts but never answers must not hold
    // BaglantiAc's eleven attempts for a minute each.
    m_client->set_read_timeout(std::chrono::milliseconds(std::min(m_connectTimeoutMs, m_readTimeoutMs)));
    try {
        const std::string body = get(restPath() + "DSAdmin/GetPlatformName");
        boost::json::error_code ec;
        const boost::json::value answer = boost::json::parse(body, ec);
        const boost::json::object *object = ec ? nullptr : answer.if_object();
        const boost::json::value *result = object ? object->if_contains("result") : nullptr;
        if (!result || !result->is_array())
            throw EDBXError(QStringLiteral("The server at %1 is not a DataSnap REST server").arg(where()));
        m_client->set_read_timeout(std::chrono::milliseconds(m_readTimeoutMs));
    } catch (...) {
        m_clean = false;
        Close();
        throw;
    }
}

void TSQLConnection::Close()
{
    // A connection whose last exchange ended with a whole answer can serve the next Open, here or in
    // any other connection to the same server.
    if (m_client && m_connected && m_clean && !m_abandoned && m_client->is_socket_open())
        keepIdle(HostName(), Port(), m_generation, std::move(m_client));
    else if (m_client)
        m_client->stop();
    m_client.reset();
    m_connected = false;
}

void TSQLConnection::Abandon()
{
    m_abandoned = true;
}

std::unique_ptr<TSQLConnection> TSQLConnection::CloneConnection() const
{
    auto clone = std::make_unique<TSQLConnection>();
    clone->m_connectionName = m_connectionName;
    clone->m_driverName = m_driverName;
    clone->m_loginPrompt = m_loginPrompt;
    clone->m_params = m_params;
    clone->m_connectTimeoutMs = m_connectTimeoutMs;
    clone->m_readTimeoutMs = m_readTimeoutMs;
    return clone;
}

void TSQLConnection::requireOpen() const
{
    if (!m_connected || !m_client)
        throw EDBXError(QString::fromLatin1(kNotOpen));
}

std::string TSQLConnection::post(const std::string &path, const std::string &body)
{
    return exchange(true, path, body);
}

std::string TSQLConnection::get(const std::string &path)
{
    return exchange(false, path, {});
}

QString TSQLConnection::where() const
{
    return QStringLiteral("%1:%2").arg(HostName()).arg(Port());
}

namespace {

// What the user reads when the exchange itself failed; the library's names ("Read") say too little.
QString transportErrorText(const httplib::Result &result)
{
    switch (result.error()) {
    case httplib::Error::Connection:
        return QStringLiteral("Sunucuya bağlanılamadı");
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("Sunucuya bağlanırken zaman aşımı");
    case httplib::Error::Read:
        return QStringLiteral("Sunucunun yanıtı alınamadı (bağlantı kesildi ya da zaman aşımı)");
    case httplib::Error::Write:
        return QStringLiteral("İstek sunucuya gönderilemedi");
    case httplib::Error::SSLConnection:
        return QStringLiteral("Sunucuyla güvenli (HTTPS) bağlantı kurulamadı");
    case httplib::Error::SSLLoadingCerts:
        return QStringLiteral("Güvenilen sertifikalar yüklenemedi");
    case httplib::Error::SSLServerVerification:
        return QStringLiteral("Sunucunun sertifikası reddedildi, güvenli bağlantı kurulmadı");
    default:
        return QStringLiteral("Sunucuyla iletişim hatası (%1)")
            .arg(QString::fromStdString(httplib::to_string(result.error())));
    }
}

QString qText(const boost::json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

std::string TSQLConnection::exchange(bool isPost, const std::string &path, const std::string &body)
{
    requireOpen();
    const QString host = HostName();
    const int port = Port();
    bool resent = false;
    bool renewed = false;
    for (;;) {
        const std::string session = currentSession(host, port);
        httplib::Headers headers = {{"Accept", "application/json"}};
        if (!session.empty())
            headers.emplace("Pragma", "dssession=" + session);
        // A kept-alive socket the server has closed meanwhile is replaced before anything is sent.
        const bool reused = m_client->is_socket_open();
        if (reused && !quietSocket(*m_client))
            m_client->stop();
        m_clean = false;
        httplib::Result result = isPost ? m_client->Post(path.c_str(), headers, body, "application/json")
                                        : m_client->Get(path.c_str(), headers);
        // Sent again only where the method cannot have run: the request was not written out whole
        // (the server never had all of it), or it was the handshake, which reads only. A call
        // whose answer is lost after it went out whole is never repeated: it may have run.
        if (!result && reused && !resent &&
            (result.error() == httplib::Error::Write ||
             (!isPost && result.error() == httplib::Error::Read))) {
            resent = true;
            m_client->stop();
            continue;
        }
        if (!result) {
            QString text = transportErrorText(result);
            if (result.error() == httplib::Error::SSLServerVerification) {
                const long verify = m_client->get_openssl_verify_result();
                if (verify != X509_V_OK)
                    text +=
                        QStringLiteral(" (%1)").arg(QString::fromUtf8(X509_verify_cert_error_string(verify)));
                else
                    text += QStringLiteral(" (sertifika %1 adına değil)").arg(host);
            }
            throw EDBXError(QStringLiteral("%1: %2").arg(where(), text));
        }
        m_clean = true;
        noteAnswer(host, port);
        bool answeredInSession = false;
        for (size_t i = 0, n = result->get_header_value_count("Pragma"); i < n; ++i) {
            const std::string id = sessionOfPragma(result->get_header_value("Pragma", i));
            if (!id.empty()) {
                keepSession(host, port, id);
                answeredInSession = true;
                break;
            }
        }
        if (result->status == 200)
            return std::move(result->body);

        boost::json::error_code ec;
        const boost::json::value answer = boost::json::parse(result->body, ec);
        const boost::json::object *object = ec ? nullptr : answer.if_object();
        if (result->status == 403 && object && object->contains("SessionExpired")) {
            // Refused before anything ran: safe to send once more in a new session.
            dropSession(host, port, session);
            if (!renewed) {
                renewed = true;
                const dsserver::SessionLogin login = sessionLogin(host, port);
                if (login && !m_renewingLogin) {
                    // The login's own call must not log in again if its new session is refused too.
                    m_renewingLogin = true;
                    const auto done = qScopeGuard([this] { m_renewingLogin = false; });
                    login(*this);
                }
                continue;
            }
            throw EDBXError(
                QStringLiteral("Sunucudaki oturum sona erdi ve yenisi açılamadı. Lütfen tekrar deneyin."));
        }
        if (result->status == 401)
            throw EDBXError(
                QStringLiteral("Sunucu kullanıcı adı ve şifre istiyor; programda sunucu için kimlik "
                               "bilgisi tanımlı değil (HTTP 401)."));
        // Credentials are checked before a session opens; a 403 from within one refused the call itself.
        const bool inSession = answeredInSession || !session.empty();
        if (result->status == 403 && !inSession)
            throw EDBXError(QStringLiteral("Sunucu programın kimlik bilgilerini kabul etmedi (HTTP 403)."));
        // The server's own message, when it sent one, says more than the status.
        if (object) {
            if (const auto *error = object->if_contains("error"); error && error->is_string())
                throw EDBXError(qText(error->as_string()));
        }
        // A failure while converting results comes as a bare JSON string.
        if (!ec && answer.is_string())
            throw EDBXError(qText(answer.as_string()));
        if (result->status == 403)
            throw EDBXError(QStringLiteral("Sunucu bu işlemi reddetti (HTTP 403)."));
        throw EDBXError(
            QStringLiteral("HTTP %1 %2").arg(result->status).arg(QString::fromStdString(result->reason)));
    }
}
