/*
 * Builds the request body for a sync run, turning each changed record into a JSON object whose
 * members follow a fixed list, so every record of a kind lists its members in the same order.
 */
#include "sync/sync_payload.h"

#include <nlohmann/json.hpp>

namespace {

const QStringList passwordMembers{
    QStringLiteral("uuid"),      QStringLiteral("site"),       QStringLiteral("username"),
    QStringLiteral("password"),  QStringLiteral("notes"),      QStringLiteral("url"),
    QStringLiteral("is_deleted"), QStringLiteral("created_at"), QStringLiteral("updated_at"),
    QStringLiteral("category_uuid"),
};

// Unlike passwordMembers, this list includes the local id column.
const QStringList categoryColumns{
    QStringLiteral("id"),         QStringLiteral("uuid"),       QStringLiteral("name"),
    QStringLiteral("icon_name"),  QStringLiteral("is_deleted"), QStringLiteral("created_at"),
    QStringLiteral("updated_at"),
};

OrderedJson recordList(const QList<QVariantMap> &records, const QStringList &order)
{
    OrderedJson list = OrderedJson::array();
    // Reserving up front avoids regrowing the array for large change sets; any member a record
    // lacks is written as null by objectInOrder.
    list.get_ref<OrderedJson::array_t &>().reserve(size_t(records.size()));
    for (const QVariantMap &record : records)
        list.push_back(OrderedJsonText::objectInOrder(record, order));
    return list;
}

} // namespace

OrderedJson buildSyncPayload(const QString &mark, const QList<QVariantMap> &passwordChanges,
                             const QList<QVariantMap> &categoryChanges)
{
    OrderedJson payload = OrderedJson::object();
    payload["last_sync_timestamp"] = mark.toStdString();
    payload["password_changes"] = recordList(passwordChanges, passwordMembers);
    payload["category_changes"] = recordList(categoryChanges, categoryColumns);
    return payload;
}
