#pragma once

#include "common/app_error.h"
#include "storage/vault_database.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>

// The database thread: owns the VaultDatabase (and so the one connection)
// and runs the jobs posted to it one at a time, in the order they were
// posted. Each job's result or exception arrives through a QFuture; an
// exception is rethrown unchanged where the future is awaited.
class DatabaseThread : public QThread
{
public:
    DatabaseThread();
    ~DatabaseThread() override; // stops the thread; the connection closes on it

    template<typename T>
    QFuture<T> post(std::function<T(VaultDatabase &)> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        VaultDatabase *vault = &m_vault;
        const bool queued = QMetaObject::invokeMethod(
            m_receiver,
            [promise, job = std::move(job), vault]() {
                try {
                    if constexpr (std::is_void_v<T>) {
                        job(*vault);
                    } else {
                        promise->addResult(job(*vault));
                    }
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        if (!queued) {
            promise->setException(std::make_exception_ptr(AppError(QStringLiteral("database thread unavailable"))));
            promise->finish();
        }
        return future;
    }

protected:
    void run() override;

private:
    QObject *m_receiver; // lives on this thread; target of posted jobs
    VaultDatabase m_vault; // used only on this thread
};
