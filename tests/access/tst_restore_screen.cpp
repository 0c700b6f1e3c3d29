// The restore screen against a scripted service on 127.0.0.1 (exact replies
// for each step): a failure at any step shows the reason, keeps the fields
// and leaves nothing on disk; a wrong password sends no registration.

#include "access/access_test_support.h"
#include "sync/http_endpoint.h"
#include "vault/vault_test_support.h"

#include "access/restore_screen.h"
#include "app/message_bar.h"
#include "app/welcome_screen.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "sync/sync_base_url.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace AccessTest;

namespace {

const QByteArray setupInfoPath = "/quarnelvault/api/setup-info";
const QByteArray registerPath = "/quarnelvault/api/device/register";

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

} // namespace

class TestRestoreScreen : public QObject
{
    Q_OBJECT

private:
    Vault m_vault;
    QTemporaryDir m_dir;
    QString m_machineId;

private slots:
    void initTestCase()
    {
        m_vault = Vault::derive(QStringLiteral("restore me 🔄"));
        m_machineId = m_dir.filePath(QStringLiteral("machine-id"));
        QFile file(m_machineId);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789abcdef0123456789abcdef\n");
    }
    void init()
    {
        clearSettings();
        QFile::remove(SettingsStore::instance().filePath());
        QDir(SettingsStore::instance().filePath()).removeRecursively();
    }
    void cleanup() { setSyncBaseUrlForTests(QUrl()); }

    void failedStepLeavesNothingOnDisk_data();
    void failedStepLeavesNothingOnDisk();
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
    const QByteArray good = QStringLiteral(R"({"master_key_salt":"%1","verification_hash":"%2"})").arg(salt, hash).toUtf8();

    QTest::newRow("empty token") << "" << m_vault.password << good << 200 << false
                                 << texts()->pleaseFillAllFieldsError() << 0;
    QTest::newRow("empty password") << "tok" << "" << good << 200 << false << texts()->pleaseFillAllFieldsError() << 0;
    QTest::newRow("no verification hash")
        << "tok" << m_vault.password << QStringLiteral(R"({"master_key_salt":"%1"})").arg(salt).toUtf8() << 200 << false
        << texts()->restoreError("Exception: " + texts()->invalidCloudDataError()) << 0;
    QTest::newRow("wrong password") << "tok" << "not it" << good << 200 << false
                                    << texts()->restoreError("Exception: " + texts()->errorIncorrectMasterPassword())
                                    << 0;
    QTest::newRow("device refused (5002)")
        << "tok" << m_vault.password << good << 409 << false
        << texts()->restoreError("🤔 This device cannot be added. It may already be associated with an account.") << 1;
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
    endpoint.setReplyFor(registerPath, registerStatus, "application/json",
                         registerStatus == 200 ? R"({"status":"registered"})" : R"({"error":{"code":5002}})");
    setSyncBaseUrlForTests(endpoint.baseUrl());
    // A directory where the settings file goes: every write of it fails.
    if (settingsUnwritable)
        QVERIFY(QDir().mkpath(SettingsStore::instance().filePath()));

    Navigator nav;
    nav.push(std::make_unique<WelcomeScreen>());
    auto *restore = nav.push(std::make_unique<RestoreScreen>(DeviceInfoService(m_machineId)));
    restore->setToken(token);
    restore->setPassword(password);
    DiagnosticCapture log;
    run(restore->_restoreAndSync());

    const QString message = nav.messageBar()->last().text;
    if (shown == "*")
        QVERIFY2(message.startsWith(texts()->restoreError(QString()).left(10)), qPrintable(message));
    else
        QCOMPARE(message, shown);
    QCOMPARE(int(endpoint.requestsTo(registerPath).size()), registrations);
    QCOMPARE(nav.top<RestoreScreen>(), restore); // no home screen
    QVERIFY(!restore->isRestoring());
    QCOMPARE(restore->token(), token);
    QCOMPARE(restore->password(), password);
    if (!token.isEmpty() && !password.isEmpty()) {
        QCOMPARE(log.lines().filter(QStringLiteral("ERROR CAPTURADO: ")).size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("STACKTRACE: ")).size(), 1);
    }
    // Nothing half-written: no vault flagged, in memory or on disk.
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    QVERIFY(!QFileInfo(SettingsStore::instance().filePath()).isFile());
    SettingsStore::resetInstanceForTests();
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
    QDir(SettingsStore::instance().filePath()).removeRecursively();
}

QTEST_MAIN(TestRestoreScreen)
#include "tst_restore_screen.moc"
