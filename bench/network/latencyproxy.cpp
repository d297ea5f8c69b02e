/*
 * Accepts loopback connections on a kernel-chosen port, opens a matching connection to the target
 * for each, and relays both directions on separate threads. Each relay reads into a Pipe queue
 * whose writer thread sends every chunk once its receive time plus the one-way delay has passed;
 * an empty chunk marks the end and becomes a half-close. Client-to-server bytes are also parsed as
 * HTTP requests. Connection times and request lines go into vectors under m_mutex, which the query
 * methods copy or count.
 */
#include "bench/network/latencyproxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <deque>

namespace {

int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic nanoseconds, so 2 s and 5 ns gives 2000000005; timedclient's marks are compared
    // against these values.
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void noDelay(int fd)
{
    // Without this, small writes could be held back by Nagle's algorithm, adding delay on top of
    // the simulated one.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int connectTo(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // Only IPv4 results are asked for, and a failed lookup returns -1 before any socket is made.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Only the first resolved address is tried.
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd >= 0)
        noDelay(fd);
    return fd;
}

} // namespace

// One direction's chunks waiting for their time.
struct LatencyProxy::Pipe
{
    std::mutex mutex;
    std::condition_variable ready;
    struct Chunk
    {
        int64_t dueNs;
        std::string data; // empty: the sender closed its side
    };
    std::deque<Chunk> chunks;
};

LatencyProxy::LatencyProxy(std::string targetHost, int targetPort, std::chrono::milliseconds oneWay)
    : m_targetHost(std::move(targetHost)), m_targetPort(targetPort), m_oneWay(oneWay)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 so the kernel picks a free one, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_listener);
        // With -1 here isListening() reports false and no accept thread is started.
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LatencyProxy::~LatencyProxy()
{
    // acceptLoop checks this after each poll of at most 50 ms, so the join below waits about that
    // long at most.
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        // Shutting the sockets makes each relay's recv return, so its end marker is queued, its
        // writer exits and the join below can finish; the descriptors are closed only after every
        // thread has been joined.
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_threads);
    }
    for (std::thread &t : threads)
        t.join();
    for (int fd : m_sockets)
        ::close(fd);
}

void LatencyProxy::acceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        noDelay(client);
        // The time is taken before the upstream connect, so the handshake delay counts from when
        // the client arrived.
        const int64_t at = nowNs();
        const int server = connectTo(m_targetHost, m_targetPort);
        if (server < 0) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_connections.push_back(at);
        // Read after the push, so the first connection is numbered 1.
        const int number = int(m_connections.size());
        m_sockets.push_back(client);
        m_sockets.push_back(server);
        // A real connection costs the TCP handshake's round trip before its first request can leave.
        const int64_t handshakeDone = at + 2 * std::chrono::nanoseconds(m_oneWay).count();
        m_threads.emplace_back([=, this] { relay(client, server, handshakeDone, true, number); });
        // The server-to-client direction has no handshake floor, only the one-way delay.
        m_threads.emplace_back([=, this] { relay(server, client, 0, false, number); });
    }
}

// Reads from one side on this thread and writes to the other on a second one, each chunk when its
// one-way time has passed, so a long answer streams instead of paying the delay once per chunk.
void LatencyProxy::relay(int from, int to, int64_t notBefore, bool upstream, int connection)
{
    const int64_t delay = std::chrono::nanoseconds(m_oneWay).count();
    auto pipe = std::make_shared<Pipe>();
    std::thread writer([pipe, to] {
        for (;;) {
            Pipe::Chunk chunk;
            {
                std::unique_lock lock(pipe->mutex);
                // Chunks are queued in receive order with non-decreasing due times, so sleeping
                // for the front one never holds back a later one.
                pipe->ready.wait(lock, [&] { return !pipe->chunks.empty(); });
                chunk = std::move(pipe->chunks.front());
                pipe->chunks.pop_front();
            }
            const int64_t wait = chunk.dueNs - nowNs();
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            if (chunk.data.empty()) {
                ::shutdown(to, SHUT_WR);
                return;
            }
            size_t sent = 0;
            while (sent < chunk.data.size()) {
                const ssize_t n =
                    ::send(to, chunk.data.data() + sent, chunk.data.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    ::shutdown(to, SHUT_RDWR);
                    // Keep draining so the reader's end marker is taken.
                    for (;;) {
                        std::unique_lock lock(pipe->mutex);
                        pipe->ready.wait(lock, [&] { return !pipe->chunks.empty(); });
                        const bool end = pipe->chunks.front().data.empty();
                        pipe->chunks.pop_front();
                        if (end)
                            return;
                    }
                }
                sent += size_t(n);
            }
        }
    });
    RequestScan scan;
    char buffer[65536];
    for (;;) {
        // Zero and errors are both treated as the end of this direction.
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        const int64_t at = nowNs();
        std::lock_guard lock(pipe->mutex);
        if (n <= 0) {
            // The end marker is delayed like data, so the close reaches the other side after the
            // last bytes.
            pipe->chunks.push_back({std::max(at, notBefore) + delay, std::string()});
            pipe->ready.notify_one();
            break;
        }
        // The time stamp passed on is that of the chunk in which a request head's blank line
        // arrives.
        if (upstream)
            countRequests(scan, buffer, size_t(n), connection, at);
        pipe->chunks.push_back({std::max(at, notBefore) + delay, std::string(buffer, size_t(n))});
        pipe->ready.notify_one();
    }
    writer.join();
}

// Follows the request stream: a head up to the blank line, then Content-Length bytes of body.
void LatencyProxy::countRequests(RequestScan &scan, const char *data, size_t size, int connection, int64_t ns)
{
    // The scan state outlives a single chunk, so heads and bodies split across recv calls are
    // followed.
    std::string &pending = scan.head;
    size_t &bodyLeft = scan.bodyLeft;
    size_t i = 0;
    while (i < size) {
        if (bodyLeft > 0) {
            const size_t skip = std::min(bodyLeft, size - i);
            bodyLeft -= skip;
            i += skip;
            continue;
        }
        pending.push_back(data[i++]);
        const size_t end = pending.find("\r\n\r\n");
        if (end == std::string::npos)
            continue;
        // The rfind below drops the protocol version, so "POST /x HTTP/1.1" is stored as "POST
        // /x".
        const std::string line = pending.substr(0, pending.find("\r\n"));
        size_t length = 0;
        std::string lower = pending;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back({ns, line.substr(0, line.rfind(' ')), connection});
        }
        pending.clear();
        bodyLeft = length;
    }
}

std::vector<int64_t> LatencyProxy::connections() const
{
    std::lock_guard lock(m_mutex);
    // A copy is returned under the lock, so callers can read while relay threads keep adding.
    return m_connections;
}

std::vector<LatencyProxy::Request> LatencyProxy::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LatencyProxy::connectionsBetween(int64_t fromNs, int64_t toNs) const
{
    std::lock_guard lock(m_mutex);
    // Both ends of the range are included.
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [&](int64_t t) { return t >= fromNs && t <= toNs; }));
}

int LatencyProxy::requestsBetween(int64_t fromNs, int64_t toNs) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&](const Request &r) { return r.ns >= fromNs && r.ns <= toNs; }));
}
