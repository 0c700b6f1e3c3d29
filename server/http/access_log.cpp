#include "http/access_log.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex writeMutex;

// Paths are the client's text: keep the line one line, printable ASCII.
std::string printable(const std::string &text)
{
    std::string out;
    out.reserve(std::min<std::size_t>(text.size(), 200));
    for (char c : text) {
        if (out.size() >= 200)
            break;
        out.push_back(c > 32 && c < 127 ? c : '?');
    }
    return out;
}

} // namespace

void AccessLog::write(const std::string &method, const std::string &path, int status, double ms,
                      long long accountId, const std::string &remote) const
{
    char duration[32] = "-";
    if (ms >= 0)
        std::snprintf(duration, sizeof duration, "%.3f", ms);
    const std::string account = accountId ? std::to_string(accountId) : std::string("-");
    const std::string line = "access method=" + printable(method) + " path=" + printable(path)
                             + " status=" + std::to_string(status) + " ms=" + duration + " account=" + account
                             + " remote=" + printable(remote) + "\n";
    std::lock_guard lock(writeMutex);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}
