#include "storage/sync_store.h"

#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/sync_steps.h"

#include <algorithm>

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The upsert of `rows` records; RETURNING names the ones taken by their
// sequence number.
const std::string &upsertStatement(std::size_t rows)
{
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> texts(maxUpsertRows + 1);
        for (std::size_t n = 1; n <= maxUpsertRows; ++n) {
            std::string sql = "INSERT INTO records (account_id, kind, uuid, updated_us, seq, writer, body) VALUES ";
            for (std::size_t i = 0; i < n; ++i)
                sql += i ? ", (?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?)";
            sql += " ON CONFLICT (account_id, kind, uuid) DO UPDATE SET updated_us = excluded.updated_us, "
                   "seq = excluded.seq, writer = excluded.writer, body = excluded.body "
                   "WHERE excluded.updated_us > records.updated_us RETURNING seq";
            texts[n] = std::move(sql);
        }
        return texts;
    }();
    return statements[rows];
}

// SQLite, on the writer thread, through SQLite's own API: each statement is
// a library call, not a round trip, so they run one by one.
SyncOutcome syncOnSqlite(Database &db, qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                         const SyncRequest &request,
                         Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                         const std::string &clientAddress)
{
    const qint64 incoming = qint64(request.records.size());
    return db.writeTransaction([&] {
        SyncOutcome outcome;
        SyncStart start;
        // The account row is the lock that orders all changes of one account,
        // so sequence numbers are handed out and become visible in order.
        // Taking it reserves one number per incoming record at once; a
        // record the merge refuses leaves its number unused, which no reader
        // minds (they ask for numbers after a mark's).
        SqliteStatement account = db.sqliteStatement(
            "UPDATE accounts SET change_seq = change_seq + ? WHERE id = ? AND token_digest = ? RETURNING change_seq");
        account.bind(1, incoming).bind(2, accountId).bind(3, tokenDigest);
        start.accountFound = account.next();
        if (start.accountFound)
            start.endSeq = account.integer(0);
        account.reset();
        if (start.accountFound) {
            SqliteStatement remember =
                db.sqliteStatement("INSERT INTO seen_signatures (account_id, signature, expires_us) VALUES (?, ?, ?) "
                                   "ON CONFLICT (account_id, signature) DO NOTHING RETURNING 1");
            remember.bind(1, accountId).bind(2, signature).bind(3, signatureExpiresUs);
            start.signatureFresh = remember.next();
            remember.reset();
        }
        if (start.signatureFresh) {
            // Counts the mark about to be issued and notes the visit (time
            // and address) of a device that may still sync, in the statement
            // that reads its state.
            const std::string seen = formatMark(nowMicros());
            SqliteStatement device = db.sqliteStatement(
                "UPDATE devices SET marks_issued = marks_issued + 1, last_seen_at = CASE WHEN revoked_at IS NULL "
                "THEN ? ELSE last_seen_at END, last_address = CASE WHEN revoked_at IS NULL THEN ? ELSE last_address "
                "END WHERE account_id = ? AND device_id = ? RETURNING revoked_at, marks_issued");
            device.bind(1, seen).bind(2, clientAddress).bind(3, accountId).bind(4, deviceId);
            start.deviceFound = device.next();
            if (start.deviceFound) {
                start.revoked = !device.isNull(0);
                start.marksIssued = device.integer(1);
            }
            device.reset();
        }
        if (const auto status = refusal(start)) {
            outcome.status = *status;
            return outcome;
        }
        if (request.mark) {
            SqliteStatement mark =
                db.sqliteStatement("SELECT seq, issued FROM marks WHERE account_id = ? AND device_id = ? AND mark = ?");
            mark.bind(1, accountId).bind(2, deviceId).bind(3, *request.mark);
            if (mark.next()) {
                start.markSeq = mark.integer(0);
                start.markIssued = mark.integer(1);
            }
            mark.reset();
        }
        const PresentedMark presented = presentedMark(request, start);
        const qint64 startSeq = start.endSeq - incoming;

        // Merge: a record is taken only when strictly later than what the
        // service holds; record i carries number startSeq + 1 + i.
        std::vector<qint64> takenSeqs;
        for (std::size_t first = 0; first < request.records.size(); first += maxUpsertRows) {
            const std::size_t rows = std::min(maxUpsertRows, request.records.size() - first);
            SqliteStatement upsert = db.sqliteStatement(upsertStatement(rows));
            for (std::size_t i = first; i < first + rows; ++i) {
                const SyncRecord &record = request.records[i];
                const int p = int(7 * (i - first));
                upsert.bind(p + 1, accountId)
                    .bind(p + 2, std::int64_t(record.kind))
                    .bind(p + 3, record.uuid)
                    .bind(p + 4, record.updatedAt)
                    .bind(p + 5, startSeq + 1 + qint64(i))
                    .bind(p + 6, deviceId)
                    .bind(p + 7, record.json);
            }
            while (upsert.next())
                takenSeqs.push_back(upsert.integer(0));
            upsert.reset();
        }
        const MergeResult merge = mergeResult(request, takenSeqs, startSeq);
        outcome.mark = newMark(presented, requestTime, merge.newestTaken, start.marksIssued);

        // A device that proved what it holds gets what it lacks; its own
        // records it already has. Any other gets everything.
        SqliteStatement rows = presented.known
                                   ? db.sqliteStatement("SELECT kind, uuid, body FROM records WHERE account_id = ? AND "
                                                        "seq > ? AND writer <> ? ORDER BY seq")
                                   : db.sqliteStatement("SELECT kind, uuid, body FROM records WHERE account_id = ? "
                                                        "ORDER BY seq");
        rows.bind(1, accountId);
        if (presented.known)
            rows.bind(2, presented.seq).bind(3, deviceId);
        ChangeList changes;
        while (rows.next()) {
            const std::string_view uuid = rows.text(1);
            changes.add(int(rows.integer(0)), QString::fromUtf8(uuid.data(), qsizetype(uuid.size())),
                        std::string(rows.text(2)));
        }
        rows.reset();

        // A record the device sent that lost to a later stored version: the
        // device holds an older edit than ours (its clock lagged), and it
        // may have been sent ours long ago. Send ours again, or the device
        // would keep its own version for ever.
        for (const SyncRecord *record : merge.refused) {
            if (changes.sent(*record))
                continue;
            SqliteStatement stored = db.sqliteStatement(
                "SELECT updated_us, body FROM records WHERE account_id = ? AND kind = ? AND uuid = ?");
            stored.bind(1, accountId).bind(2, std::int64_t(record->kind)).bind(3, record->uuid);
            if (stored.next() && stored.integer(0) > record->updatedAt)
                changes.add(int(record->kind), q(record->uuid), std::string(stored.text(1)));
            stored.reset();
        }
        outcome.changes = changes.take();

        // A mark issued twice (possible only around the start of time) keeps
        // the lower sequence: presenting it then fetches more, never less.
        db.sqliteStatement("INSERT INTO marks (account_id, device_id, mark, seq, issued) VALUES (?, ?, ?, ?, ?) "
                           "ON CONFLICT (account_id, device_id, mark) DO UPDATE SET "
                           "seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
                           "issued = excluded.issued")
            .bind(1, accountId)
            .bind(2, deviceId)
            .bind(3, outcome.mark)
            .bind(4, start.endSeq)
            .bind(5, start.marksIssued)
            .run();
        // Marks older than the one presented are dropped: the device has
        // stored a later one. (A run still in flight from an older mark
        // would, if it is stored last, be answered with everything again.)
        if (presented.known)
            db.sqliteStatement("DELETE FROM marks WHERE account_id = ? AND device_id = ? AND issued < ?")
                .bind(1, accountId)
                .bind(2, deviceId)
                .bind(3, presented.issued)
                .run();
        return outcome;
    });
}

} // namespace

SyncOutcome SyncStore::sync(qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                            const SyncRequest &request, Micros requestTime, const std::string &signature,
                            qint64 signatureExpiresUs, const std::string &clientAddress)
{
    if (m_db.backend() == Backend::Postgres)
        return syncOnPostgres(m_db, accountId, tokenDigest, deviceId, request, requestTime, signature,
                              signatureExpiresUs, clientAddress);
    return syncOnSqlite(m_db, accountId, tokenDigest, deviceId, request, requestTime, signature, signatureExpiresUs,
                        clientAddress);
}
