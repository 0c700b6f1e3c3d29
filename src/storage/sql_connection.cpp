/*
 * Wraps one named Qt SQLite connection and runs every statement through a cache of prepared
 * queries keyed by their SQL text. Before opening, the database file is created with mode 0600, or
 * narrowed to it, and symbolic links at the file or its companions are refused. Each read and
 * write helper calls exec, copies out what it needs, then finishes the query so SQLite lets go of
 * the statement. Errors become AppError through fail, which never returns; SqlTransaction pairs
 * begin with commit or rollback.
 */
#include "storage/sql_connection.h"

#include "common/app_error.h"
#include "storage/app_paths.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite gives its -wal, -shm and -journal files the mode of the database
// file, so creating the file ourselves with 0600 covers all of them. An
// existing file keeps its content; only its mode is narrowed. Anything that
// is not a regular file is left for SQLite to report. A symbolic link (the
// file or a companion) is refused: SQLite would follow it, and a wipe would
// delete the link and leave the real file behind.
void createPrivateFile(const QString &path)
{
    // Only the companions are checked here; the main path is covered by O_NOFOLLOW below.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (isSymbolicLink(path + suffix))
            throw AppError(symlinkRefusal(path + suffix));
    }
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK and O_NOCTTY stop a FIFO or terminal at the path from blocking the open or
    // becoming the controlling terminal.
    const int fd =
        ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0600);
    // ELOOP is what O_NOFOLLOW reports when the last path component is a link.
    if (fd < 0 && errno == ELOOP)
        throw AppError(symlinkRefusal(path));
    if (fd < 0)
        return;
    struct stat st{};
    // Masking with 07777 compares the permission bits, setuid, setgid and sticky included, so any
    // of those set also leads to fchmod.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    ::close(fd);
}

} // namespace

SqlConnection::SqlConnection(const QString &connectionName, const QString &path)
    : m_name(connectionName)
{
    createPrivateFile(path);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        // The last handle is released before removeDatabase so Qt can drop the named connection
        // and the name can be used again.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        fail(error);
    }
}

SqlConnection::~SqlConnection()
{
    // Cached queries are dropped first so no prepared statement outlives the connection.
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

sqlite3 *SqlConnection::nativeHandle() const
{
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    // Checking the type name makes any driver handle other than SQLite's yield nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void SqlConnection::fail(const QSqlError &error)
{
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.driverText();
    if (message.isEmpty())
        message = QStringLiteral("database error");
    throw AppError(message);
}

QSqlQuery &SqlConnection::exec(const QString &sql, const QVariantList &args)
{
    // The cache key is the exact SQL text; the same statement spelled differently gets a second
    // entry.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(query.lastError());
        it = m_statements.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    // Resets a query left active by its previous use before rebinding; values bind by position, in
    // order, to the "?" placeholders.
    query.finish();
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args.at(i));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
    return query;
}

SqlConnection::WriteResult SqlConnection::write(const QString &sql, const QVariantList &args)
{
    QSqlQuery &query = exec(sql, args);
    WriteResult result;
    // Both values are read before finish(), which resets the query.
    result.rowsAffected = query.numRowsAffected();
    result.lastInsertId = query.lastInsertId();
    query.finish();
    return result;
}

QList<QVariantMap> SqlConnection::selectRows(const QString &sql, const QVariantList &args)
{
    QSqlQuery &query = exec(sql, args);
    const QSqlRecord record = query.record();
    const int columns = record.count();
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(record.fieldName(i));
    QList<QVariantMap> rows;
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < columns; ++i)
            row.insert(names.at(i), query.isNull(i) ? QVariant() : query.value(i));
        rows.append(std::move(row));
    }
    const QSqlError error = query.lastError();
    query.finish(); // releases the read snapshot
    if (error.isValid())
        fail(error);
    return rows;
}

QVariant SqlConnection::selectValue(const QString &sql, const QVariantList &args)
{
    QSqlQuery &query = exec(sql, args);
    QVariant value;
    // A NULL value and a missing row both give an empty QVariant here; selectFirst tells them
    // apart.
    if (query.next() && !query.isNull(0))
        value = query.value(0);
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid())
        fail(error);
    return value;
}

std::optional<QVariant> SqlConnection::selectFirst(const QString &sql, const QVariantList &args)
{
    QSqlQuery &query = exec(sql, args);
    std::optional<QVariant> value;
    if (query.next())
        value = query.isNull(0) ? QVariant() : query.value(0);
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid())
        fail(error);
    return value;
}

void SqlConnection::begin(bool immediate)
{
    if (!immediate) {
        if (!m_db.transaction())
            fail(m_db.lastError());
        return;
    }
    // QSqlDatabase only knows the deferred form.
    QSqlQuery &query = exec(QStringLiteral("BEGIN IMMEDIATE"));
    query.finish();
}

void SqlConnection::commit()
{
    if (!m_db.commit())
        fail(m_db.lastError());
}

void SqlConnection::rollback() noexcept
{
    // The result is ignored so this can run from SqlTransaction's destructor without throwing.
    m_db.rollback();
}
