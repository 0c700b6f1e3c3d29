#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdio>

// One line per request: method, path (never the query), status, duration,
// account id and client address. Never a header value or a body.
class AccessLog
{
public:
    explicit AccessLog(std::FILE *out) : m_out(out) {}

    // Called when routing starts and once an account is known; both only
    // touch this thread's request (one worker serves one request at a time).
    static void requestStarted();
    static void setAccount(long long accountId);

    void write(const httplib::Request &req, const httplib::Response &res, const std::string &remote) const;

private:
    std::FILE *m_out;
};
