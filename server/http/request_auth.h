#pragma once

#include "storage/account_store.h"
#include "sync/timestamp_text.h"

#include "http/http_message.h"

#include <optional>
#include <string>

class ServerKey;
class TokenCache;

struct SignedRequest
{
    AccountRef account;
    std::string deviceId;
    std::string signature; // the tag in hex; remembered to refuse replays
    Micros timestamp = 0;
    std::string tokenDigest; // checked again in the request's transaction
};

enum class AuthFailure { None, NoToken, UnknownToken, NoDevice, BadTimestamp, BadSignature };

// Looks the token up by its keyed digest (in `cache` first, when given; a
// caller that passes one must check the digest again in its transaction).
// `digestOut`, when given, receives the digest.
std::optional<AccountRef> accountForToken(const HttpRequest &req, const ServerKey &key, AccountStore &accounts,
                                          AuthFailure *failure, TokenCache *cache = nullptr,
                                          std::string *digestOut = nullptr);

// The checks every signed request passes before anything else happens:
// a known token, a device id, a timestamp within the window, and the
// HMAC-SHA256 of timestamp ":" body under the token, compared in constant
// time. The replay check follows in the request's own transaction.
// *presentedAccount is the account the token names (0 when none), also when
// a later check fails: the brake counts failures against it.
std::optional<SignedRequest> verifySignedRequest(const HttpRequest &req, const ServerKey &key,
                                                 AccountStore &accounts, Micros now, Micros windowUs,
                                                 AuthFailure *failure, qint64 *presentedAccount,
                                                 TokenCache *cache = nullptr);
