/*
 * Wraps SQLite prepared statements in thin, non-owning handles. A per-connection cache, keyed by
 * SQL, prepares each text once and finalizes them all in clear. Callers bind, step with next or
 * run, read columns, then reset. Failures throw DbError, which is retryable when SQLite reports
 * the database busy or locked.
 */
#include "storage/sqlite_statement.h"

#include "log/log_text.h"
#include "storage/database.h"

namespace {

[[noreturn]] void fail(sqlite3 *db, const char *what, int code)
{
    // Extended result codes keep the primary code in the low byte, so SQLITE_BUSY_SNAPSHOT still
    // counts as busy.
    const int primary = code & 0xff;
    // A driver's error text may quote values that came from a client.
    throw DbError(std::string(what) + logText(sqlite3_errmsg(db)),
                  primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

} // namespace

SqliteStatement &SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // Unbound parameters then read as NULL, so no run reuses the previous run's values.
    sqlite3_clear_bindings(m_statement);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::string_view text)
{
    // With SQLITE_STATIC, SQLite keeps the caller's pointer and makes no copy.
    check(sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_statement, index));
    return *this;
}

bool SqliteStatement::next()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Reset before throwing, so a failed statement does not stay active.
    sqlite3_reset(m_statement);
    fail(m_db, "a statement failed: ", code);
}

void SqliteStatement::run()
{
    while (next()) {
    }
    sqlite3_reset(m_statement);
}

std::string_view SqliteStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // SQL NULL yields a null pointer, which reads as empty text; use isNull to tell them apart.
    if (!data)
        return {};
    return {data, std::size_t(sqlite3_column_bytes(m_statement, column))};
}

void SqliteStatement::check(int code) const
{
    if (code != SQLITE_OK)
        fail(m_db, "cannot bind a value: ", code);
}

SqliteStatement SqliteStatementCache::statement(sqlite3 *db, const std::string &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *statement = nullptr;
        const int code = sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                            nullptr);
        if (code != SQLITE_OK)
            fail(db, "cannot prepare a statement: ", code);
        // Keyed by SQL alone, so handles for one text share one sqlite3_stmt and must not be used
        // at once.
        it = m_statements.emplace(sql, statement).first;
    }
    SqliteStatement statement(db, it->second);
    statement.reset();
    return statement;
}

void SqliteStatementCache::resetAll()
{
    for (auto &[sql, statement] : m_statements)
        sqlite3_reset(statement);
}

void SqliteStatementCache::clear()
{
    for (auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
}
