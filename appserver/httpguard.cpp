/*
 * Serves each accepted socket of a cpp-httplib server under time and byte limits, on workers from
 * a pool that grows with the connections, and keeps a registry through which a stop can end them.
 * serveConnection registers the socket, makes it nonblocking, runs the TLS handshake when a
 * context is given, then loops: it waits for the first byte of the next request, resets the
 * per-request deadlines and counters of a GuardedStream, and hands the stream to the request
 * processor. GuardedStream buffers reads, counts header and body bytes against the limits, and
 * gives every read and write a deadline. GrowingThreadPool stores each job's queue time in a
 * thread-local that serveConnection uses for its first deadline.
 */
#include "appserver/httpguard.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace appserver {

using Clock = std::chrono::steady_clock;

// --- registry --------------------------------------------------------------------------------

void ConnectionRegistry::add(int fd)
{
    // Under the lock, so a beginStop running at the same time either finds this fd in the set or
    // has already set the flag checked next; a socket added during a stop is shut for reading
    // either way.
    std::lock_guard lock(m_mutex);
    m_fds.insert(fd);
    if (m_stopping)
        ::shutdown(fd, SHUT_RD);
}

// serveConnection calls this before it closes the fd, so neither beginStop nor endAll shuts a
// descriptor number the system may already have given to a new socket.
void ConnectionRegistry::remove(int fd)
{
    std::lock_guard lock(m_mutex);
    m_fds.erase(fd);
}

void ConnectionRegistry::beginStop()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    // A reader waiting on the socket sees its end at once; a writer goes on.
    for (int fd : m_fds)
        ::shutdown(fd, SHUT_RD);
}

// Nothing is erased here: each serving thread removes its own fd when it closes it.
void ConnectionRegistry::endAll()
{
    std::lock_guard lock(m_mutex);
    for (int fd : m_fds)
        ::shutdown(fd, SHUT_RDWR);
}

std::size_t ConnectionRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_fds.size();
}

// --- workers ---------------------------------------------------------------------------------

namespace {
// When the job this worker runs was queued: a connection that waited for a worker has used up that
// much of its time to start a request.
thread_local Clock::time_point t_queuedAt;
} // namespace

// kept is how many workers stay after an idle wait runs out; most bounds how many exist at once.
// No worker starts before the first enqueue.
GrowingThreadPool::GrowingThreadPool(std::size_t kept, std::size_t most) : m_kept(kept), m_most(most) {}

GrowingThreadPool::~GrowingThreadPool()
{
    shutdown();
}

void GrowingThreadPool::enqueue(std::function<void()> fn)
{
    std::unique_lock lock(m_mutex);
    m_jobs.push_back({std::move(fn), Clock::now()});
    // A worker starts only when waiting jobs outnumber idle workers: with 2 idle workers, a burst
    // of 5 jobs starts 3 new ones, bounded by most. The new thread counts as idle at once, so the
    // next enqueue does not start a second one for the same job.
    if (m_idle < m_jobs.size() && m_threads < m_most) {
        ++m_threads;
        ++m_idle;
        std::thread([this] { work(); }).detach();
    }
    // Notified after unlocking, so the woken worker does not block at once on a mutex this call
    // still holds.
    lock.unlock();
    m_wake.notify_one();
}

void GrowingThreadPool::shutdown()
{
    std::unique_lock lock(m_mutex);
    m_shutdown = true;
    m_wake.notify_all();
    // Blocks until every worker has left its loop; a worker leaves only on an empty queue, so jobs
    // queued before the shutdown still run first.
    m_ended.wait(lock, [this] { return m_threads == 0; });
}

std::size_t GrowingThreadPool::threadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

void GrowingThreadPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued connections are still served at a shutdown: each ends at once, the registry stopping.
        if (m_jobs.empty()) {
            if (m_shutdown)
                break;
            // Waits at most 30 s. A worker whose wait ran out with no job ends while more than
            // kept workers exist: with kept 4 and 6 workers idle, two timeouts bring the pool down
            // to 4.
            const bool woke = m_wake.wait_for(lock, std::chrono::seconds(30),
                                              [this] { return m_shutdown || !m_jobs.empty(); });
            if (!woke && m_threads > m_kept)
                break;
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Dropped while the job runs and raised after it, so m_idle counts only workers waiting
        // for a job, which enqueue compares with the queue length.
        --m_idle;
        lock.unlock();
        // Set before the job runs, so serveConnection on this thread can count the time spent in
        // the queue into its first deadline.
        t_queuedAt = job.queuedAt;
        job.run();
        lock.lock();
        ++m_idle;
    }
    // The worker leaves counted as idle, so both counts drop; the notify lets shutdown see
    // m_threads reach 0.
    --m_idle;
    --m_threads;
    m_ended.notify_all();
}

// --- connections -----------------------------------------------------------------------------

namespace {

thread_local bool t_closeAfterAnswer = false;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll only checks and returns at once; the one-hour ceiling
    // keeps the value inside an int.
    return int(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

// Waits until the socket is ready for events or the deadline passes; false on the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    // After EINTR the time left is recomputed from the deadline, so a signal does not stretch the
    // wait; any other poll error is reported like the deadline.
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, millisecondsUntil(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// A socket stream whose reads and writes keep the connection's deadlines and byte limits. Reads are
// buffered, and what is left in the buffer after one request is the start of the next (pipelining).
class GuardedStream : public httplib::Stream
{
public:
    GuardedStream(int fd, SSL *ssl, const ConnectionLimits &limits) : m_fd(fd), m_ssl(ssl), m_limits(limits)
    {
        // 16 KiB: the most that one fill() reads.
        m_buffer.resize(16 * 1024);
    }

    // Also counts bytes OpenSSL has already decrypted but not handed over, which a poll on the
    // socket cannot see.
    bool hasBuffered() const { return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0); }

    // Waits for the first byte of the next request; false when none comes within the idle time.
    bool waitForRequest(Clock::time_point until)
    {
        if (hasBuffered())
            return true;
        return waitFor(m_fd, POLLIN, until);
    }

    // Must run before each request's first read: restarts the header and request deadlines from
    // now, clears the answer clock and the counters account() keeps.
    void beginRequest()
    {
        const auto now = Clock::now();
        m_headerDeadline = now + m_limits.header;
        m_requestDeadline = now + m_limits.request;
        m_answerStart.reset();
        m_inHeader = true;
        m_headerBytes = 0;
        m_bodyBytes = 0;
        m_lineLength = 0;
        m_lines = 0;
        m_previous = 0;
    }

    bool is_readable() const override { return m_begin < m_end || waitFor(m_fd, POLLIN, readDeadline()); }

    bool is_writable() const override { return waitFor(m_fd, POLLOUT, answerDeadline()); }

    // Refills only when the buffer is empty and returns at most what it holds. A request over its
    // header or body limit, or a failed fill, gets -1.
    ssize_t read(char *ptr, size_t size) override
    {
        if (m_begin == m_end && !fill())
            return -1;
        const std::size_t n = std::min(size, m_end - m_begin);
        if (!account(m_buffer.data() + m_begin, n))
            return -1;
        std::memcpy(ptr, m_buffer.data() + m_begin, n);
        m_begin += n;
        return ssize_t(n);
    }

    // The first write of an answer starts its clock and byte count, which answerDeadline uses from
    // then on.
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!m_answerStart) {
            m_answerStart = Clock::now();
            m_written = 0;
        }
        const ssize_t n = writeSome(ptr, size);
        if (n > 0)
            m_written += std::size_t(n);
        return n;
    }

    // Loops until some bytes are sent or the deadline passes. SSL_write is capped at 1 << 30 bytes
    // so the length fits an int; with partial writes on it may send less and returns how much. A
    // TLS write may need to read first, hence the wait for input on WANT_READ.
    ssize_t writeSome(const char *ptr, size_t size)
    {
        for (;;) {
            const Clock::time_point deadline = answerDeadline();
            if (m_ssl) {
                ERR_clear_error();
                const int n = SSL_write(m_ssl, ptr, int(std::min<size_t>(size, 1 << 30)));
                if (n > 0)
                    return n;
                const int e = SSL_get_error(m_ssl, n);
                if (e == SSL_ERROR_WANT_WRITE  ? !waitFor(m_fd, POLLOUT, deadline)
                    : e == SSL_ERROR_WANT_READ ? !waitFor(m_fd, POLLIN, deadline)
                                               : true)
                    return -1;
            } else {
                // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a
                // SIGPIPE for the process.
                const ssize_t n = ::send(m_fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n >= 0)
                    return n;
                if (errno == EINTR)
                    continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(m_fd, POLLOUT, deadline))
                    return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage a{};
        socklen_t len = sizeof(a);
        if (::getpeername(m_fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            addressText(a, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage a{};
        socklen_t len = sizeof(a);
        if (::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            addressText(a, ip, port);
    }

    socket_t socket() const override { return m_fd; }

private:
    // For any other address family, ip becomes empty and port is left as it was.
    static void addressText(const sockaddr_storage &a, std::string &ip, int &port)
    {
        char text[INET6_ADDRSTRLEN] = {};
        if (a.ss_family == AF_INET) {
            const auto &v4 = reinterpret_cast<const sockaddr_in &>(a);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
            port = ntohs(v4.sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(a);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    // The header deadline holds until account() sees the end of the headers, the whole-request
    // deadline after that.
    Clock::time_point readDeadline() const { return m_inHeader ? m_headerDeadline : m_requestDeadline; }
    // Before the first write the limit counts from now. After it, each answerRate bytes written
    // earn one more second: with answer 10 s and answerRate 1000, an answer that has written 5000
    // bytes may run until 15 s after its start. A rate of 0 counts as 1.
    Clock::time_point answerDeadline() const
    {
        if (!m_answerStart)
            return Clock::now() + m_limits.answer;
        const auto earned =
            std::chrono::milliseconds(m_written * 1000 / std::max<std::size_t>(m_limits.answerRate, 1));
        return *m_answerStart + m_limits.answer + earned;
    }

    // Drops the consumed bytes and reads one batch into the buffer's start; false on the deadline,
    // on the peer's end of stream (recv 0) or an error. The deadline is checked before each try,
    // so a client that trickles bytes still stops at it.
    bool fill()
    {
        m_begin = m_end = 0;
        for (;;) {
            const auto deadline = readDeadline();
            if (Clock::now() >= deadline)
                return false;
            if (m_ssl) {
                ERR_clear_error();
                const int n = SSL_read(m_ssl, m_buffer.data(), int(m_buffer.size()));
                if (n > 0) {
                    m_end = std::size_t(n);
                    return true;
                }
                const int e = SSL_get_error(m_ssl, n);
                if (e == SSL_ERROR_WANT_READ    ? !waitFor(m_fd, POLLIN, deadline)
                    : e == SSL_ERROR_WANT_WRITE ? !waitFor(m_fd, POLLOUT, deadline)
                                                : true)
                    return false;
            } else {
                const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT);
                if (n > 0) {
                    m_end = std::size_t(n);
                    return true;
                }
                if (n == 0)
                    return false;
                if (errno == EINTR)
                    continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(m_fd, POLLIN, deadline))
                    return false;
            }
        }
    }

    // Counts what the request has read; the headers end at the first empty CRLF line after the request line.
    bool account(const char *data, std::size_t n)
    {
        if (!m_inHeader) {
            m_bodyBytes += n;
            return m_bodyBytes <= m_limits.bodyBytes + 64 * 1024; // chunk sizes and trailers beside the body
        }
        // Counters carry over between calls, so a CRLF split across two reads is still found.
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            ++m_headerBytes;
            if (c == '\n') {
                // m_lineLength counts the CR, so a line holding only CR has length 1; a line of a
                // bare LF does not end the headers, nor does an empty line before the request
                // line, as m_lines > 1 then fails.
                const bool empty = m_lineLength == 1 && m_previous == '\r';
                ++m_lines;
                m_lineLength = 0;
                if (empty && m_lines > 1) {
                    m_inHeader = false;
                    // The rest of this chunk after the final LF counts as body at once: with n =
                    // 100 and the LF at i = 79, 20 body bytes.
                    m_bodyBytes = n - i - 1;
                    break;
                }
            } else {
                ++m_lineLength;
            }
            m_previous = c;
        }
        return m_headerBytes <= m_limits.headerBytes;
    }

    const int m_fd;
    SSL *const m_ssl;
    const ConnectionLimits &m_limits;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    Clock::time_point m_headerDeadline = Clock::now();
    Clock::time_point m_requestDeadline = Clock::now();
    std::optional<Clock::time_point> m_answerStart;
    std::size_t m_written = 0;
    bool m_inHeader = true;
    std::size_t m_headerBytes = 0;
    std::size_t m_bodyBytes = 0;
    std::size_t m_lineLength = 0;
    std::size_t m_lines = 0;
    char m_previous = 0;
};

// The TLS handshake within the header deadline.
bool acceptTls(int fd, SSL *ssl, std::chrono::milliseconds within)
{
    // Loops because the socket is nonblocking: SSL_accept reports WANT_READ or WANT_WRITE until
    // the handshake's bytes have moved; any other error, or the deadline, fails it.
    const auto deadline = Clock::now() + within;
    for (;;) {
        ERR_clear_error();
        const int r = SSL_accept(ssl);
        if (r == 1)
            return true;
        const int e = SSL_get_error(ssl, r);
        if (e == SSL_ERROR_WANT_READ) {
            if (!waitFor(fd, POLLIN, deadline))
                return false;
        } else if (e == SSL_ERROR_WANT_WRITE) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
}

} // namespace

void closeConnectionAfterAnswer()
{
    // Only this thread's flag: serveConnection clears it before each request and reads it after
    // the processor returns.
    t_closeAfterAnswer = true;
}

namespace detail {

void serveConnection(int fd, SSL_CTX *tls, const ConnectionLimits &limits, ConnectionRegistry &registry,
                     const RequestProcessor &process)
{
    // Registered before the handshake, so a stop that begins during it already shuts this socket
    // for reading.
    registry.add(fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    SSL *ssl = nullptr;
    bool ready = true;
    if (tls) {
        ssl = SSL_new(tls);
        // The comma operator sets the modes and leaves the handshake as the last term. Partial
        // writes let SSL_write return after sending part; a moving buffer lets a write retried
        // after WANT_WRITE come from another address. The handshake has the header time.
        ready = ssl && SSL_set_fd(ssl, fd) == 1 &&
                (SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER),
                 acceptTls(fd, ssl, limits.header));
    }
    if (ready) {
        GuardedStream stream(fd, ssl, limits);
        // A new connection has the header time from its accept to start its first request (time spent
        // waiting for a worker included), a kept one the idle time.
        Clock::time_point until = t_queuedAt + std::min(limits.idle, limits.header);
        // At most requestsPerConnection requests; the last one, or any during a stop, is told to
        // close the connection after its answer.
        for (std::size_t left = limits.requestsPerConnection; left > 0 && !registry.stopping(); --left) {
            // Checked again after the wait: a stop shuts the socket for reading, which also ends
            // the wait.
            if (!stream.waitForRequest(until) || registry.stopping())
                break;
            stream.beginRequest();
            t_closeAfterAnswer = false;
            bool closed = false;
            const bool ok = process(stream, left == 1 || registry.stopping(), closed);
            if (!ok || closed || t_closeAfterAnswer)
                break;
            // The idle time counts from the end of the answer.
            until = Clock::now() + limits.idle;
        }
        // One nonblocking attempt to send the TLS close notice; its outcome is not waited for.
        if (ssl)
            SSL_shutdown(ssl);
    }
    if (ssl)
        SSL_free(ssl);
    registry.remove(fd);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace detail

} // namespace appserver
