/*
 * Sends prepared statements to PostgreSQL in libpq's pipeline mode and reads their answers in one
 * round. add queues a statement, preparing it first when its name is not yet in the connection's
 * set of prepared names, and returns the index its answer will have. flush sends the sync,
 * collects one result per queued item in order, and throws the first error it saw. The prepared
 * set belongs to the thread's connection, so names are added when their preparation is sent and
 * erased when it fails.
 */
#include "storage/pg_pipeline.h"

#include "log/log_text.h"
#include "storage/database.h"

#include <charconv>
#include <cstring>

std::int64_t PgResult::integer(int row, int column) const
{
    const std::string_view value = text(row, column);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be a number: "12a" or an empty field throws.
    if (error != std::errc() || end != value.data() + value.size())
        throw DbError("the database answered " + logText(std::string(value)) + " for a number", false);
    return number;
}

PgPipeline::PgPipeline(PGconn *connection, std::unordered_set<std::string> &prepared)
    : m_connection(connection), m_prepared(prepared)
{
    // Nothing can be sent until pipeline mode is on; a null connection fails the same way.
    if (!m_connection || PQenterPipelineMode(m_connection) != 1)
        fail("cannot send statements together");
}

PgPipeline::~PgPipeline()
{
    if (!m_queued.empty()) {
        // Given up half-way (an exception): answers still owed are read
        // and dropped, so the connection can leave pipeline mode.
        try {
            flush();
        } catch (const DbError &) {
        }
    }
    // flush has emptied the queue by now, which libpq needs before it will leave pipeline mode.
    PQexitPipelineMode(m_connection);
}

void PgPipeline::fail(const std::string &what, const char *sqlState)
{
    // Serialization failures (40001) and deadlocks (40P01) are marked retryable so the caller may
    // run the transaction again.
    const bool retryable = sqlState && (std::strcmp(sqlState, "40001") == 0 || std::strcmp(sqlState, "40P01") == 0);
    // The server's text may quote values that came from a client.
    throw DbError(what + ": " + logText(PQerrorMessage(m_connection)), retryable);
}

std::size_t PgPipeline::add(const std::string &name, const std::string &sql, const std::vector<Param> &params)
{
    if (!m_prepared.count(name)) {
        if (PQsendPrepare(m_connection, name.c_str(), sql.c_str(), 0, nullptr) != 1)
            fail("cannot prepare a statement");
        m_queued.push_back(true);
        m_preparing.push_back(name);
        m_prepared.insert(name); // taken back if the preparation fails
    }
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const Param &param : params)
        values.push_back(param ? param->c_str() : nullptr);
    if (PQsendQueryPrepared(m_connection, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0) != 1)
        fail("cannot send a statement");
    m_queued.push_back(false);
    // Preparations give no answer in the result list. Example: a first add that prepares queues
    // [true, false] and returns 0; a second add of the same name queues one more false and returns
    // 1.
    std::size_t answers = 0;
    for (const bool preparation : m_queued)
        answers += preparation ? 0 : 1;
    return answers - 1;
}

std::vector<PgResult> PgPipeline::flush()
{
    // Taking the queues out first means a throw below leaves nothing for the destructor to flush
    // again.
    std::vector<bool> queued;
    queued.swap(m_queued);
    std::vector<std::string> preparing;
    preparing.swap(m_preparing);
    std::vector<PgResult> answers;
    answers.reserve(queued.size());
    if (PQpipelineSync(m_connection) != 1) {
        // Names added by this batch's preparations are taken back from the prepared set.
        for (const std::string &name : preparing)
            m_prepared.erase(name);
        fail("cannot send statements");
    }
    std::string firstError;
    std::string firstState;
    std::size_t preparation = 0;
    for (const bool isPreparation : queued) {
        PGresult *result = PQgetResult(m_connection);
        if (!result) {
            firstError = firstError.empty() ? "the database sent fewer answers than asked" : firstError;
            break;
        }
        PgResult answer(result);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok && firstError.empty()) {
            // After the first failure the server skips everything up to the sync, and each skipped
            // item comes back as aborted.
            firstError = status == PGRES_PIPELINE_ABORTED ? "a statement was not run" : PQresultErrorMessage(result);
            const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            firstState = state ? state : "";
        }
        if (isPreparation) {
            if (!ok)
                m_prepared.erase(preparing[preparation]);
            ++preparation;
        } else {
            answers.push_back(std::move(answer));
        }
        // Each statement's answers end with a null.
        while (PGresult *extra = PQgetResult(m_connection))
            PQclear(extra);
    }
    // Then the answer to the sync.
    while (PGresult *result = PQgetResult(m_connection)) {
        const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
        PQclear(result);
        if (sync)
            break;
    }
    if (!firstError.empty()) {
        // Only the first error's state decides whether the batch may be retried.
        const bool retryable = firstState == "40001" || firstState == "40P01";
        throw DbError("a statement failed: " + logText(firstError), retryable);
    }
    return answers;
}
