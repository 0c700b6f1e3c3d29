#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Points in time are microseconds since the Unix epoch (UTC).
using Micros = std::int64_t;

// Reads an ISO-8601 date-time: YYYY-MM-DDTHH:MM:SS, an optional fraction of
// one to nine digits (beyond microseconds cut off), and "Z" or +HH:MM/-HH:MM.
std::optional<Micros> parseTimestamp(std::string_view text);

// Always six fractional digits and "Z": texts of this one form compare in
// time order, and a later client text never sorts below an earlier mark.
std::string formatMark(Micros micros);

Micros nowMicros();
