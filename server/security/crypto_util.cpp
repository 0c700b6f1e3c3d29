/*
 * Thin helpers over OpenSSL libcrypto for keyed digests, random bytes and text encodings. A
 * library failure in HMAC or random generation becomes a std::runtime_error, while fromBase64
 * reports bad input as nullopt.
 */
#include "security/crypto_util.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace crypto {

std::string hmacSha256(std::string_view key, std::string_view message)
{
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()),
              reinterpret_cast<const unsigned char *>(message.data()), message.size(), tag, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char *>(tag), length);
}

std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(count)) != 1)
        throw std::runtime_error("the random source failed");
    return bytes;
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // The length of a tag is public; only its contents must not leak.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string base64(std::string_view bytes)
{
    // The output has four characters for each started group of three bytes, so 5 bytes give 8
    // characters with padding included.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    text.resize(std::size_t(n));
    return text;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    // The input is refused before decoding unless every character is in the standard alphabet and
    // each '=' sits in the last two places with only '=' after it; "Q=Q=" fails at its first '='.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alnum && c != '+' && c != '/' && !padding)
            return std::nullopt;
    }
    std::string bytes(3 * text.size() / 4, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(bytes.data()),
                                  reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
    if (n < 0)
        return std::nullopt;
    // "QQ==" decodes to 3 here, and the two padding checks bring it down to its 1 real byte.
    std::size_t size = std::size_t(n);
    // EVP_DecodeBlock counts padding as zero bytes.
    if (!text.empty() && text.back() == '=')
        --size;
    if (text.size() > 1 && text[text.size() - 2] == '=')
        --size;
    bytes.resize(size);
    return bytes;
}

std::string base64Url(std::string_view bytes)
{
    std::string text = base64(bytes);
    // Drops the padding and swaps '+' and '/' for '-' and '_'.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char &c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::string hex(std::string_view bytes)
{
    // Lowercase, two digits per byte, high nibble first.
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

} // namespace crypto
