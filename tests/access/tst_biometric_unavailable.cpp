// No keyring and no system bus: every biometric operation fails the way
// callers expect, nothing half-done is left, and the master password never
// ends up in a file.

#include "access/biometric_prompt.h"
#include "access/biometric_service.h"
#include "access/biometric_storage_checks.h"
#include "common/app_error.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <QCoroTask>

namespace {

const QString flagKey = QString::fromLatin1(SettingsKeys::isBiometricEnabled);

class RecordingPrompt : public BiometricPrompt
{
public:
    void show(const QString &reason, std::function<void()>) override { shown.append(reason); }
    void hide() override {}
    QStringList shown;
};

} // namespace

class TestBiometricUnavailable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    RecordingPrompt m_prompt;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "must run without a session bus");
        // A system bus address where no bus listens.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS",
                QByteArray("unix:path=") + QFile::encodeName(m_dir.filePath(QStringLiteral("no-bus"))));
        BiometricService::setPromptPresenter(&m_prompt);
    }

    void init()
    {
        QCoro::waitFor(SettingsStore::instance().clear());
        SettingsStore::resetInstanceForTests();
    }

    void enableFailsAndSetsNothing()
    {
        const QString password = QStringLiteral("never in a file 🔑");
        BiometricService service;
        QVERIFY(waitForFailure(service.enableBiometrics(password)).has_value());

        // The flag is only set after the password is safely stored.
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), false);
        SettingsStore::resetInstanceForTests();
        QVERIFY(!SettingsStore::instance().contains(flagKey));
        QCOMPARE(filesContaining(password), QStringList());
    }

    void failureSaysWhyWithoutThePassword()
    {
        const QString password = QStringLiteral("Zq7-unique-secret");
        BiometricService service;
        const std::optional<QString> failure = waitForFailure(service.enableBiometrics(password));
        QVERIFY2(failure.has_value(), "enabling without a keyring succeeded");
        QVERIFY(!failure->isEmpty());
        QVERIFY(!failure->contains(password));
    }

    void disableFailsAndKeepsTheFlag()
    {
        QCoro::waitFor(SettingsStore::instance().setBool(flagKey, true));
        BiometricService service;
        QVERIFY(waitForFailure(service.disableBiometrics()).has_value());
        // The password may still be stored, so the flag must keep saying so.
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), true);
    }

    void readFails()
    {
        BiometricService service;
        QVERIFY(waitForFailure(service.getStoredMasterPassword()).has_value());
    }

    void noSystemBus()
    {
        BiometricService service;
        QCOMPARE(QCoro::waitFor(service.isSupported()), false);
        QCOMPARE(QCoro::waitFor(service.authenticate(QStringLiteral("reason"))), false);
        QCOMPARE(m_prompt.shown, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBiometricUnavailable)
#include "tst_biometric_unavailable.moc"
