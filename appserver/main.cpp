/*
 * Parses the command line into ServerOptions, starts an AppServer on them, and blocks the main
 * thread until SIGINT or SIGTERM arrives, then stops the server. A missing or bad option prints a
 * message and exits with 2; a failed start prints the server's error and exits with 1. The two
 * stop signals are blocked before the server starts, so every thread it creates inherits the
 * block.
 */
#include "appserver/appserver.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char *argv[])
{
    // Pictures and PDFs are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is set before this constructor because it picks the platform plugin
    // here; a value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ravla Filter B2B reference application server"));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite database (created when new)."),
                                QStringLiteral("FILE"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (default 9090)."),
                                  QStringLiteral("PORT"), QStringLiteral("9090"));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Data for a new database: demo (3,000 items) or large (200,000)."),
        QStringLiteral("demo|large"), QStringLiteral("demo"));
    const QCommandLineOption autoRegister(
        QStringLiteral("auto-register"),
        QStringLiteral("Register unknown computer IDs to this user at login."), QStringLiteral("USER"));
    const QCommandLineOption sessionTimeout(
        QStringLiteral("session-timeout"),
        QStringLiteral("Seconds a session lives without a request (default 1200)."),
        QStringLiteral("SECONDS"), QStringLiteral("1200"));
    const QCommandLineOption cert(QStringLiteral("cert"),
                                  QStringLiteral("Certificate (PEM): with --key, serve HTTPS only."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Private key (PEM) of --cert."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption auth(QStringLiteral("auth"),
                                  QStringLiteral("HTTP Basic credentials a new session must bring."),
                                  QStringLiteral("USER:PASSWORD"));
    const QCommandLineOption noAuthorize(
        QStringLiteral("no-authorize"),
        QStringLiteral("Do not check calls against the user of the session's login (for clients that open a "
                       "session per call)."));
    parser.addOptions({db, port, host, seed, autoRegister, sessionTimeout, cert, key, auth, noAuthorize});
    // On --help or an unknown option, process prints and ends the program here.
    parser.process(app);

    if (!parser.isSet(db)) {
        std::fprintf(stderr, "appserver: --db FILE is required\n");
        return 2;
    }
    const QString seedName = parser.value(seed);
    if (seedName != QLatin1String("demo") && seedName != QLatin1String("large")) {
        std::fprintf(stderr, "appserver: --seed is demo or large\n");
        return 2;
    }
    bool portOk = false;
    const int portNumber = parser.value(port).toInt(&portOk);
    // Port 0 passes this check; anything that is not a number, or outside 0..65535, exits with 2.
    if (!portOk || portNumber < 0 || portNumber > 65535) {
        std::fprintf(stderr, "appserver: bad --port\n");
        return 2;
    }

    bool timeoutOk = false;
    const int timeoutSeconds = parser.value(sessionTimeout).toInt(&timeoutOk);
    // The timeout must be a whole number of seconds above zero: "0", "-5" or "abc" exit with 2.
    if (!timeoutOk || timeoutSeconds <= 0) {
        std::fprintf(stderr, "appserver: bad --session-timeout\n");
        return 2;
    }
    // Both or neither: one of them alone exits with 2.
    if (parser.isSet(cert) != parser.isSet(key)) {
        std::fprintf(stderr, "appserver: --cert and --key go together\n");
        return 2;
    }
    // Only a colon is checked for; what is on either side of it is taken as given.
    if (parser.isSet(auth) && !parser.value(auth).contains(QLatin1Char(':'))) {
        std::fprintf(stderr, "appserver: --auth is USER:PASSWORD\n");
        return 2;
    }

    // The server threads inherit this mask, so the signals reach only the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    appserver::ServerOptions options;
    options.databasePath = parser.value(db);
    options.host = parser.value(host);
    options.port = portNumber;
    // Only the seed's size reaches the server: large gives 200,000 items, demo 3,000.
    options.stockCount = seedName == QLatin1String("large") ? 200000 : 3000;
    options.autoRegisterUser = parser.value(autoRegister);
    options.sessionTimeoutSeconds = timeoutSeconds;
    options.certFile = parser.value(cert);
    options.keyFile = parser.value(key);
    options.basicAuth = parser.value(auth);
    // Authorization is on unless --no-authorize is given.
    options.authorize = !parser.isSet(noAuthorize);
    appserver::AppServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "appserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    int received = 0;
    // Returns once one of the blocked signals is pending, with its number in received; only SIGINT
    // or SIGTERM can arrive here.
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "appserver: %s, stopping\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    // Stopped here, before server and app are destroyed at the return.
    server.stop();
    return 0;
}
