/*
 * Turns the stored auto_lock_minutes into a timer interval, using the default for any value the
 * millisecond count cannot hold.
 */
#include "app/auto_lock_interval.h"

#include "common/diagnostics.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <climits>
#include <optional>

int autoLockIntervalMs(int msPerMinute)
{
    const QString key = QLatin1String(SettingsKeys::autoLockMinutes);
    const SettingsStore &settings = SettingsStore::instance();
    const std::optional<int> minutes = settings.getInt(key);
    const qint64 defaultMs = qint64(SettingsKeys::defaultAutoLockMinutes) * msPerMinute;
    if (!settings.contains(key))
        return int(defaultMs);
    // Checked in 64 bits before multiplying in int: at 60000 ms a minute, 35791 minutes
    // (2147460000 ms) passes, while 35792 would exceed INT_MAX and takes the default.
    if (minutes && *minutes >= 0 && qint64(*minutes) * msPerMinute <= INT_MAX)
        return *minutes * msPerMinute;

    // Remembered so that a click (which resets the timer) does not log again.
    static std::optional<int> reported;
    // A stored value that is not a whole number is keyed as INT_MIN, so it also logs once until a
    // different bad value appears.
    const int shown = minutes.value_or(INT_MIN);
    if (reported != shown) {
        reported = shown;
        writeDiagnosticLine(QStringLiteral("auto_lock_minutes out of range (%1); using %2 minutes")
                                .arg(minutes ? QString::number(*minutes) : QStringLiteral("not a whole number"))
                                .arg(SettingsKeys::defaultAutoLockMinutes));
    }
    return int(defaultMs);
}
