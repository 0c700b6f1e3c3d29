#pragma once

#include "sync/ordered_json.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The body of a synchronization request: last_sync_timestamp,
// password_changes, category_changes, in that order. Password records carry
// uuid, site, username, password, notes, url, is_deleted, created_at,
// updated_at, category_uuid; category records the table's columns in table
// order (id, uuid, name, icon_name, is_deleted, created_at, updated_at).
// Encrypted fields travel as stored.
OrderedJson buildSyncPayload(const QString &mark, const QList<QVariantMap> &passwordChanges,
                             const QList<QVariantMap> &categoryChanges);
