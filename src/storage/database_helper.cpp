/*
 * Forwards every vault database operation to one worker thread. Each method wraps its work in a
 * lambda, posts it with the thread's post, and awaits the result, so calls run in the order they
 * are made. The lambdas capture their arguments by value because they run after the caller's frame
 * may be gone. The single instance is created lazily, and a Qt post routine stops and joins the
 * worker while the application object is being destroyed.
 */
#include "storage/database_helper.h"

#include "storage/database_thread.h"
#include "storage/sync_changes.h"
#include "storage/sync_merge.h"

#include <QCoreApplication>

namespace {

// Set once by instance() and read by shutDown(), which is a plain function and cannot reach the
// local static.
DatabaseHelper *g_instance = nullptr;

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    // The function-local static runs this lambda once and thread-safely, so the post routine is
    // registered only for that one creation.
    static DatabaseHelper *created = [] {
        g_instance = new DatabaseHelper();
        // Stop the thread while Qt is still whole, so the connection is
        // closed (and the WAL checkpointed) on its own thread.
        qAddPostRoutine(&DatabaseHelper::shutDown);
        return g_instance;
    }();
    return *created;
}

void DatabaseHelper::shutDown()
{
    // stop() lets jobs already queued finish before the loop exits and refuses new ones; wait()
    // blocks until the thread has closed its connection.
    if (g_instance) {
        g_instance->m_thread->stop();
        g_instance->m_thread->wait();
    }
}

DatabaseHelper::DatabaseHelper()
    : m_thread(new DatabaseThread)
{
    m_thread->start();
}

DatabaseHelper::~DatabaseHelper()
{
    // The thread object's destructor also stops and joins the thread, so deleting it here does not
    // leave it running.
    delete m_thread;
}

QString DatabaseHelper::databasePath()
{
    return VaultDatabase::databasePath();
}

QCoro::Task<void> DatabaseHelper::database()
{
    // connection() opens the file on first use; its result is discarded, because the call only
    // forces the open.
    auto done = m_thread->post([](VaultDatabase &db) { db.connection(); });
    co_await done;
}

QCoro::Task<QList<CategoryRecord>> DatabaseHelper::getAllCategories()
{
    auto rows = m_thread->post([](VaultDatabase &db) { return db.getAllCategories(); });
    co_return co_await rows;
}

QCoro::Task<QList<PasswordRecord>> DatabaseHelper::getAllPasswords()
{
    auto rows = m_thread->post([](VaultDatabase &db) { return db.getAllPasswords(); });
    co_return co_await rows;
}

QCoro::Task<QList<StoredPassword>> DatabaseHelper::listPasswords()
{
    auto rows = m_thread->post([](VaultDatabase &db) { return db.listPasswords(); });
    co_return co_await rows;
}

QCoro::Task<qsizetype> DatabaseHelper::listPasswordsInBatches(qsizetype batchSize, PasswordBatchHandler handOver)
{
    auto count = m_thread->post([batchSize, handOver = std::move(handOver)](VaultDatabase &db) {
        return db.listPasswords(batchSize, handOver);
    });
    co_return co_await count;
}

QCoro::Task<qint64> DatabaseHelper::addCategory(QString name, VaultKey key)
{
    auto id = m_thread->post([name, key](VaultDatabase &db) { return db.addCategory(name, key); });
    co_return co_await id;
}

QCoro::Task<int> DatabaseHelper::updateCategory(qint64 id, QString name, VaultKey key)
{
    auto changed = m_thread->post(
        [id, name, key](VaultDatabase &db) { return db.updateCategory(id, name, key); });
    co_return co_await changed;
}

QCoro::Task<int> DatabaseHelper::deleteCategory(qint64 id)
{
    auto changed = m_thread->post([id](VaultDatabase &db) { return db.deleteCategory(id); });
    co_return co_await changed;
}

QCoro::Task<qint64> DatabaseHelper::addPassword(PasswordRecord entry, VaultKey key)
{
    auto id = m_thread->post([entry, key](VaultDatabase &db) { return db.addPassword(entry, key); });
    co_return co_await id;
}

QCoro::Task<int> DatabaseHelper::updatePassword(qint64 id, PasswordRecord entry, VaultKey key)
{
    auto changed = m_thread->post(
        [id, entry, key](VaultDatabase &db) { return db.updatePassword(id, entry, key); });
    co_return co_await changed;
}

QCoro::Task<int> DatabaseHelper::deletePassword(qint64 id)
{
    auto changed = m_thread->post([id](VaultDatabase &db) { return db.deletePassword(id); });
    co_return co_await changed;
}

QCoro::Task<void> DatabaseHelper::closeAndDeleteDatabase()
{
    auto done = m_thread->post([](VaultDatabase &db) { db.closeAndDeleteDatabase(); });
    // Every exception is swallowed, which lets callers such as the data wipe await this without a
    // try block.
    try {
        co_await done;
    } catch (...) {
        // The job itself cannot fail; only a stopped thread lands here.
    }
}

QCoro::Task<void> DatabaseHelper::closeDatabase()
{
    auto done = m_thread->post([](VaultDatabase &db) { db.closeConnection(); });
    try {
        co_await done;
    } catch (...) {
        // As above: only a stopped thread lands here, and it has no connection.
    }
}

QCoro::Task<QList<QVariantMap>> DatabaseHelper::getPasswordChangesSince(QString since)
{
    // The mark is passed on unchanged, and connection() opens the file first if it is not yet
    // open.
    auto records = m_thread->post(
        [since](VaultDatabase &db) { return passwordChangesSince(db.connection(), since); });
    co_return co_await records;
}

QCoro::Task<QList<QVariantMap>> DatabaseHelper::getCategoryChangesSince(QString since)
{
    auto records = m_thread->post(
        [since](VaultDatabase &db) { return categoryChangesSince(db.connection(), since); });
    co_return co_await records;
}

QCoro::Task<void> DatabaseHelper::applyServerChanges(QList<QVariantMap> categoryChanges,
                                                     QList<QVariantMap> passwordChanges)
{
    // Moved, so the last reference to the records goes with the job on the
    // database thread: freeing thousands of maps is not the UI thread's work.
    auto done = m_thread->post([categoryChanges = std::move(categoryChanges),
                                passwordChanges = std::move(passwordChanges)](VaultDatabase &db) {
        mergeServerChanges(db.connection(), categoryChanges, passwordChanges);
    });
    co_await done;
}

QCoro::Task<QList<DatabaseHelper::AddOutcome>> DatabaseHelper::addPasswordsOneByOne(QList<PasswordRecord> entries,
                                                                                    VaultKey key)
{
    // Each entry's exception is caught inside the loop and stored as an exception_ptr, so one
    // failure neither ends the job nor fails the whole task. With three entries where the second
    // throws, the list holds an id, then a failure with id 0, then an id.
    auto outcomes = m_thread->post([entries = std::move(entries), key](VaultDatabase &db) {
        QList<AddOutcome> results;
        results.reserve(entries.size());
        for (const PasswordRecord &entry : entries) {
            AddOutcome outcome;
            try {
                outcome.id = db.addPassword(entry, key);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            results.append(std::move(outcome));
        }
        return results;
    });
    co_return co_await outcomes;
}

QCoro::Task<void> DatabaseHelper::runOnDatabaseThread(std::function<void()> job)
{
    // The database reference is ignored; the job only needs to run in queue order on that thread.
    auto done = m_thread->post([job = std::move(job)](VaultDatabase &) { job(); });
    co_await done;
}
