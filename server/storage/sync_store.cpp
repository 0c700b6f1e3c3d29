#include "storage/sync_store.h"

#include "storage/account_store.h"
#include "storage/database.h"

#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// How long a client may take from collecting its changes to signing.
constexpr Micros collectAllowanceUs = 60LL * 1000000;

// Records merged by one statement: bounds the statement's size and the
// number of statement texts each connection keeps prepared.
constexpr std::size_t maxUpsertRows = 32;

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

struct PresentedMark
{
    bool known = false;       // one this service issued to this device
    bool coversAll = false;   // the device sent every row it has
    qint64 seq = 0;           // changes up to here the device already holds
    qint64 issued = 0;
    Micros instant = 0;
};

} // namespace

SyncOutcome SyncStore::sync(qint64 accountId, const std::string &deviceId, const SyncRequest &request,
                            Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                            const std::string &clientAddress)
{
    const QString device = q(deviceId);
    const qint64 incoming = qint64(request.records.size());
    return m_db.writeTransaction([&] {
        SyncOutcome outcome;
        // The account row is the lock that orders all changes of one account,
        // so sequence numbers are handed out and become visible in order.
        // Taking it reserves one number per incoming record at once; a
        // record the merge refuses leaves its number unused, which no reader
        // minds (they ask for numbers after a mark's).
        QSqlQuery &account = m_db.run(
            QStringLiteral("UPDATE accounts SET change_seq = change_seq + ? WHERE id = ? RETURNING change_seq"),
            {incoming, accountId});
        if (!account.next()) {
            outcome.status = SyncOutcome::Status::UnknownDevice;
            return outcome;
        }
        const qint64 endSeq = account.value(0).toLongLong();
        const qint64 startSeq = endSeq - incoming;
        account.finish();

        if (!rememberSignature(m_db, accountId, signature, signatureExpiresUs)) {
            outcome.status = SyncOutcome::Status::Replayed;
            return outcome;
        }

        // Counts the mark about to be issued and notes the visit (time and
        // address) of a device that may still sync, in the statement that
        // reads its state.
        QSqlQuery &deviceRow = m_db.run(
            QStringLiteral("UPDATE devices SET marks_issued = marks_issued + 1, last_seen_at = CASE WHEN revoked_at IS "
                           "NULL THEN ? ELSE last_seen_at END, last_address = CASE WHEN revoked_at IS NULL THEN ? "
                           "ELSE last_address END WHERE account_id = ? AND device_id = ? "
                           "RETURNING revoked_at, marks_issued"),
            {q(formatMark(nowMicros())), q(clientAddress), accountId, device});
        if (!deviceRow.next()) {
            outcome.status = SyncOutcome::Status::UnknownDevice;
            return outcome;
        }
        if (!deviceRow.value(0).isNull()) {
            outcome.status = SyncOutcome::Status::Revoked;
            return outcome;
        }
        const qint64 marksIssued = deviceRow.value(1).toLongLong();
        deviceRow.finish();

        PresentedMark presented;
        if (request.mark) {
            QSqlQuery &markRow = m_db.run(
                QStringLiteral("SELECT seq, issued FROM marks WHERE account_id = ? AND device_id = ? AND mark = ?"),
                {accountId, device, q(*request.mark)});
            if (markRow.next()) {
                presented.known = true;
                presented.coversAll = true;
                presented.seq = markRow.value(0).toLongLong();
                presented.issued = markRow.value(1).toLongLong();
                presented.instant = parseTimestamp(*request.mark).value_or(0);
            }
            markRow.finish();
            if (!presented.known) {
                // The client sends rows whose updated_at is textually greater
                // than its mark: the empty text and the epoch select them all.
                const auto instant = parseTimestamp(*request.mark);
                presented.coversAll = request.mark->empty() || (instant && *instant <= 0);
            }
        }

        // Merge: a record is taken only when strictly later than what the
        // service holds; record i carries number startSeq + 1 + i.
        std::vector<bool> taken(request.records.size(), false);
        for (std::size_t first = 0; first < request.records.size(); first += maxUpsertRows) {
            const std::size_t rows = std::min(maxUpsertRows, request.records.size() - first);
            QVariantList args;
            args.reserve(qsizetype(rows * 7));
            for (std::size_t i = first; i < first + rows; ++i) {
                const SyncRecord &record = request.records[i];
                args << accountId << int(record.kind) << q(record.uuid) << qint64(record.updatedAt)
                     << qint64(startSeq + 1 + qint64(i)) << device << q(record.json);
            }
            QSqlQuery &upsert = m_db.run(upsertStatement(rows), args);
            while (upsert.next()) {
                const qint64 index = upsert.value(0).toLongLong() - startSeq - 1;
                if (index >= 0 && index < incoming)
                    taken[std::size_t(index)] = true;
            }
            upsert.finish();
        }
        std::optional<Micros> newestTaken;
        std::vector<const SyncRecord *> refused;
        for (std::size_t i = 0; i < request.records.size(); ++i) {
            const SyncRecord &record = request.records[i];
            if (taken[i])
                newestTaken = std::max(newestTaken.value_or(record.updatedAt), record.updatedAt);
            else
                refused.push_back(&record);
        }
        const qint64 seq = endSeq;

        // The new mark. When the device proved what it holds, the mark stays
        // below its own clock at the moment it collected its changes: a
        // microsecond past the mark it came with, just below the newest of
        // its own records taken here (records it merely echoes back never
        // count: they came from the service and may carry another device's
        // clock), or a minute before the time it signed the request (the
        // client signs right after collecting). It never passes the signing
        // time, which also guards a device whose clock was set back.
        // Otherwise a mark at the start of time makes it send everything.
        Micros markTime;
        if (presented.coversAll) {
            markTime = std::max(presented.instant + 1, requestTime - collectAllowanceUs);
            if (newestTaken)
                markTime = std::max(markTime, *newestTaken - 1);
            markTime = std::min(markTime, requestTime - 1000);
        } else {
            markTime = marksIssued;
        }
        outcome.mark = formatMark(markTime);

        // A device that proved what it holds gets what it lacks; its own
        // records it already has. Any other gets everything.
        QSqlQuery &changes =
            presented.known
                ? m_db.run(QStringLiteral("SELECT kind, uuid, body FROM records WHERE account_id = ? AND seq > ? AND "
                                          "writer <> ? ORDER BY seq"),
                           {accountId, presented.seq, device})
                : m_db.run(QStringLiteral("SELECT kind, uuid, body FROM records WHERE account_id = ? ORDER BY seq"),
                           {accountId});
        QSet<QPair<int, QString>> sent;
        while (changes.next()) {
            SyncRecord change;
            change.kind = changes.value(0).toInt() == int(RecordKind::Category) ? RecordKind::Category
                                                                                 : RecordKind::Password;
            sent.insert({int(change.kind), changes.value(1).toString()});
            change.json = changes.value(2).toString().toStdString();
            outcome.changes.push_back(std::move(change));
        }
        changes.finish();

        // A record the device sent that lost to a later stored version: the
        // device holds an older edit than ours (its clock lagged), and it
        // may have been sent ours long ago. Send ours again, or the device
        // would keep its own version for ever.
        for (const SyncRecord *record : refused) {
            if (sent.contains({int(record->kind), q(record->uuid)}))
                continue;
            QSqlQuery &stored = m_db.run(QStringLiteral("SELECT updated_us, body FROM records WHERE account_id = ? AND "
                                                        "kind = ? AND uuid = ?"),
                                         {accountId, int(record->kind), q(record->uuid)});
            if (stored.next() && stored.value(0).toLongLong() > record->updatedAt) {
                SyncRecord correction;
                correction.kind = record->kind;
                correction.json = stored.value(1).toString().toStdString();
                outcome.changes.push_back(std::move(correction));
                sent.insert({int(record->kind), q(record->uuid)});
            }
            stored.finish();
        }

        // A mark issued twice (possible only around the start of time) keeps
        // the lower sequence: presenting it then fetches more, never less.
        m_db.run(QStringLiteral("INSERT INTO marks (account_id, device_id, mark, seq, issued) VALUES (?, ?, ?, ?, ?) "
                                "ON CONFLICT (account_id, device_id, mark) DO UPDATE SET "
                                "seq = CASE WHEN excluded.seq < marks.seq THEN excluded.seq ELSE marks.seq END, "
                                "issued = excluded.issued"),
                 {accountId, device, q(outcome.mark), seq, marksIssued});
        // Marks older than the one presented are dropped: the device has
        // stored a later one. (A run still in flight from an older mark
        // would, if it is stored last, be answered with everything again.)
        if (presented.known)
            m_db.run(QStringLiteral("DELETE FROM marks WHERE account_id = ? AND device_id = ? AND issued < ?"),
                     {accountId, device, presented.issued});
        return outcome;
    });
}
