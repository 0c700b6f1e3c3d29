// SQLite's writes share commits on one writer thread: a write queued while
// another runs joins the next commit, and one that fails there must take
// nothing of its own along and nothing of its neighbours'.

#include "storage/database.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Waits (bounded) until `count` writes queue behind the one under way.
bool waitForQueued(Database &db, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (db.queuedWrites() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

QList<int> storedValues(Database &db)
{
    QList<int> values;
    QSqlQuery &query = db.run(QStringLiteral("SELECT x FROM t ORDER BY x"));
    while (query.next())
        values << query.value(0).toInt();
    query.finish();
    return values;
}

} // namespace

class WriteQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        DbConfig config;
        config.sqlitePath = m_dir.filePath(QStringLiteral("queue-%1.sqlite3").arg(++m_count));
        m_path = config.sqlitePath;
        m_db = std::make_unique<Database>(config);
        m_db->writeTransaction([&] { m_db->execute(QStringLiteral("CREATE TABLE t (x INTEGER PRIMARY KEY)")); });
    }

    void cleanup() { m_db.reset(); }

    // Three writes queue behind a first; the third fails after writing a
    // row. The others are kept, its row is not, and it alone hears of it.
    void failedWriteInASharedCommitTakesOnlyItsOwnRows()
    {
        Database &db = *m_db;
        auto insert = [&db](int x) {
            db.run(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {x});
        };
        std::promise<void> started;
        std::future<bool> first = std::async(std::launch::async, [&] {
            return db.writeTransaction([&] {
                insert(1);
                started.set_value();
                return waitForQueued(db, 3);
            });
        });
        started.get_future().wait();
        std::future<int> second = std::async(std::launch::async, [&] {
            return db.writeTransaction([&] {
                insert(2);
                return 2;
            });
        });
        std::future<void> failing = std::async(std::launch::async, [&] {
            db.writeTransaction([&] {
                insert(30);
                insert(1); // taken by the first write: the statement fails
            });
        });
        std::future<int> fourth = std::async(std::launch::async, [&] {
            return db.writeTransaction([&] {
                insert(4);
                return 4;
            });
        });
        QVERIFY2(first.get(), "the other writes never queued");
        QCOMPARE(second.get(), 2);
        QCOMPARE(fourth.get(), 4);
        QVERIFY_THROWS_EXCEPTION(DbError, failing.get());
        QCOMPARE(storedValues(db), (QList<int>{1, 2, 4}));
    }

    // A write that fails alone leaves nothing, and the writer goes on.
    void failedWriteAloneLeavesNothing()
    {
        Database &db = *m_db;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.writeTransaction([&] {
            db.run(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {7});
            throw std::runtime_error("given up");
        }));
        QVERIFY(storedValues(db).isEmpty());
        db.writeTransaction([&] { db.run(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {8}); });
        QCOMPARE(storedValues(db), QList<int>{8});
    }

    // A write that asks for a write of its own runs it in its transaction
    // (the writer thread cannot wait for itself), so both go or neither.
    void writeInsideAWriteSharesItsTransaction()
    {
        Database &db = *m_db;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.writeTransaction([&] {
            db.writeTransaction([&] { db.run(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {5}); });
            throw std::runtime_error("given up");
        }));
        QVERIFY(storedValues(db).isEmpty());
        db.writeTransaction([&] {
            db.writeTransaction([&] { db.run(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {6}); });
        });
        QCOMPARE(storedValues(db), QList<int>{6});
    }

    // Commits leave their pages in the write-ahead log; the checkpointer
    // must copy them back into the database file while the service runs
    // (nothing else does: the writer no longer checkpoints itself).
    void logIsCopiedBackWhileOpen()
    {
        Database &db = *m_db;
        db.writeTransaction([&] { db.execute(QStringLiteral("CREATE TABLE big (b BLOB)")); });
        constexpr qint64 blob = 4 * 1024 * 1024;
        for (int i = 0; i < 12; ++i)
            db.writeTransaction([&] { db.run(QStringLiteral("INSERT INTO big (b) VALUES (randomblob(?))"), {blob}); });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_path).size() > 10 * blob, 30000);
    }

private:
    QString m_path;
    QTemporaryDir m_dir;
    int m_count = 0;
    std::unique_ptr<Database> m_db;
};

QTEST_GUILESS_MAIN(WriteQueueTest)
#include "tst_server_write_queue.moc"
