#include "otp/base32.h"

namespace Base32 {

namespace {

int valueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'2' && u <= u'7')
        return 26 + (u - u'2');
    return -1;
}

// Symbols left over after the last full group of eight: 1, 3 and 6 cannot
// come from whole bytes.
bool validTail(qsizetype symbols)
{
    const qsizetype tail = symbols % 8;
    return tail != 1 && tail != 3 && tail != 6;
}

} // namespace

std::optional<QString> normalized(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype padding = 0;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        if (c == u'=') {
            ++padding;
            continue;
        }
        const int value = valueOf(c);
        if (value < 0 || padding > 0) // a foreign letter, or a letter after padding
            return std::nullopt;
        out.append(c.toUpper());
    }
    if (out.isEmpty() || !validTail(out.size()))
        return std::nullopt;
    // Padding, when given, fills the last group of eight exactly.
    if (padding > 0 && (out.size() + padding) % 8 != 0)
        return std::nullopt;
    if (padding > 0 && out.size() % 8 == 0)
        return std::nullopt;
    return out;
}

std::optional<SecretBytes> decode(QStringView text)
{
    std::optional<QString> canonical = normalized(text);
    if (!canonical)
        return std::nullopt;
    SecretBytes bytes(std::size_t(canonical->size()) * 5 / 8);
    std::size_t written = 0;
    unsigned buffer = 0;
    int bits = 0;
    for (QChar c : *canonical) {
        buffer = (buffer << 5) | unsigned(valueOf(c));
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.data()[written++] = static_cast<unsigned char>((buffer >> bits) & 0xFFu);
        }
    }
    buffer = 0;
    canonical->fill(QChar(u'\0'));
    bytes.truncate(written);
    return bytes;
}

} // namespace Base32
