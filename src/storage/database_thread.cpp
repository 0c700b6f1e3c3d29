#include "storage/database_thread.h"

#include "crypto/stack_wipe.h"

QObject *DatabaseThreadDetail::resumeContextOfCurrentThread()
{
    thread_local std::unique_ptr<QObject> context(new QObject);
    return context.get();
}

DatabaseThread::DatabaseThread()
{
    setObjectName(QStringLiteral("database"));
}

DatabaseThread::~DatabaseThread()
{
    stop();
    wait();
}

void DatabaseThread::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
}

bool DatabaseThread::enqueue(std::function<void(VaultDatabase &)> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void DatabaseThread::run()
{
    for (;;) {
        std::function<void(VaultDatabase &)> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                break; // stopping, and nothing left to do
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(m_vault);
        // Jobs encrypt and decrypt with the vault key; nothing of that stays
        // on this thread's stack while it waits for the next one.
        StackWipe::belowCaller();
    }
    // Closed on the thread that opened it.
    m_vault.closeConnection();
}
