/*
 * Reads all of standard input into a buffer that is zeroed when released, splits it into exactly
 * two lines, and decodes each line as strict UTF-8 into code points. readSecretInput collects the
 * bytes and calls parseSecretInput, which calls decodeUtf8 on each line after dropping one
 * trailing CR. Each rejection throws Failure with ExitBadInput and a message that holds none of
 * the input.
 */
#include "secret_input.h"

#include "failure.h"

#include <cerrno>
#include <cstring>
#include <string.h>
#include <unistd.h>

namespace {

// Far beyond any user name or password; stops a runaway writer.
constexpr std::size_t MaxInputBytes = 1 << 20;

[[noreturn]] void fail(const char *why)
{
    throw Failure(ExitBadInput, why);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
void decodeUtf8(const char *begin, const char *end, SecretText &out)
{
    // Unsigned bytes make the lead-byte masks and the 0x80 comparison work for bytes at or above
    // 0x80.
    const auto *p = reinterpret_cast<const unsigned char *>(begin);
    const auto *e = reinterpret_cast<const unsigned char *>(end);
    while (p < e) {
        const unsigned char lead = *p++;
        char32_t cp;
        int more;
        char32_t minimum;
        if (lead < 0x80) {
            cp = lead;
            more = 0;
            minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            more = 1;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            more = 2;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            more = 3;
            minimum = 0x10000;
        } else {
            fail("The input is not valid UTF-8 text.");
        }
        for (int i = 0; i < more; ++i) {
            if (p == e || (*p & 0xC0) != 0x80)
                fail("The input is not valid UTF-8 text.");
            // Continuing the example: (3 << 6) | (0xA9 & 0x3F) gives 0xE9, which is not below the
            // minimum of 0x80.
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail("The input is not valid UTF-8 text.");
        // Control characters would act as editing keys (Tab, Enter, ...)
        // instead of text, so the typed value would not be the stored one.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
            fail("A value contains a control character, which auto-type cannot type.");
        out.push_back(cp);
    }
}

const char *stripCarriageReturn(const char *begin, const char *end)
{
    // Only one CR is removed, so "a\r\r" keeps one CR, which the control-character check then
    // rejects.
    return (end > begin && end[-1] == '\r') ? end - 1 : end;
}

} // namespace

void parseSecretInput(const SecretBytes &raw, SecretInput &into)
{
    // Empty input has no storage at all: memchr must not see its null pointer.
    if (raw.empty())
        fail("Expected two lines on standard input (user name, password); the password line is missing.");
    const char *begin = raw.begin();
    const char *end = raw.end();
    const char *firstBreak = static_cast<const char *>(std::memchr(begin, '\n', raw.size()));
    // "a\n" ends right after the first break and fails; "a\n\n" passes with an empty password.
    if (!firstBreak || firstBreak + 1 == end)
        fail("Expected two lines on standard input (user name, password); the password line is missing.");

    const char *second = firstBreak + 1;
    const char *secondBreak = static_cast<const char *>(std::memchr(second, '\n', end - second));
    const char *secondEnd = secondBreak ? secondBreak : end;
    // A break is accepted only as the last byte: "a\nb\n" passes, but "a\nb\nc" fails.
    if (secondBreak && secondBreak + 1 != end)
        fail("Expected exactly two lines on standard input; a value containing a line break cannot be typed.");

    into.userName.clear();
    into.password.clear();
    decodeUtf8(begin, stripCarriageReturn(begin, firstBreak), into.userName);
    decodeUtf8(second, stripCarriageReturn(second, secondEnd), into.password);
}

void readSecretInput(int fd, SecretInput &into)
{
    SecretBytes raw;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            explicit_bzero(chunk, sizeof chunk);
            fail("Could not read the values from standard input.");
        }
        if (n == 0)
            break;
        // The size is checked before appending, so raw never holds more than MaxInputBytes.
        if (raw.size() + std::size_t(n) > MaxInputBytes) {
            explicit_bzero(chunk, sizeof chunk);
            fail("The input on standard input is too long.");
        }
        for (ssize_t i = 0; i < n; ++i)
            raw.push_back(chunk[i]);
    }
    // The chunk still holds the last bytes that were read, which may be part of the password.
    explicit_bzero(chunk, sizeof chunk);
    parseSecretInput(raw, into);
}
