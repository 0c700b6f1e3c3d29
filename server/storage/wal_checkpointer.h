#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// SQLite copies its write-ahead log back into the database file now and
// then, with two flushes to disk. Left to the writer it would run inside a
// commit and hold up every sync queued behind it (tens of milliseconds on a
// plain disk); here it runs on a thread and connection of its own, in the
// mode that never blocks the writer or the readers.
class WalCheckpointer
{
public:
    // `checkpoint` runs on the checkpointer's thread; `finish` there when it
    // stops (closes its connection).
    WalCheckpointer(std::function<void()> checkpoint, std::function<void()> finish);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // Called after each commit with the log's length in pages.
    void logGrew(int pages);

private:
    void loop();

    std::function<void()> m_checkpoint;
    std::function<void()> m_finish;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_due = false;
    bool m_stopping = false;
    std::thread m_thread;
};
