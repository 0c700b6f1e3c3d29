#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/pg_pipeline.h"
#include "storage/sync_steps.h"

namespace {

using Param = PgPipeline::Param;

std::string number(qint64 value)
{
    return std::to_string(value);
}

// The start of a sync in one statement: reserve the incoming records'
// numbers on the account row (the lock that orders the account's changes),
// remember the signature if the account exists, count the mark about to be
// issued and note the visit of a device that may still sync if the
// signature is new, and read the presented mark.
const char startSql[] =
    "WITH account AS (UPDATE accounts SET change_seq = change_seq + $1::bigint WHERE id = $2::bigint "
    "RETURNING change_seq), "
    "signature AS (INSERT INTO seen_signatures (account_id, signature, expires_us) "
    "SELECT $2::bigint, $3::text, $4::bigint FROM account ON CONFLICT (account_id, signature) DO NOTHING RETURNING 1), "
    "device AS (UPDATE devices SET marks_issued = marks_issued + 1, "
    "last_seen_at = CASE WHEN revoked_at IS NULL THEN $5::text ELSE last_seen_at END, "
    "last_address = CASE WHEN revoked_at IS NULL THEN $6::text ELSE last_address END "
    "WHERE account_id = $2::bigint AND device_id = $7::text AND EXISTS (SELECT 1 FROM signature) "
    "RETURNING revoked_at, marks_issued), "
    "mark AS (SELECT seq, issued FROM marks WHERE account_id = $2::bigint AND device_id = $7::text "
    "AND mark = $8::text) "
    "SELECT (SELECT change_seq FROM account), EXISTS (SELECT 1 FROM signature), EXISTS (SELECT 1 FROM device), "
    "(SELECT revoked_at IS NOT NULL FROM device), (SELECT marks_issued FROM device), "
    "(SELECT seq FROM mark), (SELECT issued FROM mark)";

SyncOutcome attemptSync(Database &db, qint64 accountId, const std::string &deviceId, const SyncRequest &request,
                        Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                        const std::string &clientAddress)
{
    const qint64 incoming = qint64(request.records.size());
    const std::string account = number(accountId);
    SyncOutcome outcome;
    PgPipeline pipeline(db.postgresConnection(), db.postgresPrepared());

    // First round trip: the transaction and its start.
    pipeline.add("quarnel_begin", "BEGIN");
    const std::size_t startAnswer =
        pipeline.add("quarnel_sync_start", startSql,
                     {number(incoming), account, signature, number(signatureExpiresUs), formatMark(nowMicros()),
                      clientAddress, deviceId, request.mark ? Param(*request.mark) : Param()});
    std::vector<PgResult> answers = pipeline.flush();
    const PgResult &began = answers[startAnswer];
    SyncStart start;
    start.accountFound = !began.isNull(0, 0);
    if (start.accountFound)
        start.endSeq = began.integer(0, 0);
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
    const qint64 startSeq = start.endSeq - incoming;

    // Second: the merge (a record is taken only when strictly later than
    // what the service holds), then what the device lacks. A device that
    // proved what it holds gets what it lacks; its own records it already
    // has. Any other gets everything.
    std::vector<std::size_t> upserts;
    for (std::size_t first = 0; first < request.records.size(); first += maxUpsertRows) {
        const std::size_t rows = std::min(maxUpsertRows, request.records.size() - first);
        std::vector<Param> params;
        params.reserve(rows * 7);
        for (std::size_t i = first; i < first + rows; ++i) {
            const SyncRecord &record = request.records[i];
            params.insert(params.end(), {account, number(int(record.kind)), record.uuid, number(record.updatedAt),
                                         number(startSeq + 1 + qint64(i)), deviceId, record.json});
        }
        upserts.push_back(
            pipeline.add("quarnel_upsert_" + std::to_string(rows), upsertStatement(rows, true), params));
    }
    const std::size_t changesAnswer =
        presented.known
            ? pipeline.add("quarnel_changes_since",
                           "SELECT kind, uuid, body FROM records WHERE account_id = $1::bigint AND seq > $2::bigint "
                           "AND writer <> $3::text ORDER BY seq",
                           {account, number(presented.seq), deviceId})
            : pipeline.add("quarnel_changes_all",
                           "SELECT kind, uuid, body FROM records WHERE account_id = $1::bigint ORDER BY seq",
                           {account});
    answers = pipeline.flush();
    std::vector<qint64> takenSeqs;
    for (const std::size_t index : upserts) {
        for (int row = 0; row < answers[index].rows(); ++row)
            takenSeqs.push_back(answers[index].integer(row, 0));
    }
    const MergeResult merge = mergeResult(request, takenSeqs, startSeq);
    outcome.mark = newMark(presented, requestTime, merge.newestTaken, start.marksIssued);
    ChangeList changes;
    const PgResult &rows = answers[changesAnswer];
    for (int row = 0; row < rows.rows(); ++row) {
        const std::string_view uuid = rows.text(row, 1);
        changes.add(int(rows.integer(row, 0)), QString::fromUtf8(uuid.data(), qsizetype(uuid.size())),
                    std::string(rows.text(row, 2)));
    }

    // A record the device sent that lost to a later stored version is sent
    // back (see the SQLite side): rare, so a round trip of its own.
    std::vector<std::pair<const SyncRecord *, std::size_t>> lookups;
    for (const SyncRecord *record : merge.refused) {
        if (!changes.sent(*record))
            lookups.emplace_back(record, pipeline.add("quarnel_stored",
                                                      "SELECT updated_us, body FROM records WHERE account_id = "
                                                      "$1::bigint AND kind = $2::smallint AND uuid = $3::text",
                                                      {account, number(int(record->kind)), record->uuid}));
    }
    if (!lookups.empty()) {
        answers = pipeline.flush();
        for (const auto &[record, index] : lookups) {
            const PgResult &stored = answers[index];
            if (stored.rows() > 0 && stored.integer(0, 0) > record->updatedAt)
                changes.add(int(record->kind), QString::fromStdString(record->uuid), std::string(stored.text(0, 1)));
        }
    }
    outcome.changes = changes.take();

    // Last: the new mark (a mark issued twice keeps the lower sequence),
    // marks older than the presented one dropped, and the commit.
    pipeline.add("quarnel_mark",
                 "INSERT INTO marks (account_id, device_id, mark, seq, issued) VALUES ($1::bigint, $2::text, $3::text, "
                 "$4::bigint, $5::bigint) ON CONFLICT (account_id, device_id, mark) DO UPDATE SET "
                 "seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
                 "issued = excluded.issued",
                 {account, deviceId, outcome.mark, number(start.endSeq), number(start.marksIssued)});
    if (presented.known)
        pipeline.add("quarnel_forget_marks",
                     "DELETE FROM marks WHERE account_id = $1::bigint AND device_id = $2::text AND issued < $3::bigint",
                     {account, deviceId, number(presented.issued)});
    pipeline.add("quarnel_commit", "COMMIT");
    pipeline.flush();
    return outcome;
}

} // namespace

SyncOutcome syncOnPostgres(Database &db, qint64 accountId, const std::string &deviceId, const SyncRequest &request,
                           Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                           const std::string &clientAddress)
{
    // Writers of one account wait on its row; a deadlock or serialisation
    // failure is tried again a few times, as other write transactions are.
    for (int attempt = 1;; ++attempt) {
        try {
            return attemptSync(db, accountId, deviceId, request, requestTime, signature, signatureExpiresUs,
                               clientAddress);
        } catch (const DbError &error) {
            db.rollback();
            if (!error.retryable() || attempt >= 5)
                throw;
        }
    }
}
