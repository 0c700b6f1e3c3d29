#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Slows down guessing: an address that fails authentication `limit` times
// within a minute is refused (429) for a while, twice as long with each
// further failure, at most 15 minutes. State is per instance and in memory:
// it is a brake, not an account lock.
class AuthThrottle
{
public:
    using Clock = std::chrono::steady_clock;

    explicit AuthThrottle(int limit) : m_limit(limit) {}

    // Seconds the address must still wait; 0 when it may try.
    int waitSeconds(const std::string &address, Clock::time_point now = Clock::now());
    void failed(const std::string &address, Clock::time_point now = Clock::now());
    void succeeded(const std::string &address);

private:
    struct Entry
    {
        Clock::time_point windowStart;
        int failures = 0;
        Clock::time_point blockedUntil;
    };
    void prune(Clock::time_point now);

    const int m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};
