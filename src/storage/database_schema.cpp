#include "storage/database_schema.h"

#include "storage/sql_connection.h"

namespace DatabaseSchema {

const QString createCategoriesSql = QStringLiteral(
    "CREATE TABLE categories ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "uuid TEXT NOT NULL UNIQUE, "
    "name TEXT NOT NULL, "
    "icon_name TEXT, "
    "is_deleted INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL)");

const QString createPasswordsSql = QStringLiteral(
    "CREATE TABLE passwords ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "uuid TEXT NOT NULL UNIQUE, "
    "category_id INTEGER, "
    "site TEXT NOT NULL, "
    "username TEXT NOT NULL, "
    "password TEXT NOT NULL, "
    "notes TEXT, "
    "url TEXT, "
    "is_deleted INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, "
    "FOREIGN KEY (category_id) REFERENCES categories (id) ON DELETE SET NULL)");

void configureJournal(SqlConnection &connection)
{
    // Setting journal_mode returns the mode actually in effect, so the sync level follows the
    // reply rather than the request.
    const QString mode = connection.selectValue(QStringLiteral("PRAGMA journal_mode = WAL")).toString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        connection.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    else
        connection.exec(QStringLiteral("PRAGMA synchronous = FULL"));
}

void ensureSchema(SqlConnection &connection)
{
    SqlTransaction transaction(connection);
    const int current = connection.selectValue(QStringLiteral("PRAGMA user_version")).toInt();
    // A user_version of 0 marks a file without tables; any other value is taken to mean the tables
    // already exist.
    if (current == 0) {
        connection.exec(createCategoriesSql);
        connection.exec(createPasswordsSql);
    }
    // A new file at 0 becomes 1 in the same commit as its tables.
    if (current != version)
        connection.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    transaction.commit();
}

} // namespace DatabaseSchema
