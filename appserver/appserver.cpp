/*
 * An HTTP server that answers DataSnap-style REST calls, plus an address echo, a setup download
 * and a request form, over a SQLite database. AppServer::start checks the environment, builds a
 * plain or TLS server, opens or creates and seeds the database, makes the session store, registers
 * the routes, then binds and runs the listen loop on its own thread. A DataSnap request is checked
 * for an unbounded body before routing, admitted to a session by admit(), and then run by
 * serverMethod, which parses the JSON and calls ServerMethods behind a first-come gate. Every log
 * line goes through Private::log, which escapes it; stop() ends everything within about a second.
 */
#include "appserver/appserver.h"

#include "appserver/database.h"
#include "appserver/demodata.h"
#include "appserver/httpguard.h"
#include "appserver/schema.h"
#include "appserver/servermethods.h"
#include "appserver/sessions.h"
#include "appserver/webpages.h"
#include "appserver/wire.h"

#include <httplib.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace json = boost::json;

namespace appserver {

namespace {

// Content type of every JSON answer, errors included.
constexpr const char *kJson = "application/json; charset=utf-8";
// What a caller is told of a fault of the server itself; the details go to the log only.
constexpr const char *kInternalError = "Sunucuda bir hata oluştu, işlem yapılamadı";
// Connections served at once; more wait for a worker. Each holds one only within the deadlines.
constexpr std::size_t kMostWorkers = 1024;
// Queue length of pending connections, applied by widenBacklog in start() right after binding.
constexpr int kListenBacklog = 1024;
// Limit on each request-form field, counted in UTF-16 units by QString::size; the refusal text in
// storeRequestForm states the same 4000, so change both together.
constexpr qsizetype kMostFormField = 4000;

// Wraps a message as {"error": message}; the JSON serializer escapes quotes and control characters
// in it.
std::string errorBody(const std::string &message)
{
    json::object o;
    o["error"] = message;
    return json::serialize(o);
}

// "%22SepetVer2%22", "\"SepetVer2\"" or "SepetVer2".
std::string methodName(std::string name)
{
    // Strips a quote pair only when both ends carry it and the name can hold both, so
    // "%22SepetVer2%22" (15 chars) becomes "SepetVer2", while "%22SepetVer2" stays as it is; the
    // encoded form is tried first, then the literal quote.
    auto strip = [&](const std::string &q) {
        if (name.size() >= 2 * q.size() && name.compare(0, q.size(), q) == 0 &&
            name.compare(name.size() - q.size(), q.size(), q) == 0)
            name = name.substr(q.size(), name.size() - 2 * q.size());
    };
    strip("%22");
    strip("\"");
    return name;
}

// A missing key gives an empty string, so callers cannot tell absent from empty.
QString queryValue(const httplib::Request &req, const char *key)
{
    return QString::fromStdString(req.get_param_value(key));
}

// Fields of a posted form, or of the query when the form came with GET parameters.
QString formValue(const httplib::Request &req, const httplib::Params &form, const char *key)
{
    // A field in the posted body wins over a query parameter of the same name.
    const auto it = form.find(key);
    if (it != form.end())
        return QString::fromStdString(it->second);
    return queryValue(req, key);
}

// "Basic <base64 of USER:PASSWORD>" against the expected pair, in time independent of where they differ.
bool credentialsMatch(const std::string &authorization, const QByteArray &expected)
{
    // The scheme is matched case-insensitively; the <= check also refuses a header holding only
    // "Basic " with nothing after it.
    const std::string scheme = "basic ";
    if (authorization.size() <= scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != scheme[i])
            return false;
    // Decoding aborts on malformed base64, so a bad header fails outright rather than comparing
    // partially decoded bytes.
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(authorization.substr(scheme.size())).trimmed(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &given = decoded.decoded;
    // A length mismatch presets diff to 1, so a matching prefix cannot pass; the loop always runs
    // over the expected length and pads a short input with zero, e.g. expected "u:p" against given
    // "u:" still fails on length.
    unsigned char diff = given.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return diff == 0;
}

// A line of the log is one line: what a caller sent (a path with %0A, a method name) cannot start
// another or hide in control characters.
QString escapedLogText(const QString &text)
{
    // Room for the usual case, in which nothing needs escaping.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslashes are doubled first, so a caller who sends the two characters "\n" cannot make
        // them look like an escaped newline.
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Lets so many callers through at once and the rest in the order they came. Hundreds of handlers
// running at once on a few cores only share them out in slices and each keeps its own database
// connection warm; a short queue in arrival order answers the same calls sooner and more evenly.
class FifoGate
{
public:
    // All slots start free.
    explicit FifoGate(std::size_t most) : m_free(most) {}

    class Pass
    {
    public:
        // Blocks until admitted; the destructor frees or hands on the slot, so it is given back
        // even when the guarded call throws.
        explicit Pass(FifoGate &gate) : m_gate(gate) { m_gate.enter(); }
        ~Pass() { m_gate.leave(); }
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

    private:
        FifoGate &m_gate;
    };

private:
    // Lives on the waiting thread's stack; the queue holds its address only while that thread is
    // blocked in enter(), and leave() pops it before notifying, so the pointer never outlives it.
    struct Waiter
    {
        std::condition_variable turn;
        bool admitted = false;
    };

    void enter()
    {
        std::unique_lock lock(m_mutex);
        // Takes a free slot only when nobody queues; otherwise a newcomer would overtake the
        // waiters.
        if (m_free > 0 && m_waiting.empty()) {
            --m_free;
            return;
        }
        Waiter me;
        m_waiting.push_back(&me);
        // The predicate covers spurious wakeups; the waiter does not decrement m_free, because
        // leave() handed its slot over without incrementing it.
        me.turn.wait(lock, [&] { return me.admitted; });
    }

    // Either returns the slot to the pool or passes it to the oldest waiter.
    void leave()
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) {
            ++m_free;
            return;
        }
        // The slot passes straight to the longest waiter; nobody arriving meanwhile can take it.
        Waiter *next = m_waiting.front();
        m_waiting.pop_front();
        next->admitted = true;
        next->turn.notify_one();
    }

    std::mutex m_mutex;
    std::size_t m_free;
    std::deque<Waiter *> m_waiting;
};

// Four slots per hardware thread and never fewer than four; hardware_concurrency may report 0,
// which the max turns into 4, while 8 threads give 32 slots.
std::size_t handlerSlots()
{
    return std::max<std::size_t>(4, 4 * std::size_t(std::thread::hardware_concurrency()));
}

} // namespace

class AppServer::Private
{
public:
    explicit Private(ServerOptions o) : options(std::move(o)) {}

    // With a log callback the escaped line goes to it without a timestamp; otherwise it goes to
    // stderr prefixed with the local time in ISO form.
    void log(const QString &raw) const
    {
        const QString line = escapedLogText(raw);
        if (options.log) {
            options.log(line);
        } else {
            const QByteArray text =
                (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line).toUtf8();
            std::fprintf(stderr, "%s\n", text.constData());
        }
    }

    bool openDatabase()
    {
        try {
            // Taken before opening, because opening may create the file.
            const bool isNew = !QFileInfo::exists(options.databasePath);
            Connection db(options.databasePath, isNew);
            // Whether table STOK exists decides emptiness: an existing file without it is treated
            // as new and receives the schema and the demo data.
            Statement check(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'STOK'");
            check.step();
            const bool empty = check.columnInt(0) == 0;
            // Resets the check statement once its count has been read.
            check.reset();
            if (empty) {
                log(QStringLiteral("Yeni veritabanı hazırlanıyor: %1 (%2 stok)")
                        .arg(options.databasePath)
                        .arg(options.stockCount));
                createSchema(db);
                seedDemoData(db, SeedOptions{options.stockCount, options.today});
            } else {
                // An existing database without STOKARA gets the search index added;
                // keepLineNumbersApart runs on every open of an existing one.
                Statement index(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'STOKARA'");
                index.step();
                const bool indexed = index.columnInt(0) > 0;
                index.reset();
                if (!indexed)
                    addSearchIndex(db);
                keepLineNumbersApart(db);
            }
        } catch (const std::exception &e) {
            error = QStringLiteral("Veritabanı açılamadı: %1").arg(QString::fromUtf8(e.what()));
            return false;
        }
        // The pool and the methods are made only after the check connection has gone out of scope
        // at the end of the try block.
        pool = std::make_unique<ConnectionPool>(options.databasePath);
        methods = std::make_unique<ServerMethods>(*pool);
        methods->setAutoRegisterUser(options.autoRegisterUser);
        return true;
    }

    bool createServer()
    {
        // TLS is chosen if either file is named, and then both are required.
        const bool tls = !options.certFile.isEmpty() || !options.keyFile.isEmpty();
        if (!tls) {
            auto server = std::make_unique<GuardedServer<httplib::Server>>(options.limits);
            registry = &server->registry();
            // Captures the raw server pointer, which stays valid while http owns the server.
            widenBacklog = [s = server.get()](int n) { return s->widenBacklog(n); };
            http = std::move(server);
            return true;
        }
        if (options.certFile.isEmpty() || options.keyFile.isEmpty()) {
            error = QStringLiteral("HTTPS için hem sertifika hem anahtar dosyası gerekir");
            return false;
        }
        auto server = std::make_unique<GuardedServer<httplib::SSLServer>>(
            options.limits, options.certFile.toLocal8Bit().constData(),
            options.keyFile.toLocal8Bit().constData());
        // is_valid() is false when the certificate or key cannot be loaded.
        if (!server->is_valid()) {
            error = QStringLiteral("Sertifika ya da anahtar okunamadı: %1, %2")
                        .arg(options.certFile, options.keyFile);
            return false;
        }
        registry = &server->registry();
        widenBacklog = [s = server.get()](int n) { return s->widenBacklog(n); };
        http = std::move(server);
        return true;
    }

    // Refused before the body is read: a body whose size is not known in advance (chunked) or would
    // grow when unpacked (compressed) could pass any limit; a stated size over the limit is not read.
    httplib::Server::HandlerResponse refuseUnboundedBodies(const httplib::Request &req,
                                                           httplib::Response &res)
    {
        // The body is left unread on the socket, so the connection is closed after the answer
        // rather than reused; Handled stops routing.
        auto refuse = [&](int status, const std::string &message) {
            res.status = status;
            res.set_content(errorBody(message), kJson);
            res.set_header("Connection", "close");
            closeConnectionAfterAnswer();
            log(QStringLiteral("%1 %2: %3 (hata %4)")
                    .arg(QString::fromStdString(req.method), QString::fromStdString(req.path),
                         QString::fromStdString(message))
                    .arg(status));
            return httplib::Server::HandlerResponse::Handled;
        };
        const std::string encoding = req.get_header_value("Content-Encoding");
        // No header or "identity" passes; gzip, for example, gets 415.
        if (!encoding.empty() && encoding != "identity")
            return refuse(415, "Sıkıştırılmış istek gövdesi kabul edilmez");
        const std::string transfer = req.get_header_value("Transfer-Encoding");
        // Chunked transfer gets 411, since its size is unknown before reading.
        if (!transfer.empty() && transfer != "identity")
            return refuse(411, "İstek gövdesinin uzunluğu (Content-Length) bildirilmeli");
        if (req.has_header("Content-Length")) {
            const std::string length = req.get_header_value("Content-Length");
            char *end = nullptr;
            errno = 0;
            // errno is cleared so overflow is detectable; an empty value, trailing text such as
            // "12abc", overflow or a size over the limit gets 413, e.g. with 65536 bytes allowed,
            // 70000 is refused with "64 KiB".
            const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
            if (length.empty() || *end != '\0' || errno == ERANGE || n > options.limits.bodyBytes)
                return refuse(413, "İstek gövdesi en fazla " +
                                       std::to_string(options.limits.bodyBytes / 1024) + " KiB olabilir");
        }
        // Lets routing go on; the payload limit set in routes() still applies to the body read
        // afterwards.
        return httplib::Server::HandlerResponse::Unhandled;
    }

    // Every DataSnap request runs in a session: a request without one opens it (after the credentials,
    // when asked for), a known one is renewed, an unknown or expired one is refused before anything runs.
    // Refusals open no session, so they carry no Pragma.
    struct Admitted
    {
        std::string id;
        SessionStore::Login login;
    };

    std::optional<Admitted> admit(const httplib::Request &req, httplib::Response &res)
    {
        std::optional<std::string> id;
        SessionStore::Login login;
        const std::size_t pragmas = req.get_header_value_count("Pragma");
        for (std::size_t i = 0; i < pragmas && !id; ++i)
            id = sessionIdOfPragma(req.get_header_value("Pragma", i));
        if (id) {
            // A live session returns the login bound to it, which stays default until a method
            // call binds one.
            const std::optional<SessionStore::Login> live = sessions->renew(*id);
            if (live)
                login = *live;
            else {
                res.status = 403;
                json::object o;
                o["SessionExpired"] = "Session " + *id + " is not found";
                res.set_content(json::serialize(o), kJson);
                log(QStringLiteral("%1 %2: oturum yok")
                        .arg(QString::fromStdString(req.method), QString::fromStdString(req.path)));
                return std::nullopt;
            }
        } else {
            // Credentials are asked for only when a session is opened; a request carrying a live
            // session id skips them.
            if (!options.basicAuth.isEmpty()) {
                if (!req.has_header("Authorization")) {
                    res.status = 401;
                    res.set_header("WWW-Authenticate", R"(Basic realm="REST")");
                    res.set_content(errorBody("Authentication required"), kJson);
                    log(QStringLiteral("%1 %2: kimlik bilgisi yok")
                            .arg(QString::fromStdString(req.method), QString::fromStdString(req.path)));
                    return std::nullopt;
                }
                if (!credentialsMatch(req.get_header_value("Authorization"), options.basicAuth.toUtf8())) {
                    res.status = 403;
                    res.set_content(errorBody("Authentication failed"), kJson);
                    log(QStringLiteral("%1 %2: kimlik bilgisi yanlış")
                            .arg(QString::fromStdString(req.method), QString::fromStdString(req.path)));
                    return std::nullopt;
                }
            }
            // No id back means the store is at its limit, answered with 503.
            id = sessions->open();
            if (!id) {
                res.status = 503;
                res.set_content(errorBody("Sunucuda yer yok, biraz sonra yeniden deneyin"), kJson);
                log(QStringLiteral("%1 %2: oturum sayısı sınırda")
                        .arg(QString::fromStdString(req.method), QString::fromStdString(req.path)));
                return std::nullopt;
            }
        }
        // The session id and the store's timeout count go back to the caller on every admitted
        // request.
        res.set_header("Pragma", "dssession=" + *id +
                                     ",dssessionexpires=" + std::to_string(sessions->timeout().count()));
        return Admitted{*id, login};
    }

    using RestHandler = std::function<void(const httplib::Request &, httplib::Response &, const Admitted &)>;

    // The wrapped handler runs f only after admit succeeds; a refusal's answer is already complete
    // in res.
    void rest(const char *pattern, bool post, RestHandler f)
    {
        auto handler = [this, f = std::move(f)](const httplib::Request &req, httplib::Response &res) {
            if (const std::optional<Admitted> session = admit(req, res))
                f(req, res, *session);
        };
        if (post)
            http->Post(pattern, handler);
        else
            http->Get(pattern, handler);
    }

    // cpp-httplib tries handlers of a method in registration order, so the TServerMethods1 routes
    // must stay ahead of the /datasnap/rest/.* catch-all.
    void routes()
    {
        // One worker per open connection (the connection loop bounds how long each one may take).
        http->new_task_queue = [] { return new GrowingThreadPool(8, kMostWorkers); };
        http->set_payload_max_length(options.limits.bodyBytes);
        http->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
            return refuseUnboundedBodies(req, res);
        });
        http->set_exception_handler(
            [this](const httplib::Request &req, httplib::Response &res, std::exception_ptr e) {
                // Non-standard exceptions are logged as "?"; the caller always gets the generic
                // 500 text.
                std::string what = "?";
                try {
                    if (e)
                        std::rethrow_exception(e);
                } catch (const std::exception &x) {
                    what = x.what();
                } catch (...) {
                }
                log(QStringLiteral("%1 %2: %3")
                        .arg(QString::fromStdString(req.method), QString::fromStdString(req.path),
                             QString::fromStdString(what)));
                res.status = 500;
                res.set_content(errorBody(kInternalError), kJson);
            });
        // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
        http->set_tcp_nodelay(true);

        // A fixed answer, given only after admission, so this call also opens a session.
        rest("/datasnap/rest/DSAdmin/GetPlatformName", false,
             [](const httplib::Request &, httplib::Response &res, const Admitted &) {
                 res.set_content(R"({"result":["Linux"]})", kJson);
             });
        // The (.+) capture is the method name, read by serverMethod from matches[1].
        rest(R"(/datasnap/rest/TServerMethods1/(.+))", true,
             [this](const httplib::Request &req, httplib::Response &res, const Admitted &session) {
                 serverMethod(req, res, session);
             });
        // A GET on a method path is admitted first, so it also opens or renews a session before
        // its 405.
        rest(R"(/datasnap/rest/TServerMethods1/(.+))", false,
             [](const httplib::Request &, httplib::Response &res, const Admitted &) {
                 res.status = 405;
                 res.set_content(errorBody("Sunucu metotları POST ile çağrılır"), kJson);
             });
        // Unknown DataSnap paths, GET and POST alike, still go through admission before their 404.
        for (const bool post : {false, true})
            rest(R"(/datasnap/rest/.*)", post,
                 [](const httplib::Request &req, httplib::Response &res, const Admitted &) {
                     res.status = 404;
                     res.set_content(errorBody(req.path + " bulunamadı"), kJson);
                 });
        // Outside admit: no session and no credentials are needed here.
        http->Get("/ip.php", [this](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.remote_addr, "text/plain; charset=utf-8");
            log(QStringLiteral("GET /ip.php %1").arg(QString::fromStdString(req.remote_addr)));
        });
        // setupProgram() is called on every download.
        http->Get("/exe/RavlaSetup.exe", [this](const httplib::Request &, httplib::Response &res) {
            const QByteArray setup = setupProgram();
            res.set_content(setup.toStdString(), "application/octet-stream");
            log(QStringLiteral("GET /exe/RavlaSetup.exe %1 B").arg(setup.size()));
        });
        // The form page is filled from the query parameters carino, kullanici and id.
        http->Get("/formmailgonder.aspx", [this](const httplib::Request &req, httplib::Response &res) {
            const QString page = requestFormPage(queryValue(req, "carino"), queryValue(req, "kullanici"),
                                                 queryValue(req, "id"));
            res.set_content(page.toUtf8().toStdString(), "text/html; charset=utf-8");
            log(QStringLiteral("GET /formmailgonder.aspx id=%1").arg(queryValue(req, "id")));
        });
        http->Post("/formmailgonder.aspx", [this](const httplib::Request &req, httplib::Response &res) {
            storeRequestForm(req, res);
        });
    }

    // BuyukGetir hands out a user's record, password included (the client compares it): one address
    // may ask only so often, so computer IDs cannot be tried in bulk.
    bool loginAllowed(const std::string &address)
    {
        // A sliding one-minute window per address: stamps a minute old or older are dropped, and
        // with loginsPerMinute 5 a sixth try within the minute is refused and not recorded.
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(loginMutex);
        // Clearing wipes every address's count at once, not only the oldest.
        if (loginTimes.size() > 10000)
            loginTimes.clear(); // many addresses at once: start over rather than grow
        std::deque<std::chrono::steady_clock::time_point> &times = loginTimes[address];
        while (!times.empty() && now - times.front() >= std::chrono::minutes(1))
            times.pop_front();
        if (int(times.size()) >= options.loginsPerMinute)
            return false;
        times.push_back(now);
        return true;
    }

    // Every outcome, success or error, ends in one log line with the method, time, answer size and
    // any non-200 status.
    void serverMethod(const httplib::Request &req, httplib::Response &res, const Admitted &session)
    {
        const auto started = std::chrono::steady_clock::now();
        // Quotes, encoded or literal, around the captured name are removed before lookup.
        const std::string method = methodName(req.matches[1].str());
        std::string body;
        try {
            boost::system::error_code ec;
            const json::value request = json::parse(req.body, ec);
            // A parse error or a non-object body leaves object null and gives 400.
            const json::object *object = ec ? nullptr : request.if_object();
            const json::value *parameters = object ? object->if_contains("_parameters") : nullptr;
            if (!parameters && object && object->empty())
                parameters = nullptr;
            if (!object) {
                res.status = 400;
                body = errorBody("İstek gövdesi JSON değil");
            } else if (parameters && !parameters->is_array()) {
                res.status = 400;
                body = errorBody("_parameters bir dizi olmalı");
            } else if (!methods->has(method)) {
                res.status = 404;
                body = errorBody("TServerMethods1." + method + " diye bir metot yok");
            } else if (method == "BuyukGetir" && !loginAllowed(req.remote_addr)) {
                res.status = 429;
                body = errorBody("Bu adresten çok fazla giriş denemesi; bir dakika sonra yeniden deneyin");
            } else {
                static const json::array none;
                // Carries the session's login to the method; enforce follows options.authorize.
                Access access;
                access.enforce = options.authorize;
                access.user = session.login.user;
                access.computerId = session.login.computerId;
                // Only the method call holds a gate slot; parsing and the checks above run without
                // one.
                FifoGate::Pass pass(handlers);
                body = methods->call(method, parameters ? parameters->as_array() : none, access);
                // A method that logs a user in binds them to this session, so later requests with
                // its id carry that login through admit.
                if (access.loggedIn)
                    sessions->bind(session.id, {*access.loggedIn, access.loggedInComputer});
            }
        } catch (const Forbidden &e) {
            res.status = 403;
            body = errorBody(e.what());
        } catch (const CallError &e) {
            // The caller's mistake: what it sent, not what the server holds.
            res.status = 400;
            body = errorBody(e.what());
        } catch (const ConversionError &e) {
            // A ConversionError's body is a bare JSON string, not the {"error": ...} object.
            res.status = 500;
            body = json::serialize(json::string(e.what()));
        } catch (const std::exception &e) {
            // Details of an unexpected failure go to the log only; the caller gets the generic
            // text.
            log(QStringLiteral("TServerMethods1.%1: %2")
                    .arg(QString::fromStdString(method), QString::fromUtf8(e.what())));
            res.status = 500;
            body = errorBody(kInternalError);
        }
        // Taken before the body is moved into the response.
        const std::size_t size = body.size();
        res.set_content(std::move(body), kJson);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // cpp-httplib leaves status at -1 until set, so -1 counts as success here; e.g.
        // "TServerMethods1.SepetVer2 3.25 ms 812 B".
        log(QStringLiteral("TServerMethods1.%1 %2 ms %3 B%4")
                .arg(QString::fromStdString(method))
                .arg(ms, 0, 'f', 2)
                .arg(size)
                .arg(res.status == -1 || res.status == 200 ? QString()
                                                           : QStringLiteral(" (hata %1)").arg(res.status)));
    }

    void storeRequestForm(const httplib::Request &req, httplib::Response &res)
    {
        try {
            httplib::Params form;
            // The body is read as URL-encoded text; fields missing from it fall back to the query.
            httplib::detail::parse_query_text(req.body, form);
            // All eight fields are checked before anything is written, so one long field stores
            // nothing.
            for (const char *key :
                 {"carino", "kullanici", "id", "firmaadi", "yetkili", "telefon", "mail", "mesaj"}) {
                if (formValue(req, form, key).size() > kMostFormField) {
                    res.status = 400;
                    res.set_content("Formun alanları en fazla 4000 karakter olabilir",
                                    "text/plain; charset=utf-8");
                    log(QStringLiteral("POST /formmailgonder.aspx: alan çok uzun (hata 400)"));
                    return;
                }
            }
            // The insert runs through the pool's writer; an exception from it is caught below and
            // answered with 500.
            pool->writer().write([&](Connection &db) {
                Statement q(db, "INSERT INTO ISTEKFORM (CARINO, KULLANICI, BILGISAYARID, FIRMAADI, YETKILI, "
                                "TELEFON, MAIL, MESAJ, IP, TARIH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                int k = 1;
                for (const char *key :
                     {"carino", "kullanici", "id", "firmaadi", "yetkili", "telefon", "mail", "mesaj"})
                    q.bind(k++, formValue(req, form, key));
                // The sender's address and the local time in ISO form fill the ninth and tenth
                // columns.
                q.bind(k++, req.remote_addr).bind(k++, QDateTime::currentDateTime().toString(Qt::ISODate));
                q.exec();
            });
            res.set_content(requestThanksPage().toUtf8().toStdString(), "text/html; charset=utf-8");
            log(QStringLiteral("POST /formmailgonder.aspx id=%1").arg(formValue(req, form, "id")));
        } catch (const std::exception &e) {
            log(QStringLiteral("POST /formmailgonder.aspx: %1").arg(QString::fromUtf8(e.what())));
            res.status = 500;
            res.set_content("Form kaydedilemedi", "text/plain; charset=utf-8");
        }
    }

    // Fields set by start(): sessions after the database opens, http, registry and widenBacklog by
    // createServer, thread and boundPort when listening.
    ServerOptions options;
    QString error;
    std::unique_ptr<ConnectionPool> pool;
    std::unique_ptr<ServerMethods> methods;
    std::unique_ptr<SessionStore> sessions;
    FifoGate handlers{handlerSlots()};
    std::mutex loginMutex;
    // Guarded by loginMutex, since handlers run on many threads.
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> loginTimes;
    std::unique_ptr<httplib::Server> http;
    // Points into the server owned by http.
    ConnectionRegistry *registry = nullptr;
    std::function<bool(int)> widenBacklog;
    std::thread thread;
    int boundPort = 0;
};

// Only stores the options; nothing listens until start().
AppServer::AppServer(ServerOptions options) : d(std::make_unique<Private>(std::move(options))) {}

// Safe to reach after a failed or missing start, as stop() returns at once when no listen thread
// exists.
AppServer::~AppServer()
{
    stop();
}

// Returns false with errorString() set on failure; a failure after createServer leaves a server
// built but not listening.
bool AppServer::start()
{
    // Pictures and PDFs are drawn with fonts, which need the GUI application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        d->error = QStringLiteral("AppServer bir QGuiApplication (offscreen) içinde çalışır");
        return false;
    }
    // The session timeout must be positive before the store is built from it.
    if (d->options.sessionTimeoutSeconds <= 0) {
        d->error = QStringLiteral("Oturum süresi pozitif olmalı");
        return false;
    }
    if (!d->createServer() || !d->openDatabase())
        return false;
    // mostSessions is raised to at least 1.
    d->sessions =
        std::make_unique<SessionStore>(std::chrono::seconds(d->options.sessionTimeoutSeconds),
                                       d->options.clock, std::size_t(std::max(1, d->options.mostSessions)));
    d->routes();
    const std::string host = d->options.host.toStdString();
    // Port 0 asks for any free port, and port() then reports the one chosen; a failed bind leaves
    // -1.
    if (d->options.port == 0) {
        d->boundPort = d->http->bind_to_any_port(host);
    } else {
        d->boundPort = d->http->bind_to_port(host, d->options.port) ? d->options.port : -1;
    }
    if (d->boundPort <= 0) {
        d->error = QStringLiteral("%1:%2 dinlenemiyor").arg(d->options.host).arg(d->options.port);
        return false;
    }
    // The backlog is widened after binding and before the loop starts listening.
    d->widenBacklog(kListenBacklog);
    d->thread = std::thread([this] { d->http->listen_after_bind(); });
    // Waits up to about two seconds for the loop to run, yet returns true even if it has not
    // started by then.
    for (int i = 0; i < 2000 && !d->http->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d->log(QStringLiteral("Ravla uygulama sunucusu %1:%2 üzerinde (%3), veritabanı %4")
               .arg(d->options.host)
               .arg(d->boundPort)
               .arg(d->options.certFile.isEmpty() ? QStringLiteral("HTTP") : QStringLiteral("HTTPS"))
               .arg(d->options.databasePath));
    return true;
}

// Done within about a second whatever the clients do: connections waiting for a request end at once,
// answers being written get a moment to finish, then every connection still open is cut.
void AppServer::stop()
{
    // Returns at once when start never launched the loop, or when a previous stop has already
    // joined it.
    if (!d->thread.joinable())
        return;
    // Stop mode starts before the loop is told to end.
    d->registry->beginStop();
    std::mutex m;
    std::condition_variable cv;
    bool stopped = false;
    // If the loop has not ended within 700 ms, every connection still open is cut.
    std::thread cutter([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::milliseconds(700), [&] { return stopped; }))
            d->registry->endAll();
    });
    // Ends the listen loop; the join waits for its thread.
    d->http->stop();
    d->thread.join();
    {
        // Set under the mutex so the cutter's predicate sees it before it wakes.
        std::lock_guard lock(m);
        stopped = true;
    }
    cv.notify_all();
    cutter.join();
}

int AppServer::port() const
{
    return d->boundPort;
}

int AppServer::sessionCount() const
{
    // Zero before start, since the store does not exist yet.
    return d->sessions ? d->sessions->openedCount() : 0;
}

// Links the computer to the user named; no such user gives no row and false, and an existing row
// for the computer is replaced.
bool AppServer::registerComputer(const QString &computerId, const QString &userName)
{
    if (!d->pool)
        return false;
    return d->pool->writer().write([&](Connection &db) {
        Statement q(db, "INSERT OR REPLACE INTO BILGISAYAR (BILGISAYARID, KULLANICI, KAYITTARIHI) "
                        "SELECT ?, SIRANO, date('now') FROM KULLANICI WHERE ADI = ?");
        q.bind(1, computerId).bind(2, userName).exec();
        return db.changes() > 0;
    });
}

// Runs any SQL on a pooled connection, binding by QVariant type: {5, "ali", QVariant()} binds 5 as
// an integer, "ali" as text and a null.
QList<QVariantList> AppServer::query(const QString &sql, const QVariantList &binds) const
{
    QList<QVariantList> rows;
    if (!d->pool)
        return rows;
    // The lease holds the pooled connection until this call returns.
    auto lease = d->pool->acquire();
    Statement q(lease->handle(), sql.toStdString());
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds.at(i);
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            q.bind(i + 1, std::int64_t(v.toLongLong()));
            break;
        case QMetaType::Double:
            q.bind(i + 1, v.toDouble());
            break;
        default:
            if (v.isNull())
                q.bindNull(i + 1);
            else
                q.bind(i + 1, v.toString());
        }
    }
    while (q.step()) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c) {
            // Types are read per cell, so one column may come back as different QVariant types in
            // different rows.
            switch (sqlite3_column_type(q.handle(), c)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(q.columnInt64(c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(q.columnDouble(c));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_BLOB:
                row << QVariant(q.columnBlob(c));
                break;
            default:
                row << QVariant(q.columnString(c));
            }
        }
        rows << row;
    }
    return rows;
}

QString AppServer::errorString() const
{
    return d->error;
}

const ServerOptions &AppServer::options() const
{
    return d->options;
}

} // namespace appserver
