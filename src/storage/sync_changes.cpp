/*
 * Collects the local rows whose updated_at text is greater than a sync mark, ready to be sent out.
 * Category rows go out as selected. Password rows are rebuilt into records that carry their
 * category's uuid in place of the local category_id. Each distinct category_id is looked up once
 * per call and the result is cached.
 */
#include "storage/sync_changes.h"

#include "storage/sql_connection.h"

#include <QHash>

namespace {

// A null QString would be bound as NULL and match nothing; an empty mark
// must select every row.
QString markText(const QString &since)
{
    return since.isNull() ? QStringLiteral("") : since;
}

} // namespace

QList<QVariantMap> passwordChangesSince(SqlConnection &db, const QString &since)
{
    const QList<QVariantMap> rows =
        db.selectRows(QStringLiteral("SELECT * FROM passwords WHERE updated_at > ?"), {markText(since)});
    // A cached invalid QVariant stands for a category_id with no matching row, so that id is not
    // queried again and its records get a null category_uuid.
    QHash<QString, QVariant> categoryUuids; // by category_id, for this call only
    QList<QVariantMap> records;
    records.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        QVariant categoryUuid;
        const QVariant categoryId = row.value(QStringLiteral("category_id"));
        // A row with no category skips the lookup and keeps category_uuid null. The categories
        // query does not filter on is_deleted, so a soft-deleted category still gives its uuid.
        if (!categoryId.isNull()) {
            const QString cacheKey = categoryId.toString();
            auto it = categoryUuids.constFind(cacheKey);
            if (it == categoryUuids.constEnd()) {
                const QList<QVariantMap> categories =
                    db.selectRows(QStringLiteral("SELECT * FROM categories WHERE id = ?"), {categoryId});
                const QVariant uuid =
                    categories.isEmpty() ? QVariant() : categories.first().value(QStringLiteral("uuid"));
                it = categoryUuids.insert(cacheKey, uuid);
            }
            categoryUuid = it.value();
        }
        QVariantMap record;
        for (const char *column : {"uuid", "site", "username", "password", "notes", "url"}) {
            const QString name = QLatin1String(column);
            record.insert(name, row.value(name));
        }
        // Only the integer 1 maps to true; 0, NULL and any other value give false.
        record.insert(QStringLiteral("is_deleted"), row.value(QStringLiteral("is_deleted")).toLongLong() == 1);
        record.insert(QStringLiteral("created_at"), row.value(QStringLiteral("created_at")));
        record.insert(QStringLiteral("updated_at"), row.value(QStringLiteral("updated_at")));
        record.insert(QStringLiteral("category_uuid"), categoryUuid);
        records.append(std::move(record));
    }
    return records;
}

QList<QVariantMap> categoryChangesSince(SqlConnection &db, const QString &since)
{
    return db.selectRows(QStringLiteral("SELECT * FROM categories WHERE updated_at > ?"), {markText(since)});
}
