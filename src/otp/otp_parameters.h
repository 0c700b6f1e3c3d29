#pragma once

#include <QString>

enum class OtpAlgorithm { Sha1, Sha256, Sha512 };

// What a time-based one-time code is made from.
struct OtpParameters
{
    QString secret;      // Base32, canonical (upper case, no spaces or padding)
    QString issuer;      // may be empty
    QString accountName; // may be empty
    OtpAlgorithm algorithm = OtpAlgorithm::Sha1;
    int digits = 6;      // 6 to 8
    int period = 30;     // seconds

    bool operator==(const OtpParameters &) const = default;
};
