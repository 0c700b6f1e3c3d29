#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small wrappers over OpenSSL libcrypto; byte strings travel as std::string.
namespace crypto {

std::string hmacSha256(std::string_view key, std::string_view message);
std::string randomBytes(std::size_t count);
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string base64(std::string_view bytes);
// Standard Base64 with "=" padding; nullopt for anything else.
std::optional<std::string> fromBase64(std::string_view text);
// URL-safe alphabet, no padding: the form API tokens are handed out in.
std::string base64Url(std::string_view bytes);
std::string hex(std::string_view bytes);

} // namespace crypto
