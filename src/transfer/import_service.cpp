/*
 * Reads and plans the file on the thread pool, then turns every planned row into an error text, a
 * duplicate count or a stored entry. Existing categories and entries are decrypted once, up front,
 * into lookup tables. Rows then go in trips of rowsPerTrip: categories are found or created row by
 * row, the trip's new entries are stored one by one, and the trip's results become texts in row
 * order before the progress callback runs. An exception ends the run with one generic text,
 * keeping what earlier trips counted.
 */
#include "transfer/import_service.h"

#include "common/app_error.h"
#include "common/error_text.h"
#include "crypto/crypto_service.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "storage/vault_records.h"
#include "transfer/import_plan.h"
#include "transfer/known_entries.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <QCoroFuture>

namespace {

// Rows handed to the database thread at a time. Each is still stored on its
// own (its own insert and commit); batching saves a thread round trip per row
// and sets how often the row counter moves.
constexpr int rowsPerTrip = 100;

struct ReadOutcome
{
    ImportPlan plan;
    QString readError; // the file could not be read
};

ReadOutcome readAndPlan(const QString &path)
{
    const StackWipe::OnReturn wipeStack; // the file's passwords passed through here
    ReadOutcome outcome;
    QFile file(path);
    // On either failure the plan is left default; the caller looks at readError before the plan.
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.readError = QStringLiteral("Exception: ") + file.errorString();
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    // readAll alone cannot tell a read failure from an empty file, so the device error is checked
    // as well.
    if (file.error() != QFileDevice::NoError) {
        outcome.readError = QStringLiteral("Exception: ") + file.errorString();
        return outcome;
    }
    outcome.plan = ImportPlanner::plan(bytes);
    return outcome;
}

// Lowercased decrypted name -> id, built once per import.
QHash<QString, qint64> categoryTable(const QList<CategoryRecord> &categories, const VaultKey &key)
{
    const StackWipe::OnReturn wipeStack;
    QHash<QString, qint64> table;
    for (const CategoryRecord &category : categories) {
        const QString name = CryptoService::decryptNow(category.value(RecordFields::name).toString(), key);
        // Keys are lowercased so "Work" and "work" share one id; if two stored names differ only
        // in case, the later one in the list wins, as insert replaces.
        table.insert(name.toLower(), category.value(RecordFields::id).toLongLong());
    }
    return table;
}

} // namespace

CsvImportService::CsvImportService(DatabaseHelper &database, FilePicker picker)
    : m_database(database), m_picker(std::move(picker))
{
}

QCoro::Task<std::optional<QString>> CsvImportService::pickCsvFile()
{
    // Without a picker the call completes as if the user had cancelled.
    if (!m_picker)
        co_return std::nullopt;
    auto picking = m_picker();
    co_return co_await picking;
}

QCoro::Task<ImportResult> CsvImportService::importPasswordsFromCsv(QString filePath, VaultKey key,
                                                                   AppLocalizations *catalogue, Progress progress)
{
    // The catalogue may be replaced while the import runs; then the current
    // one speaks instead.
    QPointer<AppLocalizations> chosen(catalogue);
    // The QPointer is checked on each call, so a catalogue deleted mid-run falls back to the
    // current one.
    auto texts = [&chosen]() { return chosen ? chosen.data() : AppLocalizations::of(); };

    ImportResult result;
    try {
        auto reading = QtConcurrent::run(readAndPlan, filePath);
        ReadOutcome read = co_await reading;
        if (!read.readError.isEmpty()) {
            result.errors.append(texts()->importErrorGeneric(read.readError));
            co_return result;
        }
        ImportPlan &plan = read.plan;
        switch (plan.outcome) {
        case ImportPlan::Outcome::NotText: {
            result.errors.append(texts()->importErrorNotText());
            co_return result;
        }
        case ImportPlan::Outcome::CompletelyEmpty:
            result.errors.append(texts()->importErrorCsvCompletelyEmpty());
            co_return result;
        case ImportPlan::Outcome::HeaderOnly:
            result.errors.append(texts()->importErrorCsvEmptyOrHeaderOnly());
            co_return result;
        case ImportPlan::Outcome::MissingColumns:
            // The only early outcome that reports totalRows, so the count of rows read still
            // reaches the screen.
            result.totalRows = plan.totalRows;
            result.errors.append(texts()->importErrorMissingRequiredColumns());
            co_return result;
        case ImportPlan::Outcome::Rows:
            break;
        }
        result.totalRows = plan.totalRows;

        QHash<QString, qint64> categories;
        {
            auto listing = m_database.getAllCategories();
            QList<CategoryRecord> stored = co_await listing;
            // Decryption of every stored name runs on the thread pool, not the caller's thread.
            auto decrypting = QtConcurrent::run(categoryTable, std::move(stored), key);
            categories = co_await decrypting;
        }
        // Importing the same file again stores nothing twice.
        KnownEntries known;
        {
            auto listing = m_database.getAllPasswords();
            QList<PasswordRecord> stored = co_await listing;
            auto decrypting = QtConcurrent::run(KnownEntries::fromStored, std::move(stored), key);
            known = co_await decrypting;
        }

        const QString defaultSite = texts()->importDefaultSiteName();
        const int total = int(plan.rows.size());
        // With 250 rows the trips are [0,100), [100,200) and [200,250), and progress reports 100,
        // 200 and 250.
        for (int first = 0; first < total; first += rowsPerTrip) {
            const int end = std::min(total, first + rowsPerTrip);
            // Categories first, in row order, so that each entry below can
            // name its own; a failed creation is retried by a later row.
            QList<bool> categoryFailed(end - first, false);
            QList<PasswordRecord> entries;
            for (int index = first; index < end; ++index) {
                ImportRow &row = plan.rows[index];
                if (row.kind != ImportRow::Kind::Store)
                    continue;
                // The default site is applied before the duplicate check, so blank-site rows
                // compare against entries stored under that default name.
                if (row.site.isEmpty())
                    row.site = defaultSite;
                // checkAndAdd also records the row, so a later identical row in the same file
                // counts as a duplicate too.
                if (known.checkAndAdd(row.site, row.username, row.password, row.url)) {
                    row.kind = ImportRow::Kind::Duplicate;
                    continue;
                }
                QVariant categoryId;
                if (row.hasCategory) {
                    const QString lookup = row.category.toLower();
                    const auto found = categories.constFind(lookup);
                    if (found != categories.cend()) {
                        categoryId = *found;
                    } else {
                        // If creation throws, created stays empty: the entry is still stored
                        // without a category, and the name stays out of the table so a later row
                        // tries again.
                        std::optional<qint64> created;
                        try {
                            auto adding = m_database.addCategory(row.category, key);
                            created = co_await adding;
                        } catch (...) {
                            categoryFailed[index - first] = true;
                        }
                        if (created) {
                            categories.insert(lookup, *created);
                            categoryId = *created;
                        }
                    }
                }
                entries.append(PasswordRecord{
                    {RecordFields::site, row.site},
                    {RecordFields::username, row.username},
                    {RecordFields::password, row.password},
                    {RecordFields::url, row.url},
                    {RecordFields::notes, row.notes},
                    {RecordFields::categoryId, categoryId},
                });
            }

            // One outcome per appended entry, in the same order; the next loop pairs them with
            // Store rows through `next`.
            QList<DatabaseHelper::AddOutcome> outcomes;
            if (!entries.isEmpty()) {
                auto adding = m_database.addPasswordsOneByOne(std::move(entries), key);
                outcomes = co_await adding;
            }

            // The texts in row order, as if each row had been done alone.
            qsizetype next = 0;
            for (int index = first; index < end; ++index) {
                ImportRow &row = plan.rows[index];
                switch (row.kind) {
                case ImportRow::Kind::SkipFormat:
                    result.errors.append(texts()->importErrorRowSkippedFormat(row.rowNumber));
                    break;
                case ImportRow::Kind::SkipEmpty:
                    result.errors.append(texts()->importErrorRowSkippedEmpty(row.rowNumber));
                    break;
                case ImportRow::Kind::SkipNotLogin:
                    result.errors.append(texts()->importErrorRowSkippedNotLogin(row.rowNumber, row.itemType));
                    break;
                case ImportRow::Kind::Duplicate:
                    ++result.duplicateCount;
                    break;
                case ImportRow::Kind::Store: {
                    // The category error is reported before the entry's own result, since the
                    // entry is stored anyway without a category.
                    if (categoryFailed.at(index - first))
                        result.errors.append(texts()->importErrorCannotCreateCategory(row.rowNumber, row.category));
                    // next advances only on Store rows, as only those were appended to entries.
                    const DatabaseHelper::AddOutcome &outcome = outcomes.at(next++);
                    if (!outcome.failure)
                        ++result.importedCount;
                    else
                        result.errors.append(texts()->importErrorRowDbSave(row.rowNumber, errorText(outcome.failure)));
                    break;
                }
                }
                // After this the row is never read again, so resetting it to a default row is
                // harmless.
                row = ImportRow(); // the plain texts go as soon as they are stored
            }
            // Called once per trip, after that trip's texts are appended, not once per row.
            if (progress)
                progress(end, total);
        }
    } catch (...) {
        // A throw part-way keeps the counts and texts already added by earlier trips.
        result.errors.append(texts()->importErrorGeneric(errorText(std::current_exception())));
    }
    co_return result;
}
