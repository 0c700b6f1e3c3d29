/*
 * Maps token digests to accounts under a shared mutex: find takes a shared lock so that lookups
 * run side by side, while remember and forget take the lock exclusively.
 */
#include "http/token_cache.h"

#include <mutex>

namespace {
// One entry per account in use; past this many the cache starts again.
constexpr std::size_t maxEntries = 100000;
} // namespace

std::optional<AccountRef> TokenCache::find(const std::string &digest) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_accounts.find(digest);
    if (it == m_accounts.end())
        return std::nullopt;
    return it->second;
}

void TokenCache::remember(const std::string &digest, const AccountRef &account)
{
    std::unique_lock lock(m_mutex);
    // At the limit the whole map is dropped, not just one entry.
    if (m_accounts.size() >= maxEntries)
        m_accounts.clear();
    m_accounts.insert_or_assign(digest, account);
}

void TokenCache::forget(const std::string &digest)
{
    std::unique_lock lock(m_mutex);
    m_accounts.erase(digest);
}
