/*
 * Wipes what the device keeps of the vault by awaiting three steps in turn: clearing the shared
 * settings store, removing the keyring entry, and closing and deleting the database.
 */
#include "storage/data_wipe_service.h"

#include "common/app_error.h"
#include "storage/database_helper.h"
#include "storage/secure_store.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

QCoro::Task<void> DataWipeService::wipeAllData()
{
    auto storeTask = SettingsStore::getInstance();
    SettingsStore *store = co_await storeTask;
    auto clearing = store->clear();
    const bool settingsCleared = co_await clearing;

    try {
        SecureStore secureStore;
        auto removal = secureStore.remove(QString::fromLatin1(SecureKeys::masterPasswordForBiometric));
        co_await removal;
    } catch (const AppError &) {
        // No keyring reachable: then it holds nothing we could remove.
    }

    auto deletion = DatabaseHelper::instance().closeAndDeleteDatabase();
    co_await deletion;

    // Checked last, so a failed settings write still lets the keyring entry and the database be
    // removed first.
    if (!settingsCleared)
        throw AppError(KnownFailure::SettingsNotCleared,
                       QStringLiteral("The settings file could not be cleared: ") + store->filePath(), {store->filePath()});
}
