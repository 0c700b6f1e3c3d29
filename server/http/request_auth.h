#pragma once

#include "storage/account_store.h"
#include "sync/timestamp_text.h"

#include <httplib.h>

#include <optional>
#include <string>

class ServerKey;

struct SignedRequest
{
    AccountRef account;
    std::string deviceId;
    std::string signature; // the tag in hex; remembered to refuse replays
    Micros timestamp = 0;
};

enum class AuthFailure { None, NoToken, UnknownToken, NoDevice, BadTimestamp, BadSignature };

// Looks the token up by its keyed digest.
std::optional<AccountRef> accountForToken(const httplib::Request &req, const ServerKey &key, AccountStore &accounts,
                                          AuthFailure *failure);

// The checks every signed request passes before anything else happens:
// a known token, a device id, a timestamp within the window, and the
// HMAC-SHA256 of timestamp ":" body under the token, compared in constant
// time. The replay check follows in the request's own transaction.
std::optional<SignedRequest> verifySignedRequest(const httplib::Request &req, const ServerKey &key,
                                                 AccountStore &accounts, Micros now, Micros windowUs,
                                                 AuthFailure *failure);
