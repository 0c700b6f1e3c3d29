/*
 * Accepts TCP connections, optionally wrapped in TLS, and admits each one under a total cap and a
 * per-address cap. Each admitted connection gets a Session that reads one request at a time on its
 * own strand, within size and time limits. A finished request is posted to the worker pool, where
 * Impl::respond runs the handler, fills in error bodies, gzips and logs. The reply is then posted
 * back to the session's strand to be written. Impl keeps the shared bookkeeping under one mutex,
 * and stop() uses its weak session list to drain the connections. bind() must run before run(),
 * and run() returns once the I/O context runs out of work or the drain timer stops it.
 */
#include "http/http_server.h"

#include "http/access_log.h"
#include "http/api_error.h"
#include "http/forwarded_client.h"
#include "http/reply_coding.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>
#include <thread>
#include <unordered_map>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// TLS 1.2 suites with forward secrecy and authenticated encryption only;
// TLS 1.3 has nothing else.
const char tls12Ciphers[] = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                            "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                            "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// After an error reply the client may still be sending; its bytes are read
// and dropped for a moment, so closing does not reset the connection before
// the client has read why.
constexpr auto lingerTime = std::chrono::seconds(2);
// Caps the bytes dropped while lingering: past 4 MiB the connection closes even if the two seconds
// have not run out.
constexpr std::size_t lingerBytes = 4 * 1024 * 1024;

// The size test comes first, so strncasecmp compares exactly a.size() bytes and never relies on a
// terminating NUL, which string_view data need not have.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Strips spaces and tabs only; empty or all-blank input gives an empty string. For example, "
// gzip\t" gives first 2 and last 5, so substr(2, 4) is "gzip".
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Pops the oldest error from OpenSSL's per-thread queue, where 0 means nothing is queued. bind()
// clears the queue before its calls, so the code reported here comes from them.
std::string opensslError()
{
    const unsigned long code = ERR_get_error();
    if (code == 0)
        return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A common base so that Impl can keep Session<true> and Session<false> in one map and drain them
// alike.
class SessionBase : public std::enable_shared_from_this<SessionBase>
{
public:
    virtual ~SessionBase() = default;
    // From any thread: close now unless a request is being answered.
    virtual void drain() = 0;
};

} // namespace

// The state shared by the acceptor and all sessions; it is also what HttpServer's public calls
// reach through.
class HttpServer::Impl
{
public:
    // workers is at least 1. The acceptor gets its own strand, and both timers share it, so the
    // accept, retry, drain and drain-timer handlers never run at the same time, even with several
    // I/O threads.
    Impl(HttpServerOptions o, Handler h, const AccessLog *l)
        : options(std::move(o)), handler(std::move(h)), log(l), workers(std::size_t(std::max(1, options.workers))),
          acceptor(asio::make_strand(ioc)), acceptRetry(acceptor.get_executor()), drainTimer(acceptor.get_executor())
    {
    }

    // The total cap is checked first and applies to trusted proxies too; unlimited lifts only the
    // per-address cap. operator[] creates a zero entry for a new address. If that address is
    // refused at zero (a per-address limit of 0), the entry is erased so the map does not grow.
    bool reserve(const std::string &address, bool unlimited)
    {
        std::lock_guard lock(mutex);
        if (total >= options.maxConnections)
            return false;
        int &count = perAddress[address];
        if (!unlimited && count >= options.maxConnectionsPerAddress) {
            if (count == 0)
                perAddress.erase(address);
            return false;
        }
        ++count;
        ++total;
        return true;
    }

    // Ids start at 1 and are never reused, so the map holds sessions in start order. Releasing one
    // id can never remove a later session. The weak pointers do not keep sessions alive.
    std::uint64_t enlist(const std::shared_ptr<SessionBase> &session)
    {
        std::lock_guard lock(mutex);
        const std::uint64_t id = ++nextId;
        sessions.emplace(id, session);
        return id;
    }

    // Called from Session's destructor on whatever thread drops the last reference. The drain
    // timer is cancelled on the acceptor strand, because timers are not thread-safe. The cancel
    // lets the I/O context run out of work as soon as the last session is gone. After run() has
    // finished, nothing is posted.
    void release(std::uint64_t id, const std::string &address)
    {
        bool last = false;
        {
            std::lock_guard lock(mutex);
            sessions.erase(id);
            auto it = perAddress.find(address);
            if (it != perAddress.end() && --it->second <= 0)
                perAddress.erase(it);
            --total;
            last = stopping && sessions.empty();
        }
        if (last && !finished)
            asio::post(acceptor.get_executor(), [this] { drainTimer.cancel(); });
    }

    // The handler's answer, coded and logged; runs on a worker.
    HttpResponse respond(const HttpRequest &request, bool gzip, Clock::time_point started)
    {
        // If the handler throws, this partly filled response is replaced by a fresh 500.
        HttpResponse response;
        try {
            handler(request, response);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            response = HttpResponse{};
            sendApiError(response, 500, api_code::serverError);
        }
        // For example, a handler that sets status 404 and no body gets the standard error body for
        // 404 here.
        if (response.status >= 400 && response.body.empty())
            sendApiError(response, response.status, codeForStatus(response.status));
        if (gzip && !response.body.empty()) {
            response.body = gzipCompress(response.body);
            response.setHeader("Content-Encoding", "gzip");
        }
        // Logged on the worker before the reply is written, so the time logged does not include
        // the write.
        writeLog(request.method, request.path, response, started, request.client);
        return response;
    }

    // A null log disables logging. started is the moment startRequest began reading, so the time
    // includes reading the request.
    void writeLog(const std::string &method, const std::string &path, const HttpResponse &response,
                  Clock::time_point started, const std::string &client) const
    {
        if (!log)
            return;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        log->write(method, path, response.status, ms, response.accountId, client);
    }

    void accept();
    void onAccept(beast::error_code ec, tcp::socket socket);
    void beginDrain();

    HttpServerOptions options;
    Handler handler;
    const AccessLog *log;

    // Declared before the I/O context: sessions still queued in it when it
    // is destroyed give their places back here.
    std::mutex mutex;
    // Connections per canonical address; an entry is erased when its count reaches zero.
    std::unordered_map<std::string, int> perAddress;
    std::map<std::uint64_t, std::weak_ptr<SessionBase>> sessions;
    std::uint64_t nextId = 0;
    int total = 0;
    // Atomic because sessions read it on their own strands without taking the mutex.
    std::atomic<bool> stopping{false};
    // Set by run() after the I/O threads have joined; release() then posts nothing.
    std::atomic<bool> finished{false};

    // Null means plain TCP; bind() sets it when a certificate is configured.
    std::unique_ptr<ssl::context> tls;
    asio::io_context ioc;
    asio::thread_pool workers;
    tcp::acceptor acceptor;
    // Rearms accepting after a failed accept.
    asio::steady_timer acceptRetry;
    asio::steady_timer drainTimer;
};

namespace {

// One connection. Its socket's executor is a strand made at accept, and every handler runs on it,
// so the members need no lock; only the destructor may run elsewhere. Each request passes through
// Reading, Working and Writing, then Idle or Closing.
template<bool Tls>
class Session : public SessionBase
{
    using Stream = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
    using Parser = http::request_parser<http::string_body>;
    using Reply = http::response<http::string_body>;
    // drain() closes at once only in Handshake, Idle and Reading; in Working and Writing the reply
    // is finished first, sent with keep-alive off.
    enum class State { Handshake, Idle, Reading, Working, Writing, Closing };

public:
    Session(HttpServer::Impl &server, tcp::socket socket, std::string peer)
        : m_server(server), m_stream(makeStream(server, std::move(socket))), m_idleTimer(m_stream.get_executor()),
          m_peer(std::move(peer))
    {
    }

    // Runs when the last handler holding self() lets go; it gives the reserved place back.
    ~Session() override { m_server.release(m_id, m_peer); }

    // The deadline is set on the TCP layer, and startRequest(false) leaves it alone, so one clock
    // runs from accept to the end of the first request.
    void start(std::uint64_t id)
    {
        m_id = id;
        // One deadline for the TLS handshake and the whole first request.
        lowest().expires_after(std::chrono::seconds(m_server.options.requestTimeoutSeconds));
        if constexpr (Tls) {
            m_state = State::Handshake;
            m_stream.async_handshake(ssl::stream_base::server, [self = self()](beast::error_code ec) {
                if (ec)
                    return self->close();
                self->startRequest(false);
            });
        } else {
            startRequest(false);
        }
    }

    // Posted because it is called from the acceptor's strand. m_draining also turns off keep-alive
    // for a reply in progress and stops awaitNext from waiting again.
    void drain() override
    {
        asio::post(m_stream.get_executor(), [self = self()] {
            self->m_draining = true;
            if (self->m_state == State::Handshake || self->m_state == State::Idle || self->m_state == State::Reading)
                self->close();
        });
    }

private:
    static Stream makeStream(HttpServer::Impl &server, tcp::socket socket)
    {
        if constexpr (Tls)
            return Stream(std::move(socket), *server.tls);
        else
            return Stream(std::move(socket));
    }

    std::shared_ptr<Session> self() { return std::static_pointer_cast<Session>(shared_from_this()); }
    beast::tcp_stream &lowest() { return beast::get_lowest_layer(m_stream); }

    // Decrypted bytes already buffered inside OpenSSL do not make the socket readable. Without
    // this check, a request that has already arrived could wait for the idle timeout.
    bool tlsPending()
    {
        if constexpr (Tls)
            return SSL_pending(m_stream.native_handle()) > 0;
        else
            return false;
    }

    // Between requests the connection waits for its first byte under the
    // keep-alive time, with no buffer and no thread.
    void awaitNext()
    {
        // A drain or stop that came during the reply ends the connection here instead of waiting
        // for another request.
        if (m_draining || m_server.stopping)
            return close();
        m_state = State::Idle;
        // Bytes left in the buffer are the start of a pipelined request, so reading starts at
        // once.
        if (m_buffer.size() > 0 || tlsPending())
            return startRequest(true);
        // Frees the buffer's memory while the connection sits idle.
        m_buffer.shrink_to_fit();
        m_idleTimer.expires_after(std::chrono::seconds(m_server.options.keepAliveSeconds));
        // The state check keeps an expiry that races with an arriving byte from closing a
        // connection that has already moved to Reading.
        m_idleTimer.async_wait([self = self()](beast::error_code ec) {
            if (!ec && self->m_state == State::Idle)
                self->close();
        });
        // Waits for readability without reading, so no buffer is held while idle.
        lowest().socket().async_wait(tcp::socket::wait_read, [self = self()](beast::error_code ec) {
            self->m_idleTimer.cancel();
            // A drain may have closed or moved the session while this wait was queued.
            if (self->m_closed || self->m_state != State::Idle)
                return;
            if (ec)
                return self->close();
            self->startRequest(true);
        });
    }

    void startRequest(bool newDeadline)
    {
        // The log fields are reset to "-" and the peer, so a refusal before the headers are parsed
        // still logs sensible values.
        m_state = State::Reading;
        m_started = Clock::now();
        m_method = "-";
        m_path = "-";
        m_client = m_peer;
        // A Beast parser handles one message, so each request gets a new one with the configured
        // limits.
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(m_server.options.maxHeaderBytes));
        m_parser->body_limit(std::uint64_t(m_server.options.maxBodyBytes));
        // The deadline covers the whole request, headers and body: a client
        // trickling bytes is cut when it passes, however steady the trickle.
        if (newDeadline)
            lowest().expires_after(std::chrono::seconds(m_server.options.requestTimeoutSeconds));
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = self()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec)
            return onReadError(ec);
        const auto &request = m_parser->get();
        m_method = std::string(request.method_string());
        const std::string_view target = request.target();
        m_path = std::string(target.substr(0, target.find('?')));
        std::string forwarded;
        std::size_t fields = 0;
        // Every X-Forwarded-For field is joined in order into one comma-separated list, so
        // repeated headers count as a single chain.
        for (const auto &field : request) {
            ++fields;
            if (equalsNoCase(field.name_string(), "X-Forwarded-For"))
                forwarded += (forwarded.empty() ? "" : ",") + std::string(field.value());
        }
        // Worked out before the field-count check, so even a 431 is logged with the forwarded
        // client.
        m_client = forwardedClient(m_peer, forwarded, m_server.options.trustedProxies);
        if (fields > m_server.options.maxHeaderFields)
            return refuse(431);
        // The vault never codes its bodies; inflating a stranger's would
        // let a kilobyte become gigabytes.
        const auto coding = request.find(http::field::content_encoding);
        if (coding != request.end() && !equalsNoCase(trimmed(coding->value()), "identity"))
            return refuse(415);
        // A request body ends where its length says or at its last chunk;
        // one that would run until the connection closes is refused.
        const bool bodyMethod = request.method() == http::verb::post || request.method() == http::verb::put
                                || request.method() == http::verb::patch;
        // A POST, PUT or PATCH with neither Content-Length nor chunked coding gets 411.
        if (bodyMethod && !m_parser->content_length() && !m_parser->chunked())
            return refuse(411);
        // No body is pending (for example a GET, or Content-Length: 0), so the body read is
        // skipped.
        if (m_parser->is_done())
            return onBody({});
        const auto expect = request.find(http::field::expect);
        // The interim 100 is sent only when a body is still to come. proceed is captured by the
        // handler, which keeps it alive until the write completes.
        if (expect != request.end() && equalsNoCase(trimmed(expect->value()), "100-continue")) {
            auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
            return http::async_write(m_stream, *proceed,
                                     [self = self(), proceed](beast::error_code ec, std::size_t) {
                                         if (ec)
                                             return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    void readBody()
    {
        // Continues with the same parser; part of the body may already be in m_buffer from the
        // header read.
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = self()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    void onReadError(beast::error_code ec)
    {
        // Over-limit bodies and headers get 413 and 431; any other Beast HTTP error means
        // malformed input and gets 400. end_of_stream and partial_message mean the client left, so
        // they get no answer.
        if (ec == http::error::body_limit)
            return refuse(413);
        if (ec == http::error::header_limit)
            return refuse(431);
        if (ec.category() == http::make_error_code(http::error::bad_target).category()
            && ec != http::error::end_of_stream && ec != http::error::partial_message)
            return refuse(400);
        // Time-outs, resets and ends of stream: nothing to answer.
        close();
    }

    void onBody(beast::error_code ec)
    {
        if (ec)
            return onReadError(ec);
        m_state = State::Working;
        // The handler's time is not bounded by the connection deadline; write() sets a new one.
        lowest().expires_never();
        auto &message = m_parser->get();
        HttpRequest request;
        request.method = m_method;
        request.path = m_path;
        request.client = m_client;
        request.headers.reserve(16);
        // Headers are copied in order, repeats included.
        for (const auto &field : message)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.body = std::move(message.body());
        const auto accepted = message.find(http::field::accept_encoding);
        const bool gzip = accepted != message.end() && acceptsGzip(std::string(accepted->value()));
        // Saved before the parser is reset, because the reply needs them.
        m_keepAlive = message.keep_alive();
        m_version = message.version();
        // Frees the parser and its buffers while the handler runs.
        m_parser.reset();
        // The handler may wait on the database: it runs on a worker, and the
        // reply comes back to this connection's strand. The guard keeps the
        // I/O threads running for it while the server drains.
        asio::post(m_server.workers, [self = self(), request = std::move(request), gzip, started = m_started,
                                      guard = asio::make_work_guard(m_stream.get_executor())]() mutable {
            HttpResponse response = self->m_server.respond(request, gzip, started);
            auto executor = self->m_stream.get_executor();
            // Back onto the session's strand, because write() touches session state.
            asio::post(executor, [self = std::move(self), response = std::move(response)]() mutable {
                self->write(std::move(response), false);
            });
        });
    }

    // An answer from this layer itself; the request is not read further.
    void refuse(int status)
    {
        HttpResponse response;
        sendApiError(response, status, codeForStatus(status));
        m_server.writeLog(m_method, m_path, response, m_started, m_client);
        m_keepAlive = false;
        // The version comes from the request once its headers are parsed; otherwise HTTP/1.1 is
        // used. For example, a header_limit error leaves the headers unparsed, so the reply uses
        // 11.
        m_version = m_parser && m_parser->is_header_done() ? m_parser->get().version() : 11;
        m_parser.reset();
        write(std::move(response), true);
    }

    void write(HttpResponse response, bool linger)
    {
        // A drain may have closed the connection while the worker ran; the reply is then dropped.
        if (m_closed)
            return;
        m_state = State::Writing;
        // Counted before the test, so with keepAliveMaxRequests at 100 the 100th reply carries
        // Connection: close (100 < 100 is false).
        ++m_served;
        const bool keepAlive = m_keepAlive && !linger && !m_draining && !m_server.stopping
                               && m_served < m_server.options.keepAliveMaxRequests;
        // Held in a member because async_write needs the message alive until it completes.
        m_reply = std::make_unique<Reply>(http::status(response.status), m_version);
        if (!response.contentType.empty())
            m_reply->set(http::field::content_type, response.contentType);
        for (const auto &[name, value] : response.headers)
            m_reply->set(name, value);
        m_reply->body() = std::move(response.body);
        m_reply->keep_alive(keepAlive);
        // Sets Content-Length from the body.
        m_reply->prepare_payload();
        // The deadline covers the whole reply.
        lowest().expires_after(std::chrono::seconds(m_server.options.writeTimeoutSeconds));
        http::async_write(m_stream, *m_reply, [self = self(), keepAlive, linger](beast::error_code ec, std::size_t) {
            self->m_reply.reset();
            if (ec)
                return self->close();
            if (linger)
                return self->lingerThenClose();
            if (!keepAlive)
                return self->close();
            self->awaitNext();
        });
    }

    void lingerThenClose()
    {
        m_state = State::Closing;
        // No FIN yet: a client still sending its body may take an early
        // close for a failure and never read the answer. Read and drop what
        // it sends until it closes, up to a bound in time and bytes, so the
        // final close finds nothing unread (unread bytes turn it into a reset
        // that can wipe the answer from the client's buffer).
        lowest().expires_after(lingerTime);
        // A 16 KiB scratch buffer is reused for each read.
        m_scratch.resize(16 * 1024);
        discard();
    }

    void discard()
    {
        // Any error, including end of stream or the linger deadline, closes the connection, and so
        // does passing lingerBytes; otherwise it reads again.
        lowest().async_read_some(asio::buffer(m_scratch), [self = self()](beast::error_code ec, std::size_t n) {
            self->m_discarded += n;
            if (ec || self->m_discarded > lingerBytes)
                return self->close();
            self->discard();
        });
    }

    // Can be called more than once. The shutdown and close make pending operations finish with
    // errors, and their handlers drop the last references, which runs the destructor.
    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_state = State::Closing;
        m_idleTimer.cancel();
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    // Impl must outlive every session, because the destructor calls back into it.
    HttpServer::Impl &m_server;
    Stream m_stream;
    asio::steady_timer m_idleTimer;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::unique_ptr<Reply> m_reply;
    std::vector<char> m_scratch;
    // Bytes dropped so far while lingering.
    std::size_t m_discarded = 0;
    std::string m_peer;
    // The client address used for logs and the handler, which may come from a trusted proxy's
    // X-Forwarded-For; m_peer is the socket address.
    std::string m_client;
    std::string m_method;
    std::string m_path;
    Clock::time_point m_started;
    std::uint64_t m_id = 0;
    State m_state = State::Reading;
    unsigned m_version = 11;
    // Replies written on this connection, refusals included.
    int m_served = 0;
    bool m_keepAlive = false;
    bool m_draining = false;
    bool m_closed = false;
};

} // namespace

void HttpServer::Impl::accept()
{
    // Each connection gets a new strand, which becomes its session's executor.
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        onAccept(ec, std::move(socket));
    });
}

void HttpServer::Impl::onAccept(beast::error_code ec, tcp::socket socket)
{
    // A socket accepted in a race with the drain is dropped here and closed by its destructor.
    if (stopping || !acceptor.is_open())
        return;
    if (ec) {
        // Out of descriptors or memory: wait a little rather than spin.
        acceptRetry.expires_after(std::chrono::milliseconds(100));
        acceptRetry.async_wait([this](beast::error_code waitError) {
            if (!waitError)
                accept();
        });
        return;
    }
    beast::error_code addressError;
    const auto endpoint = socket.remote_endpoint(addressError);
    // An empty peer means the address could not be read, usually because the client has already
    // gone; such a socket is closed.
    const std::string peer = addressError ? std::string() : canonicalAddress(endpoint.address().to_string());
    // A trusted proxy carries many clients, so it is exempt from the per-address cap but not from
    // the total.
    const bool proxy =
        std::find(options.trustedProxies.begin(), options.trustedProxies.end(), peer) != options.trustedProxies.end();
    if (peer.empty() || !reserve(peer, proxy)) {
        // Over the limit: closed at once, before it costs a buffer.
        socket.close(addressError);
        return accept();
    }
    socket.set_option(tcp::no_delay(true), addressError);
    if (tls) {
        auto session = std::make_shared<Session<true>>(*this, std::move(socket), peer);
        // Enlisted before it starts, so a drain from now on reaches it.
        session->start(enlist(session));
    } else {
        auto session = std::make_shared<Session<false>>(*this, std::move(socket), peer);
        session->start(enlist(session));
    }
    accept();
}

void HttpServer::Impl::beginDrain()
{
    // exchange makes any later call return at once.
    if (stopping.exchange(true))
        return;
    beast::error_code ignored;
    acceptor.close(ignored);
    acceptRetry.cancel();
    // Strong references are taken under the lock but used and dropped outside it. If one is the
    // last reference, its destructor calls release(), which takes the same mutex.
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(mutex);
        for (const auto &[id, weak] : sessions)
            if (auto session = weak.lock())
                live.push_back(std::move(session));
        // With no sessions there is nothing to wait for; the I/O context runs out of work once the
        // acceptor has closed.
        if (sessions.empty())
            return;
    }
    for (const auto &session : live)
        session->drain();
    live.clear();
    drainTimer.expires_after(std::chrono::seconds(options.drainSeconds));
    drainTimer.async_wait([this](beast::error_code ec) {
        // The expiry stops the context, and handlers still queued never run.
        if (!ec)
            ioc.stop(); // what is still in flight is cut
    });
    std::lock_guard lock(mutex);
    // Covers sessions that all released after the first check, so the drain does not wait out the
    // full time.
    if (sessions.empty())
        drainTimer.cancel();
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler, const AccessLog *log)
    : m(std::make_unique<Impl>(std::move(options), std::move(handler), log))
{
}

HttpServer::~HttpServer() = default;

// Returns the port actually bound, which differs from options.port when that is 0.
int HttpServer::bind(std::string *error)
{
    const HttpServerOptions &options = m->options;
    if (!options.tlsCert.empty()) {
        // The TLS key is a secret like the server key: owner-only or refused.
        struct stat st {};
        if (::stat(options.tlsKey.c_str(), &st) != 0) {
            *error = "TLS key file " + options.tlsKey + ": " + std::strerror(errno);
            return -1;
        }
        // Any group or other permission bit refuses the key: for example, 0640 is refused and 0600
        // is accepted.
        if (st.st_mode & (S_IRWXG | S_IRWXO)) {
            *error = "TLS key file " + options.tlsKey + ": readable by others than its owner; run chmod 600 on it";
            return -1;
        }
        m->tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        SSL_CTX *ctx = m->tls->native_handle();
        // Requires TLS 1.2 or later, with no TLS compression, no renegotiation, and the server's
        // cipher order preferred.
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
        ERR_clear_error();
        // Stops at the first failing call. The final check confirms that the key matches the
        // certificate.
        if (SSL_CTX_set_cipher_list(ctx, tls12Ciphers) != 1
            || SSL_CTX_use_certificate_chain_file(ctx, options.tlsCert.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(ctx, options.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1
            || SSL_CTX_check_private_key(ctx) != 1) {
            *error = "the TLS certificate or key could not be loaded (PEM files, matching pair): " + opensslError();
            return -1;
        }
    }

    // Every connection is a descriptor; the soft limit is often far below
    // what the system allows this process.
    struct rlimit files {};
    // Raises the soft descriptor limit to the hard one; a failure is ignored, and the server runs
    // with the old limit.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    // Only "localhost" is mapped, to the IPv4 loopback; any other name is not resolved and fails
    // the address check below.
    const std::string text = options.address == "localhost" ? std::string("127.0.0.1") : canonicalAddress(options.address);
    beast::error_code ec;
    const auto address = asio::ip::make_address(text, ec);
    if (text.empty() || ec) {
        *error = "cannot listen on " + options.address + ": not an IP address";
        return -1;
    }
    const tcp::endpoint endpoint(address, std::uint16_t(options.port));
    m->acceptor.open(endpoint.protocol(), ec);
    // Address reuse lets a restart bind while old connections linger; it
    // does not let two servers share a port (that would need SO_REUSEPORT,
    // which is never set: the kernel would split requests between them).
    if (!ec)
        m->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        m->acceptor.bind(endpoint, ec);
    if (ec == asio::error::address_in_use) {
        *error = "port " + std::to_string(options.port) + " on " + options.address
                 + " is in use by another program (another quarnel-sync-server?); stop it or choose --port";
        return -1;
    }
    if (!ec)
        m->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = "cannot listen on " + options.address + " port " + std::to_string(options.port) + ": " + ec.message();
        return -1;
    }
    return m->acceptor.local_endpoint().port();
}

// The first accept is posted to the acceptor strand, so it waits in the queue until a thread runs
// the context.
void HttpServer::run()
{
    asio::post(m->acceptor.get_executor(), [impl = m.get()] { impl->accept(); });
    auto loop = [impl = m.get()] {
        // A handler exception unwinds ioc.run(); it is logged and the loop runs again. The loop
        // returns only when the context runs out of work or is stopped.
        for (;;) {
            try {
                impl->ioc.run();
                return;
            } catch (const std::exception &error) {
                std::fprintf(stderr, "error: %s\n", error.what());
            }
        }
    };
    std::vector<std::thread> threads;
    // The caller is one of the I/O threads: with ioThreads 2, one extra thread starts; with 0 or
    // 1, none does.
    for (int i = 1; i < std::max(1, m->options.ioThreads); ++i)
        threads.emplace_back(loop);
    loop();
    for (std::thread &thread : threads)
        thread.join();
    m->finished = true;
    // Waits for handlers still running on workers; what they post back to the stopped context does
    // not run.
    m->workers.join();
}

void HttpServer::stop()
{
    // Posted because beginDrain touches the acceptor and timers. Before run(), it waits in the
    // queue and drains as soon as run() starts.
    asio::post(m->acceptor.get_executor(), [impl = m.get()] { impl->beginDrain(); });
}
