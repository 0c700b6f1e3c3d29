/*
 * Computes one-time codes. totp decodes the Base32 secret into wiped memory, turns the moment into
 * a period counter with counterAt and hands both to hotp. hotp takes the HMAC of the counter as
 * eight bytes, most significant first, and cuts the MAC down to the requested number of digits.
 * secondsLeft and grouped serve the display.
 */
#include "otp/otp_code.h"

#include "otp/base32.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace OtpCode {

namespace {

const EVP_MD *digestOf(OtpAlgorithm algorithm)
{
    switch (algorithm) {
    case OtpAlgorithm::Sha1:
        return EVP_sha1();
    case OtpAlgorithm::Sha256:
        return EVP_sha256();
    case OtpAlgorithm::Sha512:
        return EVP_sha512();
    }
    return EVP_sha1();
}

} // namespace

QString hotp(const SecretBytes &key, std::uint64_t counter, int digits, OtpAlgorithm algorithm)
{
    if (digits < 6 || digits > 8)
        throw std::invalid_argument("one-time codes have 6 to 8 digits");
    unsigned char message[8];
    // Counter 1 gives seven zero bytes and then 0x01.
    for (int i = 7; i >= 0; --i) {
        message[i] = static_cast<unsigned char>(counter & 0xFFu);
        counter >>= 8;
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    // HMAC() wants a non-null key pointer even for an empty key.
    static const unsigned char none = 0;
    // Any MAC shorter than 20 bytes is refused, since the truncation below reads up to byte 15 + 3
    // = 18.
    if (!HMAC(digestOf(algorithm), key.isEmpty() ? &none : key.data(), int(key.size()), message, sizeof message, mac,
              &macLength)
        || macLength < 20)
        throw std::runtime_error("HMAC failed");
    // Dynamic truncation: four bytes at the offset the last nibble names.
    const unsigned offset = mac[macLength - 1] & 0x0Fu;
    // Masking the top bit keeps a 31-bit value; an offset of 10 takes bytes 10 to 13.
    const std::uint32_t binary = (std::uint32_t(mac[offset] & 0x7Fu) << 24) | (std::uint32_t(mac[offset + 1]) << 16)
                                 | (std::uint32_t(mac[offset + 2]) << 8) | std::uint32_t(mac[offset + 3]);
    OPENSSL_cleanse(mac, sizeof mac);
    std::uint32_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    // For 6 digits the modulus is 1000000, and a remainder of 4821 becomes "004821".
    return QString::number(binary % modulus).rightJustified(digits, u'0');
}

std::uint64_t counterAt(std::int64_t unixSeconds, int period)
{
    if (unixSeconds < 0 || period <= 0)
        return 0;
    return std::uint64_t(unixSeconds) / std::uint64_t(period);
}

int secondsLeft(std::int64_t unixSeconds, int period)
{
    if (period <= 0)
        return 0;
    if (unixSeconds < 0)
        unixSeconds = 0;
    // At 59 seconds with a 30-second period, 30 - 29 leaves 1 second; at 60 a full 30 are left.
    return period - int(unixSeconds % period);
}

QString totp(const OtpParameters &parameters, std::int64_t unixSeconds)
{
    std::optional<SecretBytes> key = Base32::decode(parameters.secret);
    if (!key)
        return QString();
    return hotp(*key, counterAt(unixSeconds, parameters.period), parameters.digits, parameters.algorithm);
}

QString grouped(const QString &code)
{
    if (code.size() < 6)
        return code;
    // The first group takes the odd digit: 7 digits give 4 then 3.
    const qsizetype first = (code.size() + 1) / 2;
    return code.left(first) + u' ' + code.mid(first);
}

} // namespace OtpCode
