/*
 * Wraps SQLite for the server, turning every failure into a DatabaseError. Statement prepares,
 * binds, steps and reads columns, borrowing a prepared statement cached on its Connection when it
 * can. Connection owns one handle, opened without SQLite's own locking, so it belongs to one
 * thread at a time. Writes go either through WriteTransaction, which serializes them under one
 * process-wide mutex, or through Writer, which queues jobs from many threads onto its own
 * connection and thread and commits up to 256 per transaction. ConnectionPool lends reusable
 * connections and owns the Writer.
 */
#include "appserver/database.h"

#include <sqlite3.h>

namespace appserver {

namespace {
// sqlite3_errmsg needs a handle; when none exists, the generic text for the result code is used.
std::string errorText(sqlite3 *db, int rc)
{
    if (db)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}
} // namespace

// Uncached: this statement is owned here and finalized by the destructor.
Statement::Statement(sqlite3 *db, std::string_view sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(errorText(db, rc) + " in: " + std::string(sql));
}

namespace {
constexpr std::size_t kMostCachedStatements = 256;
} // namespace

// Looks the exact SQL text up in the connection's cache. A miss prepares with the persistent flag
// and stores it, unless 256 texts are already cached. A free cached statement is borrowed and
// marked inUse until the destructor. When it is busy, as with the same text run nested on one
// connection, or when the cache is full, a private statement is prepared and later finalized.
Statement::Statement(Connection &c, std::string_view sql) : m_db(c.handle())
{
    auto it = c.m_statements.find(std::string(sql));
    if (it == c.m_statements.end() && c.m_statements.size() < kMostCachedStatements) {
        sqlite3_stmt *stmt = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Finalizing a null statement does nothing, so this holds even when prepare left none.
            sqlite3_finalize(stmt);
            throw DatabaseError(errorText(m_db, rc) + " in: " + std::string(sql));
        }
        it = c.m_statements.emplace(std::string(sql), Connection::Cached{stmt, false}).first;
    }
    if (it != c.m_statements.end() && !it->second.inUse) {
        it->second.inUse = true;
        m_stmt = it->second.stmt;
        // The destructor clears this flag, handing the statement back to the cache.
        m_borrowed = &it->second.inUse;
        return;
    }
    // The same text is already running on this connection (or the cache is full): a statement of its own.
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(errorText(m_db, rc) + " in: " + std::string(sql));
}

Statement::~Statement()
{
    if (m_borrowed) {
        // Reset ends the read the statement may still hold; bindings go so no value lingers.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_borrowed = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
}

// Bind calls return SQLITE_OK on success; anything else, such as an index out of range, becomes a
// DatabaseError.
void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw DatabaseError(errorText(m_db, rc));
}

Statement &Statement::bind(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view need not outlive the call.
    check(sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // utf8 dies at return; the copy SQLite takes here is what keeps the value.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bindBlob(int index, const QByteArray &value)
{
    check(sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

// True while a row is ready, false once done; SQLITE_BUSY after the 10-second busy timeout,
// constraint errors and the rest all throw.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError(errorText(m_db, rc));
}

// Makes the statement runnable again, with every parameter back to NULL.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Runs to completion, discarding any rows.
void Statement::exec()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

std::string_view Statement::columnName(int column) const
{
    return sqlite3_column_name(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int Statement::columnInt(int column) const
{
    return sqlite3_column_int(m_stmt, column);
}

std::int64_t Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

// The view points into SQLite's buffer and holds only until the next step or reset; NULL gives an
// empty view. The byte count is taken after the text call, so it measures the UTF-8 form.
std::string_view Statement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return std::string_view(text, size_t(sqlite3_column_bytes(m_stmt, column)));
}

QString Statement::columnString(int column) const
{
    const std::string_view text = columnText(column);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A NULL or empty blob gives a null pointer and size 0, hence an empty QByteArray.
QByteArray Statement::columnBlob(int column) const
{
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return QByteArray(static_cast<const char *>(data), size);
}

Connection::Connection(const QString &path, bool create)
{
    // SQLite counts its memory under one process-wide mutex unless told not to; every worker
    // allocating for its rows would queue there. Only possible before SQLite's first use.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    // NOMUTEX: the handle does no locking of its own, so one thread at a time may use it. Without
    // create, a missing file is an error.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = errorText(m_db, rc);
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(message + ": " + file.toStdString());
    }
    // A locked database is retried for up to 10 seconds before SQLITE_BUSY is reported.
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 1);
    // Reads go through a memory map instead of a read call per page; the large catalogue is ~90 MB.
    execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
               "PRAGMA mmap_size=268435456; PRAGMA cache_size=-16384;");
}

Connection::~Connection()
{
    // Cached statements are finalized before the handle closes, otherwise the close would fail
    // with the handle still busy.
    for (auto &[sql, cached] : m_statements)
        sqlite3_finalize(cached.stmt);
    sqlite3_close(m_db);
}

void Connection::execScript(std::string_view sql)
{
    char *error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

std::int64_t Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

void Connection::beginWrite()
{
    // IMMEDIATE takes the write lock at once, so contention shows up here instead of at the first
    // write.
    execScript("BEGIN IMMEDIATE");
}

void Connection::commit()
{
    execScript("COMMIT");
}

void Connection::rollback()
{
    // The result is ignored: if SQLite has already ended the transaction itself, ROLLBACK fails
    // harmlessly.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {
// One mutex for the whole process, shared by every WriteTransaction whatever its connection.
std::mutex &writers()
{
    static std::mutex m;
    return m;
}
} // namespace

// The mutex is held before BEGIN runs, so only one WriteTransaction in the process is open at a
// time.
WriteTransaction::WriteTransaction(Connection &c) : m_turn(writers()), m_connection(c)
{
    m_connection.beginWrite();
}

WriteTransaction::~WriteTransaction()
{
    if (!m_done)
        m_connection.rollback();
}

// If COMMIT throws, m_done stays false and the destructor rolls back. On success the mutex is
// released now, so other writers need not wait for this object to be destroyed.
void WriteTransaction::commit()
{
    m_connection.commit();
    m_done = true;
    m_turn.unlock();
}

// Lives on the caller's stack in run; work refers to the caller's function, and both stay valid
// because run waits for done.
struct Writer::Job
{
    const std::function<void(Connection &)> &work;
    std::exception_ptr error;
    bool done = false;
    std::condition_variable finished;
};

namespace {
// Writes taken into one transaction at most; the rest wait for the next.
constexpr std::size_t kMostBatch = 256;
} // namespace

// The writer never creates the file: the database must already exist.
Writer::Writer(const QString &path) : m_connection(std::make_unique<Connection>(path, false))
{
    m_thread = std::thread([this] { loop(); });
}

// Stopping is set under the lock, and loop drains every queued job before it exits, so join
// returns with nothing left undone.
Writer::~Writer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::size_t Writer::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::size_t Writer::transactions() const
{
    std::lock_guard lock(m_mutex);
    return m_transactions;
}

std::size_t Writer::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

// Blocks the caller until the writer thread has applied work inside a transaction, then rethrows
// whatever it threw. done is set under m_mutex, which this wait also holds, so no wakeup is lost.
void Writer::run(const std::function<void(Connection &)> &work)
{
    Job job{work, nullptr};
    std::unique_lock lock(m_mutex);
    m_queue.push_back(&job);
    lock.unlock();
    m_wake.notify_one();
    lock.lock();
    job.finished.wait(lock, [&] { return job.done; });
    if (job.error)
        std::rethrow_exception(job.error);
}

void Writer::loop()
{
    std::vector<Job *> batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            break; // stopping, and every write asked for is done
        batch.clear();
        while (!m_queue.empty() && batch.size() < kMostBatch) {
            batch.push_back(m_queue.front());
            m_queue.pop_front();
        }
        // The lock is dropped while the batch runs, so callers keep queueing for the next batch.
        lock.unlock();
        apply(batch);
        lock.lock();
        ++m_transactions;
        for (Job *job : batch) {
            // Only jobs without an error count as writes; a transaction is counted for each batch,
            // even one whose BEGIN failed.
            m_writes += job->error ? 0 : 1;
            job->done = true;
            job->finished.notify_one();
        }
    }
}

// Runs every job in its own savepoint inside one shared transaction. Example: three jobs where the
// second breaks a constraint; ROLLBACK TO undoes only its changes, and jobs one and three commit
// together.
void Writer::apply(std::vector<Job *> &batch)
{
    Connection &db = *m_connection;
    // An error already set is left alone, so each job keeps its own exception.
    auto failAll = [&](std::size_t from, std::size_t to, std::exception_ptr e) {
        for (std::size_t i = from; i < to; ++i)
            if (!batch[i]->error)
                batch[i]->error = e;
    };
    std::size_t first = 0; // the first job of the open transaction
    auto begin = [&](std::size_t at) {
        try {
            db.beginWrite();
            first = at;
            return true;
        } catch (...) {
            // When BEGIN fails, every job from at onward gets that error and none of them runs.
            failAll(at, batch.size(), std::current_exception());
            return false;
        }
    };
    if (!begin(0))
        return;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            db.execScript("SAVEPOINT job");
            batch[i]->work(db);
            db.execScript("RELEASE job");
        } catch (...) {
            batch[i]->error = std::current_exception();
            if (sqlite3_get_autocommit(db.handle())) {
                // SQLite gave up the whole transaction (a full disk, say): the writes before this
                // one went with it and are reported failed; the rest start a new one.
                failAll(first, i, batch[i]->error);
                if (!begin(i + 1))
                    return;
            } else {
                // ROLLBACK TO leaves the savepoint open; RELEASE removes it, so the next job
                // starts a fresh one.
                sqlite3_exec(db.handle(), "ROLLBACK TO job; RELEASE job", nullptr, nullptr, nullptr);
            }
        }
    }
    try {
        // A failed COMMIT fails every job since the last BEGIN, including those that had
        // succeeded.
        db.commit();
    } catch (...) {
        db.rollback();
        failAll(first, batch.size(), std::current_exception());
    }
}

ConnectionPool::ConnectionPool(QString path)
    : m_path(std::move(path)), m_writer(std::make_unique<Writer>(m_path))
{}

ConnectionPool::~ConnectionPool() = default;

// Reuses the most recently returned connection; with none free, a new one is opened outside the
// lock, so the pool grows with concurrent demand.
ConnectionPool::Lease ConnectionPool::acquire()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            auto c = std::move(m_free.back());
            m_free.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    return Lease(*this, std::make_unique<Connection>(m_path, false));
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> c)
{
    // A null connection is ignored rather than pooled.
    if (!c)
        return;
    std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(c));
}

} // namespace appserver
