#pragma once

// Waiting for the sync client's tasks in tests, with the failure turned
// into a value that names its kind.

#include "common/app_error.h"
#include "storage/database_test_support.h"
#include "sync/api_exception.h"
#include "sync/http_client.h"

#include <QString>

// "" when the task succeeded; otherwise "api: ", "network: " or "error: "
// followed by the message.
template<typename T>
QString failureOf(QCoro::Task<T> &&task, std::optional<T> *value = nullptr)
{
    try {
        if constexpr (std::is_void_v<T>) {
            await(std::move(task));
        } else {
            T result = await(std::move(task));
            if (value)
                *value = std::move(result);
        }
    } catch (const ApiException &e) {
        return QStringLiteral("api: ") + e.message();
    } catch (const NetworkError &e) {
        return QStringLiteral("network: ") + e.message();
    } catch (const AppError &e) {
        return QStringLiteral("error: ") + e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return QString();
}

inline QCoro::Task<void> voidTask(QCoro::Task<void> &&task)
{
    return std::move(task);
}
