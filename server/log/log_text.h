#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that came from outside (a client, a database error, an operator's
// argument) goes into the logs only through these, so it can never start a
// line of its own: control characters (CR and LF among them, the C1 range
// and the Unicode line and paragraph separators) and the backslash come out
// as \xNN escapes, and a reader can tell an escape from the text "\x0a".

// For free text inside a log line.
std::string logText(std::string_view text);

// For one value of a `key=value` field: spaces are escaped as well, so the
// value cannot add fields of its own; at most `maxBytes` of it are kept.
std::string logField(std::string_view text, std::size_t maxBytes = 200);
