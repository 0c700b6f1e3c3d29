#pragma once

// SyncServerProcess: the real quarnel-sync-server, started for one test.
//
// It makes a throw-away certificate authority and a certificate for
// 127.0.0.1 and localhost with the openssl command in a temporary folder,
// starts $QUARNEL_BIN_DIR/quarnel-sync-server on 127.0.0.1 on a free port
// over HTTPS with a temporary data folder, waits for its "listening" line,
// and stops it (SIGTERM) when it goes out of scope.
//
//     SyncServerProcess server;
//     QVERIFY2(server.start(), qPrintable(server.errorText()));
//     const QString token = server.createAccount(QStringLiteral("alice"));
//     QNetworkRequest request(server.url(QStringLiteral("/quarnelvault/api/setup-info")));
//     request.setSslConfiguration(server.sslConfiguration()); // trusts the test CA only here
//     request.setRawHeader("auth-token", token.toUtf8());
//     ...
//     QVERIFY(server.revokeDevice(QStringLiteral("alice"), deviceId));
//
// Code whose base address is fixed can use baseUrl(), and add the CA from
// caCertificatePath() (or caCertificates()) to the QSslConfiguration it uses
// in the test process. Admin commands run the same binary on the same data
// folder: createAccount() returns the new token (createAccountWithLink()
// also the sync link printed with it), listDevices() the table
// text, revokeDevice() and rotateToken() their outcome. Extra `serve`
// options go to start(), e.g. {"--manifest", path}. Everything here is test
// code; nothing in the app includes it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

class SyncServerProcess
{
public:
    struct Result
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    SyncServerProcess() = default;
    SyncServerProcess(const SyncServerProcess &) = delete;
    SyncServerProcess &operator=(const SyncServerProcess &) = delete;
    ~SyncServerProcess() { stop(); }

    // Makes the certificates (once) and starts the server; false with
    // errorText() when anything fails. `tls` false serves plain HTTP.
    bool start(const QStringList &extraServeArgs = {}, bool tls = true)
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        if (tls && !QFile::exists(caCertificatePath()) && !makeCertificates())
            return false;
        if (tls && m_selfSigned && !QFile::exists(path(QStringLiteral("self.pem"))) && !makeSelfSignedCertificate())
            return false;
        QStringList args{QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--port"), QStringLiteral("0")};
        args << storageArgs();
        if (tls)
            args << QStringLiteral("--tls-cert") << path(m_selfSigned ? QStringLiteral("self.pem") : QStringLiteral("server.pem"))
                 << QStringLiteral("--tls-key") << path(m_selfSigned ? QStringLiteral("self.key") : QStringLiteral("server.key"));
        args << extraServeArgs;
        m_tls = tls;
        m_logPath = path(QStringLiteral("server-%1.log").arg(++m_starts));
        m_process = std::make_unique<QProcess>();
        m_process->setProgram(binary());
        m_process->setArguments(args);
        m_process->setStandardOutputFile(m_logPath);
        m_process->setStandardErrorFile(m_logPath, QIODevice::Append);
        // The server goes with the process that started it, also when that
        // one crashes or ends without running its destructors.
        m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process->start();
        if (!m_process->waitForStarted(10000))
            return fail(QStringLiteral("cannot start %1: %2").arg(binary(), m_process->errorString()));
        // Polls its log for the start-up line, which names the port it bound.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (m_process->state() == QProcess::NotRunning)
                return fail(QStringLiteral("the server exited at start: %1").arg(QString::fromUtf8(log())));
            for (const QByteArray &line : log().split('\n')) {
                const QJsonObject started = QJsonDocument::fromJson(line).object();
                if (started.value(QStringLiteral("event")).toString() == QLatin1String("listening")) {
                    m_port = started.value(QStringLiteral("port")).toInt();
                    return true;
                }
            }
            QTest::qWait(20);
        }
        return fail(QStringLiteral("the server did not report listening: %1").arg(QString::fromUtf8(log())));
    }

    // Graceful stop (SIGTERM); true when it exited with 0.
    bool stop()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return true;
        m_process->terminate();
        if (!m_process->waitForFinished(20000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
            return false;
        }
        return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    }

    // Kill -9, as a crash would; start() again serves the same data folder.
    void crash()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return;
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    QUrl baseUrl() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(m_port));
    }
    QUrl url(const QString &apiPath) const { return QUrl(baseUrl().toString() + apiPath); }
    int port() const { return m_port; }

    QString caCertificatePath() const { return path(QStringLiteral("ca.pem")); }
    // The certificate the server presents.
    QString servedCertificatePath() const
    {
        return path(m_selfSigned ? QStringLiteral("self.pem") : QStringLiteral("server.pem"));
    }
    QList<QSslCertificate> caCertificates() const { return QSslCertificate::fromPath(caCertificatePath()); }
    // The default configuration plus the test CA, for this process's requests.
    QSslConfiguration sslConfiguration() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(caCertificates());
        return config;
    }

    QString dataDir() const { return path(QStringLiteral("data")); }
    QByteArray log() const
    {
        QFile file(m_logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString errorText() const { return m_error; }

    // Admin subcommands on the same data folder (and database).
    Result admin(const QStringList &args) const
    {
        QProcess process;
        process.start(binary(), args + storageArgs());
        Result result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
    // Before start(): serve a self-signed certificate for 127.0.0.1 and
    // localhost instead of one issued by the test CA.
    void useSelfSignedCertificate() { m_selfSigned = true; }

    // What an account command printed: the token, then the sync link.
    struct Issued
    {
        QString token;
        QString link;
    };
    // The new account's API token; empty when the command failed.
    QString createAccount(const QString &name) const { return issued({QStringLiteral("create"), name}).token; }
    Issued createAccountWithLink(const QString &name) const { return issued({QStringLiteral("create"), name}); }
    QString rotateToken(const QString &name) const { return issued({QStringLiteral("rotate-token"), name}).token; }
    // `account COMMAND NAME` for a command that issues a token.
    Issued issuedFor(const QString &command, const QString &name) const { return issued({command, name}); }
    bool revokeDevice(const QString &account, const QString &deviceId) const
    {
        return admin({QStringLiteral("device"), QStringLiteral("revoke"), account, deviceId}).exitCode == 0;
    }
    // The device table as printed: a header line, then one line per device.
    QString listDevices(const QString &account) const
    {
        return QString::fromUtf8(admin({QStringLiteral("device"), QStringLiteral("list"), account}).out);
    }

    // Where state lives; by default SQLite in the temporary data folder.
    // Set a postgresql:// address before start() to use PostgreSQL.
    void setDatabase(const QString &address) { m_db = address; }
    // The --db address to give a second instance for the same state (with
    // --key-file keyFilePath()).
    QString databaseAddress() const
    {
        return m_db.isEmpty() ? QStringLiteral("sqlite:") + QDir(dataDir()).filePath(QStringLiteral("sync.sqlite3")) : m_db;
    }
    QString keyFilePath() const { return QDir(dataDir()).filePath(QStringLiteral("server.key")); }

private:
    Issued issued(const QStringList &accountArgs) const
    {
        const Result r = admin(QStringList{QStringLiteral("account")} + accountArgs);
        if (r.exitCode != 0)
            return {};
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        return {lines.value(0).trimmed(), lines.value(1).trimmed()};
    }

    static QString binary()
    {
        return QDir(qEnvironmentVariable("QUARNEL_BIN_DIR")).filePath(QStringLiteral("quarnel-sync-server"));
    }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QStringList storageArgs() const
    {
        QStringList args{QStringLiteral("--data-dir"), dataDir()};
        if (!m_db.isEmpty())
            args << QStringLiteral("--db") << m_db;
        return args;
    }
    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

    bool openssl(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("openssl"), args);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return fail(QStringLiteral("openssl %1 failed: %2")
                            .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError())));
        return true;
    }

    bool makeCertificates()
    {
        QFile ext(path(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write server.ext"));
        ext.write("basicConstraints=critical,CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                       + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                     QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                     QStringLiteral("-subj"), QStringLiteral("/CN=Quarnel Test CA"),
                                     QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                     QStringLiteral("-addext"),
                                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")})
               && openssl(QStringList{QStringLiteral("req")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                        QStringLiteral("-out"), QStringLiteral("server.csr"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=localhost")})
               && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                           QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                           QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                           QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                           QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    }

    bool makeSelfSignedCertificate()
    {
        return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                        QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("self.key"),
                        QStringLiteral("-out"), QStringLiteral("self.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                        QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_logPath;
    QString m_error;
    QString m_db;
    int m_port = 0;
    int m_starts = 0;
    bool m_tls = true;
    bool m_selfSigned = false;
};
