/*
 * Turns the bytes of an import file into a plan of rows. plan decodes the bytes, folds line ends,
 * chooses the separator, parses with CsvReader and drops blank records. It then cleans the header
 * and asks ImportFormats which known format it is. A format may ask for a re-parse with other
 * escapes, or send rows through enpassRow's label/value reading. Otherwise it tunes the column
 * path: type filtering, note URLs, the user-name fallback, extra columns moved into the notes, and
 * one-time-code keys gathered by OtpCollector. Each data record becomes one ImportRow, either
 * filled or marked with why it is skipped.
 */
#include "transfer/import_plan.h"

#include "transfer/csv_reader.h"
#include "transfer/import_formats.h"
#include "transfer/text_encoding.h"

#include "otp/otp_notes.h"
#include "otp/otp_secret_input.h"
#include "otp/otpauth_uri.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <optional>

using ImportFormats::Field;
using ImportFormats::KnownFormat;

namespace ImportPlanner {

namespace {

bool isTrimmed(QChar c)
{
    // U+FEFF is trimmed like whitespace, so a stray one at either end of a cell is removed.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

bool isBlank(const CsvRecord &record)
{
    // A record is blank when every field trims to empty, which includes a record with no fields.
    return std::all_of(record.fields.cbegin(), record.fields.cend(),
                       [](const QString &field) { return trimmed(field).isEmpty(); });
}

QList<CsvRecord> nonBlankRecords(QStringView text, QChar separator, CsvReader::Escapes escapes)
{
    QList<CsvRecord> records = CsvReader::parse(text, separator, escapes);
    // Blank lines anywhere are dropped, including between the header and the data, before the
    // header is taken as the first record.
    records.removeIf(isBlank);
    return records;
}

// Category path -> the name to file under: the last piece after "/" or "\".
// With a root (KeePassXC's "Root/Mail"), a path of the root alone means none.
std::optional<QString> categoryName(const QString &value, bool pathHasRoot)
{
    if (value.isEmpty())
        return std::nullopt;
    const QString path = trimmed(value);
    const QList<QStringView> pieces = QStringView(path).split(QRegularExpression(QStringLiteral("[/\\\\]")));
    // With a root, Root alone gives none and Root/Mail gives Mail; without one, a single piece
    // such as Mail\Work's last piece Work is the name.
    if (pathHasRoot && pieces.size() < 2)
        return std::nullopt;
    return pieces.last().toString();
}

// A row of a known export: every value as the file has it; other files get
// the hand-written rules.
struct RowReader
{
    const CsvRecord &record;
    const KnownFormat *format;

    bool has(int column) const { return column >= 0 && column < record.fields.size(); }
    QString value(int column) const
    {
        if (!has(column))
            return QString();
        const QString &raw = record.fields.at(column);
        // Known formats with verbatimValues keep the cell exactly as read. Hand-written or unknown
        // files get trimming and the removal of one pair of enclosing quotes.
        return format && format->verbatimValues ? raw : cleanCsvField(raw);
    }
};

QString joinNotes(const QString &notes, const QStringList &lines)
{
    if (lines.isEmpty())
        return notes;
    const QString extra = lines.join(QLatin1Char('\n'));
    return notes.isEmpty() ? extra : notes + QLatin1Char('\n') + extra;
}

// One-time-code keys of another manager's export. The first that is a key
// becomes the notes' key line (a bare key gets a URI naming the site and
// user); anything else is kept as a "<label>: <value>" line, so nothing is
// lost. A key equal to the one taken is dropped (Dashlane gives both forms).
class OtpCollector
{
public:
    // Starts from whatever key OtpNotes finds in the existing notes, so a column key is compared
    // against that key too.
    explicit OtpCollector(const QString &notes)
        : m_taken(OtpNotes::parameters(notes))
    {
    }

    void add(const QString &label, const QString &value, const ImportRow &row, QStringList &extra)
    {
        if (trimmed(value).isEmpty())
            return;
        // A value that uriLine cannot turn into a line, or whose line does not parse as otpauth
        // parameters, is kept as it is under its label.
        const std::optional<QString> line = OtpSecretInput::uriLine(value, row.site, row.username);
        const std::optional<OtpParameters> parameters =
            line ? OtpauthUri::parse(*line) : std::optional<OtpParameters>();
        if (!parameters) {
            extra.append(label + QStringLiteral(": ") + value);
            return;
        }
        if (m_taken) {
            // Only secrets are compared: a later key with the same secret is dropped, and a
            // different one is kept as a line.
            if (m_taken->secret != parameters->secret)
                extra.append(label + QStringLiteral(": ") + value);
            return;
        }
        m_taken = parameters;
        m_line = *line;
    }

    // The notes with the collected lines and, last, the key line.
    QString notes(const QString &notes, QStringList extra) const
    {
        if (!m_line.isEmpty())
            extra.append(m_line);
        return joinNotes(notes, extra);
    }

private:
    std::optional<OtpParameters> m_taken;
    QString m_line;
};

QString hostOf(const QString &url)
{
    return QUrl(url.trimmed()).host();
}

// Enpass: title, then label/value pairs, then the note when the count of
// cells after the title is odd.
ImportRow enpassRow(const CsvRecord &record, int rowNumber)
{
    ImportRow row;
    row.rowNumber = rowNumber;
    const QStringList &cells = record.fields;
    row.site = cells.value(0);
    const qsizetype rest = cells.size() - 1;
    // pairEnd is one past the last cell of a full pair. With a title plus five cells, rest is 5,
    // pairEnd is 5 and cell 5 is the note; with four cells, pairEnd is also 5 and there is no
    // note.
    const qsizetype pairEnd = 1 + (rest / 2) * 2;
    if (rest % 2 == 1)
        row.notes = cells.last();
    bool hasUsername = false;
    QString email;
    bool hasPassword = false;
    bool hasUrl = false;
    QStringList extra;
    QList<std::pair<QString, QString>> otpValues;
    for (qsizetype i = 1; i + 1 < pairEnd; i += 2) {
        const QString &label = cells.at(i);
        const QString &value = cells.at(i + 1);
        const QString key = trimmed(label).toLower();
        // The first matching label wins for user name, password and URL; repeats of those labels
        // fall through to the extra lines when their values are non-empty.
        if (!hasUsername && (key == u"username" || key == u"login" || key == u"user")) {
            row.username = value;
            hasUsername = true;
        } else if (email.isEmpty() && key == u"email" && !value.isEmpty()) {
            email = value;
        } else if (!hasPassword && key == u"password") {
            row.password = value;
            hasPassword = true;
        } else if (!hasUrl && (key == u"url" || key == u"website" || key == u"web site")) {
            row.url = value;
            hasUrl = true;
        } else if (key == u"totp") {
            otpValues.append({trimmed(label), value});
        } else if (!value.isEmpty()) {
            extra.append(trimmed(label) + QStringLiteral(": ") + value);
        }
    }
    if (row.username.isEmpty() && !email.isEmpty())
        row.username = email;
    else if (!email.isEmpty())
        extra.prepend(QStringLiteral("Email: ") + email);
    // With no user name, password or URL, the record is not a login. It is reported as other when
    // it has any pair and as note when it has only a title, and its title and notes are cleared.
    if (row.username.isEmpty() && row.password.isEmpty() && row.url.isEmpty()) {
        row.kind = ImportRow::Kind::SkipNotLogin;
        row.itemType = pairEnd > 1 ? QStringLiteral("other") : QStringLiteral("note");
        row.site.clear();
        row.notes.clear();
        return row;
    }
    OtpCollector otp(row.notes);
    for (const auto &[label, value] : otpValues)
        otp.add(label, value, row, extra);
    row.notes = otp.notes(row.notes, extra);
    return row;
}

ImportRow skipped(int rowNumber, ImportRow::Kind kind, const QString &itemType = QString())
{
    ImportRow row;
    row.rowNumber = rowNumber;
    row.kind = kind;
    row.itemType = itemType;
    return row;
}

} // namespace

QString trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString cleanCsvField(const QString &value)
{
    QString text = trimmed(value);
    // Drops one pair of enclosing quotes after trimming: a cell of  "Mail"  becomes Mail, while a
    // lone quote is kept.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

ImportPlan plan(const QByteArray &bytes)
{
    ImportPlan result;

    std::optional<QString> decoded = TextEncoding::decodeUnlabelled(bytes);
    // A NUL is never in a CSV file: a binary file, or UTF-16 without its mark.
    if (!decoded || decoded->contains(QChar(u'\0'))) {
        result.outcome = ImportPlan::Outcome::NotText;
        return result;
    }
    QString text = std::move(*decoded);
    // A file of whitespace alone is reported apart from one that has a header but no rows.
    if (trimmed(text).isEmpty()) {
        result.outcome = ImportPlan::Outcome::CompletelyEmpty;
        return result;
    }
    // Folding CR LF before choosing the separator and parsing keeps CR out of the last cell of
    // each line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QChar separator = CsvReader::chooseSeparator(text);

    QList<CsvRecord> records = nonBlankRecords(text, separator, CsvReader::Escapes::DoubledQuote);
    if (records.size() < 2) {
        result.outcome = ImportPlan::Outcome::HeaderOnly;
        return result;
    }

    // Header cells are cleaned of quotes and spaces, then lowercased for matching. asWritten keeps
    // the cleaned spelling with its case, for use as labels in the notes.
    auto cleanHeader = [](const QList<CsvRecord> &rows, QStringList *asWritten) {
        QStringList header;
        for (const QString &cell : rows.first().fields) {
            const QString clean = trimmed(cleanCsvField(cell));
            if (asWritten)
                asWritten->append(clean);
            header.append(clean.toLower());
        }
        return header;
    };
    QStringList header = cleanHeader(records, nullptr);
    const KnownFormat *format = ImportFormats::detect(header);
    // Other escapes can move where fields and records break, so the whole text is parsed again and
    // the header is taken again from the new records.
    if (format && format->escapes != CsvReader::Escapes::DoubledQuote) {
        records = nonBlankRecords(text, separator, format->escapes);
        if (records.size() < 2) {
            result.outcome = ImportPlan::Outcome::HeaderOnly;
            return result;
        }
    }
    text.clear(); // the records hold their own copies; free the file's text early
    QStringList headerAsWritten;
    header = cleanHeader(records, &headerAsWritten);
    result.formatName = format ? format->name : QString();
    // Counts the data records left after blank ones are dropped.
    result.totalRows = int(records.size() - 1);

    if (format && format->labelValuePairs) {
        result.rows.reserve(records.size() - 1);
        for (qsizetype i = 1; i < records.size(); ++i) {
            // The header is row 1 and rows count only non-blank records, so after removed blank
            // lines a row number can differ from the file's line number.
            const int rowNumber = int(i + 1);
            if (records.at(i).unterminatedQuote)
                result.rows.append(skipped(rowNumber, ImportRow::Kind::SkipFormat));
            else
                result.rows.append(enpassRow(records.at(i), rowNumber));
        }
        return result;
    }

    const int siteColumn = ImportFormats::findIndex(header, Field::Site);
    const int usernameColumn = ImportFormats::findIndex(header, Field::Username);
    const int passwordColumn = ImportFormats::findIndex(header, Field::Password);
    const int urlColumn = ImportFormats::findIndex(header, Field::Url);
    const int notesColumn = ImportFormats::findIndex(header, Field::Notes);
    const int categoryColumn = ImportFormats::findIndex(header, Field::Category);
    const bool siteFromUrl = format && format->siteFromUrlHost;
    const int siteSource = siteFromUrl ? urlColumn : siteColumn;
    // The site source, user name and password must each be found in the header; otherwise no row
    // is planned.
    if (siteSource < 0 || usernameColumn < 0 || passwordColumn < 0) {
        result.outcome = ImportPlan::Outcome::MissingColumns;
        return result;
    }
    const int typeColumn = format && !format->typeColumn.isEmpty() ? int(header.indexOf(format->typeColumn)) : -1;
    const int fallbackColumn =
        format && !format->usernameFallbackColumn.isEmpty() ? int(header.indexOf(format->usernameFallbackColumn)) : -1;
    QList<int> extraColumns;
    QList<int> otpColumns;
    if (format) {
        for (const QString &name : format->notesColumns) {
            const qsizetype column = header.indexOf(name);
            if (column >= 0)
                extraColumns.append(int(column));
        }
        for (const QString &name : format->otpColumns) {
            const qsizetype column = header.indexOf(name);
            if (column >= 0)
                otpColumns.append(int(column));
        }
    }
    // The widest required column: a record that does not reach it is skipped as malformed. With
    // required columns 0, 2 and 3, a record of three fields is skipped.
    const int lastRequired = std::max({siteSource, usernameColumn, passwordColumn});

    result.rows.reserve(records.size() - 1);
    for (qsizetype i = 1; i < records.size(); ++i) {
        const int rowNumber = int(i + 1);
        const CsvRecord &record = records.at(i);
        if (record.unterminatedQuote || record.fields.size() <= lastRequired) {
            result.rows.append(skipped(rowNumber, ImportRow::Kind::SkipFormat));
            continue;
        }
        const RowReader cells{record, format};

        if (typeColumn >= 0) {
            // The type is read from the raw cell whatever verbatimValues says, then trimmed and
            // compared lowercased with loginTypes.
            const QString type = trimmed(cells.record.fields.value(typeColumn));
            const bool login = format->loginTypes.contains(type.toLower())
                               || (type.isEmpty() && (format->emptyTypeIsLogin || !cells.has(typeColumn)));
            if (!login) {
                result.rows.append(skipped(rowNumber, ImportRow::Kind::SkipNotLogin, type));
                continue;
            }
        }

        ImportRow row;
        row.rowNumber = rowNumber;
        row.url = cells.value(urlColumn);
        if (format && !format->noteUrl.isEmpty() && trimmed(row.url) == format->noteUrl) {
            result.rows.append(skipped(rowNumber, ImportRow::Kind::SkipNotLogin, QStringLiteral("note")));
            continue;
        }
        row.site = siteFromUrl ? hostOf(row.url) : cells.value(siteColumn);
        row.username = cells.value(usernameColumn);
        row.password = cells.value(passwordColumn);
        row.notes = cells.value(notesColumn);

        QStringList extra;
        // An empty user name takes the fallback value. A different non-empty value is kept as a
        // line under its header as written, and an equal one is dropped.
        if (fallbackColumn >= 0) {
            const QString alternative = cells.value(fallbackColumn);
            if (row.username.isEmpty())
                row.username = alternative;
            else if (!alternative.isEmpty() && alternative != row.username)
                extra.append(headerAsWritten.at(fallbackColumn) + QStringLiteral(": ") + alternative);
        }
        // This check runs after the fallback, so a row whose only value is in the fallback column
        // still counts as filled.
        if (row.site.isEmpty() && row.username.isEmpty() && row.password.isEmpty()) {
            result.rows.append(skipped(rowNumber, ImportRow::Kind::SkipEmpty));
            continue;
        }
        // Extra columns follow any fallback line, in the format's notesColumns order. Values of
        // spaces only are skipped, and the others are kept as read.
        for (int column : extraColumns) {
            const QString value = cells.value(column);
            if (!trimmed(value).isEmpty())
                extra.append(headerAsWritten.at(column) + QStringLiteral(": ") + value);
        }
        OtpCollector otp(row.notes);
        for (int column : otpColumns)
            otp.add(headerAsWritten.at(column), cells.value(column), row, extra);
        row.notes = otp.notes(row.notes, extra);

        const std::optional<QString> category =
            categoryName(cells.value(categoryColumn), format && format->categoryPathHasRoot);
        row.hasCategory = category.has_value();
        row.category = category.value_or(QString());
        result.rows.append(std::move(row));
    }
    return result;
}

} // namespace ImportPlanner
