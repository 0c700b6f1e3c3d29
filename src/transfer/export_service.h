#pragma once

#include "crypto/vault_key.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QCoroTask>

// Writes the whole vault, decrypted, to a CSV file of the user's choice.
// No state of its own; the screen that exports makes one.
class ExportService
{
public:
    static inline const QStringList header{QStringLiteral("site"),     QStringLiteral("url"),
                                           QStringLiteral("username"), QStringLiteral("password"),
                                           QStringLiteral("notes"),    QStringLiteral("category")};
    static inline const QString suggestedFileName = QStringLiteral("quarnel_vault_export.csv");

    // The header and one row per live entry in database order: its
    // decrypted site, url, user name, password and notes, and the decrypted
    // name of its category ("" without one or when the category is deleted).
    // A value that does not decrypt reads as the decryption fallback text.
    // Decryption runs off the calling thread. Throws AppError when the
    // database cannot be read.
    QCoro::Task<QString> createCsvExport(VaultKey key);

    // Writes the text to `path` as UTF-8 without a byte-order mark, as
    // writePrivateFile does, off the calling thread, and wipes the text.
    // Completes with the failure's description, empty when written.
    QCoro::Task<QString> writeCsvFile(QString path, QString csvText);

    // Replaces (or creates) the file at `path` with `bytes`, readable and
    // writable by the owner only, atomically: on failure the previous file
    // is untouched and nothing partial is left. Blocking.
    static bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error);
};
