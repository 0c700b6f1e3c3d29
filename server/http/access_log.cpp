#include "http/access_log.h"

#include "log/log_text.h"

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
    const std::string line = "access method=" + logField(req.method) + " path=" + logField(req.path)
                             + " status=" + std::to_string(res.status) + " ms=" + duration + " account=" + account
                             + " remote=" + logField(remote) + "\n";
    context = RequestContext{};
    std::lock_guard lock(writeMutex);
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}
