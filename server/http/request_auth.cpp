/*
 * Authenticates requests: accountForToken maps the auth-token header to an account through the
 * server key's digest, and verifySignedRequest builds on it. It checks the device id, the
 * timestamp window and the HMAC in that order and stops at the first failure, with its
 * AuthFailure.
 */
#include "http/request_auth.h"

#include "http/token_cache.h"
#include "security/crypto_util.h"
#include "security/server_key.h"

namespace {
constexpr std::size_t maxTokenLength = 512;
constexpr std::size_t maxDeviceIdLength = 128;
} // namespace

std::optional<AccountRef> accountForToken(const HttpRequest &req, const ServerKey &key, AccountStore &accounts,
                                          AuthFailure *failure, TokenCache *cache, std::string *digestOut)
{
    const std::string token = req.header("auth-token");
    // An empty token, or one over 512 bytes, fails as NoToken before any digest is computed.
    if (token.empty() || token.size() > maxTokenLength) {
        *failure = AuthFailure::NoToken;
        return std::nullopt;
    }
    const std::string digest = key.tokenDigest(token);
    if (digestOut)
        *digestOut = digest;
    // A cache hit returns without touching the database and leaves *failure as it was.
    if (cache) {
        if (auto known = cache->find(digest))
            return known;
    }
    auto account = accounts.findByTokenDigest(digest);
    // Only a digest the store knew is remembered, so unknown tokens never fill the cache.
    if (!account)
        *failure = AuthFailure::UnknownToken;
    else if (cache)
        cache->remember(digest, *account);
    return account;
}

std::optional<SignedRequest> verifySignedRequest(const HttpRequest &req, const ServerKey &key,
                                                 AccountStore &accounts, Micros now, Micros windowUs,
                                                 AuthFailure *failure, qint64 *presentedAccount, TokenCache *cache)
{
    *presentedAccount = 0;
    std::string digest;
    auto account = accountForToken(req, key, accounts, failure, cache, &digest);
    // *presentedAccount is written as soon as the token names an account, so a failure in the
    // later checks still counts against that account.
    if (!account)
        return std::nullopt;
    *presentedAccount = account->id;
    SignedRequest signedRequest;
    signedRequest.account = *account;
    signedRequest.deviceId = req.header("device-id");
    if (signedRequest.deviceId.empty() || signedRequest.deviceId.size() > maxDeviceIdLength) {
        *failure = AuthFailure::NoDevice;
        return std::nullopt;
    }
    const std::string timestamp = req.header("X-Request-Timestamp");
    const auto time = parseTimestamp(timestamp);
    // The window is inclusive on both sides: with 300 s, windowUs is 300000000, and a timestamp
    // exactly that far before or after now passes.
    if (!time || *time < now - windowUs || *time > now + windowUs) {
        *failure = AuthFailure::BadTimestamp;
        return std::nullopt;
    }
    signedRequest.timestamp = *time;
    const auto tag = crypto::fromBase64(req.header("X-Request-Signature"));
    const std::string token = req.header("auth-token");
    std::string message;
    message.reserve(timestamp.size() + 1 + req.body.size());
    // The signed text uses the timestamp header as sent, not its parsed value, and the HMAC key is
    // the raw token rather than its digest.
    message.append(timestamp).append(1, ':').append(req.body);
    if (!tag || !crypto::constantTimeEquals(*tag, crypto::hmacSha256(token, message))) {
        *failure = AuthFailure::BadSignature;
        return std::nullopt;
    }
    // The decoded tag, not the header text: Base64 has spare bits, so one tag
    // has several spellings.
    signedRequest.signature = crypto::hex(*tag);
    signedRequest.tokenDigest = std::move(digest);
    *failure = AuthFailure::None;
    return signedRequest;
}
