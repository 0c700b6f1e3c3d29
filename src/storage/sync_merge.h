#pragma once

#include <QList>
#include <QVariantMap>

class SqlConnection;

// Merges the records another device sent through the sync service:
// categories first, then passwords, each list as one batch committed in one
// transaction. Per record, matched by uuid: a new uuid is inserted unless it
// arrives deleted; an existing row is replaced only by a strictly later
// updated_at (compared as points in time).
//
// The records come from the network and their member names would become
// column names, so every member must be one of the table's own columns
// (after the members the sync service may add are dropped); uuid must be a
// non-empty text and updated_at a parsable ISO-8601 time. A record breaking
// any of this fails its whole batch with AppError before any SQL is built
// for it; a batch committed earlier in the same call stays. So do a text
// value longer than maxFieldLength and a batch beyond maxBatchRecords or
// maxBatchLength: a service gone wrong must not fill the disk or the
// memory. Error texts never quote what the service chose (member names,
// uuids): they may end up on screen. A local row whose own updated_at does
// not parse loses to any incoming record.
namespace SyncLimits {
constexpr qsizetype maxFieldLength = qsizetype(1) << 20;  // characters of one value
constexpr qsizetype maxBatchRecords = 100'000;
constexpr qsizetype maxBatchLength = qsizetype(64) << 20; // characters of all values
} // namespace SyncLimits

void mergeServerChanges(SqlConnection &db, const QList<QVariantMap> &categoryChanges,
                        const QList<QVariantMap> &passwordChanges);
