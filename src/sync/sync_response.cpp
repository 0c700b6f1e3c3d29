/*
 * Reads the service's sync reply into a SyncResponse: recordsOf checks each change-list member and
 * converts its objects to variant maps, and fromJson applies the same checks to the new mark.
 */
#include "sync/sync_response.h"

#include "common/app_error.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

QList<QVariantMap> recordsOf(const QJsonObject &json, const QString &member)
{
    const QJsonValue value = json.value(member);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw AppError(QStringLiteral("The sync reply's %1 is not a list.").arg(member));
    const QJsonArray list = value.toArray();
    QList<QVariantMap> records;
    records.reserve(list.size());
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            throw AppError(QStringLiteral("The sync reply's %1 holds an item that is not an object.").arg(member));
        // toVariantMap converts nested JSON into QVariant lists and maps as received.
        records.append(item.toObject().toVariantMap());
    }
    return records;
}

} // namespace

SyncResponse SyncResponse::fromJson(const QJsonObject &json)
{
    SyncResponse response;
    const QJsonValue mark = json.value(QStringLiteral("new_sync_timestamp"));
    if (mark.isString())
        response.newSyncTimestamp = mark.toString();
    else if (!mark.isUndefined() && !mark.isNull())
        throw AppError(QStringLiteral("The sync reply's new_sync_timestamp is not a text."));
    else
        response.newSyncTimestamp = QStringLiteral("");
    response.passwordChanges = recordsOf(json, QStringLiteral("password_changes"));
    response.categoryChanges = recordsOf(json, QStringLiteral("category_changes"));
    return response;
}
