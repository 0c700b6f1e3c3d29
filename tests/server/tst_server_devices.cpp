// The owner's view of an account's machines, through the admin commands of
// the real program: the sync link printed with a token, what `device list`
// tells apart, what revoke and forget do and say, and a database written
// before the device table knew client addresses.

#include "signed_client.h"
#include "test_backend.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

// The one device id both tests register, first under the account dana and then under erin; each
// account keeps its own device table row for it.
const QString deviceA = QStringLiteral("ZGV2aWNlLWEtZGV2aWNlLWEtZGV2aWNlLWEtZGV2aWNl");
// initTestCase hands this to serve with a trailing slash, while the link form expects exactly one
// slash before '#', so the link test passes only if the printed link does not repeat it.
const QString publicUrl = QStringLiteral("https://vault.example.org:9443");

// The table line of one device, split at runs of blanks (the name, last,
// may hold blanks of its own).
QStringList deviceRow(const QString &table, const QString &deviceId)
{
    // The first line that starts with the id wins; the header line starts with DEVICE_ID, so it
    // never matches. With no match the list is empty, and callers' value(1) then yields an empty
    // string.
    for (const QString &line : table.split(QLatin1Char('\n')))
        if (line.startsWith(deviceId))
            return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return {};
}

// Runs SQL on the server's database directly, as an older server left it.
bool runSql(const SyncServerProcess &server, const QStringList &statements, QString *error)
{
    // A fixed connection name, removed again at the end, so the next call can add it afresh.
    const QString connection = QStringLiteral("direct");
    bool ok = true;
    {
        QSqlDatabase db;
        const QString address = server.databaseAddress();
        // Two address forms: "sqlite:" followed by a file path, where mid(7) drops the
        // seven-character prefix, or a URL whose "host" query item, user name and path (its
        // leading '/' cut, so "/vault" becomes "vault") name the server.
        if (address.startsWith(QLatin1String("sqlite:"))) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(address.mid(7));
        } else {
            const QUrl url(address);
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
            db.setUserName(url.userName());
            db.setDatabaseName(url.path().mid(1));
        }
        // After a failed open the loop still runs but executes nothing, so error keeps the open
        // failure.
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        }
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            // The first failing statement stops the rest and error names it.
            if (ok && !query.exec(sql)) {
                *error = sql + QStringLiteral(": ") + query.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

class ServerDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(startOnTestBackend(m_server, {QStringLiteral("--public-url"), publicUrl + QStringLiteral("/")}, &error),
                 qPrintable(error));
    }

    void accountCommandsPrintTheSyncLink_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("create") << "create";
        QTest::newRow("rotate-token") << "rotate-token";
    }

    void accountCommandsPrintTheSyncLink()
    {
        QFETCH(QString, command);
        // rotate-token needs an existing account, so "rotated" is created first; the create row
        // makes "created" itself.
        if (command == QLatin1String("rotate-token"))
            QVERIFY(!m_server.createAccount(QStringLiteral("rotated")).isEmpty());
        const auto issued = m_server.issuedFor(command, command == QLatin1String("create") ? QStringLiteral("created")
                                                                                           : QStringLiteral("rotated"));
        QVERIFY(!issued.token.isEmpty());
        // The public address, the token, and the pin of the certificate
        // serve was given.
        const QRegularExpression form(QStringLiteral("^%1/#token=%2&pin=sha256:[0-9a-f]{64}$")
                                          .arg(QRegularExpression::escape(publicUrl),
                                               QRegularExpression::escape(issued.token)));
        QVERIFY2(form.match(issued.link).hasMatch(), qPrintable(issued.link));
    }

    void revokeForgetAndJoinAgain()
    {
        const QString token = m_server.createAccount(QStringLiteral("dana"));
        SignedClient client(m_server);
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);
        QStringList row = deviceRow(m_server.listDevices(QStringLiteral("dana")), deviceA);
        // DEVICE_ID STATE FIRST_CONTACT LAST_CONTACT LAST_ADDRESS NAME...
        QVERIFY2(row.size() >= 6, qPrintable(row.join(' ')));
        QCOMPARE(row.at(1), QStringLiteral("active"));
        QCOMPARE(row.at(4), QStringLiteral("127.0.0.1"));

        const auto revoked = m_server.admin({QStringLiteral("device"), QStringLiteral("revoke"), QStringLiteral("dana"), deviceA});
        QCOMPARE(revoked.exitCode, 0);
        QVERIFY2(revoked.out.contains("revoked"), revoked.out.constData());
        // Revoking twice still exits 0; the second call only reports that the device is already
        // revoked.
        const auto again = m_server.admin({QStringLiteral("device"), QStringLiteral("revoke"), QStringLiteral("dana"), deviceA});
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.out.contains("already"), again.out.constData());
        QCOMPARE(deviceRow(m_server.listDevices(QStringLiteral("dana")), deviceA).value(1), QStringLiteral("revoked"));
        // A revoked device stays listed and is refused with 403, unlike a forgotten one below.
        QCOMPARE(client.registerDevice(token, deviceA).status, 403);

        const auto forgotten = m_server.admin({QStringLiteral("device"), QStringLiteral("forget"), QStringLiteral("dana"), deviceA});
        QCOMPARE(forgotten.exitCode, 0);
        QVERIFY2(forgotten.out.contains("forgotten"), forgotten.out.constData());
        // Forget deletes the row outright, so a second forget has nothing to act on and exits 1.
        QVERIFY(deviceRow(m_server.listDevices(QStringLiteral("dana")), deviceA).isEmpty());
        QCOMPARE(m_server.admin({QStringLiteral("device"), QStringLiteral("forget"), QStringLiteral("dana"), deviceA}).exitCode, 1);

        // Forgotten, the machine may join again.
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);
        QCOMPARE(deviceRow(m_server.listDevices(QStringLiteral("dana")), deviceA).value(1), QStringLiteral("active"));
    }

    void olderDatabaseIsMigrated()
    {
        const QString token = m_server.createAccount(QStringLiteral("erin"));
        SignedClient client(m_server);
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);
        // Stopped first so the schema is changed while no server has the database open; the
        // restart must then migrate from version 1.
        QVERIFY(m_server.stop());
        // As a server from before client addresses left it.
        QString error;
        // Dropping last_address and setting the version back to 1 leaves the database as a version
        // 1 server had it.
        QVERIFY2(runSql(m_server, {QStringLiteral("ALTER TABLE devices DROP COLUMN last_address"),
                                   QStringLiteral("UPDATE schema_version SET version = 1")},
                        &error),
                 qPrintable(error));
        QVERIFY2(m_server.start({QStringLiteral("--public-url"), publicUrl}), qPrintable(m_server.errorText()));
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);
        const QStringList row = deviceRow(m_server.listDevices(QStringLiteral("erin")), deviceA);
        // After migration the column exists again and a fresh registration fills it.
        QCOMPARE(row.value(4), QStringLiteral("127.0.0.1"));
    }

private:
    // Started once for every slot, so each test uses its own account name (dana, erin, created,
    // rotated) to keep rows apart.
    SyncServerProcess m_server;
};

QTEST_GUILESS_MAIN(ServerDevicesTest)
#include "tst_server_devices.moc"
