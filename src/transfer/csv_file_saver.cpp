/*
 * Asks for a save path, then hands the text to ExportService to write it. The text is wiped here
 * on every path where it does not reach the writer.
 */
#include "transfer/csv_file_saver.h"

#include "app/file_dialogs.h"
#include "common/diagnostics.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "transfer/export_service.h"

#include <optional>

namespace CsvFileSaver {

QCoro::Task<bool> saveDialog(QString csvText)
{
    std::optional<QString> path;
    try {
        auto asking = FileDialogs::askSaveFilePath(AppLocalizations::of()->exportSaveDialogTitle(),
                                                   ExportService::suggestedFileName, QStringLiteral("CSV (*.csv)"));
        path = co_await asking;
    } catch (...) {
        wipeText(csvText);
        throw;
    }
    if (!path) {
        wipeText(csvText);
        co_return false;
    }
    ExportService exporter;
    auto writing = exporter.writeCsvFile(*path, std::move(csvText));
    const QString failure = co_await writing;
    // An empty string from writeCsvFile means the file was written; anything else is its error
    // text.
    if (!failure.isEmpty()) {
        writeDiagnosticLine(QStringLiteral("Error al escribir el archivo: ") + failure);
        co_return false;
    }
    co_return true;
}

} // namespace CsvFileSaver
