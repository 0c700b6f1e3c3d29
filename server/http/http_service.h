#pragma once

#include "http/access_log.h"
#include "http/auth_throttle.h"
#include "http/token_cache.h"
#include "http/http_message.h"
#include "http/request_auth.h"
#include "sync/timestamp_text.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Database;
class HttpServer;
class ServerKey;
class AccountStore;
struct SignedRequest;

struct ServeOptions
{
    std::string address = "127.0.0.1";
    int port = 8443;
    std::string tlsCert;
    std::string tlsKey;
    bool behindProxy = false;
    std::vector<std::string> trustedProxies; // canonical addresses whose X-Forwarded-For counts
    QString manifestPath;
    int workers = 8;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 100;
    int maxConnectionsPerAddress = 64;
    int drainSeconds = 10;
    int authFailureLimit = 10;
    int timestampWindowSeconds = 300;

    bool tls() const { return !tlsCert.empty(); }
};

// The service's routes: the checks and answers of each endpoint. The
// connection layer (HttpServer) reads requests and runs these on workers.
class HttpService
{
public:
    HttpService(ServeOptions options, Database &db, const ServerKey &key, std::FILE *log);
    ~HttpService();

    // Binds the listening socket; the port actually bound, or -1 with *error.
    int bind(std::string *error);
    // Serves until stop(); in-flight requests are finished first.
    void run();
    void stop();

private:
    void handle(const HttpRequest &req, HttpResponse &res);
    void registerDevice(const HttpRequest &req, HttpResponse &res);
    void setupInfo(const HttpRequest &req, HttpResponse &res);
    void sync(const HttpRequest &req, HttpResponse &res);
    void manifest(HttpResponse &res);
    void health(HttpResponse &res);

    // The brake for a signed request, checked after its signature: true
    // when it was answered with 429. A valid signature from a registered,
    // active device always passes.
    bool braked(const std::vector<std::string> &keys, const SignedRequest *request, AccountStore &accounts,
                HttpResponse &res);
    // A signed request verified and past the brake, with the brake's keys
    // (address, and the account it named) for what follows; nothing when
    // it was already answered (429 or 401). With `tokens`, the account may
    // come from the cache; the caller then checks the digest again.
    std::optional<SignedRequest> admitSigned(const HttpRequest &req, AccountStore &accounts, Micros now,
                                             std::vector<std::string> *keys, HttpResponse &res,
                                             TokenCache *tokens = nullptr);
    void refuseIdentity(const std::vector<std::string> &keys, HttpResponse &res);
    void rejectBody(HttpResponse &res, const std::string &reason);
    void logLine(const std::string &text);

    ServeOptions m_options;
    Database &m_db;
    const ServerKey &m_key;
    std::FILE *m_logFile;
    AccessLog m_log;
    AuthThrottle m_throttle;
    TokenCache m_tokens; // for syncs, which check the token again
    std::unique_ptr<HttpServer> m_server;
    std::atomic<long long> m_lastPrune{0};
};
