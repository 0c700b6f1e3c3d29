#pragma once

// A throw-away PostgreSQL cluster in a temporary folder (Debian's
// postgresql-15), for the server's tests and benchmark. When run as root it
// runs as "nobody", since initdb refuses root. It stops with the program.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

class PostgresCluster
{
public:
    static PostgresCluster &instance()
    {
        // A function-local static: built on the first call and destroyed at program exit, which is
        // when the destructor stops the server.
        static PostgresCluster cluster;
        return cluster;
    }

    bool start(QString *error)
    {
        // After one successful start, later calls return at once, so every server sharing the
        // cluster can call this.
        if (m_running)
            return true;
        if (!m_dir.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        const QString bin = QStringLiteral("/usr/lib/postgresql/15/bin/");
        // The root branch hands the folder to nobody (mode 0705). chown runs with asOwner false
        // because only root may change ownership.
        if (::geteuid() == 0) {
            // The cluster's owner must be able to reach its folder.
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther);
            if (!run({QStringLiteral("chown"), QStringLiteral("nobody"), m_dir.path()}, error, false))
                return false;
        }
        const QString data = m_dir.filePath(QStringLiteral("data"));
        // The cluster's superuser is quarnel with trust authentication, so psql and the server
        // connect without a password. --no-sync skips flushing the new files to disk.
        if (!run({bin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("quarnel"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
                  QStringLiteral("UTF8")},
                 error))
            return false;
        // -k puts the socket in the temporary folder, and the empty listen_addresses turns TCP
        // off, so the socket is the only way in. The 200 connections leave room for many servers
        // at once.
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c max_connections=200")
                                    .arg(m_dir.path());
        // -w makes pg_ctl wait until the server accepts connections, so createDatabase can follow
        // straight away.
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
        // Pre-increment gives quarnel_1, quarnel_2 and so on, unique within this process.
        const QString name = QStringLiteral("quarnel_%1").arg(++m_databases);
        if (!psql(QStringLiteral("CREATE DATABASE %1").arg(name), error))
            return QString();
        // The host query parameter is an absolute path, which libpq takes as a socket directory in
        // place of localhost.
        return QStringLiteral("postgresql://quarnel@localhost/%1?host=%2").arg(name, m_dir.path());
    }

    // A database owned by a new role that must give `password` (SCRAM),
    // while every other role keeps trust; its postgresql:// address, which
    // carries no password. Returns once the server enforces it.
    QString createDatabaseWithPassword(const QString &role, const QString &password, QString *error)
    {
        const QString name = QStringLiteral("quarnel_%1").arg(++m_databases);
        QString quoted = password;
        // Doubling single quotes keeps the password inside the SQL string literal, so it's becomes
        // it''s. role and name go into the SQL as they are.
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        for (const QString &sql : {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, quoted),
                                   QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, role)}) {
            if (!psql(sql, error))
                return QString();
        }
        QFile hba(m_dir.filePath(QStringLiteral("data/pg_hba.conf")));
        if (!hba.open(QIODevice::ReadOnly)) {
            fail(error, QStringLiteral("cannot read pg_hba.conf"));
            return QString();
        }
        // pg_hba.conf is matched top to bottom and the first matching line wins. Putting this rule
        // first makes local logins of this role need SCRAM, while the trust lines below still
        // serve every other role.
        const QByteArray rules = "local all " + role.toUtf8() + " scram-sha-256\n" + hba.readAll();
        hba.close();
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules) != rules.size()) {
            fail(error, QStringLiteral("cannot write pg_hba.conf"));
            return QString();
        }
        hba.close();
        // reload only signals the server to reread pg_hba.conf; the new rule applies later.
        if (!run({QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("-D"),
                  m_dir.filePath(QStringLiteral("data")), QStringLiteral("reload")},
                 error))
            return QString();
        // The reload is taken in the background: wait until a login without
        // the password is refused.
        for (int attempt = 0; attempt < 200; ++attempt) {
            // About 200 probes with a 50 ms pause between them, roughly ten seconds plus probe
            // time, before giving up.
            QProcess probe;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Without PGPASSWORD and with an empty password file, psql has no password to offer.
            // -w stops it from prompting, so it fails instead of blocking.
            env.remove(QStringLiteral("PGPASSWORD"));
            env.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/dev/null"));
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("psql"), {QStringLiteral("-w"), QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"),
                                                 role, QStringLiteral("-d"), name, QStringLiteral("-c"), QStringLiteral("SELECT 1")});
            probe.waitForFinished(10000);
            // Success means the login was refused for a password reason. A refusal for any other
            // cause keeps the loop going.
            if (probe.exitCode() != 0 && probe.readAllStandardError().contains("password"))
                return QStringLiteral("postgresql://%1@localhost/%2?host=%3").arg(role, name, m_dir.path());
            QThread::msleep(50);
        }
        fail(error, QStringLiteral("the server did not start asking for the password"));
        return QString();
    }

    QString socketDirectory() const { return m_dir.path(); }

    // Fast mode ends open sessions instead of waiting for them. A failure here is dropped, since
    // nothing can be reported at exit.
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

    bool psql(const QString &sql, QString *error)
    {
        // Runs as the current user (asOwner false), connecting over the socket to the postgres
        // database as quarnel under trust.
        return run({QStringLiteral("psql"), QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"), QStringLiteral("quarnel"),
                    QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"), sql},
                   error, false);
    }

    // Runs a command, as the cluster's owner when `asOwner` and we are root.
    bool run(QStringList command, QString *error, bool asOwner = true)
    {
        // As root, initdb becomes runuser -u nobody -- initdb …, so the tool runs as the folder's
        // owner.
        if (asOwner && ::geteuid() == 0)
            command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")}
                      + command;
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        // takeFirst splits the program from its arguments, leaving only the arguments in command.
        process.start(command.takeFirst(), command);
        // A 60-second timeout, a crash or a nonzero exit all count as failure. The message carries
        // stderr followed by stdout.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return fail(error, QStringLiteral("%1 failed: %2%3")
                                   .arg(command.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError()),
                                        QString::fromUtf8(process.readAllStandardOutput())));
        return true;
    }

    // The XXXXXX is replaced with a unique suffix. The folder is deleted with this object, after
    // the destructor body has stopped the server.
    QTemporaryDir m_dir{QStringLiteral("/tmp/quarnel-pg-XXXXXX")};
    bool m_running = false;
    int m_databases = 0;
};
