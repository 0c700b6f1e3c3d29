/*
 * Opens the program's shared file dialog with no starting path and a .csv filter, and passes on
 * its result unchanged.
 */
#include "transfer/csv_file_picker.h"

#include "app/file_dialogs.h"

namespace CsvFilePicker {

QCoro::Task<std::optional<QString>> openDialog()
{
    auto asking = FileDialogs::askOpenFilePath(QString(), QStringLiteral("CSV (*.csv)"));
    co_return co_await asking;
}

} // namespace CsvFilePicker
