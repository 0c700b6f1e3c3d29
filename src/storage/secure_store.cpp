#include "storage/secure_store.h"

#include "common/app_error.h"

#include <qt6keychain/keychain.h>
#include <QCoroSignal>
#include <QTimer>

namespace {

template<typename JobType>
JobType *prepare(const QString &key)
{
    auto *job = new JobType(SecureStore::serviceName);
    job->setAutoDelete(true); // deleted after finished() has been delivered
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// The signal is connected only when the coroutine suspends; a backend that
// fails inside start() would emit finished() before that and the wait would
// never end. Starting on the next turn of the event loop avoids the race.
void startLater(QKeychain::Job *job)
{
    QTimer::singleShot(0, job, [job] { job->start(); });
}

} // namespace

QCoro::Task<void> SecureStore::write(QString key, QString value)
{
    auto *job = prepare<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    startLater(job);
    co_await finished;
    if (job->error() != QKeychain::NoError)
        throw AppError(job->errorString());
}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key)
{
    auto *job = prepare<QKeychain::ReadPasswordJob>(key);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    startLater(job);
    co_await finished;
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw AppError(job->errorString());
    co_return job->textData();
}

QCoro::Task<void> SecureStore::remove(QString key)
{
    auto *job = prepare<QKeychain::DeletePasswordJob>(key);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    startLater(job);
    co_await finished;
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw AppError(job->errorString());
}
