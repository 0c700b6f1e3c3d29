/*
 * Tests a singleton settings store that keeps typed values in memory and saves them as a JSON
 * document in the app data directory. The helpers read and write that file directly, so each test
 * can check what is on disk without going through the store. Before each test, init drops the
 * singleton and deletes the data directory, so the next instance() starts with no file; cleanup
 * drops it again. The tests cover typed persistence and file modes, write ordering, clearing,
 * moving damaged files aside, failed writes, symlink refusal and directory permissions.
 */
#include "common/diagnostics.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QString settingsPath()
{
    // Builds the document path with the store's own file name, so the helpers touch the same file
    // the store uses.
    return appDataFilePath(SettingsStore::fileName);
}

void writeRaw(const QByteArray &bytes)
{
    // Truncates so the file holds exactly the given bytes, with nothing left from an earlier
    // write.
    QFile f(settingsPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QJsonObject readDocument()
{
    QFile f(settingsPath());
    // A missing file and content that is not a JSON object both give an empty object, so an
    // isEmpty check holds in either case.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList damagedCopies()
{
    // Counts the quarantined copies, whose names are the file name followed by ".damaged-" and a
    // suffix.
    return QDir(appDataDirectory()).entryList({SettingsStore::fileName + ".damaged-*"}, QDir::Files);
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyStoreGivesNothing();
    void valuesPersistWithTheirTypes();
    void writesAreVisibleBeforeTheyComplete();
    void clearRemovesEverything();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void failedWriteKeepsTheValueInMemory();
    void symlinkedFileIsNeverFollowed();
    void looseDirectoryIsTightened();
};

void TestSettingsStore::init()
{
    // The singleton is dropped before the directory is deleted, so the next test starts without
    // values left in memory from this one.
    SettingsStore::resetInstanceForTests();
    QDir(appDataDirectory()).removeRecursively();
}

void TestSettingsStore::cleanup()
{
    SettingsStore::resetInstanceForTests();
}

void TestSettingsStore::emptyStoreGivesNothing()
{
    SettingsStore *store = QCoro::waitFor(SettingsStore::getInstance());
    // The async getInstance and the synchronous instance() must return the same object.
    QCOMPARE(store, &SettingsStore::instance());
    QVERIFY(!store->getBool(SettingsKeys::isSetupComplete));
    QVERIFY(!store->getInt(SettingsKeys::autoLockMinutes));
    QVERIFY(!store->getString(SettingsKeys::lastSyncTimestamp));
    // Reads alone never create the settings file.
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestSettingsStore::valuesPersistWithTheirTypes()
{
    SettingsStore &store = SettingsStore::instance();
    QVERIFY(QCoro::waitFor(store.setBool(SettingsKeys::isSetupComplete, true)));
    QVERIFY(QCoro::waitFor(store.setInt(SettingsKeys::autoLockMinutes, 10)));
    QVERIFY(QCoro::waitFor(store.setString(SettingsKeys::masterSalt, QStringLiteral("c2FsdA=="))));

    const QJsonObject doc = readDocument();
    const QString p = SettingsStore::keyPrefix;
    // Exactly three keys, each starting with keyPrefix. The int is stored as a JSON number, which
    // QJsonValue reports as a double.
    QCOMPARE(doc.size(), 3);
    QVERIFY(doc.value(p + "is_setup_complete").isBool());
    QVERIFY(doc.value(p + "auto_lock_minutes").isDouble());
    QCOMPARE(doc.value(p + "master_salt").toString(), QStringLiteral("c2FsdA=="));
    // The owner must be able to read and write, and no group or other bit may be set.
    const QFileDevice::Permissions mode = QFile::permissions(settingsPath());
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    // Dropping the singleton makes the next instance() load from disk, so these reads show the
    // values were saved and are not just held in memory.
    SettingsStore::resetInstanceForTests();
    SettingsStore &reloaded = SettingsStore::instance();
    QCOMPARE(reloaded.getBool(SettingsKeys::isSetupComplete), std::optional<bool>(true));
    QCOMPARE(reloaded.getInt(SettingsKeys::autoLockMinutes), std::optional<int>(10));
    QCOMPARE(reloaded.getString(SettingsKeys::masterSalt), std::optional<QString>("c2FsdA=="));
    // Typed reads do not convert between types.
    QVERIFY(!reloaded.getString(SettingsKeys::isSetupComplete));
}

void TestSettingsStore::writesAreVisibleBeforeTheyComplete()
{
    SettingsStore &store = SettingsStore::instance();
    auto first = store.setString(SettingsKeys::deviceId, QStringLiteral("one"));
    auto second = store.setString(SettingsKeys::deviceId, QStringLiteral("two"));
    // Neither set is awaited yet, but reads already see the second value: the in-memory value
    // changes when set is called.
    QCOMPARE(store.getString(SettingsKeys::deviceId), std::optional<QString>("two"));
    QVERIFY(QCoro::waitFor(first));
    QVERIFY(QCoro::waitFor(second));
    // Persisted in the order written: the file ends with the last value.
    QCOMPARE(readDocument().value(SettingsStore::keyPrefix + "device_id").toString(), QStringLiteral("two"));
}

void TestSettingsStore::clearRemovesEverything()
{
    SettingsStore &store = SettingsStore::instance();
    QVERIFY(QCoro::waitFor(store.setBool(SettingsKeys::isBiometricEnabled, true)));
    QVERIFY(QCoro::waitFor(store.setString(SettingsKeys::apiToken, QStringLiteral("x"))));
    QVERIFY(QCoro::waitFor(store.clear()));
    QVERIFY(!store.getBool(SettingsKeys::isBiometricEnabled));
    QVERIFY(!store.getString(SettingsKeys::apiToken));
    QVERIFY(readDocument().isEmpty());
    SettingsStore::resetInstanceForTests();
    QVERIFY(!SettingsStore::instance().contains(SettingsKeys::apiToken));
}

void TestSettingsStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("{\"quarnel.is_setup_complete\": tru");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
    QTest::newRow("array") << QByteArray("[1, 2, 3]");
    QTest::newRow("flag stored as text") << QByteArray("{\"quarnel.is_setup_complete\": \"true\"}");
    QTest::newRow("minutes stored as fraction") << QByteArray("{\"quarnel.auto_lock_minutes\": 2.5}");
    QTest::newRow("salt stored as number") << QByteArray("{\"quarnel.master_salt\": 12}");
}

void TestSettingsStore::damagedFileIsMovedAside()
{
    QFETCH(QByteArray, content);
    // Called for its side effect of creating the directory that init removed, since writeRaw needs
    // it to exist.
    appDataDirectory();
    writeRaw(content);

    // Created before the first instance() call, so it captures the message logged while the file
    // loads.
    DiagnosticCapture log;
    SettingsStore &store = SettingsStore::instance();
    // Every data row is rejected when the file loads. Three rows are valid JSON whose values have
    // the wrong type (text for a flag, 2.5 for minutes, a number for the salt), so the store
    // checks types as well as parsing.
    QVERIFY(!store.getBool(SettingsKeys::isSetupComplete));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith("Settings file could not be read"));

    // The damaged bytes are kept, untouched, beside the new document.
    const QStringList copies = damagedCopies();
    QCOMPARE(copies.size(), 1);
    QFile copy(appDataDirectory() + "/" + copies.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content);

    // A later write makes a fresh document beside the copy and does not quarantine a second time.
    QVERIFY(QCoro::waitFor(store.setInt(SettingsKeys::autoLockMinutes, 3)));
    QCOMPARE(readDocument().value(SettingsStore::keyPrefix + "auto_lock_minutes").toInt(), 3);
    QCOMPARE(damagedCopies().size(), 1);
}

void TestSettingsStore::failedWriteKeepsTheValueInMemory()
{
    SettingsStore &store = SettingsStore::instance();
    // A directory where the document should be: the atomic rename fails
    // (works as root too, unlike a read-only directory).
    QVERIFY(QDir().mkpath(settingsPath()));
    DiagnosticCapture log;
    // The set resolves to false, but the value stays in memory and one diagnostic line is logged.
    QVERIFY(!QCoro::waitFor(store.setBool(SettingsKeys::isSetupComplete, true)));
    QCOMPARE(store.getBool(SettingsKeys::isSetupComplete), std::optional<bool>(true));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith("Settings could not be written"));
    QVERIFY(QFileInfo(settingsPath()).isDir());
}

void TestSettingsStore::symlinkedFileIsNeverFollowed()
{
    // Someone else's file behind a link where the settings belong.
    const QString target = qEnvironmentVariable("QUARNEL_TEST_ROOT") + QStringLiteral("/elsewhere.json");
    // The target holds valid settings, so a store that followed the link would see a salt.
    const QByteArray foreign = R"({"quarnel.master_salt": "c2FsdA=="})";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(foreign);
    }
    QVERIFY(QFile::link(target, settingsPath()));
    // symlinkedDataFile must report the link at the settings path.
    QCOMPARE(symlinkedDataFile(), std::optional<QString>(settingsPath()));

    SettingsStore &store = SettingsStore::instance();
    // The store refuses the link: it reads nothing through it, the write fails, the link stays in
    // place and the target keeps its bytes.
    QVERIFY(!store.contains(QLatin1String(SettingsKeys::masterSalt))); // not read through the link
    QVERIFY(!QCoro::waitFor(store.setBool(QLatin1String(SettingsKeys::isSetupComplete), true)));
    QVERIFY(QFileInfo(settingsPath()).isSymLink()); // neither moved aside nor replaced
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), foreign);
    // Removes only the link and leaves the target file where it is.
    QVERIFY(QFile::remove(settingsPath()));
}

void TestSettingsStore::looseDirectoryIsTightened()
{
    const QString dir = appDataDirectory();
    // Loosens the directory to mode 0755.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Calling appDataDirectory again returns the same path and removes the group and other bits.
    // The User flags are masked out because they describe the current user's access rather than
    // mode bits, which leaves owner rwx only, that is 0700.
    QCOMPARE(appDataDirectory(), dir);
    QCOMPARE(QFileInfo(dir).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
