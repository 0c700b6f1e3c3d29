#pragma once

#include "otp/otp_parameters.h"

#include <QString>
#include <QStringView>
#include <optional>

// The otpauth://totp/ URI that authenticator apps and sites' QR codes use:
//   otpauth://totp/ISSUER:ACCOUNT?secret=BASE32&issuer=ISSUER
//     [&algorithm=SHA1|SHA256|SHA512][&digits=6..8][&period=SECONDS]
namespace OtpauthUri {

inline constexpr int maxPeriod = 86400;

// Nothing unless the text is a TOTP URI with a valid secret and valid
// optional parameters. The label's "ISSUER:" prefix gives the issuer when
// the issuer parameter is missing; unknown parameters are ignored.
std::optional<OtpParameters> parse(QStringView text);

// Whether the text starts like a TOTP URI (scheme and type, any case).
bool looksLikeTotpUri(QStringView text);

// The URI of the parameters; the optional ones only when they differ from
// the defaults. Label and issuer are percent-encoded.
QString build(const OtpParameters &parameters);

} // namespace OtpauthUri
