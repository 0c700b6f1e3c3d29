// The sync server's data at rest, its secrets and its logs, against the real
// program: the example systemd unit as systemd reads it, SQLite files
// private wherever they are, the PostgreSQL password never on the command
// line, account names, and client text that must not forge log lines.

#include "signed_client.h"
#include "test_backend.h"

#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Path of the server program inside the directory named by QUARNEL_BIN_DIR; used both to run it
// and as the ExecStart= target of the unit copy.
QString binary()
{
    return QDir(qEnvironmentVariable("QUARNEL_BIN_DIR")).filePath(QStringLiteral("quarnel-sync-server"));
}

// Outcome of one finished program run; exitCode stays -1 when the program timed out or did not
// exit normally, and then out and err are left empty.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to completion with the given environment, the caller's by default. It waits up
// to 60 s, then kills the process and allows 5 s more for it to go.
Run runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // A crash counts as -1, so it can never match an expected exit code of 0, 1 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The unit as shipped, with ExecStart= pointing at the program under test
// (systemd checks that it exists and may be run).
QString unitCopy(const QTemporaryDir &dir)
{
    QFile source(QDir(qEnvironmentVariable("QUARNEL_SOURCE_DIR")).filePath(QStringLiteral("server/quarnel-sync-server.service")));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = source.readAll();
    // Replaces every occurrence of the installed path with the program under test. An empty return
    // from this function means the source could not be read or the copy was written short, and
    // callers check for that.
    text.replace("/usr/local/bin/quarnel-sync-server", binary().toUtf8());
    const QString path = dir.filePath(QStringLiteral("quarnel-sync-server.service"));
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
        return QString();
    return path;
}

// Every line a log reader could see, whichever line break it honours.
QStringList logLines(const QByteArray &log)
{
    // Built once and shared by every call. CR LF splits into two pieces with an empty one between
    // them, which starts with nothing and so cannot match a forged prefix.
    static const QRegularExpression breaks(QStringLiteral("[\r\n\u0085\u2028\u2029]"));
    return QString::fromUtf8(log).split(breaks);
}

int modeOf(const QString &path)
{
    struct stat st {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits,
    // so a regular file with st_mode 0100600 gives 0600. A missing file gives -1, which never
    // equals 0600.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class ServerHardeningTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets the umask to 022 before anything is created, so files start out 0644 unless the server
    // narrows them itself. Starts the one shared server that the account-name, admin-notice and
    // log-forging tests use.
    void initTestCase()
    {
        // What an ordinary shell gives: files world-readable unless the
        // program says otherwise.
        ::umask(022);
        QString error;
        QVERIFY2(startOnTestBackend(m_server, {}, &error), qPrintable(error));
    }

    void exampleUnitPassesSystemdVerify()
    {
        // The unit is the same whichever backend the run uses, so it is checked only in the SQLite
        // run.
        if (usingPostgres())
            QSKIP("the unit file does not depend on the database");
        QTemporaryDir dir;
        const QString unit = unitCopy(dir);
        QVERIFY(!unit.isEmpty());
        const Run verify = runProgram(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), unit});
        // Warnings fail the test too: the exit code must be 0 and stderr must be empty.
        QVERIFY2(verify.exitCode == 0 && verify.err.isEmpty(), verify.err.constData());
    }

    void exampleUnitIsHardened_data()
    {
        // Each row name is matched exactly against an entry's json_field, so a name the report
        // does not produce fails on not being found rather than passing.
        QTest::addColumn<QString>("setting"); // a field of `systemd-analyze security --json`
        for (const char *setting :
             {"UserOrDynamicUser", "NoNewPrivileges", "ProtectSystem", "ProtectHome", "PrivateTmp", "PrivateDevices",
              "CapabilityBoundingSet_CAP_SYS_ADMIN", "CapabilityBoundingSet_CAP_NET_BIND_SERVICE_BROADCAST_RAW)",
              "ProtectKernelTunables", "ProtectKernelModules", "ProtectControlGroups", "RestrictSUIDSGID",
              "RestrictNamespaces_user", "RestrictAddressFamilies_AF_PACKET", "SystemCallFilter_privileged",
              "SystemCallArchitectures", "MemoryDenyWriteExecute", "UMask"})
            QTest::newRow(setting) << QString::fromLatin1(setting);
    }

    void exampleUnitIsHardened()
    {
        if (usingPostgres())
            QSKIP("the unit file does not depend on the database");
        QFETCH(QString, setting);
        QTemporaryDir dir;
        const QString unit = unitCopy(dir);
        QVERIFY(!unit.isEmpty());
        // --offline=yes rates the file as written, without a loaded unit or a running service
        // manager.
        const Run security = runProgram(QStringLiteral("systemd-analyze"),
                                        {QStringLiteral("security"), QStringLiteral("--offline=yes"),
                                         QStringLiteral("--json=short"), unit});
        QCOMPARE(security.exitCode, 0);
        bool found = false;
        // Output that is not JSON parses to an empty array, which leaves found false. The failure
        // message then shows the first 400 bytes of the report.
        for (const QJsonValue &entry : QJsonDocument::fromJson(security.out).array()) {
            if (entry.toObject().value(QStringLiteral("json_field")).toString() != setting)
                continue;
            found = true;
            // A false "set" means the unit leaves this exposure open, and the report's description
            // is printed on failure.
            QVERIFY2(entry.toObject().value(QStringLiteral("set")).toBool(),
                     qPrintable(entry.toObject().value(QStringLiteral("description")).toString()));
        }
        QVERIFY2(found, security.out.left(400).constData());
    }

    // What the security report does not rate: the memory ceiling, the
    // strict read-only system and the one writable state directory.
    void exampleUnitBoundsMemoryAndState_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("pattern");
        // "512M" matches, while "512MB", "infinity" or a bare byte count do not.
        QTest::newRow("memory ceiling") << QStringLiteral("MemoryMax") << QStringLiteral(R"(^\d+[KMG]$)");
        QTest::newRow("read-only system") << QStringLiteral("ProtectSystem") << QStringLiteral("^strict$");
        QTest::newRow("state directory") << QStringLiteral("StateDirectory") << QStringLiteral("^quarnel-sync-server$");
    }

    void exampleUnitBoundsMemoryAndState()
    {
        if (usingPostgres())
            QSKIP("the unit file does not depend on the database");
        QFETCH(QString, property);
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        QFile unit(unitCopy(dir));
        QVERIFY(unit.open(QIODevice::ReadOnly));
        QStringList values;
        // Only lines beginning with exactly "Property=" count, so indented or commented-out
        // settings ("#MemoryMax=") are ignored. trimmed() removes a trailing CR or spaces.
        for (const QByteArray &line : unit.readAll().split('\n')) {
            if (line.startsWith(property.toUtf8() + '='))
                values << QString::fromUtf8(line.mid(property.size() + 1)).trimmed();
        }
        // Exactly one assignment is required, because a second would make the earlier value hard
        // to see at a glance.
        QCOMPARE(values.size(), 1);
        QVERIFY2(QRegularExpression(pattern).match(values.first()).hasMatch(), qPrintable(values.first()));
    }

    // The database holds the verification digest, the salts and all
    // ciphertext: 0600 wherever --db puts it, including a file an older
    // version left readable.
    void sqliteFilesArePrivate_data()
    {
        QTest::addColumn<bool>("existingReadableFile");
        QTest::newRow("a new file") << false;
        QTest::newRow("an existing world-readable file") << true;
    }

    void sqliteFilesArePrivate()
    {
        if (usingPostgres())
            QSKIP("SQLite files only");
        QFETCH(bool, existingReadableFile);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shared")));
        // Mode 0705 lets other users enter and list the directory, so the file's own mode is all
        // that keeps the database from them.
        QFile::setPermissions(dir.filePath(QStringLiteral("shared")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const QString path = dir.filePath(QStringLiteral("shared/vault-sync.sqlite3"));
        if (existingReadableFile) {
            // Creates the database and its -wal file up front at 0644; the -shm file is left for
            // SQLite to create.
            for (const QString &name : {path, path + QStringLiteral("-wal")}) {
                QFile file(name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
                QVERIFY(::chmod(QFile::encodeName(name).constData(), 0644) == 0);
            }
        }
        SyncServerProcess server;
        // The "sqlite:" prefix selects the SQLite backend for this path.
        server.setDatabase(QStringLiteral("sqlite:") + path);
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        const QString token = server.createAccount(QStringLiteral("at rest"));
        QVERIFY(!token.isEmpty());
        SignedClient client(server);
        const QString device = QStringLiteral("at-rest-device");
        QCOMPARE(client.registerDevice(token, device).status, 200);
        // One real write makes SQLite create the write-ahead log and shared-memory files whose
        // modes are checked next.
        QCOMPARE(client.sync(token, device,
                             SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"),
                                                    {passwordRecord(QStringLiteral("00000000-0000-4000-8000-000000000001"),
                                                                    requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000))}))
                     .status,
                 200);
        // While the service runs, SQLite keeps its write-ahead log and
        // shared-memory index beside the database.
        for (const QString &name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            QVERIFY2(modeOf(name) == 0600, qPrintable(QStringLiteral("%1 has mode %2").arg(name).arg(modeOf(name), 0, 8)));
        // Stopped only after the check, because the -wal and -shm files exist only while the
        // service runs.
        QVERIFY(server.stop());
    }

    // The PostgreSQL password never goes on the command line, where every
    // local user can read it; the other ways in work.
    void postgresPasswordSources_data()
    {
        QTest::addColumn<QString>("source"); // address | environment | file | pgpass | none
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // Rows give the source, the mode to chmod the written file to (0 for none), the expected
        // exit code and text stderr must contain. In the address the password is refused with exit
        // 2, and the message points to --db-password-file.
        QTest::newRow("in the address") << "address" << 0 << 2 << QByteArray("--db-password-file");
        QTest::newRow("PGPASSWORD") << "environment" << 0 << 0 << QByteArray();
        QTest::newRow("a 0600 password file") << "file" << 0600 << 0 << QByteArray();
        // 0640 and 0604 each leave one class of other users able to read the file, so both must be
        // refused.
        QTest::newRow("a 0640 password file") << "file" << 0640 << 2 << QByteArray("chmod 600");
        QTest::newRow("a 0604 password file") << "file" << 0604 << 2 << QByteArray("chmod 600");
        QTest::newRow("libpq's password file") << "pgpass" << 0600 << 0 << QByteArray();
        QTest::newRow("no password") << "none" << 0 << 1 << QByteArray("password");
    }

    void postgresPasswordSources()
    {
        if (!usingPostgres())
            QSKIP("PostgreSQL only");
        QFETCH(QString, source);
        QFETCH(int, fileMode);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        // A space, a quote and a backslash test that each source quotes or escapes the password
        // rather than passing it through raw.
        const QString password = QStringLiteral("s3cret pass'word\\x");
        // The password-protected database is created on the first row and reused by the rest.
        if (m_passwordAddress.isEmpty()) {
            QString error;
            m_passwordAddress = PostgresCluster::instance().createDatabaseWithPassword(QStringLiteral("guarded"), password,
                                                                                       &error);
            QVERIFY2(!m_passwordAddress.isEmpty(), qPrintable(error));
        }
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Clears the runner's PGPASSWORD and points PGPASSFILE at a file that does not exist, so
        // only the row's own source can supply a password.
        env.remove(QStringLiteral("PGPASSWORD"));
        env.insert(QStringLiteral("PGPASSFILE"), dir.filePath(QStringLiteral("no-pgpass")));
        QString address = m_passwordAddress;
        QStringList extra;
        const QString file = dir.filePath(QStringLiteral("secret"));
        auto write = [&](const QByteArray &content) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        };
        if (source == QLatin1String("address")) {
            // Puts the password into the user part of the address, percent-encoded: the space
            // becomes %20, the quote %27 and the backslash %5C.
            address.replace(QStringLiteral("guarded@"),
                            QStringLiteral("guarded:%1@").arg(QString::fromUtf8(QUrl::toPercentEncoding(password))));
        } else if (source == QLatin1String("environment")) {
            env.insert(QStringLiteral("PGPASSWORD"), password);
        } else if (source == QLatin1String("file")) {
            // The file ends in a newline, which the server must not take as part of the password.
            QVERIFY(write(password.toUtf8() + '\n'));
            extra << QStringLiteral("--db-password-file") << file;
        } else if (source == QLatin1String("pgpass")) {
            QString escaped = password;
            // pgpass treats a backslash as an escape, so each one is doubled for libpq to read the
            // password back unchanged.
            escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            // pgpass fields are host:port:database:user:password; wildcards match any host, port
            // and database for user "guarded".
            QVERIFY(write("*:*:*:guarded:" + escaped.toUtf8() + '\n'));
            env.insert(QStringLiteral("PGPASSFILE"), file);
        }
        // Rows with mode 0 write no file of their own, so nothing is chmodded for them.
        if (fileMode)
            QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);

        // "account list" is an admin command that must open the database, so it shows whether the
        // password reached PostgreSQL.
        const Run run = runProgram(binary(), QStringList{QStringLiteral("account"), QStringLiteral("list"),
                                                         QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                                                         QStringLiteral("--db"), address}
                                                 + extra,
                                   env);
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QVERIFY2(run.err.contains(message), run.err.constData());
        // The password must not be echoed in either stream, error messages included.
        QVERIFY(!(run.out + run.err).contains(password.toUtf8()));
        // A successful listing begins with its ACCOUNT header line.
        if (exitCode == 0)
            QVERIFY2(run.out.startsWith("ACCOUNT"), run.out.constData());
    }

    void accountNamesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral(" \t ") << false;
        QTest::newRow("201 characters") << QString(201, QLatin1Char('n')) << false;
        QTest::newRow("200 characters") << QString(200, QLatin1Char('n')) << true;
        // 200 emoji are 400 UTF-16 units in a QString, yet the name is accepted, while 201 ASCII
        // letters are refused; the limit is therefore not counted in UTF-16 units.
        QTest::newRow("200 characters beyond the BMP") << QString::fromUtf8("😀").repeated(200) << true;
        QTest::newRow("a line feed") << QStringLiteral("eve\nACCOUNT forged") << false;
        QTest::newRow("a carriage return") << QStringLiteral("eve\rmallory") << false;
        QTest::newRow("a tab") << QStringLiteral("eve\tmallory") << false;
        QTest::newRow("an escape") << QStringLiteral("eve\x1b[2J") << false;
        QTest::newRow("a line separator") << QStringLiteral("eve\u2028mallory") << false;
        QTest::newRow("spaces inside") << QStringLiteral("Eve Doe") << true;
    }

    void accountNamesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // Uses the shared server, so accounts accumulate across rows.
        const SyncServerProcess::Result created = m_server.admin({QStringLiteral("account"), QStringLiteral("create"), name});
        QVERIFY2((created.exitCode == 0) == accepted, created.err.constData());
        if (!accepted)
            QVERIFY2(created.err.contains("account name"), created.err.constData());
        // An empty name is contained in any listing, so it is skipped. Row order matters here: the
        // 201-letter row runs before the 200-letter one, so at that point no accepted name can
        // contain its text.
        if (!name.isEmpty()) {
            const QByteArray list = m_server.admin({QStringLiteral("account"), QStringLiteral("list")}).out;
            QCOMPARE(list.contains(name.toUtf8()), accepted);
        }
    }

    // Admin output is read by people and scripts: the database's notices
    // ("relation exists, skipping") stay out of it.
    void adminCommandsPrintNoDatabaseNotices_data()
    {
        QTest::addColumn<QStringList>("command");
        // The rows share the account "quiet" and run in order: create it, act on it, and delete it
        // last.
        QTest::newRow("account create") << QStringList{QStringLiteral("account"), QStringLiteral("create"), QStringLiteral("quiet")};
        QTest::newRow("account list") << QStringList{QStringLiteral("account"), QStringLiteral("list")};
        QTest::newRow("account rotate-token") << QStringList{QStringLiteral("account"), QStringLiteral("rotate-token"), QStringLiteral("quiet")};
        QTest::newRow("device list") << QStringList{QStringLiteral("device"), QStringLiteral("list"), QStringLiteral("quiet")};
        QTest::newRow("account delete") << QStringList{QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("quiet")};
    }

    void adminCommandsPrintNoDatabaseNotices()
    {
        if (!usingPostgres())
            QSKIP("PostgreSQL notices only");
        QFETCH(QStringList, command);
        const SyncServerProcess::Result result = m_server.admin(command);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // A notice in either stream fails, since scripts may read both.
        QVERIFY2(!(result.out + result.err).contains("NOTICE"), (result.out + result.err).constData());
    }

    // Text a client chooses (a record's member names, the path) reaches the
    // log; a line break in it must not start a line of its own.
    void clientTextCannotForgeLogLines_data()
    {
        QTest::addColumn<QString>("memberName"); // empty: the text goes into the path instead
        QTest::addColumn<QString>("path");
        // Copies the shape of a real access line, so a line break that got through would yield a
        // line indistinguishable from one the server wrote.
        const QString forged = QStringLiteral("access method=GET path=/forged status=200 ms=1 account=1 remote=10.0.0.1");
        QTest::newRow("member name with LF") << QStringLiteral("x\n") + forged << QString();
        QTest::newRow("member name with CR LF") << QStringLiteral("x\r\n") + forged << QString();
        QTest::newRow("member name with NEL") << QStringLiteral("x\u0085") + forged << QString();
        QTest::newRow("member name with a line separator") << QStringLiteral("x\u2028") + forged << QString();
        // CR LF arrives percent-encoded in the path as %0D%0A. The forged text is encoded too,
        // keeping "/", "=" and "." as they are.
        QTest::newRow("path with CR LF") << QString()
                                         << QStringLiteral("/quarnelvault/api/x%0D%0A")
                                                + QString::fromUtf8(QUrl::toPercentEncoding(forged, "/=."));
    }

    void clientTextCannotForgeLogLines()
    {
        QFETCH(QString, memberName);
        QFETCH(QString, path);
        // The account and device are created on the first row and shared by the rest.
        if (m_token.isEmpty()) {
            m_token = m_server.createAccount(QStringLiteral("log reader"));
            QCOMPARE(m_client.registerDevice(m_token, QStringLiteral("log-device")).status, 200);
        }
        // Only log text written after this point is searched for the marker, so an earlier
        // request's line cannot satisfy the wait.
        const qsizetype logBefore = m_server.log().size();
        QByteArray marker;
        if (!memberName.isEmpty()) {
            QJsonObject record = passwordRecord(QStringLiteral("00000000-0000-4000-8000-000000000002"),
                                                requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000));
            // An unexpected member name makes the record invalid, so the server answers 400 and
            // logs the request.
            record.insert(memberName, 1);
            const HttpReply reply = m_client.sync(m_token, QStringLiteral("log-device"),
                                                  SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"), {record}));
            QCOMPARE(reply.status, 400);
            marker = "status=400";
        } else {
            // TolerantMode keeps the %0D%0A encoding intact; an unsigned GET to an unknown path is
            // answered 404.
            QNetworkRequest request(QUrl(m_server.baseUrl().toString() + path, QUrl::TolerantMode));
            request.setSslConfiguration(m_server.sslConfiguration());
            QNetworkAccessManager manager;
            QCOMPARE(SignedClient::wait(manager.get(request)).status, 404);
            marker = "status=404";
        }
        // The access line is written once the reply is out: wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().mid(logBefore).contains(marker), 10000);
        // The whole log is scanned, split at every break some reader might honour, so a forged
        // line left by any row is caught.
        for (const QString &line : logLines(m_server.log()))
            QVERIFY2(!line.startsWith(QLatin1String("access method=GET path=/forged")), qPrintable(line));
    }

private:
    SyncServerProcess m_server;
    // Built from m_server, which is declared above it and so already constructed.
    SignedClient m_client{m_server};
    QString m_token;
    QString m_passwordAddress;
};

// The tests need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(ServerHardeningTest)
#include "tst_server_hardening.moc"
