#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Slows down guessing. Failures are counted per key — the client's address
// and, when the request named one, the account — and a key that fails
// `limit` times within a minute is refused (429) for 1 s, twice as long with
// each further failure, at most 15 minutes. A key is forgotten once a minute
// has passed without failures after its count started or its last block
// ended. State is per instance and in memory: a brake, not an account lock.
// Requests that prove a registered device pass it regardless (the routes
// decide that), so other people's failures never slow a valid device.
class AuthThrottle
{
public:
    using Clock = std::chrono::steady_clock;

    explicit AuthThrottle(int limit) : m_limit(limit) {}

    static std::string addressKey(const std::string &address) { return "address " + address; }
    static std::string accountKey(long long accountId) { return "account " + std::to_string(accountId); }

    // Seconds the most blocked of `keys` must still wait; 0 when none is.
    int waitSeconds(const std::vector<std::string> &keys, Clock::time_point now = Clock::now());
    void failed(const std::vector<std::string> &keys, Clock::time_point now = Clock::now());
    // The key's count starts again (unless it is blocked right now).
    void succeeded(const std::string &key, Clock::time_point now = Clock::now());

private:
    struct Entry
    {
        Clock::time_point windowStart;
        int failures = 0;
        Clock::time_point blockedUntil;
    };
    bool forgotten(const Entry &entry, Clock::time_point now) const;
    void prune(Clock::time_point now);

    const int m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};
