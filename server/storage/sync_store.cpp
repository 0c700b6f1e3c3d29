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
const QString &upsertStatement(std::size_t rows)
{
    static const std::vector<QString> statements = [] {
        std::vector<QString> texts(maxUpsertRows + 1);
        for (std::size_t n = 1; n <= maxUpsertRows; ++n) {
            QString sql = QStringLiteral("INSERT INTO records (account_id, kind, uuid, updated_us, seq, writer, body) VALUES ");
            for (std::size_t i = 0; i < n; ++i)
                sql += i ? QStringLiteral(", (?, ?, ?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
            sql += QStringLiteral(" ON CONFLICT (account_id, kind, uuid) DO UPDATE SET updated_us = excluded.updated_us, "
                                  "seq = excluded.seq, writer = excluded.writer, body = excluded.body "
                                  "WHERE excluded.updated_us > records.updated_us RETURNING seq");
            texts[n] = sql;
        }
        return texts;
    }();
    return statements[rows];
}

// SQLite: Qt's driver, one statement at a time (each is a library call, not
// a round trip), on the writer thread.
SyncOutcome syncOnSqlite(Database &db, qint64 accountId, const std::string &deviceId, const SyncRequest &request,
                         Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                         const std::string &clientAddress)
{
    const QString device = q(deviceId);
    const qint64 incoming = qint64(request.records.size());
    return db.writeTransaction([&] {
        SyncOutcome outcome;
        SyncStart start;
        // The account row is the lock that orders all changes of one account,
        // so sequence numbers are handed out and become visible in order.
        // Taking it reserves one number per incoming record at once; a
        // record the merge refuses leaves its number unused, which no reader
        // minds (they ask for numbers after a mark's).
        QSqlQuery &account = db.run(
            QStringLiteral("UPDATE accounts SET change_seq = change_seq + ? WHERE id = ? RETURNING change_seq"),
            {incoming, accountId});
        start.accountFound = account.next();
        if (start.accountFound)
            start.endSeq = account.value(0).toLongLong();
        account.finish();
        start.signatureFresh = start.accountFound && rememberSignature(db, accountId, signature, signatureExpiresUs);
        if (start.signatureFresh) {
            // Counts the mark about to be issued and notes the visit (time
            // and address) of a device that may still sync, in the statement
            // that reads its state.
            QSqlQuery &deviceRow = db.run(
                QStringLiteral("UPDATE devices SET marks_issued = marks_issued + 1, last_seen_at = CASE WHEN "
                               "revoked_at IS NULL THEN ? ELSE last_seen_at END, last_address = CASE WHEN revoked_at "
                               "IS NULL THEN ? ELSE last_address END WHERE account_id = ? AND device_id = ? "
                               "RETURNING revoked_at, marks_issued"),
                {q(formatMark(nowMicros())), q(clientAddress), accountId, device});
            start.deviceFound = deviceRow.next();
            if (start.deviceFound) {
                start.revoked = !deviceRow.value(0).isNull();
                start.marksIssued = deviceRow.value(1).toLongLong();
            }
            deviceRow.finish();
        }
        if (const auto status = refusal(start)) {
            outcome.status = *status;
            return outcome;
        }
        if (request.mark) {
            QSqlQuery &markRow = db.run(
                QStringLiteral("SELECT seq, issued FROM marks WHERE account_id = ? AND device_id = ? AND mark = ?"),
                {accountId, device, q(*request.mark)});
            if (markRow.next()) {
                start.markSeq = markRow.value(0).toLongLong();
                start.markIssued = markRow.value(1).toLongLong();
            }
            markRow.finish();
        }
        const PresentedMark presented = presentedMark(request, start);
        const qint64 startSeq = start.endSeq - incoming;

        // Merge: a record is taken only when strictly later than what the
        // service holds.
        std::vector<qint64> takenSeqs;
        for (std::size_t first = 0; first < request.records.size(); first += maxUpsertRows) {
            const std::size_t rows = std::min(maxUpsertRows, request.records.size() - first);
            QVariantList args;
            args.reserve(qsizetype(rows * 7));
            for (std::size_t i = first; i < first + rows; ++i) {
                const SyncRecord &record = request.records[i];
                args << accountId << int(record.kind) << q(record.uuid) << qint64(record.updatedAt)
                     << qint64(startSeq + 1 + qint64(i)) << device << q(record.json);
            }
            QSqlQuery &upsert = db.run(upsertStatement(rows), args);
            while (upsert.next())
                takenSeqs.push_back(upsert.value(0).toLongLong());
            upsert.finish();
        }
        const MergeResult merge = mergeResult(request, takenSeqs, startSeq);
        outcome.mark = newMark(presented, requestTime, merge.newestTaken, start.marksIssued);

        // A device that proved what it holds gets what it lacks; its own
        // records it already has. Any other gets everything.
        QSqlQuery &rows =
            presented.known
                ? db.run(QStringLiteral("SELECT kind, uuid, body FROM records WHERE account_id = ? AND seq > ? AND "
                                        "writer <> ? ORDER BY seq"),
                         {accountId, presented.seq, device})
                : db.run(QStringLiteral("SELECT kind, uuid, body FROM records WHERE account_id = ? ORDER BY seq"),
                         {accountId});
        ChangeList changes;
        while (rows.next())
            changes.add(rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString().toStdString());
        rows.finish();

        // A record the device sent that lost to a later stored version: the
        // device holds an older edit than ours (its clock lagged), and it
        // may have been sent ours long ago. Send ours again, or the device
        // would keep its own version for ever.
        for (const SyncRecord *record : merge.refused) {
            if (changes.sent(*record))
                continue;
            QSqlQuery &stored = db.run(QStringLiteral("SELECT updated_us, body FROM records WHERE account_id = ? AND "
                                                      "kind = ? AND uuid = ?"),
                                       {accountId, int(record->kind), q(record->uuid)});
            if (stored.next() && stored.value(0).toLongLong() > record->updatedAt)
                changes.add(int(record->kind), q(record->uuid), stored.value(1).toString().toStdString());
            stored.finish();
        }
        outcome.changes = changes.take();

        // A mark issued twice (possible only around the start of time) keeps
        // the lower sequence: presenting it then fetches more, never less.
        db.run(QStringLiteral("INSERT INTO marks (account_id, device_id, mark, seq, issued) VALUES (?, ?, ?, ?, ?) "
                              "ON CONFLICT (account_id, device_id, mark) DO UPDATE SET "
                              "seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
                              "issued = excluded.issued"),
               {accountId, device, q(outcome.mark), start.endSeq, start.marksIssued});
        // Marks older than the one presented are dropped: the device has
        // stored a later one. (A run still in flight from an older mark
        // would, if it is stored last, be answered with everything again.)
        if (presented.known)
            db.run(QStringLiteral("DELETE FROM marks WHERE account_id = ? AND device_id = ? AND issued < ?"),
                   {accountId, device, presented.issued});
        return outcome;
    });
}

} // namespace

SyncOutcome SyncStore::sync(qint64 accountId, const std::string &deviceId, const SyncRequest &request,
                            Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                            const std::string &clientAddress)
{
    if (m_db.backend() == Backend::Postgres)
        return syncOnPostgres(m_db, accountId, deviceId, request, requestTime, signature, signatureExpiresUs,
                              clientAddress);
    return syncOnSqlite(m_db, accountId, deviceId, request, requestTime, signature, signatureExpiresUs,
                        clientAddress);
}
