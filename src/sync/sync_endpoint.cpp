#include "sync/sync_endpoint.h"

#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/sync_base_url.h"

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

SyncEndpoint currentSyncEndpoint()
{
    const SettingsStore &settings = SettingsStore::instance();
    const std::optional<QString> origin = settings.getString(key(SettingsKeys::syncOrigin));
    if (!origin || origin->isEmpty())
        return {syncBaseUrl(), {}};
    SyncEndpoint endpoint{QUrl(*origin), {}};
    if (const std::optional<QString> pin = settings.getString(key(SettingsKeys::syncPin))) {
        endpoint.pin = pinFromText(*pin);
        // A pin that cannot be read must not turn into no pin: it then
        // matches no certificate at all.
        if (endpoint.pin.isEmpty())
            endpoint.pin = QByteArray(32, '\0');
    }
    return endpoint;
}

QCoro::Task<bool> storeSyncEndpoint(SyncEndpoint endpoint)
{
    auto opening = SettingsStore::getInstance();
    SettingsStore *settings = co_await opening;
    // The pin goes first: should the origin then fail to reach the disk, the
    // old origin meets the new pin and is refused, never trusted unpinned.
    if (endpoint.pin.isEmpty()) {
        auto dropping = settings->remove({key(SettingsKeys::syncPin)});
        if (!co_await dropping)
            co_return false;
    } else {
        auto savingPin = settings->setString(key(SettingsKeys::syncPin), pinText(endpoint.pin));
        if (!co_await savingPin)
            co_return false;
    }
    auto savingOrigin = settings->setString(key(SettingsKeys::syncOrigin), endpoint.origin.toString());
    co_return co_await savingOrigin;
}

QCoro::Task<bool> forgetSyncLink()
{
    auto opening = SettingsStore::getInstance();
    SettingsStore *settings = co_await opening;
    auto forgetting = settings->remove({key(SettingsKeys::apiToken), key(SettingsKeys::syncOrigin),
                                        key(SettingsKeys::syncPin), key(SettingsKeys::lastSyncTimestamp)});
    co_return co_await forgetting;
}
