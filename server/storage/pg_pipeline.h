#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// One statement's answer.
class PgResult
{
public:
    explicit PgResult(PGresult *result) : m_result(result, &PQclear) {}
    int rows() const { return PQntuples(m_result.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(m_result.get(), row, column) != 0; }
    std::string_view text(int row, int column) const
    {
        return {PQgetvalue(m_result.get(), row, column), std::size_t(PQgetlength(m_result.get(), row, column))};
    }
    std::int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const { return text(row, column) == "t"; }

private:
    std::unique_ptr<PGresult, void (*)(PGresult *)> m_result;
};

// Statements sent to PostgreSQL together and answered together: one round
// trip for several, where Qt's driver takes one each. The statements are
// prepared on the connection the first time they are used; parameters go as
// text, apart from the SQL, so no value can change what a statement does.
class PgPipeline
{
public:
    using Param = std::optional<std::string>; // nullopt: SQL NULL

    // `prepared` names the statements already prepared on `connection`,
    // which must be idle; leaves pipeline mode when destroyed.
    PgPipeline(PGconn *connection, std::unordered_set<std::string> &prepared);
    ~PgPipeline();
    PgPipeline(const PgPipeline &) = delete;
    PgPipeline &operator=(const PgPipeline &) = delete;

    // Queues a statement; returns its place among the next flush's answers.
    std::size_t add(const std::string &name, const std::string &sql, const std::vector<Param> &params = {});
    // Sends what is queued and waits for every answer; throws DbError
    // (retryable for serialisation failures and deadlocks) on the first
    // statement that failed, after reading the rest.
    std::vector<PgResult> flush();

private:
    void fail(const std::string &what, const char *sqlState = nullptr);

    PGconn *m_connection;
    std::unordered_set<std::string> &m_prepared;
    std::vector<bool> m_queued; // per queued answer: true for a preparation (not handed back)
    std::vector<std::string> m_preparing; // names prepared in the flight under way
};
