#pragma once

#include "otp/otp_parameters.h"
#include "otp/secret_bytes.h"

#include <QString>
#include <cstdint>

// One-time codes: HOTP (RFC 4226) over OpenSSL's HMAC, and TOTP (RFC 6238)
// as HOTP of the period counter.
namespace OtpCode {

// The code for `counter`, zero-padded to `digits` (6 to 8).
QString hotp(const SecretBytes &key, std::uint64_t counter, int digits, OtpAlgorithm algorithm);

// The period counter of a moment (seconds since the Unix epoch).
std::uint64_t counterAt(std::int64_t unixSeconds, int period);

// Seconds until the code of that moment is replaced (1 to period).
int secondsLeft(std::int64_t unixSeconds, int period);

// The code at a moment. The key is decoded into wiped memory for the one
// HMAC and gone when this returns. Empty when the secret does not decode.
QString totp(const OtpParameters &parameters, std::int64_t unixSeconds);

// The code in two groups for reading aloud and typing: "492 039",
// "1234 5678", "1234 567".
QString grouped(const QString &code);

} // namespace OtpCode
