/*
 * Escapes outside text for log lines: both public functions run escape, which walks the text once,
 * writes each dangerous byte or listed multi-byte sequence as \xNN escapes and copies every other
 * byte as it is.
 */
#include "log/log_text.h"

#include <algorithm>

namespace {

void appendEscape(std::string &out, unsigned char byte)
{
    static const char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0xf];
}

// Length of the multi-byte sequence at `i` that must be escaped whole (C1
// controls U+0080..U+009F, U+2028, U+2029), or 0.
std::size_t unicodeBreak(std::string_view text, std::size_t i)
{
    // Bytes past the end read as 0, so a sequence cut short at the end of the text is not matched
    // and its bytes go through one at a time.
    const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    if (at(i) == 0xc2 && at(i + 1) >= 0x80 && at(i + 1) <= 0x9f)
        return 2;
    if (at(i) == 0xe2 && at(i + 1) == 0x80 && (at(i + 2) == 0xa8 || at(i + 2) == 0xa9))
        return 3;
    return 0;
}

std::string escape(std::string_view text, bool escapeSpace, std::size_t maxBytes)
{
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    // The limit is checked before each character, so the output can pass maxBytes by one escape:
    // at 199 bytes with a limit of 200, a U+2028 adds 12 more.
    for (std::size_t i = 0; i < text.size() && out.size() < maxBytes;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (const std::size_t length = unicodeBreak(text, i)) {
            for (std::size_t k = 0; k < length; ++k)
                appendEscape(out, static_cast<unsigned char>(text[i + k]));
            i += length;
            continue;
        }
        if (byte < 0x20 || byte == 0x7f || byte == '\\' || (escapeSpace && byte == ' '))
            appendEscape(out, byte);
        else
            out += char(byte);
        ++i;
    }
    return out;
}

} // namespace

std::string logText(std::string_view text)
{
    return escape(text, false, std::string::npos);
}

std::string logField(std::string_view text, std::size_t maxBytes)
{
    return escape(text, true, maxBytes);
}
