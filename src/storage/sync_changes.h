#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class SqlConnection;

// Local rows changed after a synchronization mark, soft-deleted ones too.
// The mark is compared as text, as SQLite compares it.

// Outgoing password records: uuid, site, username, password, notes, url
// (as stored), is_deleted (bool), created_at, updated_at and category_uuid
// (the uuid of the row's category, or null). No local ids.
QList<QVariantMap> passwordChangesSince(SqlConnection &db, const QString &since);

// Whole category rows, columns as stored (is_deleted stays an integer).
QList<QVariantMap> categoryChangesSince(SqlConnection &db, const QString &since);
