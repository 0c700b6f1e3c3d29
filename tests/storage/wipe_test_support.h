/*
 * Test helpers that write a value of the matching type to every settings key, awaiting each write,
 * and that list which of those keys, and which database files beside the path DatabaseHelper
 * reports, still exist. A test can then compare the lists from before and after clearing storage.
 */
#pragma once

#include "storage/database_test_support.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QFileInfo>
#include <QStringList>

// Every settings key, written with a value of its own type.
inline void writeEverySetting()
{
    using namespace SettingsKeys;
    SettingsStore &store = SettingsStore::instance();
    // Every write is awaited, so all keys are stored before the function returns.
    await(store.setBool(QString::fromLatin1(isSetupComplete), true));
    await(store.setString(QString::fromLatin1(masterSalt), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")));
    await(store.setString(QString::fromLatin1(masterHash), QStringLiteral("hash")));
    await(store.setString(QString::fromLatin1(deviceId), QStringLiteral("device")));
    await(store.setString(QString::fromLatin1(apiToken), QStringLiteral("token")));
    await(store.setString(QString::fromLatin1(lastSyncTimestamp), QStringLiteral("2024-01-01T00:00:00.000Z")));
    await(store.setBool(QString::fromLatin1(isBiometricEnabled), true));
    await(store.setInt(QString::fromLatin1(autoLockMinutes), 10));
}

inline QStringList presentSettings()
{
    using namespace SettingsKeys;
    QStringList present;
    // The list has to name the same keys that writeEverySetting sets; a key left out here is never
    // checked.
    for (const char *key : {isSetupComplete, masterSalt, masterHash, deviceId, apiToken, lastSyncTimestamp,
                            isBiometricEnabled, autoLockMinutes})
        if (SettingsStore::instance().contains(QString::fromLatin1(key)))
            present << QString::fromLatin1(key);
    return present;
}

inline QStringList presentDatabaseFiles()
{
    QStringList present;
    // The empty suffix checks the database file itself; the others check SQLite's write-ahead log,
    // shared-memory and rollback journal files next to it.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        if (QFileInfo::exists(DatabaseHelper::databasePath() + QLatin1String(suffix)))
            present << QLatin1String(suffix);
    return present;
}
