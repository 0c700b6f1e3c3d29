#pragma once

#include "crypto/vault_key.h"
#include "storage/stored_password.h"
#include "storage/vault_records.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class SqlConnection;

// The vault's tables as seen from the database thread: every method runs
// there, synchronously, on the one connection (opened on first use).
// DatabaseHelper is the asynchronous face of this class.
class VaultDatabase
{
public:
    VaultDatabase();
    ~VaultDatabase();

    static QString databasePath();

    // Opens the file on first use: journal settings, then the schema.
    SqlConnection &connection();
    bool isOpen() const { return bool(m_connection); }
    void closeConnection() noexcept;

    QList<CategoryRecord> getAllCategories();
    QList<PasswordRecord> getAllPasswords();
    // The same rows in the lean form, same order.
    QList<StoredPassword> listPasswords();
    // The same listing handed over in batches as it is read.
    qsizetype listPasswords(qsizetype batchSize, const std::function<void(QList<StoredPassword> &&)> &handOver);
    qint64 addCategory(const QString &name, const VaultKey &key);
    int updateCategory(qint64 id, const QString &name, const VaultKey &key);
    int deleteCategory(qint64 id);
    qint64 addPassword(const PasswordRecord &entry, const VaultKey &key);
    int updatePassword(qint64 id, const PasswordRecord &entry, const VaultKey &key);
    int deletePassword(qint64 id);

    // Never throws; a failed deletion writes one diagnostic line.
    void closeAndDeleteDatabase() noexcept;

private:
    std::unique_ptr<SqlConnection> m_connection;
};
