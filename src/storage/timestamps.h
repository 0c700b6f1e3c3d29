#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <optional>

// Row times are UTC ISO-8601 texts: milliseconds always, microseconds only
// when not zero, then "Z" (2024-05-01T09:30:12.345Z, ...12.345678Z).
QString currentTimestamp();
QString formatTimestamp(qint64 microsecondsSinceEpoch);

// A point in time with nanosecond resolution, for comparing row times that
// may come from other devices in other forms.
struct TimePoint
{
    qint64 seconds = 0; // since 1970-01-01T00:00:00Z
    int nanoseconds = 0; // 0..999'999'999
    auto operator<=>(const TimePoint &) const = default;
};

// Accepts YYYY-MM-DD, "T" or one space, HH:MM[:SS[.fraction]] (digits past the ninth ignored),
// then "Z", +HH, +HH:MM, +HHMM (or "-"), or no zone at all, which is read as
// UTC (every writer of these rows works in UTC). Anything else, including
// out-of-range fields, gives nothing.
std::optional<TimePoint> parseTimestamp(QStringView text);
