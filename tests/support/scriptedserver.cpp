/*
 * Runs a scripted HTTP/1.1 server on a loopback port picked by the kernel. One thread accepts
 * connections and starts a worker thread for each one; the worker parses every request head and
 * body by hand and asks answerFor for the reply. answerFor tries, in order, a one-time answer, a
 * canned answer, forwarding to a real server (with an optional corruption), the handler, then the
 * built-in handshake reply or a 404. The scripts, the request log and the socket sets are shared
 * under m_mutex, and m_stopping ends every wait. RefusingPort binds a port without listening.
 */
#include "tests/support/scriptedserver.h"

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 lets the kernel pick a free port. reuse sets SO_REUSEADDR so a port can be bound again,
// as stopListening does. On failure the socket is closed and -1 is returned.
int boundLoopbackSocket(int port, bool reuse)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (reuse) {
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int localPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    // This is the port the kernel chose for a socket bound to 0.
    return ntohs(address.sin_port);
}

// Waits in short slices so that a stopping server is noticed.
bool waitReadable(int fd, const std::atomic<bool> &stopping)
{
    // Each slice is 50 ms, so a destructor is noticed within about that time. Any event on fd
    // counts as readable, including a hang-up, and the following recv tells which it was.
    while (!stopping.load()) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

void sleepUnlessStopping(int ms, const std::atomic<bool> &stopping)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Sleeps in 10 ms steps and returns early on stopping, so even the day-long sleep of a hanging
    // answer ends when the server is destroyed.
    while (!stopping.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool sendAll(int fd, const char *data, size_t size)
{
    // send may write only part of the data, so it loops. MSG_NOSIGNAL turns a peer that has closed
    // into an error instead of a SIGPIPE.
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string lower(std::string text)
{
    // Header names are lowercased so that lookups such as "content-length" match whatever case the
    // client sent.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const char *reason(int status)
{
    // The reason phrase only labels the status line; any other code, such as the 502 from
    // forwarding, gets "Status".
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

ScriptedServer::ScriptedServer()
{
    m_listener = boundLoopbackSocket(0, true);
    if (m_listener >= 0 && ::listen(m_listener, 64) == 0)
        m_port = localPort(m_listener);
    // The accept thread starts even if binding or listening failed; port() then stays 0.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer()
{
    // The order matters. The accept thread is joined first so no new worker appears; then open
    // connections are shut down so blocked workers return; then the workers are joined.
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
        std::lock_guard lock(m_mutex);
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (auto &worker : m_workers)
        worker.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void ScriptedServer::resetFirst(int n)
{
    std::lock_guard lock(m_mutex);
    // Counts from the next accepted connection. resetFirst(2) resets the next two, and the third
    // is served.
    m_resetLeft = n;
}

void ScriptedServer::stopListening()
{
    std::lock_guard lock(m_mutex);
    if (m_listener < 0)
        return;
    // The accept thread's poll keeps the closed socket alive for a moment and it would still take
    // connections; shutdown stops the listening at once.
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    // Keep the port bound without listening, so connects are refused rather than reaching a stranger.
    m_listener = boundLoopbackSocket(m_port, true);
    // Nobody is there any more: kept-alive connections waiting for their next request go as well.
    m_refusing = true;
    // Only idle connections are shut down. A connection in the middle of a request sends its
    // answer and then sees m_refusing before reading another request.
    for (int fd : m_idle)
        ::shutdown(fd, SHUT_RDWR);
}

void ScriptedServer::answer(const std::string &path, Answer answer)
{
    std::lock_guard lock(m_mutex);
    // Replaces any earlier canned answer for the same exact path.
    m_answers[path] = std::move(answer);
}

void ScriptedServer::answerOnce(const std::string &path, Answer answer)
{
    std::lock_guard lock(m_mutex);
    // Queued behind any earlier one-time answers for the path; answerFor takes them from the
    // front.
    m_onceAnswers[path].push_back(std::move(answer));
}

void ScriptedServer::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void ScriptedServer::forwardTo(const std::string &host, int port)
{
    std::lock_guard lock(m_mutex);
    m_forwardHost = host;
    m_forwardPort = port;
}

void ScriptedServer::corrupt(const std::string &path, Corruption corruption)
{
    std::lock_guard lock(m_mutex);
    if (corruption)
        m_corruptions[path] = std::move(corruption);
    else
        m_corruptions.erase(path);
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so a test can read it while workers keep appending.
    return m_requests;
}

std::vector<ScriptedServer::Request> ScriptedServer::requestsTo(const std::string &path) const
{
    std::vector<Request> result;
    for (const Request &request : requests()) {
        if (request.path == path)
            result.push_back(request);
    }
    return result;
}

void ScriptedServer::acceptLoop()
{
    while (!m_stopping.load()) {
        int listener;
        {
            std::lock_guard lock(m_mutex);
            // m_listener is read under the lock on every turn because stopListening swaps it for a
            // socket that is not listening.
            listener = m_listener;
        }
        pollfd p{listener, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready <= 0)
            continue;
        // When poll keeps returning without POLLIN, the short sleep keeps the loop from spinning.
        if (!(p.revents & POLLIN)) {
            // Not listening any more (stopListening): nothing to accept.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::lock_guard lock(m_mutex);
        // The listener may have been swapped between the poll and taking the lock; this turn is
        // then skipped.
        if (listener != m_listener)
            continue;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Reset connections count too: after resetFirst(2), one successful call gives
        // connectionCount() == 3.
        ++m_connections;
        const bool reset = m_resetLeft > 0;
        if (reset)
            --m_resetLeft;
        // The socket is registered under the lock before its worker starts, so the destructor's
        // shutdown reaches it.
        m_sockets.push_back(fd);
        m_workers.emplace_back([this, fd, reset] { serve(fd, reset); });
    }
}

ScriptedServer::Answer ScriptedServer::answerFor(const Request &request)
{
    Handler handler;
    std::string forwardHost;
    int forwardPort = 0;
    Corruption corruption;
    {
        std::lock_guard lock(m_mutex);
        // Every request is logged first, whatever answers it later.
        m_requests.push_back(request);
        auto once = m_onceAnswers.find(request.path);
        // One-time answers win over canned ones. Once the queue is empty, the request falls
        // through to the canned answer.
        if (once != m_onceAnswers.end() && !once->second.empty()) {
            Answer answer = once->second.front();
            once->second.erase(once->second.begin());
            return answer;
        }
        auto canned = m_answers.find(request.path);
        if (canned != m_answers.end())
            return canned->second;
        // These are copied under the lock, so forwarding, the handler and the corruption run
        // without holding it.
        handler = m_handler;
        forwardHost = m_forwardHost;
        forwardPort = m_forwardPort;
        if (auto it = m_corruptions.find(request.path); it != m_corruptions.end())
            corruption = it->second;
    }
    // Forwarding applies only to paths with no one-time or canned answer, and it takes precedence
    // over the handler.
    if (forwardPort > 0) {
        httplib::Client client(forwardHost, forwardPort);
        client.set_read_timeout(std::chrono::seconds(60));
        httplib::Headers headers;
        for (const auto &[name, value] : request.headers) {
            if (name == "accept" || name == "content-type" || name == "pragma")
                headers.emplace(name, value);
        }
        const auto type = request.headers.count("content-type") ? request.headers.at("content-type")
                                                                : std::string("application/json");
        // Any method other than POST is forwarded as a GET.
        httplib::Result result = request.method == "POST"
                                     ? client.Post(request.path.c_str(), headers, request.body, type.c_str())
                                     : client.Get(request.path.c_str(), headers);
        Answer forwarded;
        if (result) {
            forwarded.status = result->status;
            forwarded.body = result->body;
            forwarded.contentType = result->get_header_value("Content-Type");
            forwarded.pragma = result->get_header_value("Pragma");
            if (forwarded.contentType.empty())
                forwarded.contentType = "application/json";
        } else {
            // When there is no result (connection failure or read timeout), the answer is 502.
            forwarded.status = 502;
            forwarded.body = R"({"error":"the real server did not answer"})";
        }
        // A corruption is applied only to forwarded answers.
        if (corruption)
            corruption(forwarded);
        return forwarded;
    }
    if (handler)
        return handler(request);
    // The built-in handshake reply is used only when neither forwarding nor a handler is set.
    if (request.path == handshakePath())
        return {200, R"({"result":["Linux"]})"};
    return {404, R"({"error":"no script for this path"})"};
}

void ScriptedServer::serve(int fd, bool reset)
{
    // hard sets SO_LINGER to zero, so close sends a reset instead of an orderly close; this is how
    // resetFirst connections fail. The descriptor is removed from m_sockets before closing, so the
    // destructor never shuts down a number the kernel has handed out again.
    auto finish = [&](bool hard) {
        if (hard) {
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        std::lock_guard lock(m_mutex);
        m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), fd), m_sockets.end());
        ::close(fd);
    };
    if (reset)
        return finish(true);

    std::string buffer;
    char chunk[16384];
    for (;;) {
        // Between requests the connection is idle: a server that stopped listening closes it.
        if (buffer.empty()) {
            bool refusing = false;
            {
                std::lock_guard lock(m_mutex);
                refusing = m_refusing;
                if (!refusing)
                    m_idle.insert(fd);
            }
            if (refusing)
                return finish(false);
        }
        // Head of the next request.
        size_t headEnd;
        // Reads until the blank line that ends the head. The descriptor leaves m_idle as soon as
        // the wait returns, whether data came or not.
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            const bool readable = waitReadable(fd, m_stopping);
            {
                std::lock_guard lock(m_mutex);
                m_idle.erase(fd);
            }
            if (!readable)
                return finish(false);
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return finish(false);
            buffer.append(chunk, static_cast<size_t>(n));
        }
        Request request;
        const std::string head = buffer.substr(0, headEnd);
        // Adding 4 drops the blank line. Whatever follows is the body and possibly the next
        // request.
        buffer.erase(0, headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t space1 = requestLine.find(' ');
        const size_t space2 = requestLine.find(' ', space1 + 1);
        request.method = requestLine.substr(0, space1);
        request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);
        // Each line after the request line is split at its first colon, and lines without one are
        // skipped. "Content-Type:  text/plain" becomes key "content-type" with value "text/plain".
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers[lower(line.substr(0, colon))] = value;
        }
        size_t length = 0;
        if (auto it = request.headers.find("content-length"); it != request.headers.end())
            length = std::stoul(it->second);
        // Reads until the body is complete. Surplus bytes stay in buffer for the next request, and
        // without Content-Length the body is empty.
        while (buffer.size() < length) {
            if (!waitReadable(fd, m_stopping))
                return finish(false);
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return finish(false);
            buffer.append(chunk, static_cast<size_t>(n));
        }
        request.body = buffer.substr(0, length);
        buffer.erase(0, length);

        const Answer answer = answerFor(request);
        // A hanging answer never replies and closes only when the server stops.
        if (answer.hang) {
            sleepUnlessStopping(24 * 3600 * 1000, m_stopping);
            return finish(false);
        }
        if (answer.delayMs > 0)
            sleepUnlessStopping(answer.delayMs, m_stopping);

        // The status line, for example "HTTP/1.1 200 OK".
        std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) +
                               "\r\nContent-Type: " + answer.contentType + "\r\n";
        if (!answer.pragma.empty())
            response += "Pragma: " + answer.pragma + "\r\n";
        if (answer.noContentLength) {
            response += "Connection: close\r\n\r\n";
        } else {
            // Announcing 20 for a 10-byte body makes the client wait for 10 bytes that never come,
            // until the close below.
            const long announced =
                answer.announcedLength >= 0 ? answer.announcedLength : static_cast<long>(answer.body.size());
            response += "Content-Length: " + std::to_string(announced) + "\r\nConnection: keep-alive\r\n\r\n";
        }
        response += answer.body;
        // The count covers the whole response, head included: 5 sends only "HTTP/".
        if (answer.closeAfterBytes >= 0) {
            sendAll(fd, response.data(), std::min<size_t>(response.size(), answer.closeAfterBytes));
            return finish(false);
        }
        if (!sendAll(fd, response.data(), response.size()))
            return finish(false);
        // The connection closes when the body ends at the close, or when more was announced than
        // sent, so the client sees a short body.
        if (answer.noContentLength || answer.announcedLength > static_cast<long>(answer.body.size()))
            return finish(false);
    }
}

RefusingPort::RefusingPort()
{
    // The socket is bound without listening, so the kernel refuses every connect; no reuse flag is
    // set.
    m_socket = boundLoopbackSocket(0, false);
    if (m_socket >= 0)
        m_port = localPort(m_socket);
}

RefusingPort::~RefusingPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}
