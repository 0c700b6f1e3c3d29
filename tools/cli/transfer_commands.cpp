/*
 * Implements CSV import and export. Both unlock the vault first and hand the key to the
 * application's transfer services. Import also passes the database helper and the current
 * translations to CsvImportService; export builds the CSV text and then writes it. Results are
 * reported on standard error, or, for import, as a JSON object on standard output.
 */
#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"

#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "transfer/export_service.h"
#include "transfer/import_service.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Commands {

// The import screen's service, with the file named on the command line.
QCoro::Task<void> importFile(const CommandLine &line)
{
    const QString path = line.positional().first();
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;

    AppLocalizations *texts = AppLocalizations::of();
    CsvImportService importer(DatabaseHelper::instance());
    auto importing = importer.importPasswordsFromCsv(path, key, texts);
    const ImportResult result = co_await importing;

    if (line.isSet(QStringLiteral("json"))) {
        TerminalOutput::printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("total_rows"), result.totalRows},
            {QStringLiteral("imported"), result.importedCount},
            {QStringLiteral("duplicates"), result.duplicateCount},
            {QStringLiteral("errors"), QJsonArray::fromStringList(result.errors)},
        }));
    } else {
        TerminalOutput::printMessage(texts->importSuccessSummary(result.importedCount, result.totalRows));
        // Duplicates are rows that were skipped, reported only when there are any; the JSON form
        // always carries the count, even zero.
        if (result.duplicateCount > 0)
            TerminalOutput::printMessage(texts->importDuplicatesSkipped(result.duplicateCount));
        // Per-row error texts go to standard error one per line, and a run that stored at least
        // one row still exits with success.
        for (const QString &error : result.errors)
            TerminalOutput::printMessage(error);
    }
    // Nothing stored and something wrong (an unreadable file, say): a
    // failure, its texts already printed.
    if (!result.errors.isEmpty() && result.importedCount == 0)
        throw CliFailure(ExitCode::failure, QString());
}

// The export screen's CSV, written to a new file only: an existing file is
// never replaced (there is no dialog here to confirm it).
QCoro::Task<void> exportFile(const CommandLine &line)
{
    const AppLocalizations *texts = AppLocalizations::of();
    const QString path = line.positional().first();
    // A dangling symbolic link makes exists false but isSymLink true, so it is refused as well
    // rather than written through.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw CliFailure(ExitCode::failure, texts->cliFileExists(path));

    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;

    ExportService exporter;
    QString failure;
    // Failures arrive two ways: writeCsvFile returns a message as text, while thrown errors are
    // turned into text, so both end in the same error report.
    try {
        auto building = exporter.createCsvExport(key);
        QString csv = co_await building;
        auto writing = exporter.writeCsvFile(path, std::move(csv));
        failure = co_await writing;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!failure.isEmpty())
        throw CliFailure(ExitCode::failure, texts->exportErrorMessage(failure));
    TerminalOutput::printMessage(texts->exportSuccessMessage());
}

} // namespace Commands
