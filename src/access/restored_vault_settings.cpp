/*
 * Waits for the settings store and awaits each write in turn, passing every result to
 * requireWritten. The salt, digest and encrypted token already arrive as text, so they are stored
 * unchanged. A sync link's endpoint goes through storeSyncEndpoint.
 */
#include "access/restored_vault_settings.h"

#include "common/app_error.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/sync_endpoint.h"

namespace {

// A false result becomes an AppError, so the coroutine stops before any later write.
void requireWritten(bool written)
{
    if (!written)
        throw AppError(KnownFailure::SettingsNotSaved, QStringLiteral("The settings could not be saved."));
}

} // namespace

QCoro::Task<void> storeRestoredVaultSettings(QString masterSalt, QString masterHash, QString deviceId,
                                             QString encryptedToken, std::optional<SyncEndpoint> linked)
{
    auto loading = SettingsStore::getInstance();
    SettingsStore *settings = co_await loading;

    auto savingSalt = settings->setString(QString::fromLatin1(SettingsKeys::masterSalt), masterSalt);
    requireWritten(co_await savingSalt);
    auto savingHash = settings->setString(QString::fromLatin1(SettingsKeys::masterHash), masterHash);
    requireWritten(co_await savingHash);
    auto savingDevice = settings->setString(QString::fromLatin1(SettingsKeys::deviceId), deviceId);
    requireWritten(co_await savingDevice);
    // Without a link, no endpoint write happens at all.
    if (linked) {
        auto savingEndpoint = storeSyncEndpoint(*linked);
        requireWritten(co_await savingEndpoint);
    }
    auto savingToken = settings->setString(QString::fromLatin1(SettingsKeys::apiToken), encryptedToken);
    requireWritten(co_await savingToken);
    auto savingFlag = settings->setBool(QString::fromLatin1(SettingsKeys::isSetupComplete), true);
    requireWritten(co_await savingFlag);
}
