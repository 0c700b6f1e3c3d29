/*
 * Looks up a header by case-insensitive name, scanning in order; the length check makes
 * strncasecmp compare whole names.
 */
#include "http/http_message.h"

#include <strings.h>

std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : headers) {
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    }
    return {};
}
