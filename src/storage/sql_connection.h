#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

struct sqlite3;

// One open SQLite connection with a cache of prepared statements. Lives and
// is used on one thread only (the database thread). Every failure is thrown
// as AppError carrying SQLite's own message.
class SqlConnection
{
public:
    // Opens (creating when missing) the file at `path` with mode 0600.
    SqlConnection(const QString &connectionName, const QString &path);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Runs one statement with "?" arguments; the returned query is positioned
    // before its first row and stays valid until the same SQL runs again.
    QSqlQuery &exec(const QString &sql, const QVariantList &args = {});
    struct WriteResult
    {
        int rowsAffected = 0;
        QVariant lastInsertId;
    };
    // Runs one INSERT/UPDATE/DELETE with "?" arguments.
    WriteResult write(const QString &sql, const QVariantList &args = {});
    // Runs a SELECT and returns its rows keyed by column name; NULL columns
    // come back as an empty QVariant.
    QList<QVariantMap> selectRows(const QString &sql, const QVariantList &args = {});
    // First column of the first row, or an empty QVariant.
    QVariant selectValue(const QString &sql, const QVariantList &args = {});
    // First column of the first row; nothing when there is no row.
    std::optional<QVariant> selectFirst(const QString &sql, const QVariantList &args = {});

    // immediate: take the write lock at once (for a read-then-write batch).
    void begin(bool immediate = false);
    void commit();
    void rollback() noexcept;

    QSqlDatabase &database() { return m_db; }
    // SQLite's own handle of this connection, for the one hot read that
    // bypasses the driver; never closed through it.
    sqlite3 *nativeHandle() const;

private:
    [[noreturn]] static void fail(const class QSqlError &error);

    QString m_name;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_statements;
};

// Rolls back unless commit() was reached.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection &connection, bool immediate = false) : m_connection(connection)
    {
        m_connection.begin(immediate);
    }
    ~SqlTransaction()
    {
        if (!m_done)
            m_connection.rollback();
    }
    void commit()
    {
        m_connection.commit();
        m_done = true;
    }

private:
    SqlConnection &m_connection;
    bool m_done = false;
};
