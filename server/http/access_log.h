#pragma once

#include <cstdio>
#include <string>

// One line per request: method, path (never the query), status, duration,
// account id and client address. Never a header value or a body.
class AccessLog
{
public:
    explicit AccessLog(std::FILE *out) : m_out(out) {}

    // `ms` below 0 when the request never reached a handler; `accountId` 0
    // when no account was established.
    void write(const std::string &method, const std::string &path, int status, double ms, long long accountId,
               const std::string &remote) const;

private:
    std::FILE *m_out;
};
