#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "storage/sqlite_statement.h"
#include "storage/wal_checkpointer.h"
#include "storage/write_queue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

struct pg_conn; // libpq's PGconn

enum class Backend { Sqlite, Postgres };

// Where the service keeps its state: one SQLite file, or a PostgreSQL
// database reached by a postgresql:// address.
struct DbConfig
{
    Backend backend = Backend::Sqlite;
    QString sqlitePath;
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;
    QString options;

    // `dbAddress` empty: the SQLite file in `dataDir`.
    static std::optional<DbConfig> from(const QString &dbAddress, const QString &dataDir, QString *error);
    // For the start-up line: no password.
    QString describe() const;
};

class DbError : public std::runtime_error
{
public:
    DbError(const std::string &what, bool retryable) : std::runtime_error(what), m_retryable(retryable) {}
    bool retryable() const { return m_retryable; }

private:
    bool m_retryable;
};

// One connection per thread (Qt SQL connections are bound to the thread that
// opened them), each with its own cache of prepared statements; SQLite's
// writes all go through one writer thread. The SQL is the same for both back
// ends but for a few words of DDL and the start of a write transaction.
class Database
{
public:
    explicit Database(DbConfig config);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Backend backend() const { return m_config.backend; }
    const DbConfig &config() const { return m_config; }

    // Runs a cached prepared statement; throws DbError on failure.
    QSqlQuery &run(const QString &sql, const QVariantList &args = {});
    // Runs a statement without preparing it (DDL, transaction control).
    void execute(const QString &sql);
    // Ends this thread's transaction, keeping nothing of it.
    void rollback();

    // Runs `work` in one write transaction and commits it; rolls back when it
    // throws. SQLite: on the database's writer thread, sharing a commit with
    // the writes queued beside it. PostgreSQL: on this thread's connection,
    // retrying lock conflicts between writers a few times.
    template<typename F>
    auto writeTransaction(F &&work) -> decltype(work())
    {
        using Result = decltype(work());
        if (m_config.backend == Backend::Sqlite) {
            WriteQueue &queue = writeQueue();
            if (queue.onWriterThread())
                return work(); // called by a write: already in its transaction
            if constexpr (std::is_void_v<Result>) {
                queue.run([&] { work(); });
                return;
            } else {
                std::optional<Result> result;
                queue.run([&] { result.emplace(work()); });
                return std::move(*result);
            }
        }
        for (int attempt = 1;; ++attempt) {
            try {
                begin();
                if constexpr (std::is_void_v<Result>) {
                    work();
                    commit();
                    return;
                } else {
                    auto result = work();
                    commit();
                    return result;
                }
            } catch (const DbError &error) {
                rollback();
                if (!error.retryable() || attempt >= 5)
                    throw;
            } catch (...) {
                rollback();
                throw;
            }
        }
    }

    // PostgreSQL: this thread's connection as libpq's, for statements sent
    // together, and the names of the statements prepared on it.
    pg_conn *postgresConnection();
    std::unordered_set<std::string> &postgresPrepared();

    // SQLite: a statement on this thread's connection, through SQLite's own
    // API (kept prepared; reset by every commit and rollback).
    SqliteStatement sqliteStatement(const std::string &sql);

    // SQLite: writes waiting for the writer thread.
    std::size_t queuedWrites() { return m_config.backend == Backend::Sqlite ? writeQueue().queued() : 0; }

    // Closes this thread's connection (the admin commands and tests end here).
    void closeThreadConnection();

    struct ThreadConnection; // this thread's connection and statements

private:
    ThreadConnection &connection();
    void begin();
    void commit();
    void finishStatements();
    WriteQueue &writeQueue();
    std::vector<std::exception_ptr> runWrites(const std::vector<std::function<void()>> &jobs);

    DbConfig m_config;
    QString m_namePrefix;
    std::once_flag m_writeQueueOnce;
    // SQLite, started by the first write: the checkpointer first, so the
    // writer's commits have somewhere to report the log's growth.
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    std::atomic<WalCheckpointer *> m_checkpoints{nullptr};
    std::unique_ptr<WriteQueue> m_writeQueue;
    std::atomic<WriteQueue *> m_writer{nullptr}; // m_writeQueue, for threads outside the once-call
};
