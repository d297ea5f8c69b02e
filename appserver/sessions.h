#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace appserver {

// DataSnap sessions: an id handed out with the first answer, sent back by the client, living until it
// has been idle for the timeout. Ids are random and long enough not to be guessed.
class SessionStore
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Who logged in within a session: the user (0 before the login) and the computer ID it gave.
    struct Login
    {
        int user = 0;
        QString computerId;
    };

    // At most `most` sessions live at once: a stream of one-call clients cannot fill the memory.
    SessionStore(std::chrono::milliseconds timeout, Clock clock, std::size_t most = 100000);

    // A new live session's id; nothing when the store is full even after dropping the sessions
    // without a login that have been idle for a minute.
    std::optional<std::string> open();
    // Renews a live session and tells who is logged in there; nothing when the id is unknown or
    // expired (an expired one is dropped).
    std::optional<Login> renew(const std::string &id);
    // Binds a live session to a user (the login); a later login in the session replaces it.
    void bind(const std::string &id, Login login);
    void close(const std::string &id);

    std::chrono::milliseconds timeout() const { return m_timeout; }
    // Sessions opened since start.
    int openedCount() const;
    // Sessions alive now.
    std::size_t liveCount() const;

private:
    struct Session
    {
        std::chrono::steady_clock::time_point expires;
        Login login;
    };

    std::chrono::steady_clock::time_point now() const { return m_clock(); }
    void dropExpired(std::chrono::steady_clock::time_point now);

    const std::chrono::milliseconds m_timeout;
    const std::size_t m_most;
    const Clock m_clock;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Session> m_sessions;
    std::chrono::steady_clock::time_point m_lastSweep;
    int m_opened = 0;
};

// The id of a "Pragma: dssession=<id>[,dssessionexpires=...]" header value; nullopt without one.
std::optional<std::string> sessionIdOfPragma(const std::string &pragma);

} // namespace appserver
