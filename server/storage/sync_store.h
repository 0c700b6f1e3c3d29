#pragma once

#include "sync/sync_records.h"

#include <QtGlobal>

#include <string>
#include <vector>

class Database;

struct SyncOutcome
{
    enum class Status { Synced, Revoked, UnknownDevice, Replayed, TokenRefused };
    Status status = Status::Synced;
    std::string mark;
    std::vector<SyncRecord> changes;
};

// One synchronization of one device, in one transaction that holds the
// account's change counter: incoming records are merged (later updated_at
// wins, equal keeps the stored one), and the reply carries every record the
// device has not yet been sent, with a new mark. server/README.md explains
// the marks and why no change is lost.
class SyncStore
{
public:
    explicit SyncStore(Database &db) : m_db(db) {}

    // `tokenDigest` must still be the account's (TokenRefused otherwise);
    // `requestTime` is the device's own clock when it signed the request;
    // `clientAddress` is noted as the device's last address.
    SyncOutcome sync(qint64 accountId, const std::string &tokenDigest, const std::string &deviceId,
                     const SyncRequest &request, Micros requestTime, const std::string &signature,
                     qint64 signatureExpiresUs, const std::string &clientAddress);

private:
    Database &m_db;
};
