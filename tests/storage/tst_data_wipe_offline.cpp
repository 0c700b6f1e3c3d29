// Runs without any D-Bus session: no keyring can be reached.
#include "storage/wipe_test_support.h"

#include "storage/data_wipe_service.h"
#include "storage/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

class TestDataWipeOffline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wipeWithoutReachableKeyring();
    void wipeReportsSettingsLeftOnDisk();
};

// Every test starts with the database closed and deleted and the settings cleared, so files left
// by an earlier test cannot decide what presentSettings or presentDatabaseFiles report.
void TestDataWipeOffline::init()
{
    await(db().closeAndDeleteDatabase());
    await(SettingsStore::instance().clear());
}

void TestDataWipeOffline::wipeWithoutReachableKeyring()
{
    SecureStore secure;
    const auto unreachable = appErrorOf(secure.write(QString::fromLatin1(SecureKeys::masterPasswordForBiometric),
                                                     QStringLiteral("pw")));
    // The keyring write is a probe: if it succeeds, a keyring is reachable and the test stops here
    // instead of silently checking the online path.
    QVERIFY2(unreachable, "this test needs the keyring to be out of reach");
    writeEverySetting();
    await(db().addPassword(PasswordRecord{{"site", "s"}}, randomVaultKey()));

    DataWipeService wipe;
    // The wipe must complete without throwing even though the keyring entry cannot be reached.
    await(wipe.wipeAllData());
    QCOMPARE(presentSettings(), QStringList());
    QCOMPARE(presentDatabaseFiles(), QStringList());
}

void TestDataWipeOffline::wipeReportsSettingsLeftOnDisk()
{
    writeEverySetting();
    await(db().addPassword(PasswordRecord{{"site", "s"}}, randomVaultKey()));
    // The settings document cannot be replaced: a directory stands in its way.
    const QString settingsPath = SettingsStore::instance().filePath();
    QVERIFY(QFile::remove(settingsPath));
    // A non-empty directory at the settings path cannot be removed by a plain file delete, so the
    // wipe fails on that step.
    QVERIFY(QDir().mkpath(settingsPath + QStringLiteral("/blocker")));

    DataWipeService wipe;
    const auto error = appErrorOf(wipe.wipeAllData());
    QVERIFY2(error, "a wipe that left the settings on disk must not report success");
    // Everything else went regardless.
    QCOMPARE(presentDatabaseFiles(), QStringList());
    QCOMPARE(presentSettings(), QStringList());

    // The blocking directory is removed so later tests can write the settings file again.
    QVERIFY(QDir(settingsPath).removeRecursively());
}

QTEST_GUILESS_MAIN(TestDataWipeOffline)
#include "tst_data_wipe_offline.moc"
