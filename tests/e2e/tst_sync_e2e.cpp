// The sync client against the real quarnel-sync-server over HTTPS on
// 127.0.0.1 (a throw-away CA trusted by this process only). Two machines,
// each with its own data directory and machine identifier: a vault made on
// A is linked from A's settings screen, restored on B from the welcome
// screen's restore screen, edited on both, and both end with the same
// entries; B wipes itself once the service revokes it.

#include "access/access_test_support.h"
#include "support/simulated_machine.h"
#include "support/sync_server_process.h"
#include "sync/sync_test_support.h"
#include "vault/vault_test_support.h"

#include "access/restore_screen.h"
#include "app/message_bar.h"
#include "app/welcome_screen.h"
#include "l10n/app_localizations.h"
#include "settings/api_token_dialog.h"
#include "settings/settings_screen.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/device_info_service.h"
#include "sync/sync_base_url.h"
#include "sync/synchronization.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <nlohmann/json.hpp>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString key(const char *name)
{
    return QLatin1String(name);
}

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// The live entries of the current machine, decrypted, one line each, in
// site order, with the name of their category.
QStringList vaultContents(const VaultKey &vaultKey)
{
    QHash<qint64, QString> categoryNames;
    for (const CategoryRecord &category : await(db().getAllCategories()))
        categoryNames.insert(category.value("id").toLongLong(),
                             CryptoService::decryptNow(category.value("name").toString(), vaultKey));
    QStringList lines;
    for (const PasswordRecord &entry : await(db().getAllPasswords())) {
        QStringList fields;
        for (const char *field : {"site", "username", "password", "notes", "url"}) {
            const QVariant value = entry.value(QLatin1String(field));
            fields << (value.isNull() ? QString() : CryptoService::decryptNow(value.toString(), vaultKey));
        }
        const QVariant category = entry.value("category_id");
        fields << (category.isNull() ? QStringLiteral("-") : categoryNames.value(category.toLongLong(), "?"));
        lines << fields.join(QLatin1Char('|'));
    }
    lines.sort();
    return lines;
}

QStringList categoryNamesShown(const MyHomePage *home)
{
    QStringList names;
    for (const CategoryRecord &category : home->categories())
        names << category.value("name").toString();
    return names;
}

qint64 idOfSite(const MyHomePage *home, const QString &site)
{
    for (const PasswordRecord &entry : home->shownEntries())
        if (entry.value("site").toString() == site)
            return entry.value("id").toLongLong();
    return 0;
}

PasswordRecord entry(const QString &site, const QString &user, const QString &password, const QVariant &category = {},
                     const QString &notes = {}, const QString &url = {})
{
    return {{"site", site}, {"username", user}, {"password", password}, {"notes", notes},
            {"url", url}, {"category_id", category}};
}

int registrationsSeenBy(const SyncServerProcess &server)
{
    return int(server.log().count("path=/quarnelvault/api/device/register"));
}

// Passes the bytes of every connection between the client and a server
// that speaks plain HTTP, and calls `beforeReply` once, before the first
// byte of the answer to the request whose first line names `watchedPath`
// reaches the client: the test acts at an exact point of the exchange.
class WatchingRelay : public QObject
{
public:
    WatchingRelay(quint16 serverPort, QByteArray watchedPath, std::function<void()> beforeReply)
        : m_serverPort(serverPort), m_watched(std::move(watchedPath)), m_beforeReply(std::move(beforeReply))
    {
        connect(&m_listener, &QTcpServer::newConnection, this, &WatchingRelay::relayNewConnections);
    }
    bool listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort())); }

private:
    void relayNewConnections()
    {
        while (QTcpSocket *client = m_listener.nextPendingConnection()) {
            auto *server = new QTcpSocket(client);
            auto answerWatched = std::make_shared<bool>(false);
            const auto toServer = [this, client, server, answerWatched] {
                const QByteArray bytes = client->readAll();
                if (bytes.contains(" " + m_watched + " "))
                    *answerWatched = true;
                server->write(bytes);
            };
            connect(server, &QTcpSocket::connected, client, [client, toServer] {
                connect(client, &QTcpSocket::readyRead, client, toServer);
                toServer();
            });
            connect(server, &QTcpSocket::readyRead, client, [this, client, server, answerWatched] {
                if (std::exchange(*answerWatched, false) && m_beforeReply)
                    std::exchange(m_beforeReply, {})();
                client->write(server->readAll());
            });
            connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        }
    }

    QTcpServer m_listener;
    quint16 m_serverPort;
    QByteArray m_watched;
    std::function<void()> m_beforeReply;
};

} // namespace

class TestSyncE2E : public QObject
{
    Q_OBJECT

private:
    SyncServerProcess m_server;
    QTemporaryDir m_dir;
    QString m_token;
    AccessTest::Vault m_vault;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        m_token = m_server.createAccount(QStringLiteral("alice"));
        QVERIFY(!m_token.isEmpty());
        QSslConfiguration::setDefaultConfiguration(m_server.sslConfiguration());
        setSyncBaseUrlForTests(m_server.baseUrl());
        m_vault = AccessTest::Vault::derive(QStringLiteral("correct horse 🐴"));
    }

    void twoMachinesConvergeAndARevokedOneWipesItself();
    void restoreFailuresStoreNothing_data();
    void restoreFailuresStoreNothing();
    void restoreFinishesWhenItsScreenGoesAfterRegistration();
};

void TestSyncE2E::twoMachinesConvergeAndARevokedOneWipesItself()
{
    const SimulatedMachine a = SimulatedMachine::make(m_dir, QStringLiteral("a"));
    const SimulatedMachine b = SimulatedMachine::make(m_dir, QStringLiteral("b"));
    const VaultKey &vaultKey = m_vault.key;

    // Machine A: a vault with entries and a category, some edited.
    QVERIFY(useMachine(a));
    m_vault.store();
    AccessTest::setString(SettingsKeys::deviceId, a.deviceId);
    const qint64 work = addCategory(vaultKey, "Work");
    const qint64 alpha = addEntry(vaultKey, {"alpha.example", "ann", "pw-a1", "note", "https://alpha", work});
    addEntry(vaultKey, {"beta.example", "bob", "pw-b", "", "", {}});
    QCOMPARE(await(db().updateCategory(work, "Work 💼", vaultKey)), 1);
    QCOMPARE(await(db().updatePassword(alpha, entry("alpha.example", "ann", "pw-a2", work, "note", "https://alpha"), vaultKey)), 1);
    {
        // Linked from the settings screen's token row; back on the list, the
        // reload synchronizes.
        HomeFixture onA(vaultKey);
        QVERIFY(onA.waitLoaded());
        onA.home->openSettings();
        auto *settings = onA.nav.top<SettingsScreen>();
        QVERIFY(settings);
        QVERIFY(QTest::qWaitFor([&] { return !settings->isTokenLoading(); }, 10'000));
        settings->openApiTokenDialog();
        ApiTokenDialog *dialog = onA.nav.topDialog<ApiTokenDialog>();
        QVERIFY(dialog);
        dialog->setToken(m_token);
        dialog->connectAndSave();
        QVERIFY(QTest::qWaitFor([&] { return !settings->isConnecting(); }, 30'000));
        QCOMPARE(onA.bar().last().text, texts()->cloudConnectSuccessMessage());
        settings->goBack();
        QVERIFY(QTest::qWaitFor([] { return SettingsStore::instance().contains(key(SettingsKeys::lastSyncTimestamp)); },
                                30'000));
        QVERIFY(waitSynchronized());
    }
    const QStringList madeOnA = vaultContents(vaultKey);
    QCOMPARE(madeOnA, QStringList({"alpha.example|ann|pw-a2|note|https://alpha|Work 💼", "beta.example|bob|pw-b|||-"}));

    // Machine B: nothing but the token and the master password.
    QVERIFY(useMachine(b));
    {
        Navigator nav;
        nav.push(std::make_unique<WelcomeScreen>());
        auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(b.machineIdPath)));
        restore->setToken(m_token);
        restore->setPassword(QStringLiteral("wrong horse"));
        const int registrations = registrationsSeenBy(m_server);
        run(restore->_restoreAndSync());
        QCOMPARE(nav.messageBar()->last().text,
                 texts()->restoreError(QStringLiteral("Exception: ") + texts()->errorIncorrectMasterPassword()));
        QVERIFY(!restore->isRestoring());
        // The service heard nothing of the failed attempt beyond the setup question.
        QCOMPARE(registrationsSeenBy(m_server), registrations);
        QVERIFY(!m_server.listDevices(QStringLiteral("alice")).contains(b.deviceId));
        QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::masterSalt)));

        restore->setPassword(m_vault.password);
        run(restore->_restoreAndSync());
        QPointer<MyHomePage> home = nav.top<MyHomePage>();
        QVERIFY(home);
        QCOMPARE(nav.screens().size(), 1);
        const QString devices = m_server.listDevices(QStringLiteral("alice"));
        QVERIFY2(devices.contains(b.deviceId) && devices.contains(texts()->restoredDeviceName("Linux")),
                 qPrintable(devices));
        // The first load synchronizes from the beginning and brings A's entries.
        const auto sites = [&] {
            QStringList list;
            for (const PasswordRecord &shown : home->shownEntries())
                list << shown.value("site").toString();
            return list;
        };
        QVERIFY(QTest::qWaitFor([&] { return sites() == QStringList({"alpha.example", "beta.example"}); }, 30'000));
        QCOMPARE(categoryNamesShown(home), QStringList{"Work 💼"});
        QCOMPARE(home->shownEntries().first().value("password").toString(), "pw-a2");

        // Edits on B: one added, one deleted, one changed.
        run(home->_addPassword(entry("gamma.example", "gus", "pw-g")));
        run(home->_deletePassword(idOfSite(home, "beta.example")));
        run(home->_updatePassword(idOfSite(home, "alpha.example"),
                                  entry("alpha.example", "ann", "pw-a3", home->categories().first().value("id"), "note 2",
                                        "https://alpha")));
        QVERIFY(QTest::qWaitFor([&] { return sites() == QStringList({"alpha.example", "gamma.example"}); }, 30'000));
    } // B's screens go first: a load still on its way then starts no run

    // Back on A: its list brings B's edits in, the deletion included; A
    // adds a category and files gamma in it.
    QVERIFY(useMachine(a));
    {
        HomeFixture onA(vaultKey);
        QVERIFY(onA.waitLoaded());
        QVERIFY(QTest::qWaitFor([&] { return onA.shownSites() == QStringList({"alpha.example", "gamma.example"}); },
                                30'000));
        QVERIFY(waitSynchronized());
        run(onA.home->_addCategory("Home 🏠"));
        QVERIFY(QTest::qWaitFor([&] { return categoryNamesShown(onA.home).contains("Home 🏠"); }, 30'000));
        qint64 homeId = 0;
        for (const CategoryRecord &category : onA.home->categories())
            if (category.value("name") == "Home 🏠")
                homeId = category.value("id").toLongLong();
        run(onA.home->_updatePassword(idOfSite(onA.home, "gamma.example"),
                                      entry("gamma.example", "gus", "pw-g", homeId)));
        QVERIFY(waitSynchronized());
    }
    const QStringList onA = vaultContents(vaultKey);
    QCOMPARE(onA, QStringList({"alpha.example|ann|pw-a3|note 2|https://alpha|Work 💼",
                               "gamma.example|gus|pw-g|||Home 🏠"}));

    // B opens again and synchronizes once more: both machines hold the same
    // vault.
    QVERIFY(useMachine(b));
    Navigator nav;
    QPointer<MyHomePage> home = nav.push(std::make_unique<MyHomePage>(vaultKey));
    QVERIFY(QTest::qWaitFor([&] { return !home->isLoading(); }, 10'000));
    QVERIFY(waitSynchronized());
    run(home->_runSynchronization(false));
    QCOMPARE(nav.messageBar()->last().text, AppLocalizations::of()->syncCompletedMessage());
    QCOMPARE(vaultContents(vaultKey), onA);
    QCOMPARE(categoryNamesShown(home), QStringList({"Home 🏠", "Work 💼"}));

    // Revoked: B's next run wipes B and leaves the welcome screen alone.
    QVERIFY(m_server.revokeDevice(QStringLiteral("alice"), b.deviceId));
    run(home->_runSynchronization(true));
    QVERIFY(QTest::qWaitFor([&] { return nav.top<WelcomeScreen>() != nullptr; }, 10'000));
    QCOMPARE(nav.screens().size(), 1);
    QVERIFY(home.isNull() || !home->isShown());
    QCOMPARE(nav.messageBar()->last().kind, MessageBar::Warning);
    QVERIFY(!QFile::exists(DatabaseHelper::databasePath()));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    // The passing bar is not all: the welcome screen keeps the reason until
    // it is dismissed.
    auto *welcome = nav.top<WelcomeScreen>();
    QVERIFY(welcome->showsUnlinkedNotice());
    // Restoring the unlinked machine again is refused, in words.
    auto *again = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(b.machineIdPath)));
    again->setToken(m_token);
    again->setPassword(m_vault.password);
    run(again->_restoreAndSync());
    QCOMPARE(nav.messageBar()->last().text, texts()->restoreError(texts()->restoreDeviceUnlinked()));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    again->goBack();
    QCOMPARE(nav.top<WelcomeScreen>(), welcome);
    QVERIFY(welcome->showsUnlinkedNotice());
    welcome->dismissNotice();
    QVERIFY(!welcome->showsUnlinkedNotice());

    // A, still linked, keeps its vault.
    QVERIFY(useMachine(a));
    QCOMPARE(vaultContents(vaultKey), onA);
}

void TestSyncE2E::restoreFailuresStoreNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("token refused (2001)") << "token"
                                          << "🔒 Could not verify your identity. Please ensure your credentials "
                                             "are correct and try again.";
    QTest::newRow("server down") << "down" << "Connection refused";
    QTest::newRow("certificate not trusted") << "tls" << "SSL handshake failed*";
}

void TestSyncE2E::restoreFailuresStoreNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const SimulatedMachine c = SimulatedMachine::make(m_dir, QStringLiteral("c-") + kind);
    QVERIFY(useMachine(c));
    QString token = m_token;
    if (kind == "token")
        token = QStringLiteral("not-a-token");
    if (kind == "down") {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        setSyncBaseUrlForTests(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)));
    }
    // A server of its own, whose certificate authority this process does
    // not trust (the trusted one's connections may be kept alive).
    SyncServerProcess untrusted;
    if (kind == "tls") {
        QVERIFY2(untrusted.start(), qPrintable(untrusted.errorText()));
        setSyncBaseUrlForTests(untrusted.baseUrl());
    }
    const int registrations = registrationsSeenBy(m_server);

    Navigator nav;
    nav.push(std::make_unique<WelcomeScreen>());
    auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(c.machineIdPath)));
    restore->setToken(token);
    restore->setPassword(m_vault.password);
    run(restore->_restoreAndSync());
    setSyncBaseUrlForTests(m_server.baseUrl());

    const QString shown = nav.messageBar()->last().text;
    const QString expected = texts()->restoreError(reason);
    QVERIFY2(reason.endsWith('*') ? shown.startsWith(expected.left(expected.indexOf('*'))) : shown == expected,
             qPrintable(shown));
    QVERIFY(!shown.contains(m_token));
    QCOMPARE(nav.top<RestoreScreen>(), restore);
    QVERIFY(!restore->isRestoring());
    QCOMPARE(restore->token(), token); // kept for another try
    QCOMPARE(registrationsSeenBy(m_server), registrations);
    QVERIFY(!QFile::exists(SettingsStore::instance().filePath()));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
}

void TestSyncE2E::restoreFinishesWhenItsScreenGoesAfterRegistration()
{
    // A server of its own over plain HTTP, so that the relay can see which
    // request an answer belongs to.
    SyncServerProcess server;
    QVERIFY2(server.start({}, false), qPrintable(server.errorText()));
    const QString token = server.createAccount(QStringLiteral("dora"));
    QVERIFY(!token.isEmpty());
    const QString salt = QString::fromLatin1(m_vault.salt.toBase64());
    const QString hash = QString::fromLatin1(m_vault.digest.toBase64());
    // The account's vault, registered by its first machine.
    const SimulatedMachine first = SimulatedMachine::make(m_dir, QStringLiteral("d1"));
    QCOMPARE(failureOf(ApiService(server.baseUrl())
                           .registerDevice(token, ApiService::registrationRecord(first.deviceId, salt, hash,
                                                                                 QStringLiteral("First"),
                                                                                 QStringLiteral("Linux")))),
             QString());

    const SimulatedMachine second = SimulatedMachine::make(m_dir, QStringLiteral("d2"));
    QVERIFY(useMachine(second));
    Navigator nav;
    // The service has registered this machine; before its answer arrives,
    // an idle lock removes every screen.
    WatchingRelay relay(quint16(server.port()), "/quarnelvault/api/device/register",
                        [&nav] { nav.clearAndShow(std::make_unique<WelcomeScreen>()); });
    QVERIFY(relay.listen());
    setSyncBaseUrlForTests(relay.url());
    nav.push(std::make_unique<WelcomeScreen>());
    QPointer<RestoreScreen> restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(second.machineIdPath)));
    restore->setToken(token);
    restore->setPassword(m_vault.password);
    auto restoring = restore->_restoreAndSync();
    QCoro::waitFor(restoring);
    setSyncBaseUrlForTests(m_server.baseUrl());

    QTRY_VERIFY(!restore);
    QVERIFY(nav.top<WelcomeScreen>());
    QVERIFY(server.listDevices(QStringLiteral("dora")).contains(second.deviceId));
    // The run stored what the machine needs to open and sync the vault.
    const QJsonObject stored = AccessTest::settingsOnDisk();
    QCOMPARE(stored.value(key(SettingsKeys::masterSalt)).toString(), salt);
    QCOMPARE(stored.value(key(SettingsKeys::masterHash)).toString(), hash);
    QCOMPARE(stored.value(key(SettingsKeys::deviceId)).toString(), second.deviceId);
    QCOMPARE(stored.value(key(SettingsKeys::isSetupComplete)), QJsonValue(true));
    QCOMPARE(CryptoService::decryptNow(stored.value(key(SettingsKeys::apiToken)).toString(), m_vault.key), token);
}

QTEST_MAIN(TestSyncE2E)
#include "tst_sync_e2e.moc"
