#pragma once

#include <QString>

#include <string>

// The service's own secret, kept in a file of mode 0600 beside (never inside)
// the database. Tokens are stored only as keyed digests under it, so a copy
// of the database alone neither reveals a token nor lets one test guesses.
class ServerKey
{
public:
    // Reads the key file, creating it with a fresh random key when absent.
    // Throws std::runtime_error when the file is unreadable, of the wrong
    // size, or readable by others than its owner.
    static ServerKey loadOrCreate(const QString &path);

    // The digest under which a token is stored and looked up.
    std::string tokenDigest(const std::string &token) const;

private:
    explicit ServerKey(std::string key) : m_key(std::move(key)) {}
    std::string m_key;
};

// A new API token: 256 random bits in URL-safe Base64 without padding.
std::string newApiToken();
