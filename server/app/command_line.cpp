/*
 * Holds the command-line pieces the subcommands share. A caller adds the storage options with
 * addStorageOptions and parses through parseOrExplain. Only when that returns -1 does the caller
 * turn the parsed values into a StorageSetup: the data directory, the key file, and the database
 * configuration with an optional PostgreSQL password read from a file. Help text is rewritten so
 * its usage line names the program and subcommand rather than the path the program was started
 * from.
 */
#include "app/command_line.h"

#include <QCoreApplication>
#include "security/secret_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

void addStorageOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("data-dir"),
         QStringLiteral("Directory for the SQLite database and the server key (default: the per-user data "
                        "directory, quarnel-sync-server)."),
         QStringLiteral("DIR")},
        {QStringLiteral("db"),
         QStringLiteral("Database: postgresql://USER@HOST:PORT/NAME (optionally ?host=SOCKET_DIR, "
                        "?sslmode=..., ?service=NAME) or sqlite:PATH. Default: sync.sqlite3 in the data directory. "
                        "No password here: see --db-password-file."),
         QStringLiteral("ADDRESS")},
        {QStringLiteral("db-password-file"),
         QStringLiteral("File (mode 0600) holding the PostgreSQL password. Otherwise libpq's own sources "
                        "apply: PGPASSWORD, ~/.pgpass (PGPASSFILE) or a service file."),
         QStringLiteral("FILE")},
        {QStringLiteral("key-file"),
         QStringLiteral("Server key file (default: server.key in the data directory). Every instance serving "
                        "one database needs the same key."),
         QStringLiteral("FILE")},
    });
    // --help is registered along with the storage options, and parseOrExplain checks it with
    // isSet.
    parser.addHelpOption();
}

std::optional<StorageSetup> storageSetup(const QCommandLineParser &parser, QString *error)
{
    StorageSetup setup;
    setup.dataDir = parser.value(QStringLiteral("data-dir"));
    // With no --data-dir, the directory is quarnel-sync-server under the platform's generic data
    // location.
    if (setup.dataDir.isEmpty())
        setup.dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                            .filePath(QStringLiteral("quarnel-sync-server"));
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(setup.dataDir)) {
        *error = QStringLiteral("cannot create the data directory %1").arg(setup.dataDir);
        return std::nullopt;
    }
    // Owner-only permissions are set on every run, on an existing directory as well as a new one.
    QFile::setPermissions(setup.dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setup.keyFile = parser.value(QStringLiteral("key-file"));
    if (setup.keyFile.isEmpty())
        setup.keyFile = QDir(setup.dataDir).filePath(QStringLiteral("server.key"));
    // DbConfig::from receives the data directory for placing the default database, and fills
    // *error itself on failure.
    const auto db = DbConfig::from(parser.value(QStringLiteral("db")), setup.dataDir, error);
    if (!db)
        return std::nullopt;
    setup.db = *db;
    const QString passwordFile = parser.value(QStringLiteral("db-password-file"));
    if (!passwordFile.isEmpty()) {
        // The password file is refused for any non-PostgreSQL address before the file is read.
        if (setup.db.backend != Backend::Postgres) {
            *error = QStringLiteral("--db-password-file goes with a postgresql:// address");
            return std::nullopt;
        }
        const auto password = readSecretFile(passwordFile, error);
        if (!password) {
            *error = QStringLiteral("--db-password-file ") + *error;
            return std::nullopt;
        }
        setup.db.password = QString::fromUtf8(*password);
    }
    return setup;
}

namespace {

// Qt's usage line starts with the program path as it was started (often a
// build or install path); it names the program and its command instead.
QString helpText(const QCommandLineParser &parser, const QString &command)
{
    QString text = parser.helpText();
    const QString started = QCoreApplication::arguments().value(0);
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype at = text.indexOf(started);
    // The path is replaced only when it appears on the first line; with no newline, lineEnd is -1
    // and nothing changes. For `serve` started as build/prog, `Usage: build/prog [options]`
    // becomes `Usage: quarnel-sync-server serve [options]`.
    if (!started.isEmpty() && at >= 0 && at < lineEnd)
        text.replace(at, started.size(),
                     command.isEmpty() ? QStringLiteral("quarnel-sync-server")
                                       : QStringLiteral("quarnel-sync-server ") + command);
    return text;
}

} // namespace

int parseOrExplain(QCommandLineParser &parser, const QStringList &arguments, const QString &command)
{
    // Parse errors, such as an unknown option or a missing option value, print the reason and then
    // the help, all to stderr.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(parser.errorText()), qPrintable(helpText(parser, command)));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(helpText(parser, command)), stdout);
        return 0;
    }
    // -1 lies outside the exit codes used here, so callers treat any non-negative result as
    // finished.
    return -1;
}

long long positiveOption(const QCommandLineParser &parser, const QString &name, bool *ok)
{
    // toLongLong sets *ok false on empty or non-numeric text. A value of 0 or below parses fine
    // and is refused here, so `0` gives ok false.
    const long long value = parser.value(name).toLongLong(ok);
    if (!*ok || value <= 0) {
        *ok = false;
        std::fprintf(stderr, "--%s takes a positive whole number\n", qPrintable(name));
    }
    // The value is returned even when refused, so callers must check *ok.
    return value;
}
