/*
 * The writer thread takes queued jobs in batches of at most 64 and hands each batch to
 * `m_runBatch` as one commit. It answers each caller's promise with that job's own error, or with
 * the commit's error for the whole batch. `run` blocks its caller until that answer arrives. The
 * destructor only sets `m_stopping`; the loop still empties the queue before it calls `m_finish`.
 */
#include "storage/write_queue.h"

namespace {
// Bounds how long the first job of a commit waits for the last.
constexpr std::size_t maxJobsPerCommit = 64;
} // namespace

WriteQueue::WriteQueue(RunBatch runBatch, Finish finish)
    : m_runBatch(std::move(runBatch)), m_finish(std::move(finish))
{
    m_thread = std::thread([this] { loop(); });
}

WriteQueue::~WriteQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WriteQueue::run(std::function<void()> job)
{
    std::future<void> done;
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back({std::move(job), {}});
        done = m_pending.back().done.get_future();
    }
    m_wake.notify_one();
    done.get();
}

std::size_t WriteQueue::queued()
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void WriteQueue::loop()
{
    for (;;) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            // The wait returns with an empty queue only when stopping, so every job queued before
            // destruction is still run and answered before the loop exits.
            if (m_pending.empty())
                break; // stopping, and every queued job answered
            while (!m_pending.empty() && batch.size() < maxJobsPerCommit) {
                batch.push_back(std::move(m_pending.front()));
                m_pending.pop_front();
            }
        }
        std::vector<std::function<void()>> jobs;
        jobs.reserve(batch.size());
        for (Pending &pending : batch)
            jobs.push_back(std::move(pending.job));
        try {
            const std::vector<std::exception_ptr> errors = m_runBatch(jobs);
            // `errors` may be shorter than the batch; a job with no entry counts as succeeded.
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (i < errors.size() && errors[i])
                    batch[i].done.set_exception(errors[i]);
                else
                    batch[i].done.set_value();
            }
        } catch (...) {
            // Nothing of this commit was kept: every job hears so.
            for (Pending &pending : batch)
                pending.done.set_exception(std::current_exception());
        }
    }
    m_finish();
}
