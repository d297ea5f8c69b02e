// The server's database layer: the one writer that commits queued writes together, and the prepared
// statements a connection keeps.

#include "appserver/database.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using appserver::Connection;
using appserver::Statement;
using appserver::Writer;

class tst_AppServerDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesThatQueuedShareOneCommit();
    void aFailingWriteIsUndoneAlone();
    void aKeptStatementSeesLaterWrites();
    void theSameTextRunsTwiceAtOnce();

private:
    int count(const char *where = "1");
    // Holds the writer in a first write while `writes` more queue behind it, then lets it go; write i
    // inserts row i, and the one numbered `failing` throws after its insert.
    std::vector<bool> queueBehindOne(Writer &writer, int writes, int failing);

    QTemporaryDir m_dir;
    QString m_path;
};

void tst_AppServerDatabase::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()));
    Connection db(m_path, true);
    db.execScript("CREATE TABLE T (N INTEGER PRIMARY KEY)");
}

int tst_AppServerDatabase::count(const char *where)
{
    Connection db(m_path, false);
    Statement q(db.handle(), std::string("SELECT COUNT(*) FROM T WHERE ") + where);
    q.step();
    return q.columnInt(0);
}

std::vector<bool> tst_AppServerDatabase::queueBehindOne(Writer &writer, int writes, int failing)
{
    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    bool release = false;
    std::thread first([&] {
        writer.write([&](Connection &db) {
            Statement(db, "INSERT INTO T (N) VALUES (0)").exec();
            std::unique_lock lock(m);
            entered = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        });
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return entered; });
    }
    std::vector<bool> failed(std::size_t(writes) + 1, false);
    std::vector<std::thread> threads;
    for (int i = 1; i <= writes; ++i) {
        threads.emplace_back([&, i] {
            try {
                writer.write([&](Connection &db) {
                    Statement(db, "INSERT INTO T (N) VALUES (?)").bind(1, i).exec();
                    if (i == failing)
                        throw std::runtime_error("refused");
                });
            } catch (const std::runtime_error &) {
                failed[std::size_t(i)] = true;
            }
        });
    }
    while (writer.waiting() < std::size_t(writes))
        std::this_thread::yield();
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    first.join();
    for (std::thread &t : threads)
        t.join();
    return failed;
}

// Twenty writes that wait behind a running one are committed by one transaction, not twenty.
void tst_AppServerDatabase::writesThatQueuedShareOneCommit()
{
    {
        Writer writer(m_path);
        const std::vector<bool> failed = queueBehindOne(writer, 20, -1);
        QVERIFY(std::none_of(failed.begin(), failed.end(), [](bool f) { return f; }));
        QCOMPARE(writer.writes(), std::size_t(21));
        QCOMPARE(writer.transactions(), std::size_t(2));
    }
    QCOMPARE(count(), 21);
}

// One write of a batch fails: its insert is gone, its caller hears of it, the others are all stored.
void tst_AppServerDatabase::aFailingWriteIsUndoneAlone()
{
    {
        Writer writer(m_path);
        const std::vector<bool> failed = queueBehindOne(writer, 10, 7);
        for (int i = 0; i <= 10; ++i)
            QCOMPARE(bool(failed[std::size_t(i)]), i == 7);
        QCOMPARE(writer.writes(), std::size_t(10));
    }
    QCOMPARE(count(), 10);
    QCOMPARE(count("N = 7"), 0);
}

// A statement given back to its connection holds no read open: the next use sees what others wrote since.
void tst_AppServerDatabase::aKeptStatementSeesLaterWrites()
{
    Connection reader(m_path, false);
    auto rows = [&] {
        Statement q(reader, "SELECT COUNT(*) FROM T");
        q.step();
        return q.columnInt(0);
    };
    QCOMPARE(rows(), 0);
    Writer writer(m_path);
    writer.write([](Connection &db) { Statement(db, "INSERT INTO T (N) VALUES (1)").exec(); });
    QCOMPARE(rows(), 1);
}

// A text already running on the connection gets a statement of its own; both read all their rows.
void tst_AppServerDatabase::theSameTextRunsTwiceAtOnce()
{
    Connection db(m_path, false);
    db.execScript("INSERT INTO T (N) VALUES (1), (2), (3)");
    const char *sql = "SELECT N FROM T ORDER BY N";
    const std::vector<int> expected = {11, 12, 13, 21, 22, 23, 31, 32, 33};
    for (int round = 0; round < 2; ++round) {
        std::vector<int> pairs;
        Statement outer(db, sql);
        while (outer.step()) {
            Statement inner(db, sql);
            while (inner.step())
                pairs.push_back(outer.columnInt(0) * 10 + inner.columnInt(0));
        }
        QCOMPARE(pairs, expected);
    }
}

QTEST_GUILESS_MAIN(tst_AppServerDatabase)
#include "tst_appserver_database.moc"
