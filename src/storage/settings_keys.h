#pragma once

// Every key of the settings store and of the secure store.
namespace SettingsKeys {
inline constexpr const char isSetupComplete[] = "is_setup_complete";
inline constexpr const char masterSalt[] = "master_salt";
inline constexpr const char masterHash[] = "master_hash";
inline constexpr const char deviceId[] = "device_id";
inline constexpr const char apiToken[] = "api_token";
inline constexpr const char lastSyncTimestamp[] = "last_sync_timestamp";
inline constexpr const char isBiometricEnabled[] = "is_biometric_enabled";
inline constexpr const char autoLockMinutes[] = "auto_lock_minutes";
// Set by a sync link: the service's origin and its key pin ("sha256:" + hex).
inline constexpr const char syncOrigin[] = "sync_origin";
inline constexpr const char syncPin[] = "sync_pin";

inline constexpr const char defaultLastSyncTimestamp[] = "1970-01-01T00:00:00.000Z";
inline constexpr int defaultAutoLockMinutes = 5;
} // namespace SettingsKeys

namespace SecureKeys {
inline constexpr const char masterPasswordForBiometric[] = "master_password_for_biometric";
} // namespace SecureKeys
