#include "sync/synchronization.h"

#include "common/app_error.h"
#include "storage/database_helper.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/sync_payload.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <nlohmann/json.hpp>
#include <memory>

namespace {

int g_running = 0;

// Counts a run for as long as its frame lives, whichever way it ends.
struct RunningRun
{
    RunningRun() { ++g_running; }
    ~RunningRun() { --g_running; }
    RunningRun(const RunningRun &) = delete;
    RunningRun &operator=(const RunningRun &) = delete;
};

} // namespace

int runningSynchronizations()
{
    return g_running;
}

QCoro::Task<void> synchronizeVault(ApiService api, QString apiToken, QString deviceId)
{
    const RunningRun counted;
    auto opening = SettingsStore::getInstance();
    SettingsStore *settings = co_await opening;
    const QString mark = settings->getString(QLatin1String(SettingsKeys::lastSyncTimestamp))
                             .value_or(QLatin1String(SettingsKeys::defaultLastSyncTimestamp));

    // Both queries are queued at once; the database thread answers them in turn.
    auto collectingPasswords = DatabaseHelper::instance().getPasswordChangesSince(mark);
    auto collectingCategories = DatabaseHelper::instance().getCategoryChangesSince(mark);
    QList<QVariantMap> passwordChanges = co_await collectingPasswords;
    QList<QVariantMap> categoryChanges = co_await collectingCategories;

    // Built on the pool, and the records handed over whole, so they are also
    // freed there; the payload comes back behind a pointer, as a future hands
    // out copies of its result and a copy of thousands of records is a stall.
    auto building = QtConcurrent::run(
        [mark, passwordChanges = std::move(passwordChanges), categoryChanges = std::move(categoryChanges)]() mutable {
            auto built = std::make_shared<OrderedJson>(buildSyncPayload(mark, passwordChanges, categoryChanges));
            passwordChanges = {};
            categoryChanges = {};
            return built;
        });
    OrderedJson payload = std::move(*co_await building);

    auto exchanging = api.runSync(std::move(apiToken), std::move(deviceId), std::move(payload));
    SyncResponse response = co_await exchanging;

    auto merging = DatabaseHelper::instance().applyServerChanges(
        /* categoryChanges = */ std::move(response.categoryChanges),
        /* passwordChanges = */ std::move(response.passwordChanges));
    co_await merging;

    auto marking = settings->setString(QLatin1String(SettingsKeys::lastSyncTimestamp), response.newSyncTimestamp);
    if (!co_await marking)
        throw AppError(KnownFailure::SyncMarkNotSaved, QStringLiteral("The synchronization mark could not be saved."));
}
