#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The export's CSV dialect: fields separated by ",", rows by CR LF with no
// line break after the last; a field is quoted only when it holds a comma,
// a quotation mark, a CR or an LF, with inner quotation marks doubled.
// Nothing is trimmed.
namespace CsvWriter {
QString field(const QString &value);
QString join(const QList<QStringList> &rows);
} // namespace CsvWriter
