#pragma once

// The idle period before a lock, in milliseconds, from auto_lock_minutes in
// the settings store: absent means the default, 0 means never (returns 0).
// A value the timer cannot hold (negative, not a whole number, or more
// minutes than fit in its millisecond count) also means the default, with
// one diagnostic line per such value rather than one per click.
int autoLockIntervalMs(int msPerMinute);
