/*
 * Encodes and strictly decodes standard Base64 through a 128-entry reverse table built at compile
 * time. encode packs every three bytes into 24 bits and emits four six-bit characters, padding the
 * tail with '='. decodedLength checks only the text's length and trailing '='. decode then checks
 * every character and the unused bits, so callers size the output with decodedLength before
 * calling decode.
 */
#include "crypto/strict_base64.h"

#include <array>

namespace StrictBase64 {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, 0xFF for everything else ("=" included).
constexpr std::array<unsigned char, 128> makeReverse()
{
    // Every entry starts as 0xFF, so '=' and any other character outside the alphabet read as
    // invalid, with bits 0xC0 set.
    std::array<unsigned char, 128> table{};
    for (auto &v : table)
        v = 0xFF;
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr std::array<unsigned char, 128> reverse = makeReverse();

inline unsigned valueOf(QChar c)
{
    const char16_t u = c.unicode();
    // Characters above 127 are invalid too, which also keeps the lookup inside the table.
    return u < 128 ? reverse[u] : 0xFF;
}

} // namespace

QChar *encode(const unsigned char *in, qsizetype length, QChar *out)
{
    qsizetype i = 0;
    for (; i + 3 <= length; i += 3) {
        // Example: "Man" is 0x4D 0x61 0x6E, so v = 0x4D616E. Its six-bit fields are 19, 22, 5, 46,
        // giving "TWFu".
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        *out++ = QLatin1Char(alphabet[(v >> 18) & 63]);
        *out++ = QLatin1Char(alphabet[(v >> 12) & 63]);
        *out++ = QLatin1Char(alphabet[(v >> 6) & 63]);
        *out++ = QLatin1Char(alphabet[v & 63]);
    }
    // One leftover byte yields two characters plus "==" (0x4D gives "TQ=="). Two leftover bytes
    // yield three characters plus "=".
    const qsizetype rest = length - i;
    if (rest == 1) {
        const unsigned v = unsigned(in[i]) << 16;
        *out++ = QLatin1Char(alphabet[(v >> 18) & 63]);
        *out++ = QLatin1Char(alphabet[(v >> 12) & 63]);
        *out++ = QLatin1Char('=');
        *out++ = QLatin1Char('=');
    } else if (rest == 2) {
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8);
        *out++ = QLatin1Char(alphabet[(v >> 18) & 63]);
        *out++ = QLatin1Char(alphabet[(v >> 12) & 63]);
        *out++ = QLatin1Char(alphabet[(v >> 6) & 63]);
        *out++ = QLatin1Char('=');
    }
    return out;
}

qsizetype decodedLength(QStringView text)
{
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return -1;
    if (n == 0)
        return 0;
    qsizetype padding = 0;
    // Only trailing '=' is counted here. An '=' anywhere else passes this check and is rejected by
    // decode through its 0xFF table value. Examples: "TWFu" gives 3 and "TQ==" gives 4 / 4 * 3 - 2
    // = 1.
    if (text[n - 1] == QLatin1Char('=')) {
        padding = 1;
        // n is at least 4 at this point, so n - 2 is a valid index.
        if (text[n - 2] == QLatin1Char('='))
            padding = 2;
    }
    return n / 4 * 3 - padding;
}

bool decode(QStringView text, unsigned char *out)
{
    const qsizetype n = text.size();
    if (n == 0)
        return true;
    const QChar *p = text.data();
    // Every group but the last is decoded in the loop. Invalid values are ORed into bad and
    // checked once after the loop, so out may already hold bytes from bad characters when false is
    // returned.
    const qsizetype fullGroups = n / 4 - 1; // the last group may hold padding
    unsigned bad = 0;
    for (qsizetype g = 0; g < fullGroups; ++g, p += 4) {
        const unsigned a = valueOf(p[0]), b = valueOf(p[1]), c = valueOf(p[2]), d = valueOf(p[3]);
        // Valid values are 0 to 63, so only the 0xFF of an invalid character sets bits 6 and 7.
        bad |= a | b | c | d;
        const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
    }
    // Any invalid character sets a bit above the six value bits.
    if (bad & 0xC0)
        return false;

    const unsigned a = valueOf(p[0]), b = valueOf(p[1]);
    if ((a | b) & 0xC0)
        return false;
    // A last group without padding holds four data characters. A group like "ab=c" lands here and
    // fails, because '=' maps to 0xFF.
    if (p[3] != QLatin1Char('=')) {
        const unsigned c = valueOf(p[2]), d = valueOf(p[3]);
        if ((c | d) & 0xC0)
            return false;
        const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
        return true;
    }
    if (p[2] == QLatin1Char('=')) {
        // "xx==": one byte; the low four bits of the second character are unused.
        if (b & 0x0F)
            return false;
        *out++ = static_cast<unsigned char>((a << 2) | (b >> 4));
        return true;
    }
    // "xxx=": two bytes; the low two bits of the third character are unused.
    const unsigned c = valueOf(p[2]);
    // The same rule applies for two bytes: the third character's value must be a multiple of 4.
    if ((c & 0xC0) || (c & 0x03))
        return false;
    const unsigned v = (a << 18) | (b << 12) | (c << 6);
    *out++ = static_cast<unsigned char>(v >> 16);
    *out++ = static_cast<unsigned char>(v >> 8);
    return true;
}

} // namespace StrictBase64
