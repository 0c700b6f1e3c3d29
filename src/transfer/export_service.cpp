/*
 * Builds the decrypted CSV export and writes it to disk. createCsvExport reads the passwords, then
 * the categories, from the database, then runs buildCsv on a worker thread; buildCsv maps category
 * ids to decrypted names and turns each entry into a row for CsvWriter. writeCsvFile encodes the
 * text as UTF-8 and scrubs the caller's string. It then writes through writePrivateFile on a
 * worker thread and scrubs the byte copy afterwards.
 */
#include "transfer/export_service.h"

#include "crypto/crypto_service.h"
#include "crypto/stack_wipe.h"
#include "storage/database_helper.h"
#include "storage/vault_records.h"
#include "transfer/csv_writer.h"

#include <QFileDevice>
#include <QHash>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace {

QString decryptedOrEmpty(const QVariant &stored, const VaultKey &key)
{
    // A NULL (or non-text) column we did not write reads as empty.
    if (stored.isNull() || !stored.canConvert<QString>())
        return QString();
    return CryptoService::decryptNow(stored.toString(), key);
}

QString buildCsv(const QList<PasswordRecord> &passwords, const QList<CategoryRecord> &categories,
                 const VaultKey &key)
{
    // Categories are decrypted once into an id-to-name table, so looking up each entry costs no
    // further decryption; an id missing from the table gives an empty name.
    QHash<qint64, QString> categoryNames;
    for (const CategoryRecord &category : categories)
        categoryNames.insert(category.value(RecordFields::id).toLongLong(),
                             decryptedOrEmpty(category.value(RecordFields::name), key));

    QList<QStringList> rows;
    rows.reserve(passwords.size() + 1);
    rows.append(ExportService::header);
    for (const PasswordRecord &entry : passwords) {
        QString category;
        const QVariant categoryId = entry.value(RecordFields::categoryId);
        bool isNumber = false;
        // A category id counts only when it is non-NULL and converts to a number; otherwise the
        // category cell stays empty.
        const qint64 id = categoryId.toLongLong(&isNumber);
        if (!categoryId.isNull() && isNumber)
            category = categoryNames.value(id);
        rows.append({decryptedOrEmpty(entry.value(RecordFields::site), key),
                     decryptedOrEmpty(entry.value(RecordFields::url), key),
                     decryptedOrEmpty(entry.value(RecordFields::username), key),
                     decryptedOrEmpty(entry.value(RecordFields::password), key),
                     decryptedOrEmpty(entry.value(RecordFields::notes), key), category});
    }
    return CsvWriter::join(rows);
}

// Overwrites the characters before the text is freed (best effort: copies
// made by Qt along the way are not reachable from here).
void scrub(QString &text)
{
    // Detaching first makes the fill reach this string's own buffer rather than one shared with
    // other implicitly shared copies.
    text.detach();
    text.fill(QChar(0));
    text.clear();
}

void scrub(QByteArray &bytes)
{
    bytes.detach();
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

QCoro::Task<QString> ExportService::createCsvExport(VaultKey key)
{
    QList<PasswordRecord> passwords;
    {
        auto listing = DatabaseHelper::instance().getAllPasswords();
        passwords = co_await listing;
    }
    QList<CategoryRecord> categories;
    {
        auto listing = DatabaseHelper::instance().getAllCategories();
        categories = co_await listing;
    }
    auto building = QtConcurrent::run(
        [passwords = std::move(passwords), categories = std::move(categories), key]() {
            const StackWipe::OnReturn wipeStack;
            return buildCsv(passwords, categories, key);
        });
    QString text = co_await building;
    co_return text;
}

QCoro::Task<QString> ExportService::writeCsvFile(QString path, QString csvText)
{
    QByteArray bytes = csvText.toUtf8();
    // The UTF-16 text is scrubbed as soon as its UTF-8 bytes exist, so it does not stay alive
    // while the file is written.
    scrub(csvText);
    auto writing = QtConcurrent::run([path = std::move(path), bytes = std::move(bytes)]() mutable {
        const StackWipe::OnReturn wipeStack;
        QString error;
        const bool written = writePrivateFile(path, bytes, &error);
        scrub(bytes);
        // An empty string means success, so a failure that comes without a description is given
        // one to stay non-empty.
        return written ? QString() : (error.isEmpty() ? QStringLiteral("unknown error") : error);
    });
    const QString failure = co_await writing;
    co_return failure;
}

bool ExportService::writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The temporary file becomes the target: owner-only before any byte is
    // in it, whatever mode an older file at that path had.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        // cancelWriting discards the temporary file, so any file already at the path is left as it
        // was.
        file.cancelWriting();
        return false;
    }
    return true;
}
