#pragma once

#include "crypto/vault_key.h"
#include "storage/stored_password.h"
#include "storage/vault_records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QCoroTask>
#include <exception>
#include <functional>

class DatabaseThread;

// The vault database (passwords.db in the application data directory): the
// one process-wide instance and its one connection, which lives on its own
// database thread. Every operation is posted there in the order it is
// called and awaited; SQL and field encryption never run on the caller's
// thread. Failures (SQLite's, encryption's) are thrown as AppError after the
// await. Sensitive texts are encrypted here and never decrypted here.
class DatabaseHelper : public QObject
{
    Q_OBJECT
public:
    static DatabaseHelper &instance();
    static QString databasePath();

    // Opens the file on first use (creating it, its tables and user_version).
    QCoro::Task<void> database();

    // Live rows (is_deleted = 0) in stored form; categories ordered by their
    // stored name, passwords in table order.
    QCoro::Task<QList<CategoryRecord>> getAllCategories();
    QCoro::Task<QList<PasswordRecord>> getAllPasswords();
    // The same rows in the lean form the home list's load decrypts.
    QCoro::Task<QList<StoredPassword>> listPasswords();
    // The same rows handed to `handOver` in batches of up to batchSize, each
    // as soon as it is read, on the database thread: the handler only passes
    // them on (starts work elsewhere). Completes with the number of rows
    // once the last batch was handed over.
    using PasswordBatchHandler = std::function<void(QList<StoredPassword> &&)>;
    QCoro::Task<qsizetype> listPasswordsInBatches(qsizetype batchSize, PasswordBatchHandler handOver);

    // Complete with the new row's id.
    QCoro::Task<qint64> addCategory(QString name, VaultKey key);
    // entry: site, username, password, notes, url (plain; missing = empty)
    // and category_id (integer or null/missing).
    QCoro::Task<qint64> addPassword(PasswordRecord entry, VaultKey key);

    // Complete with the number of rows changed (0 when no row has that id).
    QCoro::Task<int> updateCategory(qint64 id, QString name, VaultKey key);
    QCoro::Task<int> deleteCategory(qint64 id);
    QCoro::Task<int> updatePassword(qint64 id, PasswordRecord entry, VaultKey key);
    QCoro::Task<int> deletePassword(qint64 id);

    // Closes the connection and deletes the file with its -wal, -shm and
    // -journal companions. Never throws; the next operation starts a new,
    // empty database.
    QCoro::Task<void> closeAndDeleteDatabase();
    // Closes the connection and keeps the file; the next operation opens
    // the file of the data directory as it is then.
    QCoro::Task<void> closeDatabase();

    // Synchronization: rows changed after a mark (deleted ones included) and
    // the merge of the service's changes (see sync_merge.h for the rules).
    QCoro::Task<QList<QVariantMap>> getPasswordChangesSince(QString since);
    QCoro::Task<QList<QVariantMap>> getCategoryChangesSince(QString since);
    QCoro::Task<void> applyServerChanges(QList<QVariantMap> categoryChanges,
                                         QList<QVariantMap> passwordChanges);

    // Bulk additions (imports): each entry is added exactly as addPassword
    // adds it, with its own statement and commit and no surrounding
    // transaction, one after another in one trip to the database thread. A
    // failed entry does not stop the later ones; its outcome carries the
    // failure, for the screen to word in its language (errorText).
    struct AddOutcome
    {
        qint64 id = 0;
        std::exception_ptr failure; // none when stored
    };
    QCoro::Task<QList<AddOutcome>> addPasswordsOneByOne(QList<PasswordRecord> entries, VaultKey key);

    // Runs `job` on the database thread, in call order with the operations
    // (tests hold the thread behind a gate with it, to see what a screen
    // does while a write is on its way).
    QCoro::Task<void> runOnDatabaseThread(std::function<void()> job);

    ~DatabaseHelper() override;

private:
    DatabaseHelper();
    static void shutDown();

    DatabaseThread *m_thread;
};
