#include "storage/database.h"

#include <QDir>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <thread>
#include <unordered_map>

namespace {

std::atomic<quint64> databaseCounter{0};

bool isRetryable(const QSqlError &error, Backend backend)
{
    const QString code = error.nativeErrorCode();
    if (backend == Backend::Postgres)
        return code == QLatin1String("40001") || code == QLatin1String("40P01");
    return code == QLatin1String("5") || code == QLatin1String("6"); // SQLITE_BUSY, SQLITE_LOCKED
}

} // namespace

std::optional<DbConfig> DbConfig::from(const QString &dbAddress, const QString &dataDir, QString *error)
{
    DbConfig config;
    if (dbAddress.isEmpty() || dbAddress.startsWith(QLatin1String("sqlite:"))) {
        config.backend = Backend::Sqlite;
        config.sqlitePath = dbAddress.isEmpty() ? QDir(dataDir).filePath(QStringLiteral("sync.sqlite3"))
                                                : dbAddress.mid(int(qstrlen("sqlite:")));
        if (config.sqlitePath.isEmpty()) {
            *error = QStringLiteral("sqlite: needs a file path");
            return std::nullopt;
        }
        return config;
    }
    const QUrl url(dbAddress, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres"))) {
        *error = QStringLiteral("--db takes postgresql://user:password@host:port/database or sqlite:PATH");
        return std::nullopt;
    }
    config.backend = Backend::Postgres;
    config.host = url.host();
    config.port = url.port(-1);
    config.database = url.path().mid(1);
    config.user = url.userName();
    config.password = url.password();
    QStringList options;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            config.host = value; // a directory: the Unix socket's
        else if (key == QLatin1String("sslmode") || key == QLatin1String("connect_timeout")
                 || key == QLatin1String("sslrootcert") || key == QLatin1String("application_name"))
            options << key + QLatin1Char('=') + value;
        else {
            *error = QStringLiteral("--db: unsupported parameter %1").arg(key);
            return std::nullopt;
        }
    }
    config.options = options.join(QLatin1Char(';'));
    if (config.database.isEmpty()) {
        *error = QStringLiteral("--db: the address names no database");
        return std::nullopt;
    }
    return config;
}

QString DbConfig::describe() const
{
    if (backend == Backend::Sqlite)
        return QStringLiteral("sqlite:%1").arg(sqlitePath);
    return QStringLiteral("postgresql://%1@%2%3/%4")
        .arg(user, host, port > 0 ? QStringLiteral(":%1").arg(port) : QString(), database);
}

struct Database::ThreadConnection
{
    QString name;
    QHash<QString, QSqlQuery> statements;

    ~ThreadConnection()
    {
        statements.clear();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

namespace {
thread_local std::unordered_map<const void *, std::unique_ptr<Database::ThreadConnection>> threadConnections;
}

Database::Database(DbConfig config)
    : m_config(std::move(config)), m_namePrefix(QStringLiteral("quarnel-sync-%1-").arg(++databaseCounter))
{
}

Database::~Database()
{
    closeThreadConnection();
}

void Database::closeThreadConnection()
{
    threadConnections.erase(this);
}

Database::ThreadConnection &Database::connection()
{
    auto it = threadConnections.find(this);
    if (it != threadConnections.end())
        return *it->second;
    auto conn = std::make_unique<ThreadConnection>();
    conn->name = m_namePrefix + QString::number(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    const bool sqlite = m_config.backend == Backend::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                conn->name);
    if (sqlite) {
        db.setDatabaseName(m_config.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(m_config.host);
        if (m_config.port > 0)
            db.setPort(m_config.port);
        db.setDatabaseName(m_config.database);
        db.setUserName(m_config.user);
        db.setPassword(m_config.password);
        db.setConnectOptions(m_config.options);
    }
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn->name);
        throw DbError("cannot open the database: " + text.toStdString(), false);
    }
    auto *raw = conn.get();
    threadConnections.emplace(this, std::move(conn));
    if (sqlite) {
        // WAL lets readers run beside the one writer; NORMAL keeps every
        // commit across a crash of the process (not of the machine).
        execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    return *raw;
}

QSqlQuery &Database::run(const QString &sql, const QVariantList &args)
{
    ThreadConnection &conn = connection();
    auto it = conn.statements.find(sql);
    if (it == conn.statements.end()) {
        QSqlQuery query(QSqlDatabase::database(conn.name, false));
        if (!query.prepare(sql))
            throw DbError("cannot prepare a statement: " + query.lastError().text().toStdString(),
                          isRetryable(query.lastError(), m_config.backend));
        it = conn.statements.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args.at(i));
    if (!query.exec())
        throw DbError("a statement failed: " + query.lastError().text().toStdString(),
                      isRetryable(query.lastError(), m_config.backend));
    return query;
}

void Database::execute(const QString &sql)
{
    ThreadConnection &conn = connection();
    QSqlQuery query(QSqlDatabase::database(conn.name, false));
    if (!query.exec(sql))
        throw DbError("a statement failed: " + query.lastError().text().toStdString(),
                      isRetryable(query.lastError(), m_config.backend));
}

void Database::begin()
{
    // SQLite: take the write lock at once, so two writers never both read
    // and then deadlock on the upgrade.
    execute(m_config.backend == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void Database::commit()
{
    for (auto &statement : connection().statements)
        statement.finish();
    execute(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    ThreadConnection &conn = connection();
    for (auto &statement : conn.statements)
        statement.finish();
    QSqlQuery query(QSqlDatabase::database(conn.name, false));
    query.exec(QStringLiteral("ROLLBACK"));
}
