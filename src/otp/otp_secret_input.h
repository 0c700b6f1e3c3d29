#pragma once

#include <QString>
#include <optional>

// A one-time-code key as the user types or pastes it, or as another
// manager's export holds it: a Base32 key (spaces and lower case allowed) or
// an otpauth://totp/ URI.
namespace OtpSecretInput {

// The notes line for it: "" for an empty (or blank) input, the URI as given
// (trimmed) when it is a valid TOTP URI, and for a bare key
// otpauth://totp/SITE:USER?secret=KEY&issuer=SITE. Nothing when the input is
// neither.
std::optional<QString> uriLine(const QString &input, const QString &site, const QString &username);

} // namespace OtpSecretInput
