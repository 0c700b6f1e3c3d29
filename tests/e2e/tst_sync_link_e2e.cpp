// A vault built with the default options reaches a server of its owner's
// through the sync link alone: the real quarnel-sync-server on 127.0.0.1 on
// a port of its own, with a self-signed certificate that nothing on this
// machine trusts. Linked from the settings on machine A, restored on
// machine B, edited on both; a link whose pin does not match sends nothing,
// whether or not the system would trust the certificate; unlinking keeps
// the vault.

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
#include "sync/api_service.h"
#include "sync/device_info_service.h"
#include "sync/sync_link.h"
#include "sync/synchronization.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using AccessTest::key;
using AccessTest::settingsOnDisk;

namespace {

// Expected messages are taken from the shared catalogue, so each comparison follows whichever
// language is current rather than fixed English text.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Collects the "site" value of each entry the home screen shows, in shown order; callers compare
// against ordered lists, so the order counts.
QStringList sitesOf(const MyHomePage *home)
{
    QStringList sites;
    for (const PasswordRecord &entry : home->shownEntries())
        sites << entry.value("site").toString();
    return sites;
}

// Counts the server log's occurrences of "path=" followed by the given path, as a substring count;
// callers only compare a count taken before an action with one taken after it.
int requestsSeenBy(const SyncServerProcess &server, const QByteArray &path)
{
    return int(server.log().count("path=" + path));
}

// Restore is checked against setup-info, and so is the closing probe of the wrong-pin test;
// linking from the settings is checked against device registration.
const QByteArray setupInfoPath = "/quarnelvault/api/setup-info";
const QByteArray registerPath = "/quarnelvault/api/device/register";

// The link with the last digit of its pin changed.
QString withWrongPin(const QString &link)
{
    // Flips the final character between '0' and '1' by rule: a link ending in 7 gets 0, and one
    // ending in 0 gets 1. The result therefore always differs from the input, which the caller
    // checks.
    QString wrong = link;
    wrong[wrong.size() - 1] = wrong.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
    return wrong;
}

} // namespace

class TestSyncLinkE2E : public QObject
{
    Q_OBJECT

private:
    // One server and one account serve every test; m_issued keeps the token and the full link that
    // initTestCase received.
    SyncServerProcess m_server;
    QTemporaryDir m_dir;
    SyncServerProcess::Issued m_issued;
    // Derived once from the master password in initTestCase and stored on each machine that needs
    // a vault.
    AccessTest::Vault m_vault;
    // Numbers the machines of the wrong-pin rows "m1", "m2" and so on, so each row starts from a
    // machine of its own with no settings left from an earlier row.
    int m_machines = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before start() so that the served certificate is the self-signed one whose pin
        // the link carries.
        m_server.useSelfSignedCertificate();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        // Needs the running server; the returned link must carry the token and the pin.
        m_issued = m_server.createAccountWithLink(QStringLiteral("owner"));
        QVERIFY(!m_issued.token.isEmpty());
        // The pin the server prints is the one the vault computes from the
        // certificate it is shown.
        const QList<QSslCertificate> served = QSslCertificate::fromPath(m_server.servedCertificatePath());
        // Exactly one certificate is served, so the pin can be computed from the first one.
        QCOMPARE(served.size(), 1);
        // Expected link shape: base URL, then "/#token=" and the token, then "&pin=" and the pin
        // text. The pin is therefore the last parameter, and the restore phase relies on that when
        // it cuts the pin out.
        QCOMPARE(m_issued.link, m_server.baseUrl().toString() + QStringLiteral("/#token=") + m_issued.token
                                    + QStringLiteral("&pin=") + pinText(certificatePin(served.first())));
        // The master password includes a non-ASCII character, so deriving and restoring must
        // handle more than ASCII.
        m_vault = AccessTest::Vault::derive(QStringLiteral("correct horse 🐴"));
    }

    void linkRestoreAndSyncBothWays();
    void wrongPinSendsNothing_data();
    void wrongPinSendsNothing();
};

// Three phases share one server account and one vault. B restores what A uploaded, and A then
// receives B's entry, so the phases cannot be reordered.
void TestSyncLinkE2E::linkRestoreAndSyncBothWays()
{
    const SimulatedMachine a = SimulatedMachine::make(m_dir, QStringLiteral("a"));
    const SimulatedMachine b = SimulatedMachine::make(m_dir, QStringLiteral("b"));
    const VaultKey &vaultKey = m_vault.key;
    const QString origin = m_server.baseUrl().toString();
    // Takes everything after "pin=" (4 characters long) to the end of the link, which works
    // because initTestCase checked that the pin comes last.
    const QString pin = m_issued.link.mid(m_issued.link.indexOf(QStringLiteral("pin=")) + 4);

    // A: a vault with one entry, linked by pasting the link in the token dialog.
    QVERIFY(useMachine(a));
    m_vault.store();
    AccessTest::setString(SettingsKeys::deviceId, a.deviceId);
    addEntry(vaultKey, {"alpha.example", "ann", "pw-a", "", "", {}});
    {
        HomeFixture onA(vaultKey);
        QVERIFY(onA.waitLoaded());
        onA.home->openSettings();
        auto *settings = onA.nav.top<SettingsScreen>();
        QVERIFY(settings);
        // The dialog is opened only once the settings screen has finished loading any stored
        // token.
        QVERIFY(QTest::qWaitFor([&] { return !settings->isTokenLoading(); }, 10'000));
        settings->openApiTokenDialog();
        ApiTokenDialog *dialog = onA.nav.topDialog<ApiTokenDialog>();
        QVERIFY(dialog);
        // Nothing is linked yet, so the dialog must not offer to unlink.
        QVERIFY(!dialog->canUnlink());
        dialog->setToken(m_issued.link);
        dialog->connectAndSave();
        // The real TLS handshake and the server round trip can take a while, hence the 30-second
        // limit.
        QVERIFY(QTest::qWaitFor([&] { return !settings->isConnecting(); }, 30'000));
        QCOMPARE(onA.bar().last().text, texts()->cloudConnectSuccessMessage());
        QCOMPARE(settings->syncTokenSubtitle(), texts()->settingsSyncTokenSubtitleSyncsWith(origin));
        // Origin and pin in the settings; the token alone, encrypted.
        const QJsonObject stored = settingsOnDisk();
        QCOMPARE(stored.value(key(SettingsKeys::syncOrigin)).toString(), origin);
        QCOMPARE(stored.value(key(SettingsKeys::syncPin)).toString(), pin);
        // The raw token must appear nowhere in the settings file in clear. Only the encrypted
        // apiToken value may decrypt to it with the vault key.
        QVERIFY(!QJsonDocument(stored).toJson().contains(m_issued.token.toUtf8()));
        QCOMPARE(CryptoService::decryptNow(stored.value(key(SettingsKeys::apiToken)).toString(), vaultKey),
                 m_issued.token);
        settings->goBack();
        // A's entry is on the server once a last-sync timestamp exists and synchronization has
        // settled, and B's restore depends on that.
        QVERIFY(QTest::qWaitFor([] { return SettingsStore::instance().contains(key(SettingsKeys::lastSyncTimestamp)); },
                                30'000));
        QVERIFY(waitSynchronized());
    }

    // B: the same link and the master password on the restore screen.
    QVERIFY(useMachine(b));
    {
        Navigator nav;
        nav.push(std::make_unique<WelcomeScreen>());
        // The restore screen reads B's own machine id, so B registers as a device separate from A;
        // the server's device list is checked for it.
        auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(b.machineIdPath)));
        restore->setToken(m_issued.link);
        restore->setPassword(m_vault.password);
        run(restore->_restoreAndSync());
        QPointer<MyHomePage> home = nav.top<MyHomePage>();
        // If no home screen appeared, the failure shows the message bar's last text, which says
        // why the restore stopped.
        QVERIFY2(home, qPrintable(nav.messageBar()->last().text));
        const QJsonObject stored = settingsOnDisk();
        QCOMPARE(stored.value(key(SettingsKeys::syncOrigin)).toString(), origin);
        QCOMPARE(stored.value(key(SettingsKeys::syncPin)).toString(), pin);
        QVERIFY(m_server.listDevices(QStringLiteral("owner")).contains(b.deviceId));
        QVERIFY(QTest::qWaitFor([&] { return sitesOf(home) == QStringList{"alpha.example"}; }, 30'000));
        QVERIFY(waitSynchronized());
        // The home screen's update check asks the same origin, through the same pin.
        QVERIFY(QTest::qWaitFor([&] { return m_server.log().contains("path=/quarnelvault/api/version_manifest.json"); },
                                30'000));
        // A full record with every field the home screen's add path takes; a null category_id
        // leaves the entry without a category.
        PasswordRecord beta{{"site", "beta.example"}, {"username", "bob"}, {"password", "pw-b"},
                            {"notes", ""}, {"url", ""}, {"category_id", QVariant()}};
        run(home->_addPassword(beta));
        QVERIFY(QTest::qWaitFor([&] { return sitesOf(home) == QStringList({"alpha.example", "beta.example"}); },
                                30'000));
        QVERIFY(waitSynchronized());
    }

    // A again: B's entry arrives; then A unlinks and keeps its vault.
    QVERIFY(useMachine(a));
    {
        HomeFixture onA(vaultKey);
        QVERIFY(onA.waitLoaded());
        // A has to pull B's change from the server, hence the longer limit and the sites printed
        // on failure.
        QVERIFY2(QTest::qWaitFor([&] { return onA.shownSites() == QStringList({"alpha.example", "beta.example"}); },
                                 60'000),
                 qPrintable(onA.shownSites().join(',')));
        QVERIFY(waitSynchronized());
        onA.home->openSettings();
        auto *settings = onA.nav.top<SettingsScreen>();
        QVERIFY(QTest::qWaitFor([&] { return !settings->isTokenLoading(); }, 10'000));
        settings->openApiTokenDialog();
        ApiTokenDialog *dialog = onA.nav.topDialog<ApiTokenDialog>();
        // With a link stored, the same dialog now offers unlinking.
        QVERIFY(dialog && dialog->canUnlink());
        dialog->unlink();
        QVERIFY(QTest::qWaitFor([&] { return onA.bar().last().text == texts()->unlinkSuccessMessage(); }, 10'000));
        QCOMPARE(settings->syncTokenSubtitle(), texts()->settingsSyncTokenSubtitleNotConfigured());
        const QJsonObject stored = settingsOnDisk();
        // Unlinking removes the token, origin, pin and sync mark, but setup stays complete and
        // both entries stay in the local database.
        for (const char *gone : {SettingsKeys::apiToken, SettingsKeys::syncOrigin, SettingsKeys::syncPin,
                                 SettingsKeys::lastSyncTimestamp})
            QVERIFY2(!stored.contains(key(gone)), gone);
        QVERIFY(stored.value(key(SettingsKeys::isSetupComplete)).toBool());
        QCOMPARE(await(db().getAllPasswords()).size(), 2);
    }
}

// Two trust states crossed with two ways of entering the link give four rows.
void TestSyncLinkE2E::wrongPinSendsNothing_data()
{
    QTest::addColumn<bool>("systemTrusts");
    QTest::addColumn<bool>("fromSettings");
    // Self-signed: the handshake stops at the certificate check. Trusted:
    // the system accepts the certificate and only the pin refuses it.
    QTest::newRow("self-signed, restore") << false << false;
    QTest::newRow("self-signed, settings") << false << true;
    QTest::newRow("trusted by the system, restore") << true << false;
    QTest::newRow("trusted by the system, settings") << true << true;
}

void TestSyncLinkE2E::wrongPinSendsNothing()
{
    QFETCH(bool, systemTrusts);
    QFETCH(bool, fromSettings);
    // A fresh machine for each row, so no settings file from an earlier row can hide a stored
    // token or pin.
    const SimulatedMachine machine = SimulatedMachine::make(m_dir, QStringLiteral("m%1").arg(++m_machines));
    QVERIFY(useMachine(machine));

    SyncServerProcess trusted;
    const SyncServerProcess *server = &m_server;
    QString link = m_issued.link;
    // The process-wide default SSL configuration is saved and restored by a scope guard, so a row
    // that fails halfway still leaves the system store unchanged for the next row.
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    const auto restoreSystemStore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
    // In the trusted rows a second server is started and its configuration becomes the process
    // default. The system then accepts its certificate, and only the pin check can refuse it.
    if (systemTrusts) {
        QVERIFY2(trusted.start(), qPrintable(trusted.errorText()));
        link = trusted.createAccountWithLink(QStringLiteral("trusted")).link;
        QSslConfiguration::setDefaultConfiguration(trusted.sslConfiguration());
        server = &trusted;
    }
    const QString wrong = withWrongPin(link);
    QVERIFY(wrong != link);
    const QByteArray path = fromSettings ? registerPath : setupInfoPath;
    // Requests to the chosen path before the attempt; the final count must match this value apart
    // from the probe.
    const int before = requestsSeenBy(*server, path);

    QString shown;
    if (fromSettings) {
        m_vault.store();
        AccessTest::setString(SettingsKeys::deviceId, machine.deviceId);
        Navigator nav;
        auto *settings = nav.push(std::make_unique<SettingsScreen>(m_vault.key));
        QVERIFY(QTest::qWaitFor([&] { return !settings->isTokenLoading(); }, 10'000));
        run(settings->_connectAndSaveToken(wrong));
        shown = nav.messageBar()->last().text;
        QCOMPARE(shown, texts()->cloudConnectErrorMessage(texts()->syncPinMismatchError()));
        // A refused link leaves no token, origin or pin in the settings.
        for (const char *absent : {SettingsKeys::apiToken, SettingsKeys::syncOrigin, SettingsKeys::syncPin})
            QVERIFY2(!settingsOnDisk().contains(key(absent)), absent);
    } else {
        Navigator nav;
        nav.push(std::make_unique<WelcomeScreen>());
        auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(machine.machineIdPath)));
        restore->setToken(wrong);
        restore->setPassword(m_vault.password);
        run(restore->_restoreAndSync());
        shown = nav.messageBar()->last().text;
        QCOMPARE(shown, texts()->restoreError(texts()->syncPinMismatchError()));
        // A refused restore writes no settings file at all.
        QVERIFY(!QFile::exists(SettingsStore::instance().filePath()));
    }

    // The same request with the right pin reaches the server and is logged;
    // by then the refused one would have been logged before it.
    const TokenInput right = readTokenInput(link);
    QCOMPARE(right.kind, TokenInput::Link);
    const int probesBefore = requestsSeenBy(*server, setupInfoPath);
    // An empty failure text means the setup-info request with the right pin succeeded.
    QCOMPARE(failureOf(ApiService(right.link.endpoint.origin, right.link.endpoint.pin).getSetupInfo(right.link.token)),
             QString());
    QVERIFY(QTest::qWaitFor([&] { return requestsSeenBy(*server, setupInfoPath) > probesBefore; }, 10'000));
    // For restore the path is setup-info, so only the probe adds to it: before + 1. From the
    // settings the path is registration, which the probe does not touch, so the count stays at
    // before.
    QCOMPARE(requestsSeenBy(*server, path), before + (path == setupInfoPath ? 1 : 0));
}

QTEST_MAIN(TestSyncLinkE2E)
#include "tst_sync_link_e2e.moc"
