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
// for it; a batch committed earlier in the same call stays. A local row
// whose own updated_at does not parse loses to any incoming record.
void mergeServerChanges(SqlConnection &db, const QList<QVariantMap> &categoryChanges,
                        const QList<QVariantMap> &passwordChanges);
