/*
 * Runs an in-process appserver::AppServer for tests on an SQLite file in a temporary directory,
 * and collects its log lines under a mutex. Environment variables switch on authorize mode and
 * secure mode. Secure mode adds a self-signed certificate and basic auth, and registers HTTPS
 * client settings for both host names. It also starts a second server on the same database without
 * certificate or credentials, and webBase points at that server; the other accessors forward to
 * the main server.
 */
#include "tests/support/appserverfixture.h"

#include "appserver/appserver.h"
#include "appserver/certificate.h"
#include "platform/dbx/sqlconnection.h"

bool AppServerFixture::secureMode()
{
    // Only the value 1 turns the mode on; qEnvironmentVariableIntValue gives 0 when the variable
    // is unset or not a number.
    return qEnvironmentVariableIntValue("RAVLA_TEST_SECURE") == 1;
}

bool AppServerFixture::authorizeMode()
{
    return qEnvironmentVariableIntValue("RAVLA_TEST_AUTHORIZE") == 1;
}

AppServerFixture::AppServerFixture(int stockCount) : m_secure(secureMode())
{
    appserver::ServerOptions options;
    options.databasePath = m_dir.filePath(QStringLiteral("appserver.sqlite"));
    // Port 0 asks for any free port, which is read back later through port().
    options.port = 0;
    options.stockCount = stockCount;
    options.authorize = authorizeMode();
    // Lines are appended under m_logMutex, the same lock that logLines takes.
    options.log = [this](const QString &line) {
        std::lock_guard lock(m_logMutex);
        m_log << line;
    };
    const QString cert = m_dir.filePath(QStringLiteral("server.crt"));
    // The password holds a colon, a space and a non-ASCII letter, and basicAuth joins it to the
    // user name with ':'.
    const QString user = QStringLiteral("ravla-test"), password = QStringLiteral("gizli:şifre 1");
    if (m_secure) {
        // On failure the constructor returns before m_server is made, and errorString then reports
        // the certificate.
        if (!m_dir.isValid() ||
            !appserver::writeSelfSignedCertificate(cert, m_dir.filePath(QStringLiteral("server.key"))))
            return;
        options.certFile = cert;
        options.keyFile = m_dir.filePath(QStringLiteral("server.key"));
        options.basicAuth = user + QLatin1Char(':') + password;
    }
    m_server = std::make_unique<appserver::AppServer>(options);
    m_running = m_dir.isValid() && m_server->start();
    // Plain mode stops here with a single server.
    if (!m_running || !m_secure)
        return;
    DSServerSettings settings;
    settings.scheme = QStringLiteral("https");
    settings.caFile = cert;
    settings.user = user;
    settings.password = password;
    // Settings are registered for both host names, so a connection through either one uses HTTPS
    // with the CA file and credentials.
    for (const QString &name : {host(), QStringLiteral("localhost")})
        dsserver::setSettings(name, port(), settings);
    // The second server gets the same options without certificate, key or basic auth.
    options.certFile.clear();
    options.keyFile.clear();
    options.basicAuth.clear();
    m_webServer = std::make_unique<appserver::AppServer>(options);
    // From here on, m_running reflects only whether the second server started.
    m_running = m_webServer->start();
}

AppServerFixture::~AppServerFixture()
{
    // The web server is stopped before the main one.
    if (m_webServer)
        m_webServer->stop();
    if (m_server)
        m_server->stop();
}

QString AppServerFixture::webBase() const
{
    const int web = m_webServer ? m_webServer->port() : port();
    return QStringLiteral("http://%1:%2/").arg(host()).arg(web);
}

int AppServerFixture::sessionCount() const
{
    return m_server->sessionCount();
}

bool AppServerFixture::isRunning() const
{
    return m_running;
}

QString AppServerFixture::errorString() const
{
    // m_server is null only when secure setup returned early.
    if (!m_server)
        return QStringLiteral("the test certificate could not be written");
    // The web server's error is preferred whenever it has one.
    return m_webServer && !m_webServer->errorString().isEmpty() ? m_webServer->errorString()
                                                                : m_server->errorString();
}

int AppServerFixture::port() const
{
    // Gives 0 when no server was made.
    return m_server ? m_server->port() : 0;
}

QString AppServerFixture::databasePath() const
{
    return m_server->options().databasePath;
}

bool AppServerFixture::registerComputer(const QString &computerId, const QString &userName)
{
    return m_server->registerComputer(computerId, userName);
}

QList<QVariantList> AppServerFixture::query(const QString &sql, const QVariantList &binds) const
{
    return m_server->query(sql, binds);
}

QStringList AppServerFixture::logLines() const
{
    std::lock_guard lock(m_logMutex);
    return m_log;
}
