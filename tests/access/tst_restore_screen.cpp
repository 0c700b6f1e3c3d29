// The restore screen against a scripted service on 127.0.0.1 (exact replies
// for each step): a failure at any step shows the reason, keeps the fields
// and leaves nothing on disk; a wrong password sends no registration. After
// a restore, the biometric offer with the real keyring and a
// python3-dbusmock fprintd on a private bus standing in for the system bus.

#include "access/access_test_support.h"
#include "access/fprintd_mock_bus.h"
#include "sync/http_endpoint.h"
#include "vault/vault_test_support.h"

#include "access/biometric_prompt_dialog.h"
#include "access/enable_biometrics_dialog.h"
#include "access/navigator_biometric_prompt.h"
#include "access/restore_screen.h"
#include "app/message_bar.h"
#include "app/welcome_screen.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "sync/sync_base_url.h"
#include "vault/home_page.h"

#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace AccessTest;

namespace {

// The two paths the scripted endpoint answers. The tests count requests to the second one to tell
// whether a run got as far as registering the device.
const QByteArray setupInfoPath = "/quarnelvault/api/setup-info";
const QByteArray registerPath = "/quarnelvault/api/device/register";

// Expected messages are built from the localizations, except the device-refused text, which is
// written out in full.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

} // namespace

class TestRestoreScreen : public QObject
{
    Q_OBJECT

private:
    // Derived once in initTestCase. Its salt and digest, base64-encoded, make up the setup-info
    // reply, and its password is the one a restore must accept.
    Vault m_vault;
    // Holds the machine-id file for the whole test case. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Path of a file with fixed contents, given to DeviceInfoService so the device it reports does
    // not depend on the host running the tests.
    QString m_machineId;
    // The private system bus is started once in initTestCase. fprintd is started per biometric row
    // with that row's statuses and stopped in cleanup.
    FprintdMockBus m_fprintd;

private slots:
    void initTestCase()
    {
        // The password includes an emoji, so non-Latin-1 text goes through derivation and restore.
        m_vault = Vault::derive(QStringLiteral("restore me 🔄"));
        m_machineId = m_dir.filePath(QStringLiteral("machine-id"));
        QFile file(m_machineId);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789abcdef0123456789abcdef\n");
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs the keyring session");
        // Our own system bus, so a fingerprint reader of the machine running
        // the tests never takes part.
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
    }
    void init()
    {
        // Each row starts with no settings in memory, no stored password, and nothing at the
        // settings path. The directory removal matters because the unwritable row leaves a
        // directory there.
        clearSettings();
        removeStoredPassword();
        QFile::remove(SettingsStore::instance().filePath());
        QDir(SettingsStore::instance().filePath()).removeRecursively();
    }
    void cleanup()
    {
        // Clears the base URL so no later row reaches an endpoint that has already been destroyed.
        // Stopping fprintd lets the next biometric row start one with its own statuses.
        setSyncBaseUrlForTests(QUrl());
        m_fprintd.stopFprintd();
    }

    void failedStepLeavesNothingOnDisk_data();
    void failedStepLeavesNothingOnDisk();
    void biometricOfferAfterRestore_data();
    void biometricOfferAfterRestore();
};

void TestRestoreScreen::failedStepLeavesNothingOnDisk_data()
{
    const QString salt = QString::fromLatin1(m_vault.salt.toBase64());
    const QString hash = QString::fromLatin1(m_vault.digest.toBase64());
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("setupInfo");
    QTest::addColumn<int>("registerStatus");
    QTest::addColumn<bool>("settingsUnwritable");
    QTest::addColumn<QString>("shown");       // the whole message
    QTest::addColumn<int>("registrations");    // requests the service saw
    // The complete setup-info reply, used by every row that must get past the password check.
    const QByteArray good = QStringLiteral(R"({"master_key_salt":"%1","verification_hash":"%2"})").arg(salt, hash).toUtf8();

    // Empty fields are refused before any request, so no registration is sent.
    QTest::newRow("empty token") << "" << m_vault.password << good << 200 << false
                                 << texts()->pleaseFillAllFieldsError() << 0;
    QTest::newRow("empty password") << "tok" << "" << good << 200 << false << texts()->pleaseFillAllFieldsError() << 0;
    // A reply without verification_hash is rejected as invalid cloud data before registration.
    QTest::newRow("no verification hash")
        << "tok" << m_vault.password << QStringLiteral(R"({"master_key_salt":"%1"})").arg(salt).toUtf8() << 200 << false
        << texts()->restoreError("Exception: " + texts()->invalidCloudDataError()) << 0;
    // The password is checked against the digest from setup-info, and the mismatch stops the run
    // before registration.
    QTest::newRow("wrong password") << "tok" << "not it" << good << 200 << false
                                    << texts()->restoreError("Exception: " + texts()->errorIncorrectMasterPassword())
                                    << 0;
    // The register reply is 409 with error code 5002 in the body. The request was made once and
    // mapped to this fixed text.
    QTest::newRow("device refused (5002)")
        << "tok" << m_vault.password << good << 409 << false
        << texts()->restoreError("🤔 This device cannot be added. It may already be associated with an account.") << 1;
    // Here "*" means only the restore-error prefix is checked. Registration has already succeeded
    // once when the settings write fails.
    QTest::newRow("settings cannot be written") << "tok" << m_vault.password << good << 200 << true << "*" << 1;
}

void TestRestoreScreen::failedStepLeavesNothingOnDisk()
{
    QFETCH(QString, token);
    QFETCH(QString, password);
    QFETCH(QByteArray, setupInfo);
    QFETCH(int, registerStatus);
    QFETCH(bool, settingsUnwritable);
    QFETCH(QString, shown);
    QFETCH(int, registrations);
    HttpEndpoint endpoint;
    endpoint.setReplyFor(setupInfoPath, 200, "application/json", setupInfo);
    // Only a 200 status gets the registered body; any other status gets the error body with code
    // 5002.
    endpoint.setReplyFor(registerPath, registerStatus, "application/json",
                         registerStatus == 200 ? R"({"status":"registered"})" : R"({"error":{"code":5002}})");
    setSyncBaseUrlForTests(endpoint.baseUrl());
    // A directory where the settings file goes: every write of it fails.
    if (settingsUnwritable)
        QVERIFY(QDir().mkpath(SettingsStore::instance().filePath()));

    // The welcome screen sits under the restore screen, so leaving for home would change the top
    // screen, which the check below rules out.
    Navigator nav;
    nav.push(std::make_unique<WelcomeScreen>());
    auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(m_machineId)));
    restore->setToken(token);
    restore->setPassword(password);
    // Collects the diagnostic lines written while the restore runs, for the error and stack-trace
    // counts below.
    DiagnosticCapture log;
    run(restore->_restoreAndSync());

    const QString message = nav.messageBar()->last().text;
    // The first ten characters of restoreError with an empty reason stand in as its fixed prefix,
    // because the settings-write failure text is not spelled out in the row.
    if (shown == "*")
        QVERIFY2(message.startsWith(texts()->restoreError(QString()).left(10)), qPrintable(message));
    else
        QCOMPARE(message, shown);
    QCOMPARE(int(endpoint.requestsTo(registerPath).size()), registrations);
    QCOMPARE(nav.top<RestoreScreen>(), restore); // no home screen
    // After any failure the screen is idle again and keeps exactly what was typed.
    QVERIFY(!restore->isRestoring());
    QCOMPARE(restore->token(), token);
    QCOMPARE(restore->password(), password);
    // Only rows with both fields filled reach a step that fails with a logged error. Each such row
    // must log exactly one line with each prefix.
    if (!token.isEmpty() && !password.isEmpty()) {
        QCOMPARE(log.lines().filter(QStringLiteral("ERROR CAPTURADO: ")).size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("STACKTRACE: ")).size(), 1);
    }
    // Nothing half-written: no vault flagged, in memory or on disk.
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    // In the unwritable row a directory sits at this path, and isFile rejects it just as it would
    // a missing file.
    QVERIFY(!QFileInfo(SettingsStore::instance().filePath()).isFile());
    // Rebuilds the store from disk, so the checks that follow show the file never got the flag or
    // the token, not just the memory.
    SettingsStore::resetInstanceForTests();
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
    // Removes the directory the unwritable row made, so later rows can write settings.
    QDir(SettingsStore::instance().filePath()).removeRecursively();
}

void TestRestoreScreen::biometricOfferAfterRestore_data()
{
    QTest::addColumn<bool>("accept");        // what the user does with the offer
    QTest::addColumn<QJsonArray>("statuses"); // the reader's answer
    // Whether biometric unlock ends up enabled after the offer is answered.
    QTest::addColumn<bool>("expectEnabled");

    // Declining never prompts for a finger, so the reader's scripted match goes unused.
    QTest::newRow("not now") << false << QJsonArray{QJsonArray{"verify-match", true}} << false;
    QTest::newRow("yes, finger matches") << true << QJsonArray{QJsonArray{"verify-match", true}} << true;
    QTest::newRow("yes, finger not matched") << true << QJsonArray{QJsonArray{"verify-no-match", true}} << false;
}

void TestRestoreScreen::biometricOfferAfterRestore()
{
    QFETCH(bool, accept);
    QFETCH(QJsonArray, statuses);
    QFETCH(bool, expectEnabled);
    // The mock fprintd reports the scripted statuses 300 ms after verification starts.
    QVERIFY2(m_fprintd.startFprintd(QJsonObject{{"statuses", statuses}, {"status_delay_ms", 300}}),
             qPrintable(m_fprintd.error()));
    HttpEndpoint endpoint;
    endpoint.setReplyFor(setupInfoPath, 200, "application/json",
                         QStringLiteral(R"({"master_key_salt":"%1","verification_hash":"%2"})")
                             .arg(QString::fromLatin1(m_vault.salt.toBase64()),
                                  QString::fromLatin1(m_vault.digest.toBase64()))
                             .toUtf8());
    endpoint.setReplyFor(registerPath, 200, "application/json", R"({"status":"registered"})");
    setSyncBaseUrlForTests(endpoint.baseUrl());

    Navigator nav;
    installBiometricPrompt(&nav); // as the window does
    nav.push(std::make_unique<WelcomeScreen>());
    // A QPointer, because the restore screen is destroyed when the home screen replaces the stack.
    QPointer<RestoreScreen> restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(m_machineId)));
    restore->setToken(QStringLiteral("tok"));
    // The screen wipes its copy in place when it goes: it gets one of its own.
    restore->setPassword(QString(m_vault.password.constData(), m_vault.password.size()));
    QStringList prompts;
    // Records the reason of each biometric prompt that reaches the top. Accepting must produce
    // exactly one prompt; declining must produce none.
    connect(&nav, &Navigator::dialogsChanged, this, [&nav, &prompts] {
        if (auto *prompt = nav.topDialog<BiometricPromptDialog>())
            prompts.append(prompt->reason());
    });

    // Not awaited yet: the coroutine pauses on the offer dialog, which the test answers below.
    auto restoring = restore->_restoreAndSync();
    // The long timeout covers key derivation, the two requests and the settings writes before the
    // offer appears.
    QTRY_VERIFY_WITH_TIMEOUT(nav.topDialog<EnableBiometricsDialog>(), 20000);
    // Offered only once the vault is restored; the screen stays busy under it.
    QCOMPARE(endpoint.requestsTo(registerPath).size(), 1);
    QCOMPARE(settingsOnDisk().value("is_setup_complete"), QJsonValue(true));
    QVERIFY(restore->isRestoring());
    // Answering the offer lets the paused restore go on, and waitFor runs it to the end.
    nav.topDialog<EnableBiometricsDialog>()->done(accept);
    QCoro::waitFor(restoring);

    // The home screen, alone, whatever was answered.
    QCOMPARE(nav.screens().size(), 1);
    QVERIFY(nav.top<MyHomePage>());
    QCOMPARE(prompts, accept ? QStringList{texts()->dialogAuthForBiometrics()} : QStringList{});
    // The reader is asked to verify only when the offer is accepted.
    QCOMPARE(m_fprintd.calls().contains(QStringLiteral("VerifyStart")), accept);
    checkBiometricOutcome(nav.messageBar(), expectEnabled, m_vault.password);
}

QTEST_MAIN(TestRestoreScreen)
#include "tst_restore_screen.moc"
