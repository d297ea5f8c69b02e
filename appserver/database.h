#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace appserver {

class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Connection;

// One prepared statement. Every value reaches SQLite through a bound parameter.
class Statement
{
public:
    Statement(sqlite3 *db, std::string_view sql);
    // Borrows the connection's prepared statement of this text when it has one free, and gives it back
    // (reset) at the end: preparing a join costs more than running it for a few rows.
    Statement(Connection &c, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, int value);
    Statement &bind(int index, std::int64_t value);
    Statement &bind(int index, double value);
    Statement &bind(int index, std::string_view value);
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
    Statement &bindBlob(int index, const QByteArray &value);
    Statement &bindNull(int index);

    // True while a row is available.
    bool step();
    void reset();
    // Runs a statement that returns no rows.
    void exec();

    int columnCount() const;
    std::string_view columnName(int column) const;
    bool isNull(int column) const;
    int columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;
    QString columnString(int column) const;
    QByteArray columnBlob(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    void check(int rc) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool *m_borrowed = nullptr; // the cache's in-use mark of a borrowed statement
};

// One SQLite connection. Each server thread borrows its own from the pool.
class Connection
{
public:
    explicit Connection(const QString &path, bool create);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void execScript(std::string_view sql);
    std::int64_t lastInsertId() const;
    int changes() const;
    sqlite3 *handle() const { return m_db; }

    // Writers take the lock at the start, so two writers never deadlock on an upgrade.
    void beginWrite();
    void commit();
    void rollback();

private:
    friend class Statement;
    struct Cached
    {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };

    sqlite3 *m_db = nullptr;
    // Statements by their text; few distinct texts, so a bound only guards against a caller that
    // would build a new text for every call.
    std::unordered_map<std::string, Cached> m_statements;
};

// Runs a write transaction; rolls back unless committed. Writers of this process queue on a mutex
// before they ask SQLite for the lock: SQLite's own wait polls with sleeps of up to 100 ms, which a
// crowd of writers turns into long waits for some of them.
class WriteTransaction
{
public:
    explicit WriteTransaction(Connection &c);
    ~WriteTransaction();
    void commit();

private:
    std::unique_lock<std::mutex> m_turn;
    Connection &m_connection;
    bool m_done = false;
};

// The one writer of a running server: a connection on a thread of its own. Writes that queue while
// a transaction is being written go together into the next one, each in a savepoint of its own (a
// failing one is undone alone), and one commit ends them all: a crowd of writers costs one hand-over
// of the write lock per batch instead of one per write, each a wake-up of a thread that may wait for
// a core. A caller hears back only after the commit; with WAL and synchronous=NORMAL a committed
// transaction is in the log file's pages the system holds, so it survives a kill of the process
// (not a power cut, which can take back the last commits but never leaves the file broken).
class Writer
{
public:
    explicit Writer(const QString &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Runs work in a write transaction on the writer's connection and returns its result once that
    // is committed. What work throws comes back here with its changes undone, as does a failed commit.
    // work must not call write() again (it would wait for itself).
    template<class Work>
    auto write(Work &&work)
    {
        using Result = std::invoke_result_t<Work &, Connection &>;
        if constexpr (std::is_void_v<Result>) {
            run([&](Connection &c) { work(c); });
        } else {
            std::optional<Result> result;
            run([&](Connection &c) { result.emplace(work(c)); });
            return std::move(*result);
        }
    }

    // Writes committed since start, the transactions they took, and the writes waiting for their turn.
    std::size_t writes() const;
    std::size_t transactions() const;
    std::size_t waiting() const;

private:
    struct Job;
    void run(const std::function<void(Connection &)> &work);
    void loop();
    void apply(std::vector<Job *> &batch);

    std::unique_ptr<Connection> m_connection;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job *> m_queue;
    bool m_stopping = false;
    std::size_t m_writes = 0;
    std::size_t m_transactions = 0;
    std::thread m_thread;
};

class ConnectionPool
{
public:
    explicit ConnectionPool(QString path);
    ~ConnectionPool();

    Writer &writer() { return *m_writer; }

    class Lease
    {
    public:
        Lease(ConnectionPool &pool, std::unique_ptr<Connection> c) : m_pool(pool), m_connection(std::move(c))
        {}
        ~Lease() { m_pool.giveBack(std::move(m_connection)); }
        Lease(const Lease &) = delete;
        Connection &operator*() const { return *m_connection; }
        Connection *operator->() const { return m_connection.get(); }

    private:
        ConnectionPool &m_pool;
        std::unique_ptr<Connection> m_connection;
    };

    Lease acquire();
    const QString &path() const { return m_path; }

private:
    void giveBack(std::unique_ptr<Connection> c);

    QString m_path;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_free;
    std::unique_ptr<Writer> m_writer;
};

} // namespace appserver
