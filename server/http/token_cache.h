#pragma once

#include "storage/account_store.h"

#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

// Which account a token names, remembered once the database said so, so a
// sync needs no round trip of its own to learn it. Only a shortcut: the
// sync's transaction checks the token's digest against the account again,
// so a token rotated or an account removed meanwhile is refused there (and
// forgotten here). Guessed tokens never enter: only a digest the database
// knew is remembered.
class TokenCache
{
public:
    std::optional<AccountRef> find(const std::string &digest) const;
    void remember(const std::string &digest, const AccountRef &account);
    void forget(const std::string &digest);

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, AccountRef> m_accounts;
};
