#pragma once

#include "common/app_error.h"
#include "storage/vault_database.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace DatabaseThreadDetail {

// A QObject living in the calling thread, through which a finished call
// resumes its coroutine there (one per thread, made on first use).
QObject *resumeContextOfCurrentThread();

template<typename T>
struct Outcome
{
    std::optional<T> value;
};

template<>
struct Outcome<void>
{
};

// Shared by the job on the database thread and the awaiting coroutine.
// Whichever of "job finished" and "coroutine suspended" comes second
// arranges the resumption, so no result is ever missed.
template<typename T>
struct CallState
{
    enum Phase { Running, Waiting, Done };
    Outcome<T> outcome;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    QObject *context = nullptr;
    std::atomic<int> phase{Running};

    void finish()
    {
        if (phase.exchange(Done, std::memory_order_acq_rel) == Waiting) {
            QMetaObject::invokeMethod(
                context, [handle = waiter]() { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

} // namespace DatabaseThreadDetail

// What DatabaseThread::post returns: co_await it (from a thread with an
// event loop) for the job's result; the job's exception is rethrown there,
// unchanged. The coroutine resumes on its own thread, through its event loop.
template<typename T>
class DatabaseCall
{
public:
    using State = DatabaseThreadDetail::CallState<T>;
    explicit DatabaseCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->phase.load(std::memory_order_acquire) == State::Done; }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_state->waiter = handle;
        m_state->context = DatabaseThreadDetail::resumeContextOfCurrentThread();
        int expected = State::Running;
        // False when the job finished meanwhile: carry on without suspending.
        return m_state->phase.compare_exchange_strong(expected, State::Waiting, std::memory_order_acq_rel);
    }

    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->outcome.value);
    }

private:
    std::shared_ptr<State> m_state;
};

// The database thread: owns the VaultDatabase (and so the one connection)
// and runs the jobs posted to it one at a time, in the order they were
// posted. A plain queue under a mutex: the thread needs no event loop, and
// waking it costs one futex call.
class DatabaseThread : public QThread
{
public:
    DatabaseThread();
    ~DatabaseThread() override; // runs what is queued, then stops; the connection closes on the thread

    // job: callable taking VaultDatabase&; runs on the database thread.
    template<typename Job>
    auto post(Job job) -> DatabaseCall<std::invoke_result_t<Job &, VaultDatabase &>>
    {
        using T = std::invoke_result_t<Job &, VaultDatabase &>;
        auto state = std::make_shared<DatabaseThreadDetail::CallState<T>>();
        const bool queued = enqueue([state, job = std::move(job)](VaultDatabase &vault) mutable {
            try {
                if constexpr (std::is_void_v<T>)
                    job(vault);
                else
                    state->outcome.value.emplace(job(vault));
            } catch (...) {
                state->error = std::current_exception();
            }
            state->finish();
        });
        if (!queued) {
            state->error = std::make_exception_ptr(AppError(KnownFailure::DatabaseNotOpen, QStringLiteral("database thread unavailable")));
            state->phase.store(DatabaseThreadDetail::CallState<T>::Done, std::memory_order_release);
        }
        return DatabaseCall<T>(state);
    }

    // Lets the queued jobs finish, then ends the thread. Later posts fail.
    void stop();

protected:
    void run() override;

private:
    bool enqueue(std::function<void(VaultDatabase &)> job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void(VaultDatabase &)>> m_jobs;
    bool m_stopping = false;
    VaultDatabase m_vault; // used only on this thread
};
