#pragma once

#include <QString>
#include <QCoroTask>
#include <optional>

// The open dialog of the import: the program's shared file dialog (a full
// path can be typed), filtered on .csv, single selection, no title of its own.
namespace CsvFilePicker {

QCoro::Task<std::optional<QString>> openDialog();

} // namespace CsvFilePicker
