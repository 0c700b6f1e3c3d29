#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The rows of an import file, read and checked without touching the vault:
// a pure function of the file's bytes, so that it can run on a worker thread
// and be tested on its own. CsvImportService stores what it says.
struct ImportRow
{
    enum class Kind {
        Store,        // a new entry
        SkipFormat,   // too short for a required column, or broken quoting
        SkipEmpty,    // site, user name and password all empty
        SkipNotLogin, // a note, card, identity... of another manager
    };
    Kind kind = Kind::Store;
    int rowNumber = 0; // among the non-blank rows, the header being 1
    QString site;      // empty: the caller's default site name
    QString username;
    QString password;
    QString url;
    QString notes;
    QString category;  // the name to file it under; empty: none
    bool hasCategory = false;
    QString itemType;  // SkipNotLogin: the kind as the file names it
};

struct ImportPlan
{
    enum class Outcome {
        Rows,                 // `rows` holds one entry per data row
        CompletelyEmpty,      // nothing but white space
        HeaderOnly,           // fewer than two non-blank rows
        MissingColumns,       // no site, user name or password column
        Failed,               // not readable as UTF-8 text: see `failure`
    };
    // Why the file is not text. A code, not words: planning runs off the UI
    // thread, and the caller words it in the user's language.
    enum class Failure { None, NotUtf8, NullBytes };
    Outcome outcome = Outcome::Rows;
    Failure failure = Failure::None;
    int totalRows = 0;
    QString formatName; // the recognised export format; empty for others
    QList<ImportRow> rows;
};

namespace ImportPlanner {

ImportPlan plan(const QByteArray &bytes);

// Removes leading and trailing Unicode white space and U+FEFF.
QString trimmed(const QString &text);

// A value as a hand-written file means it: trimmed, and without one pair of
// enclosing quotation marks (the rest is not trimmed again).
QString cleanCsvField(const QString &value);

} // namespace ImportPlanner
