#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Reads an ISO-8601 date-time as stored rows and other tools write it:
// YYYY-MM-DD (or YYYYMMDD; a sign and up to six year digits allowed),
// optionally followed by "T", "t" or a space and HH[:MM[:SS[.fraction]]]
// (colons optional), optionally followed by "Z" or an offset +HH, +HHMM or
// +HH:MM (or "-"). Without a zone the time is local time. Out-of-range
// fields make the text unreadable (nothing is rolled over).
std::optional<QDateTime> parseIsoDateTime(const QString &text);
