#pragma once

#include "otp/secret_bytes.h"

#include <QString>
#include <QStringView>
#include <optional>

// Base32 (RFC 4648 alphabet A-Z, 2-7) as people paste one-time-code keys:
// spaces anywhere, lower case, with or without the "=" padding.
namespace Base32 {

// The canonical form (upper case, no spaces, no padding), or nothing when
// the text holds no key: empty, a letter outside the alphabet, padding in
// the middle or of the wrong length, or a length no whole bytes give.
std::optional<QString> normalized(QStringView text);

// The bytes of a text `normalized` accepts; nothing otherwise.
std::optional<SecretBytes> decode(QStringView text);

} // namespace Base32
