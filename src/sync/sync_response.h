#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// The service's answer to a synchronization: the new mark and the rows that
// changed elsewhere (each a JSON object, as received).
struct SyncResponse
{
    QString newSyncTimestamp;
    QList<QVariantMap> passwordChanges;
    QList<QVariantMap> categoryChanges;

    // Absent or null members read as the empty text / empty lists. A member
    // that is present must have its type (text; lists of objects): anything
    // else throws AppError rather than guessing.
    static SyncResponse fromJson(const QJsonObject &json);
};
