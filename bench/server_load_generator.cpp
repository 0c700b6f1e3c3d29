/*
 * Drives a sync server with signed HTTP/1.1 POSTs from many threads and reports throughput and
 * latency. registerAll registers every device of every account over one connection. run builds the
 * device list once into m_devices, splits it across m_connections worker threads, each with its
 * own Client to one of the ports, and feeds each reply's new sync mark back into its device for
 * that device's next request. Since m_devices and the static counters outlive a call, marks and
 * owned uuids carry over from warmUp into later runs. countStored registers a fresh device and
 * counts the uuids a full sync returns.
 */
#include "server_load_generator.h"

#include "security/crypto_util.h"
#include "sync/timestamp_text.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// status stays 0 and error holds the transport message when no reply came; otherwise error is
// empty and status and body come from the server.
struct Reply
{
    int status = 0;
    std::string body;
    std::string error; // set when no reply came
};

// One kept-alive connection speaking HTTP/1.1 in blocking calls; it
// reconnects when the server closed it between requests.
class Client
{
public:
    // Nothing connects here; the first post opens the socket.
    Client(std::string host, int port) : m_host(std::move(host)), m_port(port) {}

    // Connects only when the socket is closed. Any failed connect, write or read closes the socket
    // and clears the buffer, then tries once more. A second failure returns the error text with
    // status 0.
    Reply post(const std::string &path, const std::vector<std::pair<std::string, std::string>> &headers,
               const std::string &body)
    {
        for (int attempt = 0;; ++attempt) {
            Reply reply;
            beast::error_code ec;
            if (!m_stream.socket().is_open()) {
                // m_host is parsed as a numeric IP address, not resolved as a name.
                m_stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address(m_host), std::uint16_t(m_port)), ec);
                if (!ec)
                    m_stream.socket().set_option(asio::ip::tcp::no_delay(true), ec);
            }
            // 11 is HTTP/1.1, needed for the kept-alive connection.
            http::request<http::string_body> request(http::verb::post, path, 11);
            request.set(http::field::host, m_host);
            request.set(http::field::content_type, "application/json; charset=utf-8");
            for (const auto &[name, value] : headers)
                request.set(name, value);
            request.body() = body;
            request.keep_alive(true);
            // Sets Content-Length from the body set above; it must come after the body is filled.
            request.prepare_payload();
            if (!ec)
                http::write(m_stream, request, ec);
            http::response<http::string_body> response;
            if (!ec)
                http::read(m_stream, m_buffer, response, ec);
            if (ec) {
                beast::error_code ignored;
                m_stream.socket().close(ignored);
                // Drops bytes left from a broken reply so the next read starts clean.
                m_buffer.clear();
                // A kept-alive connection the server has just closed: once more.
                if (attempt == 0)
                    continue;
                reply.error = ec.message();
                return reply;
            }
            // A reply without keep-alive closes the socket, so the next post reconnects instead of
            // writing to a dead connection.
            if (!response.keep_alive())
                m_stream.socket().close(ec);
            reply.status = int(response.result_int());
            reply.body = std::move(response.body());
            return reply;
        }
    }

private:
    std::string m_host;
    int m_port;
    // Each Client owns its io_context, so clients on different worker threads share no asio state.
    asio::io_context m_ioc;
    beast::tcp_stream m_stream{m_ioc};
    beast::flat_buffer m_buffer;
};

// The client's timestamp form: milliseconds, microseconds when not zero.
std::string clientTimestamp(Micros micros)
{
    // text must be at least 26 characters long. The three characters at offset 23 are removed only
    // when they are "000".
    std::string text = formatMark(micros);
    if (text.compare(23, 3, "000") == 0)
        text.erase(23, 3);
    return text;
}

// The last group is n in decimal, padded to 12 digits, so distinct n give distinct uuids.
std::string uuidText(std::uint64_t n)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "00000000-0000-4000-8000-%012llu", static_cast<unsigned long long>(n));
    return buffer;
}

// Signs base64(HMAC-SHA256(token, timestamp + ":" + body)) and sends it with the token, device and
// timestamp as headers.
Reply signedPost(Client &client, const std::string &path, const LoadAccount &account,
                           const std::string &device, const std::string &body)
{
    // Distinct for every request: two devices of one account sending the
    // same body in the same microsecond would sign alike, and the second
    // would be refused as a replay.
    static std::atomic<Micros> last{0};
    Micros now = nowMicros();
    Micros previous = last.load();
    // On failure compare_exchange_weak reloads previous, so the stored value is always max(now,
    // previous + 1). For example, last 1000 and now 1000 store 1001, and a second caller in the
    // same microsecond stores 1002.
    while (!last.compare_exchange_weak(previous, std::max(now, previous + 1)))
        ;
    // Recomputed from the final previous, so the timestamp sent equals the value stored.
    now = std::max(now, previous + 1);
    const std::string timestamp = clientTimestamp(now);
    const std::string signature = crypto::base64(crypto::hmacSha256(account.token, timestamp + ":" + body));
    return client.post(path,
                       {{"auth-token", account.token},
                        {"device-id", device},
                        {"X-Request-Timestamp", timestamp},
                        {"X-Request-Signature", signature}},
                       body);
}

// A plain text search, not a JSON parse. It returns empty when the key is absent. With no closing
// quote, end is npos and the rest of the reply is taken.
std::string extractMark(const std::string &reply)
{
    const std::string key = "\"new_sync_timestamp\":\"";
    const auto start = reply.find(key);
    if (start == std::string::npos)
        return {};
    const auto end = reply.find('"', start + key.size());
    return reply.substr(start + key.size(), end - start - key.size());
}

// n goes into the site text as eight hex digits, which keeps sites distinct. updated_at comes from
// the caller and created_at is fixed.
std::string passwordRecord(const std::string &uuid, const std::string &updatedAt, std::uint64_t n)
{
    // Field values shaped like the vault's sealed texts.
    char site[96];
    std::snprintf(site, sizeof site, "bm2aU3Ckt12dVO==:c2l0ZS0lMDEybGx1LXRleHQ=%08llx:dGFndGFndGFndGFn",
                  static_cast<unsigned long long>(n));
    return "{\"uuid\":\"" + uuid + "\",\"site\":\"" + site
           + "\",\"username\":\"bm2aU3Ckt12dVO==:dXNlcm5hbWU=:dGFndGFndGFndGFn\","
             "\"password\":\"bm2aU3Ckt12dVO==:cGFzc3dvcmQtY2lwaGVy:dGFndGFndGFndGFn\",\"notes\":null,\"url\":null,"
             "\"is_deleted\":false,\"created_at\":\"2024-01-01T00:00:00.000Z\",\"updated_at\":\""
           + updatedAt + "\",\"category_uuid\":null}";
}

// Each device keeps a pointer into accounts, so the vector must not grow or move while those
// devices are used. Every mark starts at the epoch, and every device starts owning no records.
std::vector<LoadDevice> devicesOf(std::vector<LoadAccount> &accounts)
{
    std::vector<LoadDevice> devices;
    for (LoadAccount &account : accounts)
        for (const std::string &id : account.devices)
            devices.push_back({&account, id, "1970-01-01T00:00:00.000Z", {}});
    return devices;
}

std::unique_ptr<Client> connect(const std::string &host, int port)
{
    return std::make_unique<Client>(host, port);
}

} // namespace

LoadGenerator::LoadGenerator(std::string host, std::vector<int> ports, int connections)
    : m_host(std::move(host)), m_ports(std::move(ports)), m_connections(connections)
{
}

bool LoadGenerator::registerAll(std::vector<LoadAccount> &accounts)
{
    // Uses the first port only and stops at the first device the server does not accept with 200.
    auto client = connect(m_host, m_ports.front());
    for (const LoadAccount &account : accounts) {
        for (const std::string &device : account.devices) {
            const std::string body = "{\"device_id\":\"" + device
                                     + "\",\"master_key_salt\":\"c2JsnDOngXMyZKg1d5YikY==\",\"verification_hash\":"
                                       "\"aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g=\",\"device_name\":\"load\","
                                       "\"device_os\":\"Linux\"}";
            const auto res = signedPost(*client, "/quarnelvault/api/device/register", account, device, body);
            if (res.status != 200)
                return false;
        }
    }
    return true;
}

bool LoadGenerator::warmUp(std::vector<LoadAccount> &accounts)
{
    // A negative count makes each device sync once with no changes, which gives every device a
    // mark.
    return run(accounts, -1).failures == 0;
}

LoadResult LoadGenerator::run(std::vector<LoadAccount> &accounts, int syncs)
{
    // Built only on the first call; later calls reuse these devices with their marks and owned
    // uuids, whatever accounts they are passed.
    if (m_devices.empty())
        m_devices = devicesOf(accounts);
    std::vector<LoadDevice> *devices = &m_devices;
    const bool warm = syncs < 0;
    const int total = warm ? int(devices->size()) : syncs;
    std::atomic<int> failures{0};
    std::atomic<std::uint64_t> uuidCounter{0};
    static std::atomic<std::uint64_t> uuidBase{1};
    // One latency list per worker, so workers record without locking.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(m_connections));
    std::mutex accountMutex;

    auto worker = [&](int index) {
        // Ports are taken in turn: with two ports, workers 0, 2 and 4 use the first.
        auto client = connect(m_host, m_ports[std::size_t(index) % m_ports.size()]);
        std::uint64_t seed = 0x9e3779b97f4a7c15ULL * std::uint64_t(index + 1);
        // Each connection owns every m_connections-th device and takes them
        // in turn, so one device never runs two syncs at once.
        std::vector<LoadDevice *> mine;
        for (std::size_t d = std::size_t(index); d < devices->size(); d += std::size_t(m_connections))
            mine.push_back(&(*devices)[d]);
        // Syncs are shared out with the remainder going to the lowest indexes. For example, 10
        // syncs over 4 connections give 3, 3, 2 and 2. A warm-up makes one sync per owned device.
        const int quota = warm ? int(mine.size()) : total / m_connections + (index < total % m_connections ? 1 : 0);
        // A worker with no devices makes none of its quota, so result.syncs can fall short of
        // syncs.
        for (int n = 0; n < quota && !mine.empty(); ++n) {
            LoadDevice &device = *mine[std::size_t(n) % mine.size()];
            std::string body = "{\"last_sync_timestamp\":\"" + device.mark + "\",\"password_changes\":[";
            if (!warm) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                // Between one and five changes per request.
                const int count = 1 + int((seed >> 33) % 5);
                const std::size_t owned = device.own.size();
                const std::size_t start = owned ? std::size_t(seed >> 20) % owned : 0;
                for (int i = 0; i < count; ++i) {
                    std::string uuid;
                    // Updates take distinct records of this device: one uuid
                    // twice in a request is refused.
                    if (std::size_t(i) >= owned || (seed >> (40 + i)) % 2 == 0) {
                        uuid = uuidText(uuidBase.fetch_add(1));
                        device.own.push_back(uuid);
                        // Devices of one account run on different workers, so their shared counter
                        // needs the lock. device.own is touched only by its owning worker.
                        std::lock_guard lock(accountMutex);
                        ++device.account->recordsCreated;
                    } else {
                        uuid = device.own[(start + std::size_t(i)) % owned];
                    }
                    if (i > 0)
                        body += ',';
                    // uuidCounter only varies the site text within this run; uuids come from
                    // uuidBase.
                    body += passwordRecord(uuid, clientTimestamp(nowMicros()), uuidCounter.fetch_add(1));
                }
            }
            body += "],\"category_changes\":[]}";
            const auto start = std::chrono::steady_clock::now();
            const auto res = signedPost(*client, "/quarnelvault/api/sync", *device.account, device.id, body);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Failed syncs are counted but record no latency. Only the first one is printed, with
            // its status and body, or with the transport error.
            if (res.status != 200) {
                if (failures.fetch_add(1) == 0)
                    std::fprintf(stderr, "first failed sync: %s\n",
                                 res.status ? (std::to_string(res.status) + " " + res.body).c_str() : res.error.c_str());
                continue;
            }
            // A 200 reply without a mark counts as a failure but still records its latency. The
            // device keeps its old mark.
            const std::string mark = extractMark(res.body);
            if (mark.empty())
                failures.fetch_add(1);
            else
                device.mark = mark;
            latencies[std::size_t(index)].push_back(ms);
        }
    };

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < m_connections; ++i)
        threads.emplace_back(worker, i);
    for (std::thread &t : threads)
        t.join();
    LoadResult result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.failures = failures.load();
    std::vector<double> all;
    for (const auto &list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    result.syncs = int(all.size());
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        // The median is element size/2 and p99 is element size*99/100, capped at the last. For
        // example, 200 syncs give indexes 100 and 198.
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return result;
}

int LoadGenerator::countStored(const LoadAccount &account)
{
    // A device registered just now, asking from the start of time.
    auto client = connect(m_host, m_ports.front());
    // The microsecond clock makes each check's device id new, so its sync starts from nothing.
    const std::string device = "load-check-" + std::to_string(nowMicros());
    const std::string registration = "{\"device_id\":\"" + device
                                     + "\",\"master_key_salt\":\"c2JsnDOngXMyZKg1d5YikY==\",\"verification_hash\":"
                                       "\"aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g=\",\"device_name\":\"check\","
                                       "\"device_os\":\"Linux\"}";
    auto res = signedPost(*client, "/quarnelvault/api/device/register", account, device, registration);
    if (res.status != 200)
        return -1;
    res = signedPost(*client, "/quarnelvault/api/sync", account, device,
                     "{\"last_sync_timestamp\":\"1970-01-01T00:00:00.000Z\",\"password_changes\":[],"
                     "\"category_changes\":[]}");
    if (res.status != 200)
        return -1;
    int count = 0;
    // Counts each "uuid": key in the reply. "category_uuid" does not match, because the quote must
    // come directly before uuid.
    for (std::size_t at = res.body.find("\"uuid\":"); at != std::string::npos; at = res.body.find("\"uuid\":", at + 1))
        ++count;
    return count;
}
