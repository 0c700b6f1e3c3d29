/*
 * Formats one access line, then writes and flushes it under a mutex shared by every AccessLog, so
 * lines from concurrent requests never interleave.
 */
#include "http/access_log.h"

#include "log/log_text.h"

#include <mutex>

namespace {

std::mutex writeMutex;

} // namespace

void AccessLog::write(const std::string &method, const std::string &path, int status, double ms,
                      long long accountId, const std::string &remote) const
{
    // Stays "-" when ms is negative; 1.25 prints as "1.250".
    char duration[32] = "-";
    if (ms >= 0)
        std::snprintf(duration, sizeof duration, "%.3f", ms);
    const std::string account = accountId ? std::to_string(accountId) : std::string("-");
    const std::string line = "access method=" + logField(method) + " path=" + logField(path)
                             + " status=" + std::to_string(status) + " ms=" + duration + " account=" + account
                             + " remote=" + logField(remote) + "\n";
    std::lock_guard lock(writeMutex);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}
