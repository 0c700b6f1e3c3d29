// The stored master password of biometric unlock, on a real gnome-keyring in
// a private session bus, and its flag in the real settings file.

#include "access/biometric_service.h"
#include "access/biometric_storage_checks.h"
#include "storage/secure_store.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QTest>
#include <QCoroTask>

namespace {

// The flag's key as text; flagOnDisk puts SettingsStore::keyPrefix in front of it to find the same
// entry in the file.
const QString flagKey = QString::fromLatin1(SettingsKeys::isBiometricEnabled);
const QString secretKey = QString::fromLatin1(SecureKeys::masterPasswordForBiometric);

// Reads through its own SecureStore and blocks on the coroutine, so the check sees what the
// keyring holds without going through BiometricService.
std::optional<QString> readSecret()
{
    SecureStore store;
    return QCoro::waitFor(store.read(secretKey));
}

// Reads the settings file as written, not the store in memory. Gives nothing when the prefixed key
// is absent or is not a JSON boolean, so a stored string "true" does not count as true.
std::optional<bool> flagOnDisk()
{
    const QJsonObject document = settingsOnDisk(SettingsStore::instance().filePath());
    const QString stored = SettingsStore::keyPrefix + flagKey;
    if (!document.contains(stored) || !document.value(stored).isBool())
        return std::nullopt;
    return document.value(stored).toBool();
}

} // namespace

class TestBiometricStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The keyring is reached over the session bus; without its address every case would fail
        // for an unrelated reason.
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs the keyring session");
    }

    void init()
    {
        // Each case starts with nothing stored.
        SecureStore store;
        // An empty result from waitForFailure means success, so removing must also succeed when
        // nothing is stored, as on the first case's empty keyring.
        QCOMPARE(waitForFailure(store.remove(secretKey)), std::nullopt);
        QVERIFY(QCoro::waitFor(SettingsStore::instance().clear()));
        // Without the reset, the next case would start from this store's state in memory rather
        // than from the cleared file.
        SettingsStore::resetInstanceForTests();
    }

    void enableStoresPasswordAndFlag_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("correct horse battery staple");
        // Leading spaces, a trailing tab and characters outside ASCII must come back unchanged, so
        // nothing on the way may trim or re-encode the text.
        QTest::newRow("non-ASCII, emoji, spaces around")
            << QStringLiteral("  pässwörd 🔑 パスワード \t");
    }

    void enableStoresPasswordAndFlag()
    {
        QFETCH(QString, password);
        BiometricService service;
        // After init cleared the settings, a new service reports the flag as off.
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), false);

        QCOMPARE(waitForFailure(service.enableBiometrics(password)), std::nullopt);

        QCOMPARE(readSecret(), std::optional<QString>(password));
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()), std::optional<QString>(password));
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), true);
        // The flag must be written to the file, not only held by the running store.
        QCOMPARE(flagOnDisk(), std::optional<bool>(true));
        // It lives in the keyring only: no file holds it in clear.
        QCOMPARE(filesContaining(password), QStringList());

        // A new run sees the same.
        SettingsStore::resetInstanceForTests();
        // A fresh service after the reset can only get these answers from the file and the
        // keyring.
        BiometricService later;
        QCOMPARE(QCoro::waitFor(later.isBiometricEnabled()), true);
        QCOMPARE(QCoro::waitFor(later.getStoredMasterPassword()), std::optional<QString>(password));
    }

    void enablingAgainReplacesThePassword()
    {
        BiometricService service;
        // The second enable must overwrite the existing item rather than fail because one exists.
        QCOMPARE(waitForFailure(service.enableBiometrics(QStringLiteral("first password"))), std::nullopt);
        QCOMPARE(waitForFailure(service.enableBiometrics(QStringLiteral("second password"))), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()),
                 std::optional<QString>(QStringLiteral("second password")));
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), true);
    }

    void disableRemovesPasswordAndClearsFlag()
    {
        BiometricService service;
        QCOMPARE(waitForFailure(service.enableBiometrics(QStringLiteral("to be removed"))), std::nullopt);

        QCOMPARE(waitForFailure(service.disableBiometrics()), std::nullopt);

        QCOMPARE(readSecret(), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), false);
        // Disabling writes false instead of removing the key, so the entry is present and is a
        // boolean.
        QCOMPARE(flagOnDisk(), std::optional<bool>(false));
    }

    void disableWithNothingStored()
    {
        BiometricService service;
        QCOMPARE(waitForFailure(service.disableBiometrics()), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()), std::nullopt);
        // Even with nothing to remove, disabling writes the false flag.
        QCOMPARE(flagOnDisk(), std::optional<bool>(false));
    }

    void clearedSettingsLeaveThePasswordUntilDisabled()
    {
        BiometricService service;
        QCOMPARE(waitForFailure(service.enableBiometrics(QStringLiteral("kept after a wipe"))), std::nullopt);
        // Clearing the settings drops only the flag; the keyring item outlives it, and
        // getStoredMasterPassword still returns it, so the stored password does not depend on the
        // flag.
        QCoro::waitFor(SettingsStore::instance().clear());

        QCOMPARE(QCoro::waitFor(service.isBiometricEnabled()), false);
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()),
                 std::optional<QString>(QStringLiteral("kept after a wipe")));

        QCOMPARE(waitForFailure(service.disableBiometrics()), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.getStoredMasterPassword()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestBiometricStorage)
#include "tst_biometric_storage.moc"
