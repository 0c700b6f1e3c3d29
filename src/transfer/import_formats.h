#pragma once

#include "transfer/csv_reader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the importer knows about header names and about the export files of
// other password managers. Header names here are cleaned and lowercased.
namespace ImportFormats {

enum class Field { Site, Username, Password, Url, Notes, Category };

// The accepted header names of each field, searched in this order. The first
// names of each list are the hand-written file's names; the later ones come
// from other managers' exports.
const QList<QStringList> &aliases(); // indexed by Field
const QStringList &aliasesOf(Field field);

// A known export format, recognised by its header.
struct KnownFormat
{
    QString name;
    // Header names that must all be present.
    QStringList signature;
    // Exactly this header, in this order (instead of `signature`).
    bool exactHeader = false;
    CsvReader::Escapes escapes = CsvReader::Escapes::DoubledQuote;
    // Values are taken as the file has them (no trimming, no removal of
    // enclosing quotes): machine-written files mean every character.
    bool verbatimValues = true;
    // No site column: the site is the host of the URL.
    bool siteFromUrlHost = false;
    // The first piece of a category path is the tree's root: dropped.
    bool categoryPathHasRoot = false;
    // Rows of other kinds than logins: the column and the values of logins
    // (an empty value counts as a login when `emptyTypeIsLogin`).
    QString typeColumn;
    QStringList loginTypes;
    bool emptyTypeIsLogin = false;
    // A row whose url equals this is a note, not a login (LastPass).
    QString noteUrl;
    // Taken as the user name when the user name is empty; otherwise kept in
    // the notes.
    QString usernameFallbackColumn;
    // Columns the vault has no field for: non-empty values are added to the
    // notes as "<header>: <value>" lines, in this order.
    QStringList notesColumns;
    // Columns holding a one-time-code key (Base32 or an otpauth://totp/
    // URI): the first becomes the notes' key line; values that are no such
    // key, or a second different key, are kept as "<header>: <value>" lines.
    QStringList otpColumns;
    // One record per entry of title, label/value pairs and a final note
    // (Enpass): fields are found by label, not by column.
    bool labelValuePairs = false;
};

const QList<KnownFormat> &knownFormats();

// The first known format whose header test the cleaned, lowercased header
// passes; nothing for a hand-written or unknown file.
const KnownFormat *detect(const QStringList &header);

// The column of a field: the first accepted name that equals a header cell,
// and among equal cells the leftmost; -1 when none occurs.
int findIndex(const QStringList &header, Field field);

} // namespace ImportFormats
