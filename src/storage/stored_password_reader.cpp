#include "storage/stored_password_reader.h"

#include "common/app_error.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>

namespace {

enum Column { Id, Uuid, CategoryId, FirstText, IsDeleted = FirstText + StoredPassword::TextCount, CreatedAt, UpdatedAt };

// The value as Qt's SQLite driver hands it out: integers as qint64, reals
// as double, text as QString, blobs as QByteArray, NULL as an empty QVariant.
QVariant valueAt(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const void *bytes = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default:
        break;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
}

// Appends UTF-8 text at out as UTF-16 (as QString::fromUtf8 reads it) and
// returns the end. Never writes more units than there are bytes.
char16_t *appendUtf8(char16_t *out, const char *text, int length)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    int i = 0;
    while (i < length && bytes[i] < 0x80)
        ++i;
    if (i == length) { // ASCII, as encrypted texts, identifiers and times are
        for (int k = 0; k < length; ++k)
            out[k] = char16_t(bytes[k]);
        return out + length;
    }
    const QString decoded = QString::fromUtf8(text, length);
    std::copy(decoded.utf16(), decoded.utf16() + decoded.size(), out);
    return out + decoded.size();
}

class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(m_statement); } // also releases the read snapshot
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

namespace {

// One row of the statement in its lean form.
StoredPassword readRow(sqlite3_stmt *rows)
{
    StoredPassword row;
    row.id = sqlite3_column_int64(rows, Id);
    row.categoryId = valueAt(rows, CategoryId);
    row.isDeleted = valueAt(rows, IsDeleted);
    // The block's parts in their order, with their columns.
    static constexpr int partColumns[StoredPassword::StoredPartCount] = {
        FirstText, FirstText + 1, FirstText + 2, FirstText + 3, FirstText + 4, Uuid, CreatedAt, UpdatedAt};
    const char *texts[StoredPassword::StoredPartCount] = {};
    int lengths[StoredPassword::StoredPartCount] = {};
    qsizetype room = 0;
    for (int p = 0; p < StoredPassword::StoredPartCount; ++p) {
        const int column = partColumns[p];
        const int type = sqlite3_column_type(rows, column);
        if (type == SQLITE_NULL) {
            row.nullParts |= 1u << p;
        } else if (p >= StoredPassword::TextCount && type != SQLITE_TEXT) {
            row.otherValues[p - StoredPassword::TextCount] = valueAt(rows, column);
        } else { // the five texts are read as text whatever their type
            texts[p] = reinterpret_cast<const char *>(sqlite3_column_text(rows, column));
            lengths[p] = sqlite3_column_bytes(rows, column);
            room += lengths[p];
        }
    }
    row.block = QString(room, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(row.block.data());
    char16_t *out = start;
    for (int p = 0; p < StoredPassword::PartCount; ++p) {
        if (p < StoredPassword::StoredPartCount && texts[p] != nullptr)
            out = appendUtf8(out, texts[p], lengths[p]);
        row.ends[p] = int(out - start);
    }
    row.block.truncate(out - start);
    return row;
}

} // namespace

qsizetype readLivePasswords(sqlite3 *db, qsizetype batchSize,
                            const std::function<void(QList<StoredPassword> &&)> &handOver)
{
    if (!db)
        throw AppError(KnownFailure::DatabaseNotOpen, QStringLiteral("the database is not open"));
    // Named columns, so positions hold whatever the table's layout.
    Statement statement(db,
                        "SELECT id, uuid, category_id, site, username, password, notes, url, is_deleted, "
                        "created_at, updated_at FROM passwords WHERE is_deleted = 0");
    sqlite3_stmt *rows = statement.get();
    // Room for every row of a batch at once: growing a list of this size
    // step by step cost more than reading it. A row written in between only
    // makes the guess a little off.
    qsizetype expected = 0;
    {
        Statement counting(db, "SELECT count(*) FROM passwords WHERE is_deleted = 0");
        if (sqlite3_step(counting.get()) == SQLITE_ROW)
            expected = qsizetype(sqlite3_column_int64(counting.get(), 0));
    }
    const qsizetype perBatch = batchSize > 0 ? batchSize : std::max<qsizetype>(expected, 1);
    QList<StoredPassword> batch;
    batch.reserve(std::min(perBatch, expected));
    qsizetype total = 0;
    int step;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        batch.append(readRow(rows));
        ++total;
        if (batch.size() == perBatch) {
            handOver(std::move(batch));
            batch = QList<StoredPassword>();
            batch.reserve(std::min(perBatch, std::max<qsizetype>(expected - total, 1)));
        }
    }
    if (step != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
    if (!batch.isEmpty())
        handOver(std::move(batch));
    return total;
}

QList<StoredPassword> readLivePasswords(sqlite3 *db)
{
    QList<StoredPassword> list;
    readLivePasswords(db, 0, [&list](QList<StoredPassword> &&rows) {
        if (list.isEmpty())
            list = std::move(rows);
        else
            list.append(rows);
    });
    return list;
}
