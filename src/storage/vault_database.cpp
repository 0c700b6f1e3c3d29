/*
 * Keeps the app's single vault connection, opened on first use, and runs category and password
 * reads and writes on it. Text fields are encrypted with the caller's VaultKey before binding, and
 * each new row gets a fresh uuid. Every write stamps updated_at with currentTimestamp, so the sync
 * code finds changed rows by that column. Deletions only set is_deleted and a new updated_at.
 * closeAndDeleteDatabase drops the connection before removing the database file and its side
 * files.
 */
#include "storage/vault_database.h"

#include "common/app_error.h"
#include "common/diagnostics.h"
#include "crypto/crypto_service.h"
#include "storage/app_paths.h"
#include "storage/database_schema.h"
#include "storage/sql_connection.h"
#include "storage/stored_password_reader.h"
#include "storage/timestamps.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString connectionName = QStringLiteral("quarnel-vault");

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces); // lower case
}

// A null QString would be bound as SQL NULL; empty texts must stay texts.
QString textOrEmpty(QString text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A missing or null text is stored as the encryption of the empty text,
// which is the empty text.
QString encryptField(const PasswordRecord &entry, const QString &field, const VaultKey &key)
{
    const QVariant value = entry.value(field);
    const QString plain = value.isNull() ? QString() : value.toString();
    return textOrEmpty(CryptoService::encryptNow(plain, key));
}

QVariant categoryIdOf(const PasswordRecord &entry)
{
    const QVariant value = entry.value(QStringLiteral("category_id"));
    // A null value of any type becomes an invalid QVariant, so category_id is bound as SQL NULL.
    return value.isNull() ? QVariant() : value;
}

} // namespace

VaultDatabase::VaultDatabase() = default;

VaultDatabase::~VaultDatabase() = default;

QString VaultDatabase::databasePath()
{
    return appDataFilePath(QStringLiteral("passwords.db"));
}

SqlConnection &VaultDatabase::connection()
{
    if (m_connection)
        return *m_connection;
    auto connection = std::make_unique<SqlConnection>(connectionName, databasePath());
    // Journal setup runs before the schema check; if either throws, the local unique_ptr closes
    // the connection and m_connection stays empty.
    DatabaseSchema::configureJournal(*connection);
    DatabaseSchema::ensureSchema(*connection);
    // Kept only once usable: a failed opening is retried by the next call.
    m_connection = std::move(connection);
    return *m_connection;
}

QList<CategoryRecord> VaultDatabase::getAllCategories()
{
    // is_deleted is bound as 0, so soft-deleted categories are left out.
    return connection().selectRows(
        QStringLiteral("SELECT * FROM categories WHERE is_deleted = ? ORDER BY name ASC"), {0});
}

QList<PasswordRecord> VaultDatabase::getAllPasswords()
{
    return connection().selectRows(QStringLiteral("SELECT * FROM passwords WHERE is_deleted = ?"), {0});
}

QList<StoredPassword> VaultDatabase::listPasswords()
{
    // Reads through the raw SQLite handle rather than selectRows, opening the connection first if
    // needed.
    return readLivePasswords(connection().nativeHandle());
}

qsizetype VaultDatabase::listPasswords(qsizetype batchSize,
                                       const std::function<void(QList<StoredPassword> &&)> &handOver)
{
    return readLivePasswords(connection().nativeHandle(), batchSize, handOver);
}

qint64 VaultDatabase::addCategory(const QString &name, const VaultKey &key)
{
    SqlConnection &db = connection();
    const QString now = currentTimestamp();
    const QString encryptedName = textOrEmpty(CryptoService::encryptNow(name, key));
    // is_deleted is not bound here, and created_at and updated_at get the same time.
    const auto result = db.write(
        QStringLiteral("INSERT INTO categories (uuid, name, created_at, updated_at) VALUES (?, ?, ?, ?)"),
        {newUuid(), encryptedName, now, now});
    // This is the new row's local id; sync records identify rows by uuid instead.
    return result.lastInsertId.toLongLong();
}

int VaultDatabase::updateCategory(qint64 id, const QString &name, const VaultKey &key)
{
    SqlConnection &db = connection();
    const QString now = currentTimestamp();
    const QString encryptedName = textOrEmpty(CryptoService::encryptNow(name, key));
    // Returns 0 when no row has that id; uuid and created_at stay as they were.
    return db.write(QStringLiteral("UPDATE categories SET name = ?, updated_at = ? WHERE id = ?"),
                    {encryptedName, now, id})
        .rowsAffected;
}

int VaultDatabase::deleteCategory(qint64 id)
{
    SqlConnection &db = connection();
    // The row stays, with is_deleted 1 and a fresh updated_at, so categoryChangesSince sends the
    // deletion out, while getAllCategories leaves the row out.
    return db.write(QStringLiteral("UPDATE categories SET is_deleted = ?, updated_at = ? WHERE id = ?"),
                    {1, currentTimestamp(), id})
        .rowsAffected;
}

qint64 VaultDatabase::addPassword(const PasswordRecord &entry, const VaultKey &key)
{
    SqlConnection &db = connection();
    const QString now = currentTimestamp();
    const QString site = encryptField(entry, QStringLiteral("site"), key);
    const QString username = encryptField(entry, QStringLiteral("username"), key);
    const QString password = encryptField(entry, QStringLiteral("password"), key);
    const QString notes = encryptField(entry, QStringLiteral("notes"), key);
    const QString url = encryptField(entry, QStringLiteral("url"), key);
    // All five text fields are encrypted even when absent from entry, and is_deleted is bound as
    // 0.
    const auto result = db.write(
        QStringLiteral("INSERT INTO passwords (uuid, site, category_id, username, password, notes, url, "
                       "is_deleted, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {newUuid(), site, categoryIdOf(entry), username, password, notes, url, 0, now, now});
    return result.lastInsertId.toLongLong();
}

int VaultDatabase::updatePassword(qint64 id, const PasswordRecord &entry, const VaultKey &key)
{
    SqlConnection &db = connection();
    const QString now = currentTimestamp();
    const QString site = encryptField(entry, QStringLiteral("site"), key);
    const QString username = encryptField(entry, QStringLiteral("username"), key);
    const QString password = encryptField(entry, QStringLiteral("password"), key);
    const QString notes = encryptField(entry, QStringLiteral("notes"), key);
    const QString url = encryptField(entry, QStringLiteral("url"), key);
    // Every text field is rewritten, so a member missing from entry replaces the stored value with
    // the encryption of the empty text, and a missing or null category_id clears the category.
    return db.write(QStringLiteral("UPDATE passwords SET site = ?, category_id = ?, username = ?, password = ?, "
                                   "notes = ?, url = ?, updated_at = ? WHERE id = ?"),
                    {site, categoryIdOf(entry), username, password, notes, url, now, id})
        .rowsAffected;
}

int VaultDatabase::deletePassword(qint64 id)
{
    SqlConnection &db = connection();
    // The new updated_at lets passwordChangesSince send the deletion out; getAllPasswords then
    // leaves the row out.
    return db.write(QStringLiteral("UPDATE passwords SET is_deleted = ?, updated_at = ? WHERE id = ?"),
                    {1, currentTimestamp(), id})
        .rowsAffected;
}

void VaultDatabase::closeConnection() noexcept
{
    // The next connection() call opens a new connection.
    m_connection.reset();
}

void VaultDatabase::closeAndDeleteDatabase() noexcept
{
    closeConnection();
    QString firstError;
    try {
        const QString path = databasePath();
        // Every file is attempted even after a failure: a wipe should leave
        // as little behind as it can.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")}) {
            QFile file(path + suffix);
            const QFileInfo info(file.fileName());
            // QFileInfo::exists follows links, so a link whose target is gone is still caught by
            // isSymLink and removed.
            if (!info.exists() && !info.isSymLink())
                continue;
            if (!file.remove() && firstError.isEmpty())
                firstError = file.fileName() + QStringLiteral(": ") + file.errorString();
        }
    } catch (const std::exception &e) {
        if (firstError.isEmpty())
            firstError = QString::fromUtf8(e.what());
    } catch (...) {
        if (firstError.isEmpty())
            firstError = QStringLiteral("unknown error");
    }
    // Only the first failure is logged, as one diagnostic line.
    if (!firstError.isEmpty())
        writeDiagnosticLine(QStringLiteral("Error al eliminar el archivo de la base de datos: ") + firstError);
}
