#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// The vault database's two tables, their columns in table order, and the
// steps that make a freshly opened file usable.
namespace DatabaseSchema {

inline constexpr int version = 1;

inline const QString categoriesTable = QStringLiteral("categories");
inline const QString passwordsTable = QStringLiteral("passwords");

inline const QStringList categoryColumns = {
    QStringLiteral("id"),         QStringLiteral("uuid"),       QStringLiteral("name"),
    QStringLiteral("icon_name"),  QStringLiteral("is_deleted"), QStringLiteral("created_at"),
    QStringLiteral("updated_at"),
};

inline const QStringList passwordColumns = {
    QStringLiteral("id"),       QStringLiteral("uuid"),       QStringLiteral("category_id"),
    QStringLiteral("site"),     QStringLiteral("username"),   QStringLiteral("password"),
    QStringLiteral("notes"),    QStringLiteral("url"),        QStringLiteral("is_deleted"),
    QStringLiteral("created_at"), QStringLiteral("updated_at"),
};

extern const QString createCategoriesSql;
extern const QString createPasswordsSql;

// Journal mode and sync level: WAL with synchronous=NORMAL. A commit is in
// the WAL file before the statement returns, so a killed process loses
// nothing committed; only a power cut may drop the last commits. Where WAL
// is unavailable (no shared memory on the file system) the rollback journal
// runs with synchronous=FULL instead.
void configureJournal(SqlConnection &connection);

// In one transaction: creates both tables in a new file (user_version 0)
// and sets user_version to 1 when it is anything else.
void ensureSchema(SqlConnection &connection);

} // namespace DatabaseSchema
