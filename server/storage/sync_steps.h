#pragma once

// The rules of one sync that both back ends share; each reads and writes
// with statements of its own (sync_store.cpp, sync_store_postgres.cpp).

#include "storage/sync_store.h"

#include <QPair>
#include <QSet>
#include <QString>

#include <optional>
#include <string_view>

// What the start of a sync learned, in the statements that also reserved
// the incoming records' sequence numbers, remembered the signature and
// noted the device's visit.
struct SyncStart
{
    bool accountFound = false; // and the token still its own
    bool signatureFresh = false;
    bool deviceFound = false;
    bool revoked = false;
    qint64 endSeq = 0; // the account's counter after the reservation
    qint64 marksIssued = 0;
    std::optional<qint64> markSeq; // the presented mark, when issued to this device
    qint64 markIssued = 0;
};

struct PresentedMark
{
    bool known = false;     // one this service issued to this device
    bool coversAll = false; // the device sent every row it has
    qint64 seq = 0;         // changes up to here the device already holds
    qint64 issued = 0;
    Micros instant = 0;
};

// Why the sync goes no further, if it does not.
std::optional<SyncOutcome::Status> refusal(const SyncStart &start);
PresentedMark presentedMark(const SyncRequest &request, const SyncStart &start);
// The mark handed back (see the comment inside).
std::string newMark(const PresentedMark &presented, Micros requestTime, std::optional<Micros> newestTaken,
                    qint64 marksIssued);

// The merge's outcome, record by record: taken[i] when record i was stored.
struct MergeResult
{
    std::vector<bool> taken;
    std::optional<Micros> newestTaken;
    std::vector<const SyncRecord *> refused;
};
// `takenSeqs`: the sequence numbers the upserts returned; record i carries
// startSeq + 1 + i.
MergeResult mergeResult(const SyncRequest &request, const std::vector<qint64> &takenSeqs, qint64 startSeq);

// Gathers the reply's records and remembers which were sent.
class ChangeList
{
public:
    void add(int kind, const QString &uuid, std::string body);
    bool sent(const SyncRecord &record) const;
    std::vector<SyncRecord> take() { return std::move(m_changes); }

private:
    std::vector<SyncRecord> m_changes;
    QSet<QPair<int, QString>> m_sent;
};

// Records merged by one statement: bounds the statement's size and the
// number of statement texts each connection keeps prepared.
constexpr std::size_t maxUpsertRows = 32;

// PostgreSQL's way through the same steps, its statements sent together.
SyncOutcome syncOnPostgres(Database &db, qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                           const SyncRequest &request,
                           Micros requestTime, const std::string &signature, qint64 signatureExpiresUs,
                           const std::string &clientAddress);
