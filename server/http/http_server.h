#pragma once

#include "http/http_message.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AccessLog;

struct HttpServerOptions
{
    std::string address = "127.0.0.1";
    int port = 8443;
    std::string tlsCert;
    std::string tlsKey;
    int workers = 8;   // threads that run the handler (database work)
    int ioThreads = 2; // threads that move bytes; never block
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderFields = 100;
    int requestTimeoutSeconds = 10; // the whole request: TLS handshake, headers and body
    int writeTimeoutSeconds = 10;   // the whole reply
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 100;
    int maxConnectionsPerAddress = 64;
    int maxConnections = 10000;
    int drainSeconds = 10; // how long requests in flight may finish after stop()
    std::vector<std::string> trustedProxies; // canonical addresses
};

// The connection layer: an event-driven HTTP/1.1 server (Boost.Beast on
// Asio) that reads each request whole within its limits and deadline on a
// few I/O threads, without a thread per connection, then hands it to a
// worker to be answered. Idle keep-alive connections cost a socket and a
// timer, no thread.
class HttpServer
{
public:
    // Runs on a worker thread; may block (database work), may throw (500).
    using Handler = std::function<void(const HttpRequest &, HttpResponse &)>;

    HttpServer(HttpServerOptions options, Handler handler, const AccessLog *log);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Loads the TLS files and binds the listening socket; the port bound, or
    // -1 with *error.
    int bind(std::string *error);
    // Serves until stop() has drained the connections.
    void run();
    // Safe from any thread, also before run(): stops accepting, closes idle
    // and half-read connections at once, lets requests in flight finish
    // within the drain time.
    void stop();

    class Impl;

private:
    std::unique_ptr<Impl> m;
};
