#include "wireclient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace json = boost::json;

namespace wire {

Caller::Caller(const std::string &host, int port) : m_client(std::make_unique<httplib::Client>(host, port))
{
    // Later calls reuse the same client. A connect gives up after 5 s, and a read or write after
    // 20 s.
    m_client->set_keep_alive(true);
    m_client->set_connection_timeout(5, 0);
    m_client->set_read_timeout(20, 0);
    m_client->set_write_timeout(20, 0);
}

json::value Caller::Answer::json() const
{
    boost::system::error_code ec;
    json::value v = json::parse(body, ec);
    // A body that is not valid JSON, including the empty body of a call that got no answer, yields
    // a null value instead of an error, so callers only need to check the value's kind.
    return ec ? json::value() : v;
}

Caller::Answer Caller::call(const std::string &method, const std::string &parameters)
{
    httplib::Headers headers;
    if (!m_session.empty())
        headers.emplace("Pragma", "dssession=" + m_session);
    // The method name sits between %22 escapes (percent-encoded double quotes) in the
    // TServerMethods1 path. The parameters text becomes the value of _parameters, so parameters
    // ["PC"] give the body {"_parameters":["PC"]}.
    const auto r = m_client->Post(("/datasnap/rest/TServerMethods1/%22" + method + "%22").c_str(), headers,
                                  R"({"_parameters":)" + parameters + "}", "application/json");
    Answer a;
    // With no response at all, status stays 0, the body stays empty and the stored session is left
    // as it was.
    if (!r)
        return a;
    a.status = r->status;
    a.body = r->body;
    static const std::regex form(R"(^dssession=([0-9.]+),)");
    std::smatch m;
    const std::string pragma = r->get_header_value("Pragma");
    if (std::regex_search(pragma, m, form))
        m_session = m[1];
    return a;
}

json::value Caller::login(const std::string &computerId)
{
    // The computer ID goes as the only element of a JSON array, e.g. ["PC-1"].
    const Answer a = call("BuyukGetir", json::serialize(json::array{json::string(computerId)}));
    const json::value v = a.json();
    // A non-200 status, or a body that did not parse to an object, gives JSON null.
    if (a.status != 200 || !v.is_object())
        return nullptr;
    // at() throws when result or its first element is missing. A 200 object answer without them
    // therefore ends in an exception, not null.
    const json::value &r = v.at("result").at(0);
    // A first result element that is not an object gives a null value. Otherwise its fields member
    // is returned.
    return r.is_object() ? r.at("fields") : json::value();
}

std::string record(int sirano, int carino)
{
    // Built by plain concatenation, so the numbers come out unquoted: record(5, 101) ends in
    // "fields":{"FSirano":5,"FCARINO":101}}.
    return R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":)" + std::to_string(sirano) +
           R"(,"FCARINO":)" + std::to_string(carino) + "}}";
}

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int port = 0;
    // Binding to port 0 lets the kernel pick an unused loopback port, which getsockname then
    // reports. If either call fails, port stays 0 and that is what the caller gets back.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

int connectTo(int port, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // The buffer size is set before connect, so it is already in place when the connection forms.
    // A value of 0 or less keeps the system default.
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On a failed connect the socket is closed before -1 is returned, so the caller only ever owns
    // descriptors it got back.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string &text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        // send may write fewer bytes than asked, so the loop resumes at the offset. MSG_NOSIGNAL
        // turns a write to a closed peer into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        // A return of 0 or -1 gives false. Whatever part was already written stays sent.
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string receiveFor(int fd, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // There is one deadline for the whole wait: each poll gets only the time left, so data that
    // keeps trickling in cannot stretch it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::string text;
    char buffer[8192];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return text;
        pollfd p{fd, POLLIN, 0};
        // A poll timeout or error returns what has been gathered so far.
        if (::poll(&p, 1, int(left)) <= 0)
            return text;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // recv returns 0 when the peer closed and -1 on error, and both end the read with the
        // collected bytes. An empty result can thus mean silence, a close or a failure.
        if (n <= 0)
            return text;
        text.append(buffer, std::size_t(n));
    }
}

bool closedWithin(int fd, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    char buffer[8192];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // Arriving data is read and dropped so the loop can reach the end of the stream. Only recv
        // returning 0 or an error counts as closed, while running out of time counts as still
        // open.
        if (n <= 0)
            return true;
    }
}

appserver::ServerOptions quietOptions(const QString &databasePath, int stockCount)
{
    appserver::ServerOptions options;
    options.databasePath = databasePath;
    options.port = 0;
    options.stockCount = stockCount;
    // The no-op logger keeps the server's messages out of the test output.
    options.log = [](const QString &) {};
    return options;
}

} // namespace wire
