#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/pg_pipeline.h"
#include "storage/sync_steps.h"

#include <array>

namespace {

using Param = PgPipeline::Param;

std::string number(qint64 value)
{
    return std::to_string(value);
}

// The start of a sync in one statement, before the account's lock: remember
// the signature if the account exists and the token is still its own, count the mark about to be issued
// and note the visit of a device that may still sync if the signature is
// new, and read the presented mark.
const char startSql[] =
    "WITH account AS (SELECT id FROM accounts WHERE id = $1::bigint AND token_digest = $8::text), "
    "signature AS (INSERT INTO seen_signatures (account_id, signature, expires_us) "
    "SELECT id, $2::text, $3::bigint FROM account ON CONFLICT (account_id, signature) DO NOTHING RETURNING 1), "
    "device AS (UPDATE devices SET marks_issued = marks_issued + 1, "
    "last_seen_at = CASE WHEN revoked_at IS NULL THEN $4::text ELSE last_seen_at END, "
    "last_address = CASE WHEN revoked_at IS NULL THEN $5::text ELSE last_address END "
    "WHERE account_id = $1::bigint AND device_id = $6::text AND EXISTS (SELECT 1 FROM signature) "
    "RETURNING revoked_at, marks_issued) "
    "SELECT EXISTS (SELECT 1 FROM account), EXISTS (SELECT 1 FROM signature), device.marks_issued IS NOT NULL, "
    "device.revoked_at IS NOT NULL, device.marks_issued, mark.seq, mark.issued "
    "FROM (SELECT 1) AS one LEFT JOIN device ON true "
    "LEFT JOIN marks AS mark ON mark.account_id = $1::bigint AND mark.device_id = $6::text AND mark.mark = $7::text";

// The upsert of `rows` records. The first statement of a sync also reserves
// one sequence number per incoming record on the account row and counts
// the records' numbers back from its new value; later ones (past the first
// `maxUpsertRows` records) read the counter the first one left.
const std::string &upsertSql(std::size_t rows, bool reserve)
{
    // Parameters: $1 account, $2 device, ($3 the count reserved,) then five
    // per record.
    const auto valuesText = [](std::size_t n, std::size_t first) {
        std::string values;
        for (std::size_t i = 0; i < n; ++i) {
            const auto p = [&](std::size_t k) { return "$" + std::to_string(first + 5 * i + k); };
            values += i ? ", " : "";
            values += "(" + p(0) + "::smallint, " + p(1) + "::text, " + p(2) + "::bigint, " + p(3) + "::bigint, " + p(4)
                      + "::text)";
        }
        return values;
    };
    static const auto texts = [&] {
        const std::string tail = " ON CONFLICT (account_id, kind, uuid) DO UPDATE SET updated_us = excluded.updated_us, "
                                 "seq = excluded.seq, writer = excluded.writer, body = excluded.body "
                                 "WHERE excluded.updated_us > records.updated_us RETURNING seq";
        std::vector<std::array<std::string, 2>> all(maxUpsertRows + 1);
        for (std::size_t n = 1; n <= maxUpsertRows; ++n) {
            all[n][1] = "WITH account AS (UPDATE accounts SET change_seq = change_seq + $3::bigint "
                        "WHERE id = $1::bigint RETURNING change_seq) "
                        "INSERT INTO records (account_id, kind, uuid, updated_us, seq, writer, body) "
                        "SELECT $1::bigint, v.kind, v.uuid, v.updated_us, account.change_seq - v.back, $2::text, "
                        "v.body FROM account, (VALUES " + valuesText(n, 4) + ") AS v (kind, uuid, updated_us, back, body)"
                        + tail + ", (SELECT change_seq FROM account)";
            all[n][0] = "INSERT INTO records (account_id, kind, uuid, updated_us, seq, writer, body) "
                        "SELECT $1::bigint, v.kind, v.uuid, v.updated_us, "
                        "(SELECT change_seq FROM accounts WHERE id = $1::bigint) - v.back, $2::text, v.body "
                        "FROM (VALUES " + valuesText(n, 3) + ") AS v (kind, uuid, updated_us, back, body)"
                        + tail + ", NULL::bigint";
        }
        return all;
    }();
    return texts[rows][reserve ? 1 : 0];
}

const char markSql[] =
    "INSERT INTO marks (account_id, device_id, mark, seq, issued) VALUES ($1::bigint, $2::text, $3::text, "
    "(SELECT change_seq FROM accounts WHERE id = $1::bigint), $4::bigint) ON CONFLICT (account_id, device_id, mark) "
    "DO UPDATE SET seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
    "issued = excluded.issued";

// `committed` is set once the sync's transaction is committed: from then on
// a failure must not run it again (its signature is spent).
SyncOutcome attemptSync(Database &db, qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                        const SyncRequest &request,
                        Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                        const std::string &clientAddress, bool &committed)
{
    const qint64 incoming = qint64(request.records.size());
    const std::string account = number(accountId);
    SyncOutcome outcome;
    PgPipeline pipeline(db.postgresConnection(), db.postgresPrepared());

    // First round trip: the transaction and its start.
    pipeline.add("quarnel_begin", "BEGIN");
    const std::size_t startAnswer =
        pipeline.add("quarnel_sync_start", startSql,
                     {account, signature, number(signatureExpiresUs), formatMark(nowMicros()), clientAddress,
                      deviceId, request.mark ? Param(*request.mark) : Param(), tokenDigest});
    std::vector<PgResult> answers = pipeline.flush();
    const PgResult &began = answers[startAnswer];
    SyncStart start;
    start.accountFound = began.boolean(0, 0);
    start.signatureFresh = began.boolean(0, 1);
    start.deviceFound = began.boolean(0, 2);
    if (start.deviceFound) {
        start.revoked = began.boolean(0, 3);
        start.marksIssued = began.integer(0, 4);
    }
    if (!began.isNull(0, 5)) {
        start.markSeq = began.integer(0, 5);
        start.markIssued = began.integer(0, 6);
    }
    if (const auto status = refusal(start)) {
        pipeline.add("quarnel_commit", "COMMIT");
        pipeline.flush();
        outcome.status = *status;
        return outcome;
    }
    const PresentedMark presented = presentedMark(request, start);

    // The mark is worked out before the merge, as if every record were
    // taken (nearly always so: a record is refused only when the service
    // holds a later edit), and put right below if one was refused.
    std::optional<Micros> newestSent;
    for (const SyncRecord &record : request.records)
        newestSent = std::max(newestSent.value_or(record.updatedAt), record.updatedAt);
    const std::string assumedMark = newMark(presented, requestTime, newestSent, start.marksIssued);

    // Second round trip, the whole of the time the account's row is held,
    // so no answer is awaited while other devices of the account wait:
    // reserve one sequence number per incoming record (the row is the lock
    // that orders all changes of one account, so numbers are handed out and
    // become visible in order; a refused record leaves its number unused),
    // merge (taken only when strictly later than what the service holds),
    // read what the device lacks (a device that proved what it holds gets
    // what it lacks, its own records it already has; any other gets
    // everything) while dropping marks older than the presented one (the
    // device has stored a later one), store the new mark, and commit.
    std::optional<std::size_t> reserveAnswer;
    if (request.records.empty())
        reserveAnswer = pipeline.add("quarnel_reserve",
                                     "UPDATE accounts SET change_seq = change_seq WHERE id = $1::bigint "
                                     "RETURNING change_seq",
                                     {account});
    std::vector<std::size_t> upserts;
    for (std::size_t first = 0; first < request.records.size(); first += maxUpsertRows) {
        const std::size_t rows = std::min(maxUpsertRows, request.records.size() - first);
        const bool reserve = first == 0;
        std::vector<Param> params{account, deviceId};
        params.reserve(3 + rows * 5);
        if (reserve)
            params.push_back(number(incoming));
        for (std::size_t i = first; i < first + rows; ++i) {
            const SyncRecord &record = request.records[i];
            // Record i carries number startSeq + 1 + i, counted back from
            // the counter's end.
            params.insert(params.end(), {number(int(record.kind)), record.uuid, number(record.updatedAt),
                                         number(incoming - 1 - qint64(i)), record.json});
        }
        upserts.push_back(pipeline.add((reserve ? "quarnel_reserve_upsert_" : "quarnel_upsert_") + std::to_string(rows),
                                       upsertSql(rows, reserve), params));
    }
    const std::size_t changesAnswer =
        presented.known
            // Marks older than the presented one go in the same statement.
            ? pipeline.add("quarnel_changes_since",
                           "WITH forget AS (DELETE FROM marks WHERE account_id = $1::bigint AND device_id = $3::text "
                           "AND issued < $4::bigint) "
                           "SELECT kind, uuid, body FROM records WHERE account_id = $1::bigint AND seq > $2::bigint "
                           "AND writer <> $3::text ORDER BY seq",
                           {account, number(presented.seq), deviceId, number(presented.issued)})
            : pipeline.add("quarnel_changes_all",
                           "SELECT kind, uuid, body FROM records WHERE account_id = $1::bigint ORDER BY seq",
                           {account});
    pipeline.add("quarnel_mark", markSql, {account, deviceId, assumedMark, number(start.marksIssued)});
    pipeline.add("quarnel_commit", "COMMIT");
    answers = pipeline.flush();
    committed = true;

    // The counter's new value comes with the first upsert's rows (none
    // when it took none: then no number is needed but the mark's, which the
    // mark's statement read itself).
    std::optional<qint64> endSeq;
    if (reserveAnswer) {
        if (answers[*reserveAnswer].rows() != 1)
            throw DbError("the account went away during a sync", false);
        endSeq = answers[*reserveAnswer].integer(0, 0);
    }
    std::vector<qint64> takenSeqs;
    for (const std::size_t index : upserts) {
        for (int row = 0; row < answers[index].rows(); ++row) {
            takenSeqs.push_back(answers[index].integer(row, 0));
            if (!answers[index].isNull(row, 1))
                endSeq = answers[index].integer(row, 1);
        }
    }
    const MergeResult merge = mergeResult(request, takenSeqs, endSeq.value_or(incoming) - incoming);
    outcome.mark = newMark(presented, requestTime, merge.newestTaken, start.marksIssued);
    ChangeList changes;
    const PgResult &rows = answers[changesAnswer];
    for (int row = 0; row < rows.rows(); ++row) {
        const std::string_view uuid = rows.text(row, 1);
        changes.add(int(rows.integer(row, 0)), QString::fromUtf8(uuid.data(), qsizetype(uuid.size())),
                    std::string(rows.text(row, 2)));
    }

    // Rare, after the commit: the mark when a record was refused after
    // all (the assumed one stays behind unused, never handed out, and goes
    // with the next marks), and the service's later version of a refused
    // record, sent again or the device would keep its own for ever (see the
    // SQLite side).
    if (outcome.mark != assumedMark)
        // Its number is the assumed mark's, stored under the account's lock.
        pipeline.add("quarnel_mark_again",
                     "INSERT INTO marks (account_id, device_id, mark, seq, issued) SELECT account_id, device_id, "
                     "$3::text, seq, issued FROM marks WHERE account_id = $1::bigint AND device_id = $2::text AND "
                     "mark = $4::text ON CONFLICT (account_id, device_id, mark) DO UPDATE SET "
                     "seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
                     "issued = excluded.issued",
                     {account, deviceId, outcome.mark, assumedMark});
    std::vector<std::pair<const SyncRecord *, std::size_t>> lookups;
    for (const SyncRecord *record : merge.refused) {
        if (!changes.sent(*record))
            lookups.emplace_back(record, pipeline.add("quarnel_stored",
                                                      "SELECT updated_us, body FROM records WHERE account_id = "
                                                      "$1::bigint AND kind = $2::smallint AND uuid = $3::text",
                                                      {account, number(int(record->kind)), record->uuid}));
    }
    if (outcome.mark != assumedMark || !lookups.empty()) {
        answers = pipeline.flush();
        for (const auto &[record, index] : lookups) {
            const PgResult &stored = answers[index];
            if (stored.rows() > 0 && stored.integer(0, 0) > record->updatedAt)
                changes.add(int(record->kind), QString::fromStdString(record->uuid), std::string(stored.text(0, 1)));
        }
    }
    outcome.changes = changes.take();
    return outcome;
}

} // namespace

SyncOutcome syncOnPostgres(Database &db, qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                           const SyncRequest &request,
                           Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                           const std::string &clientAddress)
{
    // Writers of one account wait on its row; a deadlock or serialisation
    // failure is tried again a few times, as other write transactions are.
    for (int attempt = 1;; ++attempt) {
        bool committed = false;
        try {
            return attemptSync(db, accountId, tokenDigest, deviceId, request, requestTime, signature,
                               signatureExpiresUs, clientAddress, committed);
        } catch (const DbError &error) {
            db.rollback();
            if (committed || !error.retryable() || attempt >= 5)
                throw;
        }
    }
}
