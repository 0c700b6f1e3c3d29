#include "storage/stored_password_reader.h"

#include "common/app_error.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>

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

QString textAt(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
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

QList<StoredPassword> readLivePasswords(sqlite3 *db)
{
    if (!db)
        throw AppError(QStringLiteral("the database is not open"));
    // Named columns, so positions hold whatever the table's layout.
    Statement statement(db,
                        "SELECT id, uuid, category_id, site, username, password, notes, url, is_deleted, "
                        "created_at, updated_at FROM passwords WHERE is_deleted = 0");
    sqlite3_stmt *rows = statement.get();
    QList<StoredPassword> list;
    // Room for every row at once: growing a list of this size step by step
    // cost more than reading it. A row written in between only makes the
    // guess a little off.
    {
        Statement counting(db, "SELECT count(*) FROM passwords WHERE is_deleted = 0");
        if (sqlite3_step(counting.get()) == SQLITE_ROW)
            list.reserve(qsizetype(sqlite3_column_int64(counting.get(), 0)));
    }
    int step;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        StoredPassword row;
        row.id = sqlite3_column_int64(rows, Id);
        row.uuid = valueAt(rows, Uuid);
        row.categoryId = valueAt(rows, CategoryId);
        for (int t = 0; t < StoredPassword::TextCount; ++t) {
            if (sqlite3_column_type(rows, FirstText + t) == SQLITE_NULL)
                row.nullTexts |= 1u << t;
            else
                row.texts[t] = textAt(rows, FirstText + t);
        }
        row.isDeleted = valueAt(rows, IsDeleted);
        row.createdAt = valueAt(rows, CreatedAt);
        row.updatedAt = valueAt(rows, UpdatedAt);
        list.append(std::move(row));
    }
    if (step != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
    return list;
}
