/*
 * Turns what the user entered into the notes line for the key. A URI is checked and kept as typed.
 * A bare Base32 key is made canonical and wrapped in a new URI labelled with the entry's trimmed
 * site and username.
 */
#include "otp/otp_secret_input.h"

#include "otp/base32.h"
#include "otp/otpauth_uri.h"

namespace OtpSecretInput {

std::optional<QString> uriLine(const QString &input, const QString &site, const QString &username)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QString();
    if (OtpauthUri::looksLikeTotpUri(text)) {
        // It becomes one line of the notes.
        if (text.contains(u'\n') || text.contains(u'\r') || !OtpauthUri::parse(text))
            return std::nullopt;
        return text;
    }
    std::optional<QString> secret = Base32::normalized(text);
    if (!secret)
        return std::nullopt;
    OtpParameters parameters;
    parameters.secret = *secret;
    parameters.issuer = site.trimmed();
    parameters.accountName = username.trimmed();
    return OtpauthUri::build(parameters);
}

} // namespace OtpSecretInput
