#pragma once

#include "http/access_log.h"
#include "http/auth_throttle.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

namespace httplib {
class Server;
}
class Database;
class ServerKey;

struct ServeOptions
{
    std::string address = "127.0.0.1";
    int port = 8443;
    std::string tlsCert;
    std::string tlsKey;
    bool behindProxy = false;
    QString manifestPath;
    int workers = 8;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 100;
    int authFailureLimit = 10;
    int timestampWindowSeconds = 300;

    bool tls() const { return !tlsCert.empty(); }
};

// The service's HTTP(S) face: routes, limits, checks, answers.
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
    void routes();

    ServeOptions m_options;
    Database &m_db;
    const ServerKey &m_key;
    std::FILE *m_logFile;
    AccessLog m_log;
    AuthThrottle m_throttle;
    std::unique_ptr<httplib::Server> m_server;
    std::atomic<long long> m_lastPrune{0};
};
