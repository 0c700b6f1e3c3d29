#pragma once

#include "crypto/vault_key.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <functional>
#include <optional>

class AppLocalizations;
class DatabaseHelper;

// The outcome of one import run.
struct ImportResult
{
    int totalRows = 0;     // non-blank rows after the header
    int importedCount = 0; // rows stored as new entries
    int duplicateCount = 0; // rows equal to an entry already in the vault (or earlier in the file), not stored
    QStringList errors;    // one localized text per problem, in order
};

// Adds the rows of a CSV file (hand-written, or exported by another password
// manager) to the vault as new entries, creating the categories it names.
// Reading and checking the file runs on the thread pool, encryption and
// inserts on the database thread; rows are stored one by one, without a
// surrounding transaction, so a failure keeps what was stored before it.
class CsvImportService
{
public:
    // Completes with the chosen file's path, or nothing when cancelled.
    using FilePicker = std::function<QCoro::Task<std::optional<QString>>()>;
    // Called on the caller's thread after each data row: rows done, total.
    using Progress = std::function<void(int done, int total)>;

    explicit CsvImportService(DatabaseHelper &database, FilePicker picker = {});

    QCoro::Task<std::optional<QString>> pickCsvFile();

    // Never throws: every failure becomes a text in `errors`. Runs to its end
    // once started; `progress` is not called after its owner has gone only if
    // the owner stops caring (it must stay callable).
    QCoro::Task<ImportResult> importPasswordsFromCsv(QString filePath, VaultKey key, AppLocalizations *texts,
                                                     Progress progress = {});

private:
    DatabaseHelper &m_database;
    FilePicker m_picker;
};
