#pragma once

#include <QString>
#include <QCoroTask>

// The save dialog of the export: asks for a path with the program's shared
// file dialog (suggested name, .csv filter) and writes the text there with
// ExportService. False when the user cancelled, or when writing failed (one
// diagnostic line "Error al escribir el archivo: " + the error). Throws
// AppError when the dialog cannot open. The text is wiped in every case.
namespace CsvFileSaver {

QCoro::Task<bool> saveDialog(QString csvText);

} // namespace CsvFileSaver
