#include "storage/wal_checkpointer.h"

namespace {
// Ten times SQLite's own default (40 MiB of log at its page size): a page
// changed by many commits is copied back once per checkpoint, and the log's
// restart, which flushes it to disk, comes a tenth as often.
constexpr int checkpointPages = 10000;
} // namespace

WalCheckpointer::WalCheckpointer(std::function<void()> checkpoint, std::function<void()> finish)
    : m_checkpoint(std::move(checkpoint)), m_finish(std::move(finish))
{
    m_thread = std::thread([this] { loop(); });
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WalCheckpointer::logGrew(int pages)
{
    if (pages < checkpointPages)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_due)
            return;
        m_due = true;
    }
    m_wake.notify_one();
}

void WalCheckpointer::loop()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_due; });
            if (m_stopping)
                break;
            m_due = false;
        }
        try {
            m_checkpoint();
        } catch (...) {
            // The log keeps growing until the next try; SQLite checkpoints
            // it anyway when the last connection closes.
        }
    }
    m_finish();
}
