// Runs with a private, unlocked gnome-keyring.
#include "storage/wipe_test_support.h"

#include "storage/data_wipe_service.h"
#include "storage/secure_store.h"

#include <QCoreApplication>
#include <QtTest>

class TestDataWipeService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wipeRemovesSettingsKeyringEntryAndDatabase();
    void wipeWithoutKeyringEntry();
};

// Each test starts with no database file and empty settings, so the counts checked later come only
// from this test's writes.
void TestDataWipeService::init()
{
    await(db().closeAndDeleteDatabase());
    await(SettingsStore::instance().clear());
}

void TestDataWipeService::wipeRemovesSettingsKeyringEntryAndDatabase()
{
    const QString biometricKey = QString::fromLatin1(SecureKeys::masterPasswordForBiometric);
    SecureStore secure;
    await(secure.write(biometricKey, QStringLiteral("master password")));
    // An unrelated entry is written so the test can show the wipe removes only the biometric key.
    await(secure.write(QStringLiteral("unrelated"), QStringLiteral("stays")));
    // Reading the entry back before the wipe shows that the later nullopt comes from the wipe, not
    // from a write that never landed.
    QCOMPARE(await(secure.read(biometricKey)), std::optional<QString>(QStringLiteral("master password")));
    writeEverySetting();
    await(db().addPassword(PasswordRecord{{"site", "s"}}, randomVaultKey()));
    // All eight settings are present before the wipe, so the empty list afterwards shows they were
    // all removed.
    QCOMPARE(presentSettings().size(), 8);
    QVERIFY(!presentDatabaseFiles().isEmpty());

    DataWipeService wipe;
    await(wipe.wipeAllData());

    QCOMPARE(presentSettings(), QStringList());
    QCOMPARE(presentDatabaseFiles(), QStringList());
    QCOMPARE(await(secure.read(biometricKey)), std::nullopt);
    QCOMPARE(await(secure.read(QStringLiteral("unrelated"))), std::optional<QString>(QStringLiteral("stays")));

    // Nothing comes back at the next start.
    SettingsStore::resetInstanceForTests();
    QCOMPARE(presentSettings(), QStringList());
    // getAllPasswords opens a fresh vault here, and it must not contain the row added before the
    // wipe.
    QCOMPARE(await(db().getAllPasswords()).size(), 0);
}

void TestDataWipeService::wipeWithoutKeyringEntry()
{
    SecureStore secure;
    const QString biometricKey = QString::fromLatin1(SecureKeys::masterPasswordForBiometric);
    // The entry is removed beforehand, so the wipe meets the missing-entry case and still has to
    // finish without throwing.
    await(secure.remove(biometricKey));
    QCOMPARE(await(secure.read(biometricKey)), std::nullopt);
    writeEverySetting();

    DataWipeService wipe;
    await(wipe.wipeAllData());
    QCOMPARE(presentSettings(), QStringList());
    QCOMPARE(presentDatabaseFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestDataWipeService)
#include "tst_data_wipe_service.moc"
