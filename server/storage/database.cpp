#include "storage/database.h"

#include "log/log_text.h"

#include <QDir>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

// A driver's error text may quote values that came from a client.
std::string errorText(const char *what, const QSqlError &error)
{
    return what + logText(error.text().toStdString());
}

// The database holds the vault's verification digest, salts and every
// ciphertext: wherever --db puts it, the file and its companions are the
// owner's alone. SQLite creates the -wal, -shm and -journal files with the
// mode of the database file; files left by an older version are tightened.
void restrictSqliteFiles(const QString &path)
{
    const QByteArray base = path.toLocal8Bit();
    const int fd = ::open(base.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError("cannot open the database " + path.toStdString() + ": " + std::strerror(errno), false);
    ::close(fd);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray file = base + suffix;
        struct stat st {};
        if (::stat(file.constData(), &st) != 0 || (st.st_mode & 0077) == 0)
            continue;
        if (::chmod(file.constData(), st.st_mode & 0700) != 0)
            throw DbError("cannot make " + file.toStdString() + " private to its owner (chmod 600): "
                              + std::strerror(errno),
                          false);
    }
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
        *error = QStringLiteral("--db takes postgresql://user@host:port/database or sqlite:PATH");
        return std::nullopt;
    }
    // Every local user can read a process's command line.
    if (!url.password().isEmpty()) {
        *error = QStringLiteral(
            "--db: a password in the address is visible to every local user in the process list; leave it out "
            "and give it in the PGPASSWORD environment variable, in a file named by --db-password-file (mode "
            "0600), or in libpq's password file (~/.pgpass, PGPASSFILE) or service file (?service=NAME)");
        return std::nullopt;
    }
    config.backend = Backend::Postgres;
    config.host = url.host();
    config.port = url.port(-1);
    config.database = url.path().mid(1);
    config.user = url.userName();
    QStringList options;
    bool service = false;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            config.host = value; // a directory: the Unix socket's
        } else if (key == QLatin1String("sslmode") || key == QLatin1String("connect_timeout")
                   || key == QLatin1String("sslrootcert") || key == QLatin1String("application_name")
                   || key == QLatin1String("service")) {
            // The driver splits its options at ';' and hands the rest to
            // libpq as they are: quote each value as libpq reads it.
            if (value.contains(QLatin1Char(';'))) {
                *error = QStringLiteral("--db: the parameter %1 holds a ';'").arg(key);
                return std::nullopt;
            }
            QString quoted = value;
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
            options << key + QLatin1String("='") + quoted + QLatin1Char('\'');
            service = service || key == QLatin1String("service");
        } else {
            *error = QStringLiteral("--db: unsupported parameter %1").arg(key);
            return std::nullopt;
        }
    }
    config.options = options.join(QLatin1Char(';'));
    if (config.database.isEmpty() && !service) {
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
    QSqlDatabase db;
    QHash<QString, QSqlQuery> statements;
    std::unordered_set<std::string> postgresPrepared;
    sqlite3 *sqlite = nullptr;
    SqliteStatementCache sqliteStatements;

    ~ThreadConnection()
    {
        statements.clear();
        sqliteStatements.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

namespace {
thread_local std::unordered_map<const void *, std::unique_ptr<Database::ThreadConnection>> threadConnections;
}

Database::Database(DbConfig config)
    : m_config(std::move(config)), m_namePrefix(QStringLiteral("quarnel-sync-%1-").arg(++databaseCounter))
{
    if (m_config.backend == Backend::Sqlite)
        restrictSqliteFiles(m_config.sqlitePath);
}

Database::~Database()
{
    m_writer = nullptr;
    m_writeQueue.reset(); // answers what is queued, then closes the writer's connection
    m_checkpoints = nullptr;
    m_checkpointer.reset();
    closeThreadConnection();
}

WriteQueue &Database::writeQueue()
{
    std::call_once(m_writeQueueOnce, [this] {
        m_checkpointer = std::make_unique<WalCheckpointer>(
            [this] { execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")); }, [this] { closeThreadConnection(); });
        m_checkpoints = m_checkpointer.get();
        m_writeQueue = std::make_unique<WriteQueue>(
            [this](const std::vector<std::function<void()>> &jobs) { return runWrites(jobs); },
            [this] { closeThreadConnection(); });
        m_writer = m_writeQueue.get();
    });
    return *m_writeQueue;
}

std::vector<std::exception_ptr> Database::runWrites(const std::vector<std::function<void()>> &jobs)
{
    std::vector<std::exception_ptr> errors(jobs.size());
    // Another process (an admin command) may hold the lock past the busy
    // time-out.
    for (int attempt = 1;; ++attempt) {
        try {
            begin();
            break;
        } catch (const DbError &error) {
            rollback();
            if (!error.retryable() || attempt >= 5)
                throw;
        }
    }
    const bool alone = jobs.size() == 1;
    try {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (!alone)
                run(QStringLiteral("SAVEPOINT job"));
            try {
                jobs[i]();
                if (!alone) {
                    finishStatements();
                    run(QStringLiteral("RELEASE job"));
                }
            } catch (...) {
                errors[i] = std::current_exception();
                finishStatements();
                if (alone) {
                    rollback();
                    return errors;
                }
                run(QStringLiteral("ROLLBACK TO job"));
                run(QStringLiteral("RELEASE job"));
            }
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return errors;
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
        throw DbError("cannot open the database: " + logText(text.toStdString()), false);
    }
    conn->db = db;
    auto *raw = conn.get();
    threadConnections.emplace(this, std::move(conn));
    if (sqlite) {
        // WAL lets readers run beside the one writer; NORMAL keeps every
        // commit across a crash of the process (not of the machine).
        execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        // The writer keeps the pages every sync touches (64 MiB at most);
        // readers' caches start again whenever the writer commits anyway.
        const WriteQueue *writer = m_writer.load();
        if (writer && writer->onWriterThread())
            execute(QStringLiteral("PRAGMA cache_size=-65536"));
        // Commits report the log's length to the checkpointer instead of
        // checkpointing themselves (this replaces SQLite's own trigger).
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            raw->sqlite = *static_cast<sqlite3 *const *>(handle.constData());
            sqlite3_wal_hook(
                raw->sqlite,
                [](void *self, sqlite3 *, const char *, int pages) {
                    if (WalCheckpointer *checkpoints = static_cast<Database *>(self)->m_checkpoints.load())
                        checkpoints->logGrew(pages);
                    return SQLITE_OK;
                },
                this);
        }
    } else {
        // Notices ("relation exists, skipping") would go to standard error
        // and land in the admin commands' output.
        execute(QStringLiteral("SET client_min_messages = warning"));
        // Every statement here finds its rows by key: the plan made once at
        // preparation serves every call, where PostgreSQL would otherwise
        // plan each call again while it weighs the two.
        execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    }
    return *raw;
}

QSqlQuery &Database::run(const QString &sql, const QVariantList &args)
{
    ThreadConnection &conn = connection();
    auto it = conn.statements.find(sql);
    if (it == conn.statements.end()) {
        QSqlQuery query(conn.db);
        // Rows are read once, in order: SQLite then hands them over without
        // caching each in QVariants. (Qt's PostgreSQL driver would then ask
        // for them one result at a time.)
        query.setForwardOnly(m_config.backend == Backend::Sqlite);
        if (!query.prepare(sql))
            throw DbError(errorText("cannot prepare a statement: ", query.lastError()),
                          isRetryable(query.lastError(), m_config.backend));
        it = conn.statements.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args.at(i));
    if (!query.exec())
        throw DbError(errorText("a statement failed: ", query.lastError()),
                      isRetryable(query.lastError(), m_config.backend));
    return query;
}

pg_conn *Database::postgresConnection()
{
    const QVariant handle = connection().db.driver()->handle();
    // Qt names the type as the compiler spells it, through libpq's typedef.
    const char *type = handle.typeName();
    if (m_config.backend != Backend::Postgres || !type
        || (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0))
        throw DbError("no PostgreSQL connection to send statements on", false);
    return *static_cast<pg_conn *const *>(handle.constData());
}

std::unordered_set<std::string> &Database::postgresPrepared()
{
    return connection().postgresPrepared;
}

void Database::execute(const QString &sql)
{
    QSqlQuery query(connection().db);
    if (!query.exec(sql))
        throw DbError(errorText("a statement failed: ", query.lastError()),
                      isRetryable(query.lastError(), m_config.backend));
}

void Database::begin()
{
    // SQLite: take the write lock at once, so two writers never both read
    // and then deadlock on the upgrade (another process's admin command).
    // Kept prepared there; PostgreSQL cannot prepare BEGIN through Qt.
    if (m_config.backend == Backend::Sqlite)
        run(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("BEGIN"));
}

void Database::finishStatements()
{
    ThreadConnection &conn = connection();
    for (auto &statement : conn.statements)
        statement.finish();
    conn.sqliteStatements.resetAll();
}

SqliteStatement Database::sqliteStatement(const std::string &sql)
{
    ThreadConnection &conn = connection();
    if (!conn.sqlite)
        throw DbError("no SQLite connection to run statements on", false);
    return conn.sqliteStatements.statement(conn.sqlite, sql);
}

void Database::commit()
{
    finishStatements();
    if (m_config.backend == Backend::Sqlite)
        run(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    finishStatements();
    QSqlQuery query(connection().db);
    query.exec(QStringLiteral("ROLLBACK"));
}
