#include "http/http_service.h"

#include "http/accept_encoding.h"
#include "http/api_error.h"
#include "http/request_auth.h"
#include "security/server_key.h"
#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/sync_store.h"
#include "sync/sync_records.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char registerPath[] = "/quarnelvault/api/device/register";
const char setupInfoPath[] = "/quarnelvault/api/setup-info";
const char syncPath[] = "/quarnelvault/api/sync";
const char manifestPath[] = R"(/quarnelvault/api/version_manifest\.json)";
const char healthPath[] = "/healthz";

std::string clientAddress(const httplib::Request &req, bool behindProxy)
{
    if (behindProxy) {
        // The proxy appends the address it saw; only that last entry is its word.
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (!forwarded.empty()) {
            const auto comma = forwarded.rfind(',');
            std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
            const auto first = last.find_first_not_of(' ');
            return first == std::string::npos ? req.remote_addr : last.substr(first);
        }
    }
    return req.remote_addr;
}

void logLine(std::FILE *out, const std::string &text)
{
    const std::string line = text + "\n";
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

} // namespace

HttpService::HttpService(ServeOptions options, Database &db, const ServerKey &key, std::FILE *log)
    : m_options(std::move(options)), m_db(db), m_key(key), m_logFile(log), m_log(log), m_throttle(m_options.authFailureLimit)
{
    if (m_options.tls()) {
        const std::string cert = m_options.tlsCert;
        const std::string privateKey = m_options.tlsKey;
        m_server = std::make_unique<httplib::SSLServer>([cert, privateKey](SSL_CTX &ctx) {
            SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
            SSL_CTX_set_options(&ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
            return SSL_CTX_use_certificate_chain_file(&ctx, cert.c_str()) == 1
                   && SSL_CTX_use_PrivateKey_file(&ctx, privateKey.c_str(), SSL_FILETYPE_PEM) == 1
                   && SSL_CTX_check_private_key(&ctx) == 1;
        });
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    const int workers = std::max(1, m_options.workers);
    m_server->new_task_queue = [workers] { return new httplib::ThreadPool(std::size_t(workers)); };
    // Replies are written in pieces; without this, delayed ACKs add 40 ms.
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(m_options.maxBodyBytes);
    m_server->set_read_timeout(m_options.readTimeoutSeconds, 0);
    m_server->set_write_timeout(m_options.writeTimeoutSeconds, 0);
    m_server->set_keep_alive_timeout(m_options.keepAliveSeconds);
    m_server->set_keep_alive_max_count(std::size_t(std::max(1, m_options.keepAliveMaxRequests)));
    routes();
}

HttpService::~HttpService() = default;

int HttpService::bind(std::string *error)
{
    if (!m_server->is_valid()) {
        *error = "the TLS certificate or key could not be loaded (PEM files, matching pair)";
        return -1;
    }
    int port = m_options.port;
    if (port == 0)
        port = m_server->bind_to_any_port(m_options.address);
    else if (!m_server->bind_to_port(m_options.address, port))
        port = -1;
    if (port < 0)
        *error = "cannot listen on " + m_options.address + " port " + std::to_string(m_options.port);
    return port;
}

void HttpService::run()
{
    m_server->listen_after_bind();
}

void HttpService::stop()
{
    m_server->stop();
}

void HttpService::routes()
{
    httplib::Server &server = *m_server;
    std::FILE *log = m_logFile;
    const bool proxy = m_options.behindProxy;
    const Micros windowUs = Micros(m_options.timestampWindowSeconds) * 1000000;

    server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        AccessLog::requestStarted();
        // The library hands handlers a const view of the request it owns
        // (a local of its connection loop); the coding it will choose is
        // read from this header when the reply is written.
        auto &headers = const_cast<httplib::Request &>(req).headers;
        const auto [from, to] = headers.equal_range("Accept-Encoding");
        for (auto it = from; it != to; ++it)
            it->second = acceptEncodingWithoutBrotli(it->second);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this, proxy](const httplib::Request &req, const httplib::Response &res) {
        m_log.write(req, res, clientAddress(req, proxy));
    });
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendApiError(res, res.status, codeForStatus(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler([log](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
        int status = 500;
        int code = api_code::serverError;
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const DbError &error) {
            if (error.retryable()) {
                status = 409;
                code = api_code::conflict;
            }
            logLine(log, std::string("error: ") + error.what());
        } catch (const std::exception &error) {
            logLine(log, std::string("error: ") + error.what());
        } catch (...) {
            logLine(log, "error: unknown failure");
        }
        sendApiError(res, status, code);
    });

    // Every request that carries a token passes the brake first.
    auto throttled = [this, proxy](const httplib::Request &req, httplib::Response &res) {
        const int wait = m_throttle.waitSeconds(clientAddress(req, proxy));
        if (wait == 0)
            return false;
        sendApiError(res, 429, api_code::badRequest);
        res.set_header("Retry-After", std::to_string(wait));
        return true;
    };
    auto refuseIdentity = [this, proxy](const httplib::Request &req, httplib::Response &res) {
        m_throttle.failed(clientAddress(req, proxy));
        sendApiError(res, 401, api_code::identity);
    };
    auto rejectBody = [log](httplib::Response &res, const std::string &reason) {
        logLine(log, "rejected: " + reason);
        sendApiError(res, 400, api_code::badRequest);
    };

    server.Post(registerPath, [=, this](const httplib::Request &req, httplib::Response &res) {
        if (throttled(req, res))
            return;
        AccountStore accounts(m_db);
        AuthFailure failure;
        const auto request = verifySignedRequest(req, m_key, accounts, nowMicros(), windowUs, &failure);
        if (!request)
            return refuseIdentity(req, res);
        AccessLog::setAccount(request->account.id);
        std::string reason;
        const auto record = parseRegistration(req.body, &reason);
        if (!record)
            return rejectBody(res, reason);
        if (record->deviceId != request->deviceId)
            return rejectBody(res, "device_id differs from the device-id header");
        switch (accounts.registerDevice(request->account.id, *record, request->signature,
                                        request->timestamp + windowUs + 1000000)) {
        case RegisterResult::Registered:
            m_throttle.succeeded(clientAddress(req, proxy));
            accounts.noteAddress(request->account.id, request->deviceId, clientAddress(req, proxy));
            res.set_content("{\"status\":\"registered\"}", "application/json");
            return;
        case RegisterResult::Revoked:
            return sendRevoked(res);
        case RegisterResult::VaultMismatch:
            return sendApiError(res, 409, api_code::deviceRejected);
        case RegisterResult::Replayed:
            return refuseIdentity(req, res);
        }
    });

    server.Get(setupInfoPath, [=, this](const httplib::Request &req, httplib::Response &res) {
        if (throttled(req, res))
            return;
        AccountStore accounts(m_db);
        AuthFailure failure;
        const auto account = accountForToken(req, m_key, accounts, &failure);
        if (!account)
            return refuseIdentity(req, res);
        AccessLog::setAccount(account->id);
        m_throttle.succeeded(clientAddress(req, proxy));
        // Before any device registered there is no vault: both members are
        // null, which the restore screen reports as missing cloud data.
        QJsonObject reply{{QStringLiteral("master_key_salt"), QJsonValue::Null},
                          {QStringLiteral("verification_hash"), QJsonValue::Null}};
        if (const auto vault = accounts.vault(account->id)) {
            reply[QStringLiteral("master_key_salt")] = vault->first;
            reply[QStringLiteral("verification_hash")] = vault->second;
        }
        res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });

    server.Post(syncPath, [=, this](const httplib::Request &req, httplib::Response &res) {
        if (throttled(req, res))
            return;
        AccountStore accounts(m_db);
        AuthFailure failure;
        const Micros now = nowMicros();
        const auto request = verifySignedRequest(req, m_key, accounts, now, windowUs, &failure);
        if (!request)
            return refuseIdentity(req, res);
        AccessLog::setAccount(request->account.id);
        std::string reason;
        const auto payload = parseSyncRequest(req.body, &reason);
        if (!payload)
            return rejectBody(res, reason);
        SyncStore store(m_db);
        const SyncOutcome outcome = store.sync(request->account.id, request->deviceId, *payload, request->timestamp,
                                               request->signature, request->timestamp + windowUs + 1000000);
        switch (outcome.status) {
        case SyncOutcome::Status::Synced:
            m_throttle.succeeded(clientAddress(req, proxy));
            accounts.noteAddress(request->account.id, request->deviceId, clientAddress(req, proxy));
            res.set_content(buildSyncReply(outcome.mark, outcome.changes), "application/json");
            break;
        case SyncOutcome::Status::Revoked:
            sendRevoked(res);
            break;
        case SyncOutcome::Status::UnknownDevice:
            sendApiError(res, 403, api_code::forbidden);
            break;
        case SyncOutcome::Status::Replayed:
            refuseIdentity(req, res);
            break;
        }
        // Remembered signatures outlive their window by little; one worker a
        // minute clears the old ones.
        long long last = m_lastPrune.load();
        if (now - last > 60LL * 1000000 && m_lastPrune.compare_exchange_strong(last, now))
            forgetExpiredSignatures(m_db, now);
    });

    const QString manifest = m_options.manifestPath;
    server.Get(manifestPath, [manifest](const httplib::Request &, httplib::Response &res) {
        // Read on each request, so a new release needs no restart.
        QFile file(manifest);
        if (manifest.isEmpty() || !file.open(QIODevice::ReadOnly))
            return sendApiError(res, 404, api_code::badRequest);
        const QByteArray body = file.read(1024 * 1024);
        res.set_content(body.toStdString(), "application/json");
    });

    server.Get(healthPath, [this](const httplib::Request &, httplib::Response &res) {
        m_db.run(QStringLiteral("SELECT 1")).finish();
        res.set_content("{\"status\":\"ok\"}", "application/json");
    });
}
