#include "http/auth_throttle.h"

#include <algorithm>

namespace {
constexpr auto window = std::chrono::seconds(60);
constexpr auto longestBlock = std::chrono::seconds(15 * 60);
constexpr std::size_t maxEntries = 100000;
} // namespace

bool AuthThrottle::forgotten(const Entry &entry, Clock::time_point now) const
{
    // Under the limit the minute runs from the first failure; once blocked,
    // from the end of the last block, so waiting out a block does not wipe
    // the count and the blocks keep growing.
    const Clock::time_point from = entry.failures >= m_limit ? entry.blockedUntil : entry.windowStart;
    return now - from > window;
}

int AuthThrottle::waitSeconds(const std::vector<std::string> &keys, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    Clock::duration longest{0};
    for (const std::string &key : keys) {
        const auto it = m_entries.find(key);
        if (it != m_entries.end() && it->second.blockedUntil > now)
            longest = std::max(longest, it->second.blockedUntil - now);
    }
    if (longest <= Clock::duration::zero())
        return 0;
    // Rounded up: a client that waits exactly this long is let in.
    return int(std::chrono::ceil<std::chrono::seconds>(longest).count());
}

void AuthThrottle::failed(const std::vector<std::string> &keys, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.size() >= maxEntries)
        prune(now);
    for (const std::string &key : keys) {
        Entry &entry = m_entries[key];
        if (entry.failures == 0 || (entry.blockedUntil <= now && forgotten(entry, now))) {
            entry = Entry{};
            entry.windowStart = now;
        }
        ++entry.failures;
        if (entry.failures >= m_limit) {
            const int doublings = std::min(entry.failures - m_limit, 10);
            const Clock::duration block = std::min<Clock::duration>(std::chrono::seconds(1LL << doublings), longestBlock);
            entry.blockedUntil = std::max(entry.blockedUntil, now + block);
        }
    }
}

void AuthThrottle::succeeded(const std::string &key, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(key);
    if (it != m_entries.end() && it->second.blockedUntil <= now)
        m_entries.erase(it);
}

void AuthThrottle::prune(Clock::time_point now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.blockedUntil <= now && forgotten(it->second, now))
            it = m_entries.erase(it);
        else
            ++it;
    }
}
