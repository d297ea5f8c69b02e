#pragma once

#include "appserver/appserver.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace appserver {

// The sockets of the connections being served, so that a stop can end them at once instead of
// waiting for their deadlines.
class ConnectionRegistry
{
public:
    void add(int fd);
    void remove(int fd);
    bool stopping() const { return m_stopping.load(); }
    // No new request is read; a connection waiting for one ends now, an answer being written may end.
    void beginStop();
    // Every connection still open ends now, answer or not.
    void endAll();
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::set<int> m_fds;
    std::atomic<bool> m_stopping{false};
};

// Workers for the connections: as many as there are connections, up to a bound, so an idle or slow
// client never makes a working one wait; a worker idle for a while ends.
class GrowingThreadPool : public httplib::TaskQueue
{
public:
    GrowingThreadPool(std::size_t kept, std::size_t most);
    ~GrowingThreadPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    std::size_t threadCount() const;

private:
    void work();

    const std::size_t m_kept;
    const std::size_t m_most;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    struct Job
    {
        std::function<void()> run;
        std::chrono::steady_clock::time_point queuedAt;
    };
    std::deque<Job> m_jobs;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
    bool m_shutdown = false;
};

namespace detail {
// Serves the requests of one accepted socket (TLS when ssl is given) until the client leaves, a limit
// or deadline is passed, or the server stops; closes the socket.
using RequestProcessor = std::function<bool(httplib::Stream &, bool closeConnection, bool &connectionClosed)>;
void serveConnection(int fd, SSL_CTX *tls, const ConnectionLimits &limits, ConnectionRegistry &registry,
                     const RequestProcessor &process);
} // namespace detail

// Marks the connection of the request being answered on this thread to be closed after the answer
// (a refused request whose body was not read).
void closeConnectionAfterAnswer();

// cpp-httplib's server (HTTP, or HTTPS with Base = SSLServer) with the connection loop above.
template<class Base>
class GuardedServer : public Base
{
public:
    template<class... Args>
    explicit GuardedServer(ConnectionLimits limits, Args &&...args)
        : Base(std::forward<Args>(args)...), m_limits(limits)
    {}

    ConnectionRegistry &registry() { return m_registry; }
    const ConnectionLimits &limits() const { return m_limits; }
    // cpp-httplib listens with a backlog of 5; a burst of new clients would be reset.
    bool widenBacklog(int backlog) { return ::listen(this->svr_sock_, backlog) == 0; }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        SSL_CTX *tls = nullptr;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Base>)
            tls = this->ssl_context();
        detail::serveConnection(int(sock), tls, m_limits, m_registry,
                                [this](httplib::Stream &s, bool close, bool &closed) {
                                    return this->process_request(s, close, closed, nullptr);
                                });
        return true;
    }

    ConnectionLimits m_limits;
    ConnectionRegistry m_registry;
};

} // namespace appserver
