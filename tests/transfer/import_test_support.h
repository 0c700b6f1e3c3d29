/*
 * Helpers that write given bytes to a file in a temporary directory, run the CSV import service on
 * that file against the database helper's shared instance, and read back the vault's live entries
 * and category names, decrypted under a key. A test usually calls importBytes and then compares
 * storedEntries against what it expects. ImportFile owns its temporary directory, so the file's
 * path is valid only while the ImportFile object lives. importBytes keeps that object alive until
 * the import has finished.
 */
#pragma once

// Shared by the import tests: a file on disk from bytes, an import run
// through the real service on the real database, and what the vault then
// holds, decrypted.

#include "storage/database_test_support.h"

#include "crypto/crypto_service.h"
#include "l10n/app_localizations.h"
#include "transfer/import_service.h"

#include <QFile>
#include <QTemporaryDir>
#include <QCoroTask>

// One stored entry, decrypted, with its category's name ("" for none).
struct StoredEntry
{
    QString site;
    QString username;
    QString password;
    QString url;
    QString notes;
    QString category;

    // The defaulted equality compares all six strings, so QCOMPARE on lists of entries fails on a
    // difference in any field, including the category name.
    bool operator==(const StoredEntry &) const = default;
};

// QTest calls this to print a StoredEntry when a comparison fails. The buffer comes from qstrdup
// and QTest takes ownership of it.
inline char *toString(const StoredEntry &e)
{
    return qstrdup(QStringLiteral("{site=%1 | user=%2 | pw=%3 | url=%4 | notes=%5 | category=%6}")
                       .arg(e.site, e.username, e.password, e.url, e.notes, e.category)
                       .toUtf8()
                       .constData());
}

// Every live entry in insertion order.
inline QList<StoredEntry> storedEntries(const VaultKey &key)
{
    RawDatabase raw;
    // Only non-deleted categories go into this map. An entry whose category_id points at a deleted
    // category therefore reads "<missing>", while a NULL category_id reads as an empty string.
    QHash<qint64, QString> categoryNames;
    for (const QVariantMap &row : raw.rows(QStringLiteral("SELECT id, name FROM categories WHERE is_deleted = 0")))
        categoryNames.insert(row.value("id").toLongLong(), CryptoService::decryptNow(row.value("name").toString(), key));
    QList<StoredEntry> entries;
    for (const QVariantMap &row :
         raw.rows(QStringLiteral("SELECT * FROM passwords WHERE is_deleted = 0 ORDER BY id"))) {
        // Each column is stored as ciphertext, so every field is decrypted under the same key the
        // test wrote with.
        auto plain = [&](const char *column) { return CryptoService::decryptNow(row.value(column).toString(), key); };
        const QVariant category = row.value("category_id");
        entries.append({plain("site"), plain("username"), plain("password"), plain("url"), plain("notes"),
                        category.isNull() ? QString() : categoryNames.value(category.toLongLong(), "<missing>")});
    }
    return entries;
}

// Category names, decrypted, in creation order.
inline QStringList storedCategoryNames(const VaultKey &key)
{
    // Unlike storedEntries, this query has no is_deleted filter, so soft-deleted category names
    // are listed too, ordered by id.
    RawDatabase raw;
    QStringList names;
    for (const QVariantMap &row : raw.rows(QStringLiteral("SELECT name FROM categories ORDER BY id")))
        names << CryptoService::decryptNow(row.value("name").toString(), key);
    return names;
}

class ImportFile
{
public:
    explicit ImportFile(const QByteArray &bytes, const QString &name = QStringLiteral("import.csv"))
    {
        m_path = m_dir.filePath(name);
        QFile file(m_path);
        // A failed open or a short write aborts the whole test run, so no test ever imports a
        // partial file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
    }
    const QString &path() const { return m_path; }

private:
    // QTemporaryDir removes the directory and the file inside it when the ImportFile is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

inline ImportResult runImport(const QString &path, const VaultKey &key)
{
    CsvImportService service(DatabaseHelper::instance());
    // waitFor blocks until the import coroutine completes, so the result is final when this
    // returns.
    return QCoro::waitFor(service.importPasswordsFromCsv(path, key, AppLocalizations::of()));
}

inline ImportResult importBytes(const QByteArray &bytes, const VaultKey &key)
{
    // The file lives until runImport returns, and the temporary directory is deleted only after
    // the import is done.
    ImportFile file(bytes);
    return runImport(file.path(), key);
}

inline QString fixturePath(const QString &name)
{
    // If QUARNEL_SOURCE_DIR is unset, the prefix is empty and the result is
    // "/tests/transfer/fixtures/<name>".
    return qEnvironmentVariable("QUARNEL_SOURCE_DIR") + QStringLiteral("/tests/transfer/fixtures/") + name;
}
