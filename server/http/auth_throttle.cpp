#include "http/auth_throttle.h"

#include <algorithm>

namespace {
constexpr auto window = std::chrono::seconds(60);
constexpr auto longestBlock = std::chrono::seconds(900);
constexpr std::size_t maxEntries = 100000;
} // namespace

int AuthThrottle::waitSeconds(const std::string &address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(address);
    if (it == m_entries.end() || it->second.blockedUntil <= now)
        return 0;
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(it->second.blockedUntil - now).count();
    return int(std::max<long long>(1, left + 1));
}

void AuthThrottle::failed(const std::string &address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.size() >= maxEntries)
        prune(now);
    Entry &entry = m_entries[address];
    if (entry.failures == 0 || now - entry.windowStart > window) {
        if (entry.blockedUntil <= now) {
            entry.windowStart = now;
            entry.failures = 0;
        }
    }
    ++entry.failures;
    if (entry.failures >= m_limit) {
        const int over = std::min(entry.failures - m_limit, 10);
        const auto block = std::min<Clock::duration>(std::chrono::seconds(1LL << over), longestBlock);
        entry.blockedUntil = now + block;
    }
}

void AuthThrottle::succeeded(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(address);
    if (it != m_entries.end() && it->second.blockedUntil <= Clock::now())
        m_entries.erase(it);
}

void AuthThrottle::prune(Clock::time_point now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.blockedUntil <= now && now - it->second.windowStart > window)
            it = m_entries.erase(it);
        else
            ++it;
    }
}
