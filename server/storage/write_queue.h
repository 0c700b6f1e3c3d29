#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// SQLite lets one connection write at a time. Rather than every worker
// taking turns on its own connection (each re-reading the pages the others
// changed, each paying its own commit), the writes of one database run on
// one thread and one connection whose cache stays warm, and the writes
// queued while a commit was under way share the next one. A job runs in a
// savepoint of its own, so one that fails leaves the others of its commit
// untouched; no caller hears of success before its commit.
class WriteQueue
{
public:
    // Runs on the writer thread: one transaction of `jobs` jobs. Calls
    // `job(i)` for each, in order, and returns the error of each job (null
    // when it succeeded); throws when the commit itself failed.
    using RunBatch = std::function<std::vector<std::exception_ptr>(const std::vector<std::function<void()>> &jobs)>;
    // Runs on the writer thread when it stops (closes its connection).
    using Finish = std::function<void()>;

    WriteQueue(RunBatch runBatch, Finish finish);
    ~WriteQueue();
    WriteQueue(const WriteQueue &) = delete;
    WriteQueue &operator=(const WriteQueue &) = delete;

    // Runs `job` on the writer thread and waits until it is committed;
    // rethrows what the job or its commit threw.
    void run(std::function<void()> job);

    bool onWriterThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Jobs waiting for the writer (not those of the commit under way).
    std::size_t queued();

private:
    struct Pending
    {
        std::function<void()> job;
        std::promise<void> done;
    };

    void loop();

    RunBatch m_runBatch;
    Finish m_finish;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};
