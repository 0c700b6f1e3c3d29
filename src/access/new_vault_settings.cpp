/*
 * Waits for the settings store, turns the new vault's salt and digest into Base64 text, then
 * awaits four writes one after another. Each result goes through requireWritten before the next
 * write is created.
 */
#include "access/new_vault_settings.h"

#include "common/app_error.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

namespace {

// Turns a write's false result into an AppError, which ends the calling coroutine at that write.
void requireWritten(bool written)
{
    if (!written)
        throw AppError(KnownFailure::SettingsNotSaved, QStringLiteral("The settings could not be saved."));
}

} // namespace

QCoro::Task<void> storeNewVaultSettings(QByteArray salt, QByteArray digest, QString deviceId)
{
    auto loading = SettingsStore::getInstance();
    SettingsStore *settings = co_await loading;

    auto savingSalt = settings->setString(QString::fromLatin1(SettingsKeys::masterSalt),
                                          QString::fromLatin1(salt.toBase64()));
    requireWritten(co_await savingSalt);
    auto savingHash = settings->setString(QString::fromLatin1(SettingsKeys::masterHash),
                                          QString::fromLatin1(digest.toBase64()));
    requireWritten(co_await savingHash);
    // The setup flag is stored as a bool rather than as text.
    auto savingFlag = settings->setBool(QString::fromLatin1(SettingsKeys::isSetupComplete), true);
    requireWritten(co_await savingFlag);
    auto savingDevice = settings->setString(QString::fromLatin1(SettingsKeys::deviceId), deviceId);
    requireWritten(co_await savingDevice);
}
