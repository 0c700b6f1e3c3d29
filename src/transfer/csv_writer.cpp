/*
 * Turns rows of text into one CSV string. join calls field for each cell, so quoting is decided
 * cell by cell.
 */
#include "transfer/csv_writer.h"

namespace CsvWriter {

QString field(const QString &value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                             || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the value is wrapped: a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString join(const QList<QStringList> &rows)
{
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // CR LF goes before every row but the first, so none follows the last row.
        if (r > 0)
            text += QLatin1String("\r\n");
        const QStringList &row = rows.at(r);
        for (qsizetype f = 0; f < row.size(); ++f) {
            if (f > 0)
                text += QLatin1Char(',');
            text += field(row.at(f));
        }
    }
    return text;
}

} // namespace CsvWriter
