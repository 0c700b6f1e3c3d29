#include "http/access_log.h"

#include <mutex>

namespace {

struct RequestContext
{
    bool started = false;
    std::chrono::steady_clock::time_point start;
    long long accountId = 0;
};

thread_local RequestContext context;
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

void AccessLog::requestStarted()
{
    context = RequestContext{true, std::chrono::steady_clock::now(), 0};
}

void AccessLog::setAccount(long long accountId)
{
    context.accountId = accountId;
}

void AccessLog::write(const httplib::Request &req, const httplib::Response &res, const std::string &remote) const
{
    char duration[32] = "-";
    if (context.started) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - context.start).count();
        std::snprintf(duration, sizeof duration, "%.3f", ms);
    }
    const std::string account = context.accountId ? std::to_string(context.accountId) : std::string("-");
    const std::string line = "access method=" + printable(req.method) + " path=" + printable(req.path)
                             + " status=" + std::to_string(res.status) + " ms=" + duration + " account=" + account
                             + " remote=" + printable(remote) + "\n";
    context = RequestContext{};
    std::lock_guard lock(writeMutex);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}
