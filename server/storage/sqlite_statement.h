#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// One of SQLite's prepared statements, kept for the connection's lifetime
// and used straight through SQLite's API: values are bound as the UTF-8 and
// integers they are, where Qt's driver would convert every text to UTF-16
// and back and wrap every value in a QVariant. Only the writer's syncs go
// this way; all else uses Qt's driver.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}

    // Starts a new run: earlier rows are dropped and bindings cleared.
    SqliteStatement &reset();
    SqliteStatement &bind(int index, std::int64_t value);
    // The text must stay alive until the run ends.
    SqliteStatement &bind(int index, std::string_view text);
    SqliteStatement &bindNull(int index);
    // Steps once: true while a row is there. Throws DbError.
    bool next();
    // Runs to the end (a statement without rows).
    void run();

    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string_view text(int column) const;

private:
    void check(int code) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
};

// A connection's statements by their SQL, finalized with it.
class SqliteStatementCache
{
public:
    SqliteStatementCache() = default;
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    SqliteStatement statement(sqlite3 *db, const std::string &sql);
    // Ends every run, so none holds the transaction open.
    void resetAll();
    void clear();

private:
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
};
