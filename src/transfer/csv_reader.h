#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A forgiving CSV reader for files written by other programs and by hand.
// Records end at LF (the caller turns CR LF into LF first; a lone CR is an
// ordinary character). A field that begins with a double quotation mark runs
// to its closing quote and may hold separators and line breaks; two quotes
// inside it stand for one. Every value is text.
//
// Malformed quoting never fails the read:
// - a quote inside an unquoted field is an ordinary character;
// - text after a closing quote, up to the next separator or line end, is
//   appended to the field as it is;
// - a quoted field that is never closed does not swallow the rest of the
//   file: its opening quote is taken as an ordinary character, the field
//   ends at the next separator or line end, and the record is marked
//   `unterminatedQuote` so that the caller can refuse it as a whole.
struct CsvRecord
{
    QStringList fields;
    bool unterminatedQuote = false;
};

namespace CsvReader {

enum class Escapes {
    // RFC 4180: "" inside a quoted field.
    DoubledQuote,
    // Also \" and \\ inside a quoted field (KeePass's CSV); any other
    // backslash is an ordinary character.
    Backslash,
};

// ";" when the first line (the text before the first LF) holds strictly more
// semicolons than commas, otherwise ",".
QChar chooseSeparator(QStringView text);

// Every record of the text, in order; an empty text gives none. A final LF
// does not start another record.
QList<CsvRecord> parse(QStringView text, QChar separator, Escapes escapes = Escapes::DoubledQuote);

} // namespace CsvReader
