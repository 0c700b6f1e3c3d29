/*
 * Exercises DatabaseHelper against a real SQLite file: where the file lives and its permissions,
 * the schema and version it writes, how it treats existing, broken or symlinked files, what the
 * encrypted rows look like, soft deletion, the order of queued calls, closing and deleting, and
 * durability after a kill. init closes and deletes the database before each test, so no test sees
 * another's rows. Each test drives the helper through await() and then reads what was really
 * stored through a separate RawDatabase connection. The same binary also runs as the child process
 * for the kill test: main sends "--insert-and-wait" to insertAndWaitForKill instead of running
 * QTest.
 */
#include "storage/database_test_support.h"

#include "common/diagnostics.h"
#include "crypto/crypto_service.h"
#include "storage/app_paths.h"
#include "storage/database_schema.h"
#include "storage/timestamps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

namespace {

// These are the files SQLite can leave beside the database. init and the deletion tests check that
// none of them survives.
const QStringList companionSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                       QStringLiteral("-journal")};

// Returns only the permission bits, so a regular file with st_mode 0100600 gives 0600. A failed
// stat gives 0, which never matches an expected mode, so a missing file fails the comparison.
mode_t fileMode(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

PasswordRecord entry(const QString &site, const QVariant &categoryId = QVariant())
{
    PasswordRecord record;
    record.insert(QStringLiteral("site"), site);
    record.insert(QStringLiteral("username"), site + QStringLiteral("-user"));
    record.insert(QStringLiteral("password"), site + QStringLiteral("-pw"));
    record.insert(QStringLiteral("notes"), site + QStringLiteral("-notes"));
    record.insert(QStringLiteral("url"), QStringLiteral("https://") + site);
    record.insert(QStringLiteral("category_id"), categoryId);
    return record;
}

// Throws instead of returning a default, so an unparsable stored time fails the test rather than
// taking part in an ordering check.
TimePoint timeOf(const QVariant &text)
{
    const auto parsed = parseTimestamp(text.toString());
    if (!parsed)
        throw std::runtime_error("unparsable time " + text.toString().toStdString());
    return *parsed;
}

// Creates a database file by hand, before the helper opens it.
void writeFixtureFile(const QString &kind)
{
    // The helper's fixed path is used, so the fixture has to be written after init deleted the
    // file and before any helper call opens it.
    const QString path = DatabaseHelper::databasePath();
    // A zero-byte file is what SQLite treats as a new database at user_version 0.
    if (kind == QLatin1String("empty file")) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return;
    }
    if (kind == QLatin1String("not a database")) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // 4096 bytes of 'x' have no SQLite header, which is what produces the "file is not a
        // database" failure expected by the test data.
        file.write(QByteArray(4096, 'x'));
        return;
    }
    // The remaining kinds need real SQLite content. raw's destructor closes and removes its
    // connection on every return, before the helper opens the file.
    RawDatabase raw(path);
    // A categories table of another shape at version 0 makes the helper's own table creation
    // collide with it.
    if (kind == QLatin1String("version 0 with a categories table")) {
        raw.exec(QStringLiteral("CREATE TABLE categories (id INTEGER PRIMARY KEY, name TEXT)"));
        raw.exec(QStringLiteral("INSERT INTO categories (name) VALUES ('kept')"));
        return;
    }
    if (kind == QLatin1String("version 1 without tables")) {
        // The file claims version 1 but has no tables, so the helper uses it as it is and fails
        // only when a query reaches the passwords table.
        raw.exec(QStringLiteral("PRAGMA user_version = 1"));
        return;
    }
    // A vault of an earlier run at some version, plus a table of its own
    // that must survive the opening untouched.
    raw.exec(DatabaseSchema::createCategoriesSql);
    raw.exec(DatabaseSchema::createPasswordsSql);
    // The extra table and its row let existingFileIsKept show that opening leaves tables it does
    // not own untouched.
    raw.exec(QStringLiteral("CREATE TABLE extra (note TEXT)"));
    raw.exec(QStringLiteral("INSERT INTO extra VALUES ('left alone')"));
    // This single row is why both versioned kinds expect one listed entry.
    raw.exec(QStringLiteral("INSERT INTO passwords (uuid, site, username, password, created_at, updated_at) "
                            "VALUES ('u-1', 's', 'u', 'p', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')"));
    // Only "version 7" is stamped 7. Every other kind reaching this line, including a misspelled
    // one, gets version 1.
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(kind == QLatin1String("version 7") ? 7 : 1));
}

} // namespace

class TestDatabaseHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileLivesPrivatelyInAppData();
    void newFileHasSchemaVersionOne();
    void connectionBelongsToDatabaseThread();
    void existingFileIsKept_data();
    void existingFileIsKept();
    void unusableFileFailsWithoutLoss_data();
    void unusableFileFailsWithoutLoss();
    void symlinkedFileIsRefused_data();
    void symlinkedFileIsRefused();

    void addPasswordStoresEncryptedRow();
    void missingTextsAreStoredEmpty_data();
    void missingTextsAreStoredEmpty();
    void categoryIdNullOrAbsentIsNull();
    void updatePasswordKeepsIdentity();
    void softDeleteHidesButKeepsRows();
    void leanListingMatchesTheRecords();
    void sameCategoryNameTwice();
    void categoriesListedByStoredName();
    void unknownIdChangesNothing_data();
    void unknownIdChangesNothing();
    void operationsRunInCallOrder();

    void closeAndDeleteRemovesCompanions();
    void closeAndDeleteWithoutFile();
    void closeAndDeleteReportsFailureOnce();

    void committedRowsSurviveKill();

private:
    // The key is created once per run and shared, so every test encrypts and decrypts with the
    // same key.
    VaultKey m_key;
};

void TestDatabaseHelper::initTestCase()
{
    m_key = randomVaultKey();
}

void TestDatabaseHelper::init()
{
    // Closing comes first so the helper drops its connection before the files go. The loop then
    // checks that the main file and each companion are absent.
    await(db().closeAndDeleteDatabase());
    for (const QString &suffix : QStringList{QString()} + companionSuffixes)
        QVERIFY(!QFileInfo::exists(DatabaseHelper::databasePath() + suffix));
}

void TestDatabaseHelper::fileLivesPrivatelyInAppData()
{
    // The expected path is built from XDG_DATA_HOME, so the test environment has to set it.
    const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/quarnel-vault/passwords.db");
    QCOMPARE(DatabaseHelper::databasePath(), expected);

    // Started from another directory, the same file is used.
    const QString elsewhere = qEnvironmentVariable("QUARNEL_TEST_ROOT") + QStringLiteral("/cwd");
    QVERIFY(QDir().mkpath(elsewhere));
    const QString previous = QDir::currentPath();
    // The working directory is changed before the first write, so a relative path would create the
    // file in "elsewhere", and the empty listing below would catch it.
    QDir::setCurrent(elsewhere);
    await(db().addPassword(entry(QStringLiteral("a")), m_key));
    QDir::setCurrent(previous);

    QVERIFY(QFileInfo::exists(expected));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The file is readable and writable by the owner only, and the directory at 473 is owner-only
    // as well.
    QCOMPARE(fileMode(expected), mode_t(0600));
    // The write left the WAL companions; they are as private as the file.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QVERIFY2(QFileInfo::exists(expected + suffix), qPrintable(suffix));
        QCOMPARE(fileMode(expected + suffix), mode_t(0600));
    }
    QCOMPARE(fileMode(appDataDirectory()), mode_t(0700));
}

void TestDatabaseHelper::newFileHasSchemaVersionOne()
{
    // Forces the helper to open and create the file without writing any row.
    await(db().database());
    RawDatabase raw;
    QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    // name, type, notnull, default, pk — in table order.
    const auto columns = [&raw](const QString &table) {
        // Each column becomes "name type notnull default pk". An absent default becomes an empty
        // string, which gives the double space in "id INTEGER 0  1", while is_deleted's default 0
        // gives "1 0 0".
        QStringList out;
        for (const QVariantMap &c : raw.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(c[QStringLiteral("name")].toString(), c[QStringLiteral("type")].toString(),
                            c[QStringLiteral("notnull")].toString(), c[QStringLiteral("dflt_value")].toString(),
                            c[QStringLiteral("pk")].toString());
        return out;
    };
    QCOMPARE(columns(QStringLiteral("categories")),
             QStringList({"id INTEGER 0  1", "uuid TEXT 1  0", "name TEXT 1  0", "icon_name TEXT 0  0",
                          "is_deleted INTEGER 1 0 0", "created_at TEXT 1  0", "updated_at TEXT 1  0"}));
    QCOMPARE(columns(QStringLiteral("passwords")),
             QStringList({"id INTEGER 0  1", "uuid TEXT 1  0", "category_id INTEGER 0  0", "site TEXT 1  0",
                          "username TEXT 1  0", "password TEXT 1  0", "notes TEXT 0  0", "url TEXT 0  0",
                          "is_deleted INTEGER 1 0 0", "created_at TEXT 1  0", "updated_at TEXT 1  0"}));
    // Exactly one foreign key exists, from category_id to categories.id, with ON DELETE SET NULL.
    const auto fks = raw.rows(QStringLiteral("PRAGMA foreign_key_list(passwords)"));
    QCOMPARE(fks.size(), 1);
    QCOMPARE(fks[0][QStringLiteral("table")].toString(), QStringLiteral("categories"));
    QCOMPARE(fks[0][QStringLiteral("from")].toString(), QStringLiteral("category_id"));
    QCOMPARE(fks[0][QStringLiteral("to")].toString(), QStringLiteral("id"));
    QCOMPARE(fks[0][QStringLiteral("on_delete")].toString(), QStringLiteral("SET NULL"));
    // uuid is unique in both tables; AUTOINCREMENT keeps ids from being reused.
    for (const QString &table : {QStringLiteral("categories"), QStringLiteral("passwords")}) {
        // table_info shows neither UNIQUE nor AUTOINCREMENT, so the CREATE statement text in
        // sqlite_master is searched instead.
        const QString sql = raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
        QVERIFY2(sql.contains(QLatin1String("uuid TEXT NOT NULL UNIQUE")), qPrintable(sql));
        QVERIFY2(sql.contains(QLatin1String("AUTOINCREMENT")), qPrintable(sql));
    }

    // The reference is not enforced: an entry may name a category that does not exist.
    const qint64 id = await(db().addPassword(entry(QStringLiteral("orphan"), 999), m_key));
    QCOMPARE(raw.value(QStringLiteral("SELECT category_id FROM passwords WHERE id = ?"), {id}).toInt(), 999);
}

void TestDatabaseHelper::connectionBelongsToDatabaseThread()
{
    // Opening runs on the helper's own thread, which leaves a connection registered under that
    // name.
    await(db().database());
    // The one connection exists, but not for this (the caller's) thread.
    QVERIFY(QSqlDatabase::contains(QStringLiteral("quarnel-vault")));
    // ignoreMessage must come before the call, and it also makes the test fail if Qt never prints
    // the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not belong to the calling thread"));
    QVERIFY(!QSqlDatabase::database(QStringLiteral("quarnel-vault"), false).isValid());
}

void TestDatabaseHelper::existingFileIsKept_data()
{
    QTest::addColumn<QString>("kind");
    // An empty file holds no rows, and each versioned fixture holds the single row inserted by
    // writeFixtureFile.
    QTest::addColumn<int>("listedRows");
    QTest::newRow("empty file (version 0)") << "empty file" << 0;
    QTest::newRow("version 1") << "version 1" << 1;
    QTest::newRow("version 7") << "version 7" << 1;
}

void TestDatabaseHelper::existingFileIsKept()
{
    QFETCH(QString, kind);
    QFETCH(int, listedRows);
    writeFixtureFile(kind);
    QList<QVariantMap> schemaBefore;
    // Only fixtures that already have tables get a schema snapshot. For the empty file, the else
    // branch checks instead that the helper created both tables.
    if (kind != QLatin1String("empty file")) {
        RawDatabase raw;
        schemaBefore = raw.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    }

    // This listing is the first helper call, so it is what opens the fixture file.
    QCOMPARE(await(db().getAllPasswords()).size(), listedRows);

    RawDatabase raw;
    QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    if (!schemaBefore.isEmpty()) {
        // An identical sqlite_master shows the helper created, altered and dropped nothing in an
        // existing vault.
        QCOMPARE(raw.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")), schemaBefore);
        QCOMPARE(raw.value(QStringLiteral("SELECT note FROM extra")).toString(), QStringLiteral("left alone"));
    } else {
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                          "AND name IN ('categories', 'passwords')")).toInt(), 2);
    }
    QCOMPARE(fileMode(DatabaseHelper::databasePath()), mode_t(0600));
}

void TestDatabaseHelper::unusableFileFailsWithoutLoss_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sqliteMessage");
    QTest::addColumn<bool>("openingFails");
    QTest::newRow("not a database") << "not a database" << "file is not a database" << true;
    QTest::newRow("version 0 with a table of that name") << "version 0 with a categories table"
                                                         << "table categories already exists" << true;
    // Opens fine (version 1 is used unchanged); the listing is what fails.
    QTest::newRow("version 1 without tables") << "version 1 without tables" << "no such table: passwords" << false;
}

void TestDatabaseHelper::unusableFileFailsWithoutLoss()
{
    QFETCH(QString, kind);
    QFETCH(QString, sqliteMessage);
    QFETCH(bool, openingFails);
    writeFixtureFile(kind);
    QFile file(DatabaseHelper::databasePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept so the "not a database" case can show the helper wrote nothing into
    // the file.
    const QByteArray before = file.readAll();
    file.close();

    const auto error = appErrorOf(db().getAllPasswords());
    QVERIFY(error);
    // The AppError message must carry SQLite's own text, for example "no such table: passwords".
    QVERIFY2(error->contains(sqliteMessage), qPrintable(*error));

    if (kind == QLatin1String("version 0 with a categories table")) {
        // The failed creation was rolled back: the user's table is as it was.
        RawDatabase raw;
        QCOMPARE(raw.value(QStringLiteral("SELECT name FROM categories")).toString(), QStringLiteral("kept"));
        // The user version is still 0, so the helper did not stamp a version after its table
        // creation failed.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    } else if (kind == QLatin1String("not a database")) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
    }

    // When opening failed, the helper holds no usable connection, so the files are deleted by
    // hand. For version 1 it holds an open connection, which closeAndDeleteDatabase has to close
    // first.
    if (openingFails) {
        // A failed opening is not kept: once the file is gone, the next call starts afresh.
        QVERIFY(QFile::remove(DatabaseHelper::databasePath()));
        for (const QString &suffix : companionSuffixes)
            QFile::remove(DatabaseHelper::databasePath() + suffix);
    } else {
        await(db().closeAndDeleteDatabase());
    }
    // Either way, the next call creates a new, empty vault instead of reusing a failed state.
    QCOMPARE(await(db().getAllPasswords()).size(), 0);
}

void TestDatabaseHelper::symlinkedFileIsRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("the database") << QString();
    // The link is placed either at the database path or at its "-wal" path.
    QTest::newRow("its write-ahead log") << QStringLiteral("-wal");
}

void TestDatabaseHelper::symlinkedFileIsRefused()
{
    QFETCH(QString, suffix);
    const QString target = qEnvironmentVariable("QUARNEL_TEST_ROOT") + QStringLiteral("/elsewhere.db");
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("someone else's file");
    }
    const QString link = DatabaseHelper::databasePath() + suffix;
    // The link exists before the helper opens anything, so the refusal happens at opening.
    QVERIFY(QFile::link(target, link));

    const auto error = appErrorOf(db().getAllPasswords());
    QVERIFY(error);
    QVERIFY2(error->contains(QLatin1String("is a symbolic link")), qPrintable(*error));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The target still holds its original bytes, so nothing was written or truncated through the
    // link.
    QCOMPARE(f.readAll(), QByteArray("someone else's file"));
    QVERIFY(QFile::remove(link));
    QFile::remove(target);
}

void TestDatabaseHelper::addPasswordStoresEncryptedRow()
{
    const qint64 categoryId = await(db().addCategory(QStringLiteral("Work"), m_key));
    const PasswordRecord plain = entry(QStringLiteral("example.org"), categoryId);
    const qint64 id = await(db().addPassword(plain, m_key));

    const QList<PasswordRecord> listed = await(db().getAllPasswords());
    QCOMPARE(listed.size(), 1);
    const PasswordRecord row = listed.first();
    QStringList columns{"category_id", "created_at", "id", "is_deleted", "notes", "password",
                        "site", "updated_at", "url", "username", "uuid"};
    // QVariantMap keys come back sorted, which is why the expected list is alphabetical. Equality
    // also means the row has exactly these eleven columns.
    QCOMPARE(QStringList(row.keys()), columns);
    QCOMPARE(row[QStringLiteral("id")].toLongLong(), id);
    QCOMPARE(row[QStringLiteral("category_id")].toLongLong(), categoryId);
    QCOMPARE(row[QStringLiteral("is_deleted")].toInt(), 0);
    QVERIFY2(uuidV4Pattern().match(row[QStringLiteral("uuid")].toString()).hasMatch(),
             qPrintable(row[QStringLiteral("uuid")].toString()));
    QVERIFY2(timestampPattern().match(row[QStringLiteral("created_at")].toString()).hasMatch(),
             qPrintable(row[QStringLiteral("created_at")].toString()));
    // On insert, updated_at equals created_at.
    QCOMPARE(row[QStringLiteral("updated_at")], row[QStringLiteral("created_at")]);
    for (const char *field : {"site", "username", "password", "notes", "url"}) {
        const QString stored = row[QLatin1String(field)].toString();
        // Each stored text must differ from the plaintext, contain exactly two colons and decrypt
        // back to the plaintext with m_key.
        QVERIFY2(stored != plain[QLatin1String(field)].toString(), field);
        QCOMPARE(stored.count(QLatin1Char(':')), 2);
        QCOMPARE(CryptoService::decryptNow(stored, m_key), plain[QLatin1String(field)].toString());
    }

    const QList<CategoryRecord> categories = await(db().getAllCategories());
    QCOMPARE(categories.size(), 1);
    QCOMPARE(CryptoService::decryptNow(categories[0][QStringLiteral("name")].toString(), m_key), QStringLiteral("Work"));
    QVERIFY(categories[0].contains(QStringLiteral("icon_name")));
    // icon_name is present but null, since addCategory is given no icon.
    QVERIFY(categories[0][QStringLiteral("icon_name")].isNull());
    QCOMPARE(categories[0][QStringLiteral("created_at")], categories[0][QStringLiteral("updated_at")]);
    QVERIFY(uuidV4Pattern().match(categories[0][QStringLiteral("uuid")].toString()).hasMatch());
}

void TestDatabaseHelper::missingTextsAreStoredEmpty_data()
{
    // Three ways of leaving out notes and url: the keys are absent, the values are null, or the
    // values are empty strings.
    QTest::addColumn<PasswordRecord>("record");
    PasswordRecord absent;
    absent.insert(QStringLiteral("site"), QStringLiteral("s"));
    absent.insert(QStringLiteral("username"), QStringLiteral("u"));
    absent.insert(QStringLiteral("password"), QStringLiteral("p"));
    QTest::newRow("notes and url absent") << absent;
    PasswordRecord nulls = absent;
    nulls.insert(QStringLiteral("notes"), QVariant());
    nulls.insert(QStringLiteral("url"), QVariant::fromValue(nullptr));
    QTest::newRow("notes and url null") << nulls;
    PasswordRecord empties = absent;
    empties.insert(QStringLiteral("notes"), QString());
    empties.insert(QStringLiteral("url"), QStringLiteral(""));
    QTest::newRow("notes and url empty") << empties;
}

void TestDatabaseHelper::missingTextsAreStoredEmpty()
{
    QFETCH(PasswordRecord, record);
    const qint64 id = await(db().addPassword(record, m_key));
    const PasswordRecord row = await(db().getAllPasswords()).first();
    for (const char *field : {"notes", "url"}) {
        // The listing gives a QString, not a null QVariant, for each missing text.
        QCOMPARE(row[QLatin1String(field)].typeId(), QMetaType::QString);
        QCOMPARE(row[QLatin1String(field)].toString(), QString());
    }
    RawDatabase raw;
    // SQLite stores text, not NULL, for both columns.
    QCOMPARE(raw.value(QStringLiteral("SELECT typeof(notes) || ',' || typeof(url) FROM passwords WHERE id = ?"), {id})
                 .toString(),
             QStringLiteral("text,text"));

    // The same holds for an update, and for every one of the five texts.
    QCOMPARE(await(db().updatePassword(id, PasswordRecord(), m_key)), 1);
    // In SQL, NULL concatenated with anything is NULL, so a single NULL column would turn the
    // result empty. Any non-empty text would come before "text". Getting exactly "text" shows all
    // five columns hold empty strings after an update with an empty record.
    QCOMPARE(raw.value(QStringLiteral("SELECT site || username || password || notes || url || "
                                      "typeof(site) FROM passwords WHERE id = ?"), {id}).toString(),
             QStringLiteral("text"));
}

void TestDatabaseHelper::categoryIdNullOrAbsentIsNull()
{
    const qint64 category = await(db().addCategory(QStringLiteral("c"), m_key));
    // Three entries cover an explicit null, a missing member and a real category id.
    const qint64 withNull = await(db().addPassword(entry(QStringLiteral("a"), QVariant()), m_key));
    PasswordRecord noMember = entry(QStringLiteral("b"));
    noMember.remove(QStringLiteral("category_id"));
    const qint64 withoutMember = await(db().addPassword(noMember, m_key));
    const qint64 filed = await(db().addPassword(entry(QStringLiteral("c"), category), m_key));

    RawDatabase raw;
    const QString sql = QStringLiteral("SELECT typeof(category_id) FROM passwords WHERE id = ?");
    QCOMPARE(raw.value(sql, {withNull}).toString(), QStringLiteral("null"));
    QCOMPARE(raw.value(sql, {withoutMember}).toString(), QStringLiteral("null"));
    // Only the filed entry stores an integer. The other two store SQL NULL.
    QCOMPARE(raw.value(sql, {filed}).toString(), QStringLiteral("integer"));

    // An update without the member removes the category.
    QCOMPARE(await(db().updatePassword(filed, noMember, m_key)), 1);
    QCOMPARE(raw.value(sql, {filed}).toString(), QStringLiteral("null"));
}

void TestDatabaseHelper::updatePasswordKeepsIdentity()
{
    const qint64 category = await(db().addCategory(QStringLiteral("c"), m_key));
    const qint64 id = await(db().addPassword(entry(QStringLiteral("old")), m_key));
    RawDatabase raw;
    const QString rowSql = QStringLiteral("SELECT * FROM passwords WHERE id = ?");
    const QVariantMap before = raw.rows(rowSql, {id}).first();
    // The sleep lets updated_at, which has millisecond resolution, be strictly later than the
    // value read before.
    QThread::msleep(2);

    QCOMPARE(await(db().updatePassword(id, entry(QStringLiteral("new"), category), m_key)), 1);
    const QVariantMap after = raw.rows(rowSql, {id}).first();
    // An update changes neither the row's identity, its creation time nor its deletion flag.
    for (const char *kept : {"id", "uuid", "created_at", "is_deleted"})
        QCOMPARE(after[QLatin1String(kept)], before[QLatin1String(kept)]);
    QCOMPARE(after[QStringLiteral("category_id")].toLongLong(), category);
    QVERIFY(timeOf(after[QStringLiteral("updated_at")]) > timeOf(before[QStringLiteral("updated_at")]));
    QVERIFY(timestampPattern().match(after[QStringLiteral("updated_at")].toString()).hasMatch());
    for (const char *field : {"site", "username", "password", "notes", "url"})
        QCOMPARE(CryptoService::decryptNow(after[QLatin1String(field)].toString(), m_key),
                 entry(QStringLiteral("new"))[QLatin1String(field)].toString());

    // A deleted row takes the new texts and stays deleted.
    QCOMPARE(await(db().deletePassword(id)), 1);
    // Updating a soft-deleted row still counts one changed row.
    QCOMPARE(await(db().updatePassword(id, entry(QStringLiteral("newer")), m_key)), 1);
    const QVariantMap deleted = raw.rows(rowSql, {id}).first();
    QCOMPARE(deleted[QStringLiteral("is_deleted")].toInt(), 1);
    QCOMPARE(CryptoService::decryptNow(deleted[QStringLiteral("site")].toString(), m_key), QStringLiteral("newer"));

    // Categories: renamed in place.
    const QVariantMap catBefore = raw.rows(QStringLiteral("SELECT * FROM categories WHERE id = ?"), {category}).first();
    QThread::msleep(2);
    QCOMPARE(await(db().updateCategory(category, QStringLiteral("renamed"), m_key)), 1);
    const QVariantMap catAfter = raw.rows(QStringLiteral("SELECT * FROM categories WHERE id = ?"), {category}).first();
    QCOMPARE(catAfter[QStringLiteral("uuid")], catBefore[QStringLiteral("uuid")]);
    QCOMPARE(catAfter[QStringLiteral("created_at")], catBefore[QStringLiteral("created_at")]);
    QVERIFY(timeOf(catAfter[QStringLiteral("updated_at")]) > timeOf(catBefore[QStringLiteral("updated_at")]));
    QCOMPARE(CryptoService::decryptNow(catAfter[QStringLiteral("name")].toString(), m_key), QStringLiteral("renamed"));
}

void TestDatabaseHelper::softDeleteHidesButKeepsRows()
{
    const qint64 category = await(db().addCategory(QStringLiteral("c"), m_key));
    const qint64 kept = await(db().addPassword(entry(QStringLiteral("kept"), category), m_key));
    const qint64 gone = await(db().addPassword(entry(QStringLiteral("gone"), category), m_key));
    RawDatabase raw;
    const QString rowSql = QStringLiteral("SELECT * FROM passwords WHERE id = ?");
    const QVariantMap before = raw.rows(rowSql, {gone}).first();
    QThread::msleep(2);

    QCOMPARE(await(db().deletePassword(gone)), 1);
    const QList<PasswordRecord> listed = await(db().getAllPasswords());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][QStringLiteral("id")].toLongLong(), kept);

    QVariantMap after = raw.rows(rowSql, {gone}).first();
    QCOMPARE(after[QStringLiteral("is_deleted")].toInt(), 1);
    QVERIFY(timeOf(after[QStringLiteral("updated_at")]) > timeOf(before[QStringLiteral("updated_at")]));
    // The expected row is the old row with only is_deleted and updated_at taken from the new one.
    // Comparing whole rows shows the deletion changed nothing else, so the ciphertexts are kept.
    QVariantMap expected = before;
    expected[QStringLiteral("is_deleted")] = after[QStringLiteral("is_deleted")];
    expected[QStringLiteral("updated_at")] = after[QStringLiteral("updated_at")];
    QCOMPARE(after, expected);

    // Deleting again sets the flag again and moves the time on.
    QThread::msleep(2);
    // A second delete of an already deleted row still reports one changed row.
    QCOMPARE(await(db().deletePassword(gone)), 1);
    const QVariantMap again = raw.rows(rowSql, {gone}).first();
    QVERIFY(timeOf(again[QStringLiteral("updated_at")]) > timeOf(after[QStringLiteral("updated_at")]));

    // A deleted category disappears from the list; its entries keep pointing at it.
    QCOMPARE(await(db().deleteCategory(category)), 1);
    QCOMPARE(await(db().getAllCategories()).size(), 0);
    QCOMPARE(raw.value(QStringLiteral("SELECT is_deleted FROM categories WHERE id = ?"), {category}).toInt(), 1);
    // Both entries still hold the category id. SET NULL does not fire, because the category row is
    // only flagged, not removed.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM passwords WHERE category_id = ?"), {category}).toInt(), 2);
}

// The home list reads the lean form through SQLite directly; every value
// must be what the record listing gives, in the same order and types.
void TestDatabaseHelper::leanListingMatchesTheRecords()
{
    // Four entries are added and one is deleted, so both listings are expected to hold three rows.
    const qint64 category = await(db().addCategory(QStringLiteral("c"), m_key));
    await(db().addPassword(entry(QStringLiteral("with category"), category), m_key));
    const qint64 noUrl = await(db().addPassword(entry(QStringLiteral("no url")), m_key));
    const qint64 gone = await(db().addPassword(entry(QStringLiteral("gone")), m_key));
    const qint64 odd = await(db().addPassword(entry(QStringLiteral("odd values")), m_key));
    await(db().deletePassword(gone));
    {
        RawDatabase raw;
        // The helper stores missing texts as empty strings, so a NULL url can only come from a raw
        // write like this one.
        raw.exec(QStringLiteral("UPDATE passwords SET url = NULL WHERE id = ?"), {noUrl});
        // Rows a peer wrote: a category id stored as text, a time stored as
        // a number, a non-ASCII note.
        raw.exec(QStringLiteral("UPDATE passwords SET category_id = '7', created_at = 1700000000, notes = ? WHERE id = ?"),
                 {QStringLiteral("ñ € 🔐"), odd});
    }

    const QList<PasswordRecord> records = await(db().getAllPasswords());
    const QList<StoredPassword> lean = await(db().listPasswords());
    QCOMPARE(lean.size(), 3);
    QCOMPARE(lean.size(), records.size());
    const char *texts[] = {"site", "username", "password", "notes", "url"};
    // Rows are matched by index, so both listings must return the rows in the same order.
    for (qsizetype i = 0; i < lean.size(); ++i) {
        const StoredPassword &row = lean[i];
        const PasswordRecord &record = records[i];
        QCOMPARE(QVariant(qlonglong(row.id)), record[QStringLiteral("id")]);
        // The meta types are compared as well as the values, so a value of another type that
        // merely compares equal still fails.
        QCOMPARE(row.value(StoredPassword::Uuid).metaType(), record[QStringLiteral("uuid")].metaType());
        QCOMPARE(row.value(StoredPassword::Uuid), record[QStringLiteral("uuid")]);
        QCOMPARE(row.categoryId.metaType(), record[QStringLiteral("category_id")].metaType());
        QCOMPARE(row.categoryId, record[QStringLiteral("category_id")]);
        QCOMPARE(row.isDeleted.metaType(), record[QStringLiteral("is_deleted")].metaType());
        QCOMPARE(row.isDeleted, record[QStringLiteral("is_deleted")]);
        QCOMPARE(row.value(StoredPassword::CreatedAt).metaType(), record[QStringLiteral("created_at")].metaType());
        QCOMPARE(row.value(StoredPassword::CreatedAt), record[QStringLiteral("created_at")]);
        QCOMPARE(row.value(StoredPassword::UpdatedAt).metaType(), record[QStringLiteral("updated_at")].metaType());
        QCOMPARE(row.value(StoredPassword::UpdatedAt), record[QStringLiteral("updated_at")]);
        for (int t = 0; t < StoredPassword::TextCount; ++t) {
            const QVariant expected = record[QLatin1String(texts[t])];
            // For each text, nullness must agree. The text itself is compared only when it is not
            // null.
            QCOMPARE(row.isNull(t), expected.isNull());
            if (!expected.isNull())
                QCOMPARE(row.text(StoredPassword::Text(t)).toString(), expected.toString());
        }
    }
    // The indices assume the listing follows insertion order and skips the deleted row: 0 is "with
    // category", 1 is "no url", 2 is "odd values".
    QVERIFY(lean[1].isNull(StoredPassword::Url));
    // The category id written as '7' comes back as the string "7", not converted to an integer.
    QCOMPARE(lean[2].categoryId, QVariant(QStringLiteral("7")));
    QCOMPARE(lean[2].text(StoredPassword::Notes).toString(), QStringLiteral("ñ € 🔐"));
}

void TestDatabaseHelper::sameCategoryNameTwice()
{
    const qint64 a = await(db().addCategory(QStringLiteral("Same"), m_key));
    const qint64 b = await(db().addCategory(QStringLiteral("Same"), m_key));
    QVERIFY(a != b);
    RawDatabase raw;
    const auto rows = raw.rows(QStringLiteral("SELECT uuid, name FROM categories ORDER BY id"));
    QCOMPARE(rows.size(), 2);
    // Each category gets its own uuid.
    QVERIFY(rows[0][QStringLiteral("uuid")] != rows[1][QStringLiteral("uuid")]);
    // The stored names differ even though both encrypt "Same", so equal plaintexts do not give
    // equal stored texts.
    QVERIFY(rows[0][QStringLiteral("name")] != rows[1][QStringLiteral("name")]);
}

void TestDatabaseHelper::categoriesListedByStoredName()
{
    QList<qint64> ids;
    for (const char *name : {"b", "a", "d", "c", "e"})
        ids << await(db().addCategory(QString::fromLatin1(name), m_key));
    // "d" is deleted, which leaves four of the five listed.
    await(db().deleteCategory(ids[2]));

    const QList<CategoryRecord> listed = await(db().getAllCategories());
    QStringList stored;
    for (const CategoryRecord &c : listed) {
        QCOMPARE(c[QStringLiteral("is_deleted")].toInt(), 0);
        stored << c[QStringLiteral("name")].toString();
    }
    QCOMPARE(stored.size(), 4);
    QStringList sorted = stored;
    // The names are ciphertexts, so the listing is ordered by the stored text, not by the plain
    // names. The expected order is the byte order of their UTF-8 form.
    std::sort(sorted.begin(), sorted.end(), [](const QString &x, const QString &y) {
        return x.toUtf8() < y.toUtf8(); // SQLite's BINARY order
    });
    QCOMPARE(stored, sorted);
}

void TestDatabaseHelper::unknownIdChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *op : {"updateCategory", "deleteCategory", "updatePassword", "deletePassword"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

void TestDatabaseHelper::unknownIdChangesNothing()
{
    QFETCH(QString, operation);
    const qint64 category = await(db().addCategory(QStringLiteral("c"), m_key));
    const qint64 password = await(db().addPassword(entry(QStringLiteral("p"), category), m_key));
    // The id is well beyond any existing one: with ids 1 and 1 it is 1002.
    const qint64 missing = password + category + 1000;
    RawDatabase raw;
    const auto before = raw.dump();

    // -1 is a start value distinct from the expected 0, so an operation name matching no branch
    // cannot pass unnoticed.
    int changed = -1;
    if (operation == QLatin1String("updateCategory"))
        changed = await(db().updateCategory(missing, QStringLiteral("x"), m_key));
    else if (operation == QLatin1String("deleteCategory"))
        changed = await(db().deleteCategory(missing));
    else if (operation == QLatin1String("updatePassword"))
        changed = await(db().updatePassword(missing, entry(QStringLiteral("x")), m_key));
    else
        changed = await(db().deletePassword(missing));
    QCOMPARE(changed, 0);
    // A full dump of both tables shows the unknown id touched no row.
    QCOMPARE(raw.dump(), before);
}

void TestDatabaseHelper::operationsRunInCallOrder()
{
    // Started without waiting in between: each sees every earlier one done.
    auto addCategory = db().addCategory(QStringLiteral("first"), m_key);
    auto listCategories = db().getAllCategories();
    auto addPassword = db().addPassword(entry(QStringLiteral("p")), m_key);
    auto listPasswords = db().getAllPasswords();
    auto wipe = db().closeAndDeleteDatabase();
    auto listAfterWipe = db().getAllPasswords();

    // Results are awaited in the reverse order of the calls. The last listing still sees the wipe
    // (0 rows) and the earlier one sees the password (1 row), so execution follows call order, not
    // await order.
    QCOMPARE(await(std::move(listAfterWipe)).size(), 0);
    QCOMPARE(await(std::move(listPasswords)).size(), 1);
    QCOMPARE(await(std::move(listCategories)).size(), 1);
    QVERIFY(await(std::move(addCategory)) > 0);
    QVERIFY(await(std::move(addPassword)) > 0);
    await(std::move(wipe));
}

void TestDatabaseHelper::closeAndDeleteRemovesCompanions()
{
    await(db().addPassword(entry(QStringLiteral("p")), m_key));
    const QString path = DatabaseHelper::databasePath();
    QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
    QVERIFY(QFileInfo::exists(path + QStringLiteral("-shm")));
    // An empty "-journal" file, which WAL mode does not create, is placed by hand to show deletion
    // removes every companion whatever made it.
    QFile stray(path + QStringLiteral("-journal"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();

    DiagnosticCapture capture;
    await(db().closeAndDeleteDatabase());
    // A successful close and delete prints no diagnostic line.
    QCOMPARE(capture.lines(), QStringList());
    for (const QString &suffix : QStringList{QString()} + companionSuffixes)
        QVERIFY2(!QFileInfo::exists(path + suffix), qPrintable(suffix));

    // The next operation starts a new, empty vault.
    QCOMPARE(await(db().getAllPasswords()).size(), 0);
    RawDatabase raw;
    // The new vault is stamped version 1 and its passwords table is empty.
    QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM passwords")).toInt(), 0);
}

void TestDatabaseHelper::closeAndDeleteWithoutFile()
{
    DiagnosticCapture capture;
    await(db().closeAndDeleteDatabase());
    // Deleting twice with no file present is not an error and prints nothing.
    await(db().closeAndDeleteDatabase());
    QCOMPARE(capture.lines(), QStringList());
    QCOMPARE(await(db().getAllCategories()).size(), 0);
    // The listing creates the file again.
    QVERIFY(QFileInfo::exists(DatabaseHelper::databasePath()));
}

void TestDatabaseHelper::closeAndDeleteReportsFailureOnce()
{
    await(db().addPassword(entry(QStringLiteral("p")), m_key));
    const QString path = DatabaseHelper::databasePath();
    // A directory where a companion file would be cannot be unlinked, not even by root.
    QVERIFY(QDir().mkpath(path + QStringLiteral("-journal/blocker")));

    DiagnosticCapture capture;
    await(db().closeAndDeleteDatabase());
    const QStringList lines = capture.lines();
    // One failed removal produces exactly one diagnostic line, and 984 shows a detail follows its
    // fixed prefix.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("Error al eliminar el archivo de la base de datos: ")),
             qPrintable(lines[0]));
    QVERIFY(lines[0].size() > QStringLiteral("Error al eliminar el archivo de la base de datos: ").size());
    // The other files went anyway.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));

    // The blocking directory is removed so init can start the next test cleanly.
    QVERIFY(QDir(path + QStringLiteral("-journal")).removeRecursively());
}

// The child inserts rows through DatabaseHelper, says so, and waits to be killed.
static int insertAndWaitForKill(int argc, char **argv)
{
    // The child needs its own application object, because await runs the Qt event loop.
    QCoreApplication app(argc, argv);
    // argv[2] is safe to read, since main dispatches here only when argc is 3.
    const int count = QString::fromLatin1(argv[2]).toInt();
    const VaultKey key = randomVaultKey();
    // Each insert is awaited, so all rows are committed before "committed" is printed.
    for (int i = 0; i < count; ++i)
        await(DatabaseHelper::instance().addPassword(entry(QStringLiteral("site-%1").arg(i)), key));
    std::fputs("committed\n", stdout);
    // stdout going to a pipe is buffered, so the line is flushed for the parent's waitForReadyRead
    // to see it at once.
    std::fflush(stdout);
    // The child stays alive for up to ten minutes, holding the connection open, until the parent
    // kills it.
    QThread::sleep(600);
    return 0;
}

void TestDatabaseHelper::committedRowsSurviveKill()
{
    const QString path = DatabaseHelper::databasePath();
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    // The same binary is started in child mode, with 25 rows to insert.
    child.setArguments({QStringLiteral("--insert-and-wait"), QStringLiteral("25")});
    child.start();
    QVERIFY(child.waitForStarted());
    // Waits up to 60 seconds for the child to report that its inserts are committed.
    QVERIFY(child.waitForReadyRead(60000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("committed"));

    // The rows sit in the write-ahead log only; the main file never saw them.
    QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);

    child.kill(); // SIGKILL: no destructor, no checkpoint, no close
    QVERIFY(child.waitForFinished(10000));
    // CrashExit confirms the child ended by the signal and did not exit normally.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    RawDatabase raw;
    // The fresh connection must find all 25 rows, read back from the write-ahead log, and the file
    // must pass SQLite's integrity check.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM passwords")).toInt(), 25);
    QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // And the vault opens normally afterwards.
    QCOMPARE(await(db().getAllPasswords()).size(), 25);
}

int main(int argc, char **argv)
{
    // Child mode is chosen before QTest runs, so the child never executes the test slots.
    if (argc == 3 && qstrcmp(argv[1], "--insert-and-wait") == 0)
        return insertAndWaitForKill(argc, argv);
    QCoreApplication app(argc, argv);
    TestDatabaseHelper test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database_helper.moc"
