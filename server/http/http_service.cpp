/*
 * Answers the server's requests on worker threads, routing each by method and exact path to
 * registration, setup info, sync, the version manifest or a health check. Signed endpoints go
 * through admitSigned: it verifies the request, then consults the failure throttle keyed by client
 * address and presented account, and counts identity failures against those keys. A successful
 * registration, setup-info lookup or sync clears its account's key. Database errors become 409
 * when retryable and 500 otherwise, and the account id is kept for the access log. logLine
 * serialises writes to the shared log file across workers.
 */
#include "http/http_service.h"

#include "http/api_error.h"
#include "http/http_server.h"
#include "http/request_auth.h"
#include "security/server_key.h"
#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/sync_store.h"
#include "sync/sync_records.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <mutex>

namespace {

// Compared exactly against the path with its query already stripped by the server; any other
// spelling, such as a trailing slash, gets 404.
const char registerPath[] = "/quarnelvault/api/device/register";
const char setupInfoPath[] = "/quarnelvault/api/setup-info";
const char syncPath[] = "/quarnelvault/api/sync";
const char manifestPath[] = "/quarnelvault/api/version_manifest.json";
const char healthPath[] = "/healthz";

// Copies the service settings across, clamping workers and keepAliveMaxRequests to at least 1; a
// keepAliveMaxRequests of 0 becomes 1, one request per connection. Settings not copied keep
// HttpServerOptions' defaults.
HttpServerOptions serverOptions(const ServeOptions &o)
{
    HttpServerOptions s;
    s.address = o.address;
    s.port = o.port;
    s.tlsCert = o.tlsCert;
    s.tlsKey = o.tlsKey;
    s.workers = std::max(1, o.workers);
    s.maxBodyBytes = o.maxBodyBytes;
    s.requestTimeoutSeconds = o.readTimeoutSeconds;
    s.writeTimeoutSeconds = o.writeTimeoutSeconds;
    s.keepAliveSeconds = o.keepAliveSeconds;
    s.keepAliveMaxRequests = std::max(1, o.keepAliveMaxRequests);
    s.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
    s.drainSeconds = o.drainSeconds;
    s.trustedProxies = o.trustedProxies;
    return s;
}

} // namespace

// The handler captures this, so requests are answered only while the service exists. m_log is
// handed over by address for access logging.
HttpService::HttpService(ServeOptions options, Database &db, const ServerKey &key, std::FILE *log)
    : m_options(std::move(options)), m_db(db), m_key(key), m_logFile(log), m_log(log),
      m_throttle(m_options.authFailureLimit)
{
    m_server = std::make_unique<HttpServer>(
        serverOptions(m_options), [this](const HttpRequest &req, HttpResponse &res) { handle(req, res); }, &m_log);
}

HttpService::~HttpService() = default;

int HttpService::bind(std::string *error)
{
    return m_server->bind(error);
}

void HttpService::run()
{
    m_server->run();
}

void HttpService::stop()
{
    m_server->stop();
}

// The mutex is function-static, so it is shared by every instance. The line is built before
// locking and flushed each time, so lines from concurrent workers never interleave.
void HttpService::logLine(const std::string &text)
{
    static std::mutex mutex;
    const std::string line = text + "\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), m_logFile);
    std::fflush(m_logFile);
}

void HttpService::handle(const HttpRequest &req, HttpResponse &res)
{
    try {
        const bool get = req.method == "GET";
        const bool post = req.method == "POST";
        if (post && req.path == syncPath)
            return sync(req, res);
        if (post && req.path == registerPath)
            return registerDevice(req, res);
        if (get && req.path == setupInfoPath)
            return setupInfo(req, res);
        if (get && req.path == manifestPath)
            return manifest(res);
        if (get && req.path == healthPath)
            return health(res);
        // An unknown path, or a known path with the wrong method, gets 404.
        sendApiError(res, 404, api_code::badRequest);
    } catch (const DbError &error) {
        logLine(std::string("error: ") + error.what());
        // Resetting the response would lose the account id the access log reports, so it is saved
        // and restored.
        const long long account = res.accountId;
        res = HttpResponse{};
        res.accountId = account;
        if (error.retryable())
            sendApiError(res, 409, api_code::conflict);
        else
            sendApiError(res, 500, api_code::serverError);
    } catch (const std::exception &error) {
        logLine(std::string("error: ") + error.what());
        const long long account = res.accountId;
        res = HttpResponse{};
        res.accountId = account;
        sendApiError(res, 500, api_code::serverError);
    }
}

// Returns true once it has answered 429 with Retry-After; a wait of 0 means no brake applies.
bool HttpService::braked(const std::vector<std::string> &keys, const SignedRequest *request, AccountStore &accounts,
                         HttpResponse &res)
{
    const int wait = m_throttle.waitSeconds(keys);
    if (wait == 0)
        return false;
    // Someone else's failures at this address or on this account never
    // hold up a device that proves itself: a valid signature (so the token)
    // and a device id registered with the account, which a guesser lacks.
    if (request && accounts.deviceState(request->account.id, request->deviceId) == DeviceState::Active)
        return false;
    sendApiError(res, 429, api_code::badRequest);
    res.setHeader("Retry-After", std::to_string(wait));
    return true;
}

std::optional<SignedRequest> HttpService::admitSigned(const HttpRequest &req, AccountStore &accounts, Micros now,
                                                      std::vector<std::string> *keys, HttpResponse &res,
                                                      TokenCache *tokens)
{
    // The timestamp window is in seconds; Micros counts microseconds.
    const Micros windowUs = Micros(m_options.timestampWindowSeconds) * 1000000;
    AuthFailure failure;
    qint64 presented = 0;
    auto request = verifySignedRequest(req, m_key, accounts, now, windowUs, &failure, &presented, tokens);
    *keys = {AuthThrottle::addressKey(req.client)};
    if (presented)
        keys->push_back(AuthThrottle::accountKey(presented));
    // The brake is checked after verification, so a verified active device can pass it.
    if (braked(*keys, request ? &*request : nullptr, accounts, res))
        return std::nullopt;
    if (!request) {
        refuseIdentity(*keys, res);
        return std::nullopt;
    }
    res.accountId = request->account.id;
    return request;
}

// Counts an identity failure against every key, then answers 401.
void HttpService::refuseIdentity(const std::vector<std::string> &keys, HttpResponse &res)
{
    m_throttle.failed(keys);
    sendApiError(res, 401, api_code::identity);
}

// The reason goes only to the log; the client gets a generic 400.
void HttpService::rejectBody(HttpResponse &res, const std::string &reason)
{
    logLine("rejected: " + reason);
    sendApiError(res, 400, api_code::badRequest);
}

void HttpService::registerDevice(const HttpRequest &req, HttpResponse &res)
{
    const Micros windowUs = Micros(m_options.timestampWindowSeconds) * 1000000;
    AccountStore accounts(m_db);
    std::vector<std::string> keys;
    const auto request = admitSigned(req, accounts, nowMicros(), &keys, res);
    if (!request)
        return;
    std::string reason;
    const auto record = parseRegistration(req.body, &reason);
    if (!record)
        return rejectBody(res, reason);
    // The body's device id must match the id from the signed headers.
    if (record->deviceId != request->deviceId)
        return rejectBody(res, "device_id differs from the device-id header");
    // The signature expires one second after the timestamp window. For example, with a 300 s
    // window and timestamp T, it is T + 301000000 µs.
    switch (accounts.registerDevice(request->account.id, *record, request->signature,
                                    request->timestamp + windowUs + 1000000)) {
    case RegisterResult::Registered:
        m_throttle.succeeded(AuthThrottle::accountKey(request->account.id));
        accounts.noteAddress(request->account.id, request->deviceId, req.client);
        res.setContent("{\"status\":\"registered\"}", "application/json");
        return;
    case RegisterResult::Revoked:
        return sendRevoked(res);
    case RegisterResult::VaultMismatch:
        return sendApiError(res, 409, api_code::deviceRejected);
    case RegisterResult::Replayed:
        // A replayed signature counts as an identity failure against the same keys.
        return refuseIdentity(keys, res);
    }
}

void HttpService::setupInfo(const HttpRequest &req, HttpResponse &res)
{
    // The token alone is asked here, so this is where guessing would be
    // tried: the address's brake comes before the lookup.
    const std::vector<std::string> keys{AuthThrottle::addressKey(req.client)};
    // Only the address is braked here, with no bypass, because this path has no device signature
    // to prove anything.
    if (const int wait = m_throttle.waitSeconds(keys)) {
        sendApiError(res, 429, api_code::badRequest);
        res.setHeader("Retry-After", std::to_string(wait));
        return;
    }
    AccountStore accounts(m_db);
    AuthFailure failure;
    const auto account = accountForToken(req, m_key, accounts, &failure);
    if (!account)
        return refuseIdentity(keys, res);
    res.accountId = account->id;
    m_throttle.succeeded(AuthThrottle::accountKey(account->id));
    // Before any device registered there is no vault: both members are
    // null, which the restore screen reports as missing cloud data.
    QJsonObject reply{{QStringLiteral("master_key_salt"), QJsonValue::Null},
                      {QStringLiteral("verification_hash"), QJsonValue::Null}};
    if (const auto vault = accounts.vault(account->id)) {
        reply[QStringLiteral("master_key_salt")] = vault->first;
        reply[QStringLiteral("verification_hash")] = vault->second;
    }
    res.setContent(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void HttpService::sync(const HttpRequest &req, HttpResponse &res)
{
    const Micros windowUs = Micros(m_options.timestampWindowSeconds) * 1000000;
    AccountStore accounts(m_db);
    std::vector<std::string> keys;
    const Micros now = nowMicros();
    // Only sync passes the token cache to verification.
    const auto request = admitSigned(req, accounts, now, &keys, res, &m_tokens);
    if (!request)
        return;
    std::string reason;
    const auto payload = parseSyncRequest(req.body, &reason);
    if (!payload)
        return rejectBody(res, reason);
    SyncStore store(m_db);
    const SyncOutcome outcome =
        store.sync(request->account.id, request->tokenDigest, request->deviceId, *payload, request->timestamp,
                   request->signature, request->timestamp + windowUs + 1000000, req.client);
    switch (outcome.status) {
    case SyncOutcome::Status::Synced:
        m_throttle.succeeded(AuthThrottle::accountKey(request->account.id));
        res.setContent(buildSyncReply(outcome.mark, outcome.changes), "application/json");
        break;
    case SyncOutcome::Status::Revoked:
        sendRevoked(res);
        break;
    case SyncOutcome::Status::UnknownDevice:
        sendApiError(res, 403, api_code::forbidden);
        break;
    case SyncOutcome::Status::Replayed:
        refuseIdentity(keys, res);
        break;
    case SyncOutcome::Status::TokenRefused:
        // Rotated or removed since the cache learnt it.
        m_tokens.forget(request->tokenDigest);
        refuseIdentity(keys, res);
        break;
    }
    // Remembered signatures outlive their window by little; one worker a
    // minute clears the old ones.
    long long last = m_lastPrune.load();
    // compare_exchange lets one worker per minute prune: another that read the same last value
    // fails the exchange and skips. For example, last at 0 and now at 61 s: the first worker
    // stores 61 s and prunes.
    if (now - last > 60LL * 1000000 && m_lastPrune.compare_exchange_strong(last, now))
        forgetExpiredSignatures(m_db, now);
}

void HttpService::manifest(HttpResponse &res)
{
    // Read on each request, so a new release needs no restart.
    QFile file(m_options.manifestPath);
    // An empty manifest path or an unreadable file gets 404.
    if (m_options.manifestPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return sendApiError(res, 404, api_code::badRequest);
    // At most 1 MiB of the file is read.
    const QByteArray body = file.read(1024 * 1024);
    res.setContent(body.toStdString(), "application/json");
}

void HttpService::health(HttpResponse &res)
{
    // A failing query throws a DbError, which handle() turns into 409 or 500.
    m_db.run(QStringLiteral("SELECT 1")).finish();
    res.setContent("{\"status\":\"ok\"}", "application/json");
}
