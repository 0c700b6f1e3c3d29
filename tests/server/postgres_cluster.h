#pragma once

// A throw-away PostgreSQL cluster in a temporary folder (Debian's
// postgresql-15), for the server's tests and benchmark. When run as root it
// runs as "nobody", since initdb refuses root. It stops with the program.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

class PostgresCluster
{
public:
    static PostgresCluster &instance()
    {
        static PostgresCluster cluster;
        return cluster;
    }

    bool start(QString *error)
    {
        if (m_running)
            return true;
        if (!m_dir.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        const QString bin = QStringLiteral("/usr/lib/postgresql/15/bin/");
        if (::geteuid() == 0) {
            // The cluster's owner must be able to reach its folder.
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther);
            if (!run({QStringLiteral("chown"), QStringLiteral("nobody"), m_dir.path()}, error, false))
                return false;
        }
        const QString data = m_dir.filePath(QStringLiteral("data"));
        if (!run({bin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("quarnel"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
                  QStringLiteral("UTF8")},
                 error))
            return false;
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c max_connections=200")
                                    .arg(m_dir.path());
        if (!run({bin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-o"), options,
                  QStringLiteral("-l"), m_dir.filePath(QStringLiteral("postgres.log")), QStringLiteral("-w"),
                  QStringLiteral("start")},
                 error))
            return false;
        m_running = true;
        return true;
    }

    // A fresh database; its postgresql:// address.
    QString createDatabase(QString *error)
    {
        const QString name = QStringLiteral("quarnel_%1").arg(++m_databases);
        if (!run({QStringLiteral("psql"), QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"),
                  QStringLiteral("quarnel"), QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"),
                  QStringLiteral("CREATE DATABASE %1").arg(name)},
                 error, false))
            return QString();
        return QStringLiteral("postgresql://quarnel@localhost/%1?host=%2").arg(name, m_dir.path());
    }

    ~PostgresCluster()
    {
        if (m_running) {
            QString ignored;
            run({QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("-D"),
                 m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
                 QStringLiteral("-w"), QStringLiteral("stop")},
                &ignored);
        }
    }

private:
    PostgresCluster() = default;

    static bool fail(QString *error, const QString &text)
    {
        *error = text;
        return false;
    }

    // Runs a command, as the cluster's owner when `asOwner` and we are root.
    bool run(QStringList command, QString *error, bool asOwner = true)
    {
        if (asOwner && ::geteuid() == 0)
            command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")}
                      + command;
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(command.takeFirst(), command);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return fail(error, QStringLiteral("%1 failed: %2%3")
                                   .arg(command.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError()),
                                        QString::fromUtf8(process.readAllStandardOutput())));
        return true;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/quarnel-pg-XXXXXX")};
    bool m_running = false;
    int m_databases = 0;
};
