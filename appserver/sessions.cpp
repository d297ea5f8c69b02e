#include "appserver/sessions.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace appserver {

namespace {

std::string randomId()
{
    // Three dot-separated groups of digits, as DataSnap writes its ids, but 120 bits of randomness.
    unsigned char bytes[15];
    // RAND_bytes returns 1 only on success; any other result stops here instead of building an id.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a session id");
    std::string id;
    for (int group = 0; group < 3; ++group) {
        std::uint64_t value = 0;
        // Five bytes make one 40-bit group, at most 1099511627775. Groups are written without
        // padding, so their lengths differ.
        for (int i = 0; i < 5; ++i)
            value = value << 8 | bytes[group * 5 + i];
        if (group)
            id += '.';
        id += std::to_string(value);
    }
    return id;
}

std::string trimmed(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

SessionStore::SessionStore(std::chrono::milliseconds timeout, Clock clock, std::size_t most)
    : m_timeout(timeout)
    , m_most(most)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
    , m_lastSweep(m_clock())
{}

std::optional<std::string> SessionStore::open()
{
    // The id is drawn before the lock is taken, so random generation does not hold up other
    // callers.
    std::string id = randomId();
    std::lock_guard lock(m_mutex);
    const auto t = now();
    dropExpired(t);
    if (m_sessions.size() >= m_most) {
        // Full: sessions that never logged in and have not been used for a minute make room.
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            // Every renew sets expires to the time of use plus the timeout, so subtracting the
            // timeout gives the last use.
            const auto lastUse = it->second.expires - m_timeout;
            const bool stale = t >= it->second.expires ||
                               (it->second.login.user == 0 && t - lastUse >= std::chrono::minutes(1));
            it = stale ? m_sessions.erase(it) : std::next(it);
        }
        if (m_sessions.size() >= m_most)
            return std::nullopt;
    }
    // A collision with a stored id draws again, so an id is never handed out twice while the first
    // one is still stored.
    while (m_sessions.count(id))
        id = randomId();
    m_sessions.emplace(id, Session{t + m_timeout, {}});
    ++m_opened;
    return id;
}

std::optional<SessionStore::Login> SessionStore::renew(const std::string &id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return std::nullopt;
    const auto t = now();
    // An expired session is erased on sight, so a late renew cannot revive it.
    if (t >= it->second.expires) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->second.expires = t + m_timeout;
    return it->second.login;
}

void SessionStore::bind(const std::string &id, Login login)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it != m_sessions.end())
        it->second.login = std::move(login);
}

void SessionStore::close(const std::string &id)
{
    std::lock_guard lock(m_mutex);
    m_sessions.erase(id);
}

int SessionStore::openedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

std::size_t SessionStore::liveCount() const
{
    std::lock_guard lock(m_mutex);
    const auto t = now();
    std::size_t live = 0;
    for (const auto &[id, session] : m_sessions)
        live += t < session.expires ? 1 : 0;
    return live;
}

void SessionStore::dropExpired(std::chrono::steady_clock::time_point t)
{
    // A walk over every session at most once a second keeps a stream of one-call clients bounded.
    if (t - m_lastSweep < std::chrono::seconds(1))
        return;
    m_lastSweep = t;
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = t >= it->second.expires ? m_sessions.erase(it) : std::next(it);
}

std::optional<std::string> sessionIdOfPragma(const std::string &pragma)
{
    std::size_t start = 0;
    // Each comma-separated part is trimmed of spaces and tabs. Because of `<=`, an empty value or
    // a trailing comma still yields one empty part, which fails the key test.
    while (start <= pragma.size()) {
        std::size_t end = pragma.find(',', start);
        if (end == std::string::npos)
            end = pragma.size();
        const std::string part = trimmed(pragma.substr(start, end - start));
        static const std::string key = "dssession=";
        // The key is case-sensitive and must be followed by at least one character, so
        // "dssession=" alone is skipped. For "dssession=1.2.3, dssessionexpires=1200" the result
        // is "1.2.3".
        if (part.size() > key.size() && part.compare(0, key.size(), key) == 0)
            return part.substr(key.size());
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace appserver
