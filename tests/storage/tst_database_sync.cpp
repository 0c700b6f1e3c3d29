/*
 * Tests how the storage layer exchanges rows with a sync service: which categories and passwords
 * go out after a time mark, and how an incoming batch is merged into the local tables. Each test
 * function starts on a freshly deleted and reopened database. It seeds rows either through db() or
 * straight through RawDatabase, as another device would have written them. It then calls
 * getPasswordChangesSince, getCategoryChangesSince or applyServerChanges and reads the tables back
 * through RawDatabase. Many cases snapshot the whole database with dump() before the call and
 * compare afterwards, so a rejected batch is shown to leave no trace.
 */
#include "storage/database_test_support.h"
#include "storage/sync_merge.h"

#include "crypto/crypto_service.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Shared by local rows and by the default incoming record, so an incoming record meets the local
// row of the same uuid unless a test overrides the uuid.
const QString localUuid = QStringLiteral("11111111-1111-4111-8111-111111111111");
// Millisecond precision with a Z suffix; the merge cases compare incoming times against this
// instant, including the same instant written in other forms.
const QString localTime = QStringLiteral("2024-05-01T09:30:12.345Z");

// Parses a JSON object literal into the map form applyServerChanges takes, so JSON booleans, nulls
// and numbers reach the merge with the types a service reply would carry.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}

// A row as another device of the vault would have written it.
void insertRaw(RawDatabase &raw, const QString &table, const QString &uuid, const QString &text,
               const QString &updatedAt, int deleted, const QVariant &categoryId = QVariant())
{
    // Writes straight through RawDatabase, bypassing db(), so updated_at and is_deleted can be set
    // to any text or number, including unreadable times. Categories get the fixed icon
    // 'local-icon', which lets tests see whether an incoming icon_name replaced it.
    if (table == QLatin1String("categories"))
        raw.exec(QStringLiteral("INSERT INTO categories (uuid, name, icon_name, is_deleted, created_at, updated_at) "
                                "VALUES (?, ?, 'local-icon', ?, '2024-01-01T00:00:00.000Z', ?)"),
                 {uuid, text, deleted, updatedAt});
    else
        raw.exec(QStringLiteral("INSERT INTO passwords (uuid, category_id, site, username, password, notes, url, "
                                "is_deleted, created_at, updated_at) "
                                "VALUES (?, ?, ?, 'u', 'p', 'n', NULL, ?, '2024-01-01T00:00:00.000Z', ?)"),
                 {uuid, categoryId, text, deleted, updatedAt});
}

// Picks the one free-text column each table has, so table-driven rows can check whether the local
// or the remote text survived.
QString textColumn(const QString &table)
{
    return table == QLatin1String("categories") ? QStringLiteral("name") : QStringLiteral("site");
}

// Defaults hold the shared uuid, the text "remote" and a created_at differing from the one
// insertRaw writes, so an applied update is visible in both columns. Passwords also get username
// and password.
QVariantMap incomingRecord(const QString &table, const QVariantMap &members)
{
    QVariantMap record;
    record.insert(QStringLiteral("uuid"), localUuid);
    record.insert(textColumn(table), QStringLiteral("remote"));
    record.insert(QStringLiteral("created_at"), QStringLiteral("2024-02-02T00:00:00.000Z"));
    if (table == QLatin1String("passwords")) {
        record.insert(QStringLiteral("username"), QStringLiteral("remote-u"));
        record.insert(QStringLiteral("password"), QStringLiteral("remote-p"));
    }
    // Members are inserted last, so they override defaults; passing "uuid" gives a distinct
    // record, and passing a member replaces that default value.
    for (auto it = members.begin(); it != members.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// applyServerChanges takes categories first and passwords second, so the other list is left empty.
void merge(const QString &table, const QList<QVariantMap> &records)
{
    if (table == QLatin1String("categories"))
        await(db().applyServerChanges(records, {}));
    else
        await(db().applyServerChanges({}, records));
}

// Same routing as merge, but returns the error text of a failing call instead of waiting for
// success.
std::optional<QString> mergeError(const QString &table, const QList<QVariantMap> &records)
{
    if (table == QLatin1String("categories"))
        return appErrorOf(db().applyServerChanges(records, {}));
    return appErrorOf(db().applyServerChanges({}, records));
}

} // namespace

// Runs as a guiless Qt test; every function is preceded by init, and table-driven functions get
// one init per data row.
class TestDatabaseSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void neverSyncedDeviceSendsEverything();
    void changesAfterMarkOnly();
    void emptyMarkSendsEverything_data();
    void emptyMarkSendsEverything();

    void mergeRules_data();
    void mergeRules();
    void mergeDropsServiceMembers();
    void mergeMapsCategoryUuids();
    void mergeReplacesEveryCarriedColumn();
    void duplicateNewUuidFailsItsBatch();
    void hostileMemberNamesRejectBatch_data();
    void hostileMemberNamesRejectBatch();
    void malformedRecordsRejectBatch_data();
    void malformedRecordsRejectBatch();
    void oversizedBatchesAreRejected();
    void hostileValuesAreStoredVerbatim();
    void unreadableLocalTimeLosesToIncoming();

private:
    // One random key for the whole run; only rows added through db() are encrypted with it.
    VaultKey m_key;
};

void TestDatabaseSync::initTestCase()
{
    // Created once, since init deletes the database but tests only need some valid key to encrypt
    // and decrypt.
    m_key = randomVaultKey();
}

void TestDatabaseSync::init()
{
    // Deleting and then reopening gives each test, and each data row, an empty database with the
    // schema in place.
    await(db().closeAndDeleteDatabase());
    await(db().database());
}

// Covers an entry filed under a live category, a deleted entry, and one whose category_id 999
// matches no row, plus one deleted category.
void TestDatabaseSync::neverSyncedDeviceSendsEverything()
{
    const qint64 work = await(db().addCategory(QStringLiteral("Work"), m_key));
    const qint64 gone = await(db().addCategory(QStringLiteral("Gone"), m_key));
    await(db().deleteCategory(gone));
    PasswordRecord filed{{"site", "a"}, {"category_id", work}};
    PasswordRecord deleted{{"site", "b"}, {"notes", "n"}};
    PasswordRecord orphan{{"site", "c"}, {"category_id", 999}};
    const qint64 filedId = await(db().addPassword(filed, m_key));
    const qint64 deletedId = await(db().addPassword(deleted, m_key));
    await(db().addPassword(orphan, m_key));
    await(db().deletePassword(deletedId));

    RawDatabase raw;
    // Ordered by id; the loop below compares out[i] with stored[i], so the outgoing list is
    // expected in that order too.
    const auto stored = raw.rows(QStringLiteral("SELECT * FROM passwords ORDER BY id"));
    const QString workUuid = raw.value(QStringLiteral("SELECT uuid FROM categories WHERE id = ?"), {work}).toString();

    // The epoch mark lies before every row, so all three passwords, deleted ones included, go out.
    const QList<QVariantMap> out = await(db().getPasswordChangesSince(QStringLiteral("1970-01-01T00:00:00.000Z")));
    QCOMPARE(out.size(), 3);
    const QStringList members{"category_uuid", "created_at", "is_deleted", "notes", "password",
                              "site", "updated_at", "url", "username", "uuid"};
    for (int i = 0; i < 3; ++i) {
        // QVariantMap keys come back sorted, so this pins the exact member set: category_id is
        // replaced by category_uuid and the local id is not sent.
        QCOMPARE(QStringList(out[i].keys()), members);
        for (const char *same : {"uuid", "site", "username", "password", "notes", "url", "created_at", "updated_at"})
            QCOMPARE(out[i][QLatin1String(same)], stored[i][QLatin1String(same)]);
        // Passwords send is_deleted as a boolean, whereas categories, further down, keep the
        // integer stored in the table.
        QCOMPARE(out[i][QStringLiteral("is_deleted")].typeId(), QMetaType::Bool);
    }
    QCOMPARE(out[0][QStringLiteral("category_uuid")].toString(), workUuid);
    QCOMPARE(out[0][QStringLiteral("is_deleted")].toBool(), false);
    QVERIFY(out[1][QStringLiteral("category_uuid")].isNull());
    QCOMPARE(out[1][QStringLiteral("is_deleted")].toBool(), true);
    QVERIFY2(out[2][QStringLiteral("category_uuid")].isNull(), "a missing category row goes out as null");
    // Encrypted as stored; the service never sees plain text.
    QCOMPARE(CryptoService::decryptNow(out[0][QStringLiteral("site")].toString(), m_key), QStringLiteral("a"));
    QVERIFY(filedId > 0);

    // As JSON, is_deleted is a boolean and a missing category is null.
    const QJsonObject asJson = QJsonObject::fromVariantMap(out[2]);
    QVERIFY(asJson[QStringLiteral("category_uuid")].isNull());
    QVERIFY(asJson[QStringLiteral("is_deleted")].isBool());

    const QList<QVariantMap> categories = await(db().getCategoryChangesSince(QStringLiteral("1970-01-01T00:00:00.000Z")));
    QCOMPARE(categories.size(), 2);
    // Category changes go out exactly as the stored rows, id included, unlike passwords.
    QCOMPARE(categories, raw.rows(QStringLiteral("SELECT * FROM categories")));
    QCOMPARE(QStringList(categories[0].keys()),
             QStringList({"created_at", "icon_name", "id", "is_deleted", "name", "updated_at", "uuid"}));
    // The deleted category still goes out, with is_deleted as the stored integer 1 rather than a
    // boolean.
    QCOMPARE(categories[1][QStringLiteral("is_deleted")].typeId(), QMetaType::LongLong);
    QCOMPARE(categories[1][QStringLiteral("is_deleted")].toInt(), 1);
    // Categories added through db() have no icon, and the null survives conversion to JSON.
    QVERIFY(QJsonObject::fromVariantMap(categories[0])[QStringLiteral("icon_name")].isNull());
}

// Five times around the mark, each used for one password and one category; odd indices are deleted
// rows, which must still be sent.
void TestDatabaseSync::changesAfterMarkOnly()
{
    RawDatabase raw;
    // Relative to the mark: 344 is before, 345 is equal, 346 and 346500 are after (the six-digit
    // form is a later instant), and 2025 is well after.
    const QStringList times{"2024-05-01T09:30:12.344Z", "2024-05-01T09:30:12.345Z", "2024-05-01T09:30:12.346Z",
                            "2024-05-01T09:30:12.346500Z", "2025-01-01T00:00:00.000Z"};
    for (int i = 0; i < times.size(); ++i) {
        insertRaw(raw, QStringLiteral("passwords"), QStringLiteral("p-%1").arg(i), QStringLiteral("s"), times[i], i % 2);
        insertRaw(raw, QStringLiteral("categories"), QStringLiteral("c-%1").arg(i), QStringLiteral("n"), times[i], i % 2);
    }
    const QString mark = QStringLiteral("2024-05-01T09:30:12.345Z");
    const auto uuids = [](const QList<QVariantMap> &records) {
        QStringList out;
        for (const QVariantMap &r : records)
            out << r[QStringLiteral("uuid")].toString();
        out.sort();
        return out;
    };
    // Indices 2, 3 and 4 are returned, so the comparison is strictly later and an equal time is
    // not resent; deleted index 3 is included.
    QCOMPARE(uuids(await(db().getPasswordChangesSince(mark))), QStringList({"p-2", "p-3", "p-4"}));
    QCOMPARE(uuids(await(db().getCategoryChangesSince(mark))), QStringList({"c-2", "c-3", "c-4"}));
}

// Both the empty and the null string are expected to mean no mark at all.
void TestDatabaseSync::emptyMarkSendsEverything_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("empty text") << QStringLiteral("");
    QTest::newRow("null text") << QString();
}

void TestDatabaseSync::emptyMarkSendsEverything()
{
    QFETCH(QString, mark);
    await(db().addCategory(QStringLiteral("c"), m_key));
    await(db().addPassword(PasswordRecord{{"site", "s"}}, m_key));
    QCOMPARE(await(db().getPasswordChangesSince(mark)).size(), 1);
    QCOMPARE(await(db().getCategoryChangesSince(mark)).size(), 1);
}

// Incoming record against the local row with the same uuid, for both tables.
void TestDatabaseSync::mergeRules_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("hasLocal");
    QTest::addColumn<int>("localDeleted");
    QTest::addColumn<QVariantMap>("members"); // updated_at, is_deleted, ... of the incoming record
    QTest::addColumn<QString>("outcome");      // inserted | skipped | updated | unchanged
    QTest::addColumn<int>("deletedAfter");

    const QString later = QStringLiteral("2024-05-01T09:30:13.000Z");
    const QString earlier = QStringLiteral("2024-05-01T09:30:12.000Z");
    // Every case runs for both tables, since both follow the same merge rules.
    for (const QString &table : {QStringLiteral("categories"), QStringLiteral("passwords")}) {
        // Adds a row named after the table and case and fills its first column, leaving the rest
        // to the caller.
        const auto row = [&table](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(table + QStringLiteral(": ") + QLatin1String(name))) << table;
        };
        row("new") << false << 0 << json(R"({"updated_at": "2024-05-01T09:30:13.000Z"})") << "inserted" << 0;
        // A record unknown locally that arrives already deleted is not inserted at all.
        row("new, deleted") << false << 0 << json(R"({"updated_at": "2024-05-01T09:30:13.000Z", "is_deleted": true})")
                             << "skipped" << 0;
        // Only a JSON boolean true marks a record deleted; 1, the text "true", null and false all
        // count as live.
        row("new, is_deleted 1 is not deleted") << false << 0
                                                 << json(R"({"updated_at": "2024-05-01T09:30:13.000Z", "is_deleted": 1})")
                                                 << "inserted" << 0;
        row("new, is_deleted \"true\" is not deleted") << false << 0
            << json(R"({"updated_at": "2024-05-01T09:30:13.000Z", "is_deleted": "true"})") << "inserted" << 0;
        row("new, is_deleted null") << false << 0
                                     << json(R"({"updated_at": "2024-05-01T09:30:13.000Z", "is_deleted": null})")
                                     << "inserted" << 0;
        row("new, is_deleted false") << false << 0
                                      << json(R"({"updated_at": "2024-05-01T09:30:13.000Z", "is_deleted": false})")
                                      << "inserted" << 0;
        row("later") << true << 0 << QVariantMap{{"updated_at", later}} << "updated" << 0;
        row("later, deleted") << true << 0 << QVariantMap{{"updated_at", later}, {"is_deleted", true}} << "updated" << 1;
        // A later live record brings back a locally deleted row.
        row("later, live, over a local deletion") << true << 1 << QVariantMap{{"updated_at", later}} << "updated" << 0;
        row("later, is_deleted 1 undeletes") << true << 1 << QVariantMap{{"updated_at", later}, {"is_deleted", 1}}
                                              << "updated" << 0;
        // An equal time keeps the local row; the incoming record must be strictly later to win.
        row("equal time") << true << 0 << QVariantMap{{"updated_at", localTime}} << "unchanged" << 0;
        // 11:30:12.345+02:00 is 09:30:12.345Z, the same instant as localTime, so times are
        // compared as instants rather than as text.
        row("same instant, other zone") << true << 0
                                         << QVariantMap{{"updated_at", "2024-05-01T11:30:12.345+02:00"}} << "unchanged" << 0;
        row("same instant, six digits") << true << 0
                                         << QVariantMap{{"updated_at", "2024-05-01T09:30:12.345000Z"}} << "unchanged" << 0;
        row("older") << true << 0 << QVariantMap{{"updated_at", earlier}} << "unchanged" << 0;
        row("older, deleted") << true << 0 << QVariantMap{{"updated_at", earlier}, {"is_deleted", true}}
                               << "unchanged" << 0;
        // 10:00+02:00 is 08:00Z, earlier than 09:30:12.345Z, although "10:00" sorts after "09:30"
        // as text.
        row("older in time, later as text") << true << 0
                                             << QVariantMap{{"updated_at", "2024-05-01T10:00:00.000+02:00"}}
                                             << "unchanged" << 0;
        // .345001Z is one microsecond after .345Z, yet as text '0' sorts before 'Z', so a text
        // comparison would call it older.
        row("one microsecond later, smaller as text") << true << 0
                                                       << QVariantMap{{"updated_at", "2024-05-01T09:30:12.345001Z"}}
                                                       << "updated" << 0;
        // A time with a space and no zone is still read, and is expected to count as later than
        // localTime.
        row("later, without zone") << true << 0 << QVariantMap{{"updated_at", "2024-05-01 09:30:13"}} << "updated" << 0;
    }
}

void TestDatabaseSync::mergeRules()
{
    QFETCH(QString, table);
    QFETCH(bool, hasLocal);
    QFETCH(int, localDeleted);
    QFETCH(QVariantMap, members);
    QFETCH(QString, outcome);
    QFETCH(int, deletedAfter);

    RawDatabase raw;
    if (hasLocal)
        insertRaw(raw, table, localUuid, QStringLiteral("local"), localTime, localDeleted);
    // Snapshot of every table, used to prove that skipped and unchanged cases write nothing
    // anywhere.
    const auto before = raw.dump();

    const QVariantMap incoming = incomingRecord(table, members);
    merge(table, {incoming});

    // Looked up by uuid since a merge may insert a row with its own local id.
    const auto rows = raw.rows(QStringLiteral("SELECT * FROM %1 WHERE uuid = ?").arg(table), {localUuid});
    if (outcome == QLatin1String("skipped")) {
        QCOMPARE(rows.size(), 0);
        QCOMPARE(raw.dump(), before);
        return;
    }
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    if (outcome == QLatin1String("unchanged")) {
        QCOMPARE(raw.dump(), before);
        return;
    }
    // An applied record replaces text, updated_at and created_at with the incoming values exactly
    // as sent.
    QCOMPARE(row[textColumn(table)].toString(), QStringLiteral("remote"));
    QCOMPARE(row[QStringLiteral("updated_at")], incoming[QStringLiteral("updated_at")]);
    QCOMPARE(row[QStringLiteral("created_at")], incoming[QStringLiteral("created_at")]);
    QCOMPARE(row[QStringLiteral("is_deleted")].toInt(), deletedAfter);
    // is_deleted is stored as an integer even when it arrived as a JSON boolean.
    QCOMPARE(row[QStringLiteral("is_deleted")].typeId(), QMetaType::LongLong);
}

// Incoming id, user_id and icon_name members are accepted but not written; local ids are kept or
// assigned locally.
void TestDatabaseSync::mergeDropsServiceMembers()
{
    RawDatabase raw;
    insertRaw(raw, QStringLiteral("categories"), localUuid, QStringLiteral("local"), localTime, 0);
    const qint64 localId = raw.value(QStringLiteral("SELECT id FROM categories WHERE uuid = ?"), {localUuid}).toLongLong();

    // Same uuid as the local row and a later time, so it updates that row.
    const QVariantMap update = json(R"({"id": 999, "user_id": 7, "icon_name": "remote-icon",
        "uuid": "11111111-1111-4111-8111-111111111111", "name": "remote",
        "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-06-01T00:00:00.000Z"})");
    const QVariantMap fresh = json(R"({"id": 1000, "user_id": 7, "icon_name": "remote-icon",
        "uuid": "22222222-2222-4222-8222-222222222222", "name": "fresh",
        "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-06-01T00:00:00.000Z"})");
    const QVariantMap password = json(R"({"id": 5000, "uuid": "33333333-3333-4333-8333-333333333333",
        "site": "s", "username": "u", "password": "p", "notes": null, "url": null, "is_deleted": false,
        "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-06-01T00:00:00.000Z", "category_uuid": null})");
    // Categories and passwords are merged in one call.
    await(db().applyServerChanges({update, fresh}, {password}));

    const auto categories = raw.rows(QStringLiteral("SELECT * FROM categories ORDER BY id"));
    QCOMPARE(categories.size(), 2);
    // The update keeps the local id instead of taking the incoming 999.
    QCOMPARE(categories[0][QStringLiteral("id")].toLongLong(), localId);
    QCOMPARE(categories[0][QStringLiteral("name")].toString(), QStringLiteral("remote"));
    // The incoming icon_name is ignored, so the local icon stays.
    QCOMPARE(categories[0][QStringLiteral("icon_name")].toString(), QStringLiteral("local-icon"));
    QVERIFY(categories[1][QStringLiteral("id")].toLongLong() != 1000);
    // A new category gets its own id and no icon, though the record carried both.
    QVERIFY(categories[1][QStringLiteral("icon_name")].isNull());
    const auto passwords = raw.rows(QStringLiteral("SELECT * FROM passwords"));
    QCOMPARE(passwords.size(), 1);
    QVERIFY(passwords[0][QStringLiteral("id")].toLongLong() != 5000);
    // A JSON null is stored as SQL NULL.
    QVERIFY(passwords[0][QStringLiteral("notes")].isNull());
}

// Incoming passwords name their category by uuid; the merge turns it into a local category id.
void TestDatabaseSync::mergeMapsCategoryUuids()
{
    RawDatabase raw;
    insertRaw(raw, QStringLiteral("categories"), QStringLiteral("cat-local"), QStringLiteral("n"), localTime, 0);
    const qint64 localCategory = raw.value(QStringLiteral("SELECT id FROM categories")).toLongLong();
    // A local entry filed under that category, about to be updated without one.
    insertRaw(raw, QStringLiteral("passwords"), QStringLiteral("p-unfiled"), QStringLiteral("s"), localTime, 0,
              localCategory);

    const QVariantMap newCategory = json(R"({"uuid": "cat-new", "name": "n", "created_at": "2024-01-01T00:00:00Z",
                                             "updated_at": "2024-06-01T00:00:00Z"})");
    // Builds a password record with the given uuid; withMember false leaves category_uuid out
    // entirely rather than sending it as null.
    const auto password = [](const char *uuid, const QVariant &categoryUuid, bool withMember = true) {
        QVariantMap p = json(R"({"site": "s", "username": "u", "password": "p",
                                 "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-06-01T00:00:00Z"})");
        p.insert(QStringLiteral("uuid"), QString::fromLatin1(uuid));
        if (withMember)
            p.insert(QStringLiteral("category_uuid"), categoryUuid);
        return p;
    };
    // Five passwords: one filed under a category from the same batch, one under an existing local
    // category, one under an unknown uuid, one with a null, and one update without the member.
    await(db().applyServerChanges(
        {newCategory},
        {password("p-new-category", QStringLiteral("cat-new")), password("p-local-category", QStringLiteral("cat-local")),
         password("p-unknown-category", QStringLiteral("cat-nowhere")),
         password("p-null-category", QVariant::fromValue(nullptr)), password("p-unfiled", QVariant(), false)}));

    const qint64 newCategoryId = raw.value(QStringLiteral("SELECT id FROM categories WHERE uuid = 'cat-new'")).toLongLong();
    const auto categoryOf = [&raw](const char *uuid) {
        return raw.value(QStringLiteral("SELECT category_id FROM passwords WHERE uuid = ?"), {QString::fromLatin1(uuid)});
    };
    // This works only if the category list is written before the passwords are resolved.
    QCOMPARE(categoryOf("p-new-category").toLongLong(), newCategoryId); // committed before the passwords
    QCOMPARE(categoryOf("p-local-category").toLongLong(), localCategory);
    // An unknown category uuid does not fail the batch; the entry is stored unfiled.
    QVERIFY(categoryOf("p-unknown-category").isNull());
    QVERIFY(categoryOf("p-null-category").isNull());
    QVERIFY2(categoryOf("p-unfiled").isNull(), "an update without category_uuid clears the category");
    // All five records, including the unknown-category one, are stored.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM passwords")).toInt(), 5);
}

// Only uuid, site, url and updated_at are sent; the expected row is the local one with just those
// columns changed.
void TestDatabaseSync::mergeReplacesEveryCarriedColumn()
{
    RawDatabase raw;
    insertRaw(raw, QStringLiteral("passwords"), localUuid, QStringLiteral("local"), localTime, 0);
    const QVariantMap before = raw.rows(QStringLiteral("SELECT * FROM passwords")).first();

    // Only some columns travel: those are replaced, the rest stay as they were.
    merge(QStringLiteral("passwords"),
          {json(R"({"uuid": "11111111-1111-4111-8111-111111111111", "site": "remote", "url": "u2",
                    "updated_at": "2024-06-01T00:00:00.000Z"})")});
    const QVariantMap after = raw.rows(QStringLiteral("SELECT * FROM passwords")).first();
    QVariantMap expected = before;
    expected[QStringLiteral("site")] = QStringLiteral("remote");
    expected[QStringLiteral("url")] = QStringLiteral("u2");
    expected[QStringLiteral("updated_at")] = QStringLiteral("2024-06-01T00:00:00.000Z");
    // The two members not sent that do change are pinned here: the row ends up not deleted and
    // without a category.
    expected[QStringLiteral("is_deleted")] = qlonglong(0);
    expected[QStringLiteral("category_id")] = QVariant();
    QCOMPARE(after, expected);
}

// The batch holds "dup" twice with equal times, so the second record hits the unique uuid
// constraint while inserting.
void TestDatabaseSync::duplicateNewUuidFailsItsBatch()
{
    const QVariantMap category = json(R"({"uuid": "cat", "name": "n", "created_at": "2024-01-01T00:00:00Z",
                                          "updated_at": "2024-06-01T00:00:00Z"})");
    QVariantMap first = incomingRecord(QStringLiteral("passwords"), {{"uuid", "dup"}, {"updated_at", localTime}});
    QVariantMap other = incomingRecord(QStringLiteral("passwords"), {{"uuid", "other"}, {"updated_at", localTime}});
    QVariantMap second = first;
    second[QStringLiteral("site")] = QStringLiteral("second");

    const auto error = appErrorOf(db().applyServerChanges({category}, {first, other, second}));
    QVERIFY(error);
    // The database error text reaches the caller unchanged.
    QVERIFY2(error->contains(QLatin1String("UNIQUE constraint failed: passwords.uuid")), qPrintable(*error));

    RawDatabase raw;
    // The whole password batch is undone, including "other", which came between the duplicates.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM passwords")).toInt(), 0);
    // The category batch was committed before the password batch failed.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM categories")).toInt(), 1);
}

void TestDatabaseSync::hostileMemberNamesRejectBatch_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("member");
    // Member names are matched exactly against the table's columns: quoted, padded, differently
    // cased, listed or renamed forms are all unknown, as are SQLite row-id aliases and the empty
    // name.
    const QStringList hostile{
        QStringLiteral("site\" = 'x'; DROP TABLE passwords; --"),
        QStringLiteral("name) VALUES ('x'); DROP TABLE categories; --"),
        QStringLiteral("uuid = uuid; DELETE FROM passwords WHERE 1 = 1 OR uuid"),
        QStringLiteral("ID"),
        QStringLiteral(" uuid"),
        QStringLiteral("updated_at "),
        QStringLiteral("is deleted"),
        QStringLiteral("\"site\""),
        QStringLiteral("'name'"),
        QStringLiteral("`uuid`"),
        QStringLiteral("[created_at]"),
        QStringLiteral("site, username"),
        QStringLiteral("rowid"),
        QStringLiteral("_rowid_"),
        QStringLiteral(""),
        QStringLiteral("uuid\n"),
        QStringLiteral("nam\u0435"), // Cyrillic e
    };
    for (const QString &table : {QStringLiteral("categories"), QStringLiteral("passwords")})
        for (const QString &member : hostile)
            QTest::newRow(qPrintable(table + QStringLiteral(": ") + member)) << table << member;
    // A column of the other table is no column of this one.
    QTest::newRow("categories: site") << "categories" << "site";
    QTest::newRow("categories: category_id") << "categories" << "category_id";
    QTest::newRow("passwords: name") << "passwords" << "name";
    QTest::newRow("passwords: user_id") << "passwords" << "user_id";
    QTest::newRow("passwords: icon_name") << "passwords" << "icon_name";
}

void TestDatabaseSync::hostileMemberNamesRejectBatch()
{
    QFETCH(QString, table);
    QFETCH(QString, member);
    RawDatabase raw;
    insertRaw(raw, table, localUuid, QStringLiteral("local"), localTime, 0);
    const auto before = raw.dump();

    // A valid record first: the whole list must go, not just the bad record.
    const QVariantMap valid = incomingRecord(table, {{"uuid", "valid-new"}, {"updated_at", localTime}});
    // A later time, so the record would update the local row if its members were accepted.
    QVariantMap hostile = incomingRecord(table, {{"updated_at", "2030-01-01T00:00:00Z"}});
    hostile.insert(member, QStringLiteral("x"));

    // The valid record comes first; a nonzero count afterwards would show that records before the
    // bad one were applied.
    const auto error = mergeError(table, {valid, hostile});
    QVERIFY(error);
    QVERIFY2(error->contains(QLatin1String("unknown member")), qPrintable(*error));
    // The service's own names never reach a text that may be shown.
    if (member.size() >= 4)
        QVERIFY2(!error->contains(member), qPrintable(*error));
    QCOMPARE(raw.dump(), before);
    // The tables named in the injection attempts still exist.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name IN ('categories', 'passwords')")).toInt(), 2);
}

void TestDatabaseSync::malformedRecordsRejectBatch_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("hasLocal");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("message");
    for (const QString &table : {QStringLiteral("categories"), QStringLiteral("passwords")}) {
        const auto row = [&table](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(table + QStringLiteral(": ") + QLatin1String(name))) << table;
        };
        // One malformed record per case, for both tables, each with the expected error text.
        QVariantMap noUuid = incomingRecord(table, {{"updated_at", localTime}});
        noUuid.remove(QStringLiteral("uuid"));
        row("no uuid") << false << noUuid << "missing uuid";
        row("empty uuid") << false << incomingRecord(table, {{"uuid", ""}, {"updated_at", localTime}}) << "missing uuid";
        // A numeric uuid is treated like an absent one, not turned into text.
        row("numeric uuid") << false << incomingRecord(table, {{"uuid", 5.0}, {"updated_at", localTime}})
                             << "missing uuid";
        QVariantMap noTime = incomingRecord(table, {});
        // updated_at is required whether the record is new or would update a local row.
        row("no updated_at, new") << false << noTime << "not an ISO-8601 time";
        row("no updated_at, existing") << true << noTime << "not an ISO-8601 time";
        row("unparsable updated_at, new") << false << incomingRecord(table, {{"updated_at", "yesterday"}})
                                           << "not an ISO-8601 time";
        // Month 13 is a well-formed shape but no valid date, so it still fails.
        row("unparsable updated_at, existing") << true << incomingRecord(table, {{"updated_at", "2024-13-01T00:00:00Z"}})
                                                << "not an ISO-8601 time";
        // A number is rejected even though it could be read as a time.
        row("numeric updated_at") << true << incomingRecord(table, {{"updated_at", 1714555812.0}})
                                   << "not an ISO-8601 time";
        row("object value") << false
                             << incomingRecord(table, {{"updated_at", localTime}, {textColumn(table), QVariantMap{{"a", 1}}}})
                             << "not a single value";
        // One character over the per-field limit.
        row("value over 1 MiB") << false
                                 << incomingRecord(table, {{"updated_at", localTime},
                                                           {textColumn(table), QString(SyncLimits::maxFieldLength + 1, QLatin1Char('x'))}})
                                 << "longer than 1 MiB";
        // Rejected although the record is later than the local row, so validation runs before the
        // time comparison.
        row("list value") << true
                           << incomingRecord(table, {{"updated_at", "2030-01-01T00:00:00Z"},
                                                     {"created_at", QVariantList{1, 2}}})
                           << "not a single value";
    }
}

void TestDatabaseSync::malformedRecordsRejectBatch()
{
    QFETCH(QString, table);
    QFETCH(bool, hasLocal);
    QFETCH(QVariantMap, record);
    QFETCH(QString, message);
    RawDatabase raw;
    if (hasLocal)
        insertRaw(raw, table, localUuid, QStringLiteral("local"), localTime, 0);
    const auto before = raw.dump();
    const QVariantMap valid = incomingRecord(table, {{"uuid", "valid-new"}, {"updated_at", localTime}});

    // The valid new record first shows that the whole batch is rolled back, not only the malformed
    // record.
    const auto error = mergeError(table, {valid, record});
    QVERIFY(error);
    QVERIFY2(error->contains(message), qPrintable(*error));
    QCOMPARE(raw.dump(), before);
}

void TestDatabaseSync::oversizedBatchesAreRejected()
{
    RawDatabase raw;
    const auto before = raw.dump();
    // One value of exactly the limit is fine.
    const QString largest(SyncLimits::maxFieldLength, QLatin1Char('n'));
    merge(QStringLiteral("passwords"),
          {incomingRecord(QStringLiteral("passwords"), {{"updated_at", localTime}, {"notes", largest}})});
    // The stored text keeps its full length.
    QCOMPARE(raw.value(QStringLiteral("SELECT length(notes) FROM passwords")).toLongLong(), SyncLimits::maxFieldLength);
    const auto afterOne = raw.dump();
    QVERIFY(afterOne != before);

    // Too many records, and too much text in total (one shared value each).
    QList<QVariantMap> many;
    // Runs up to and including maxBatchRecords, building one record more than the limit allows.
    for (qsizetype i = 0; i <= SyncLimits::maxBatchRecords; ++i)
        many.append(incomingRecord(QStringLiteral("categories"),
                                   {{"uuid", QStringLiteral("many-%1").arg(i)}, {"updated_at", localTime}}));
    std::optional<QString> error = mergeError(QStringLiteral("categories"), many);
    QVERIFY(error);
    QVERIFY2(error->contains(QLatin1String("more than 100000 records")), qPrintable(*error));
    many.clear();

    QList<QVariantMap> heavy;
    // Adds records of one full-length value until the running total passes the limit: with a total
    // limit of 64 times the field limit, 65 records are built, one field length over.
    for (qsizetype total = 0; total <= SyncLimits::maxBatchLength; total += largest.size())
        heavy.append(incomingRecord(QStringLiteral("passwords"),
                                    {{"uuid", QStringLiteral("heavy-%1").arg(heavy.size())},
                                     {"updated_at", localTime},
                                     {"notes", largest}}));
    error = mergeError(QStringLiteral("passwords"), heavy);
    QVERIFY(error);
    QVERIFY2(error->contains(QLatin1String("larger than 64 MiB")), qPrintable(*error));
    // Both oversized batches leave the database as it was after the first merge.
    QCOMPARE(raw.dump(), afterOne);
}

void TestDatabaseSync::hostileValuesAreStoredVerbatim()
{
    // Quotes, a semicolon and a comment marker reach the table as plain data.
    const QString evil = QStringLiteral("x'); DROP TABLE passwords; --\"");
    merge(QStringLiteral("passwords"),
          {incomingRecord(QStringLiteral("passwords"), {{"updated_at", localTime}, {"site", evil}, {"notes", ""}})});
    RawDatabase raw;
    QCOMPARE(raw.value(QStringLiteral("SELECT site FROM passwords")).toString(), evil);
    // An empty string stays a text value rather than becoming NULL.
    QCOMPARE(raw.value(QStringLiteral("SELECT typeof(notes) FROM passwords")).toString(), QStringLiteral("text"));
}

// An updated_at that cannot be read loses to any readable incoming time, even a much older one.
void TestDatabaseSync::unreadableLocalTimeLosesToIncoming()
{
    RawDatabase raw;
    insertRaw(raw, QStringLiteral("categories"), localUuid, QStringLiteral("local"), QStringLiteral("garbage"), 0);
    merge(QStringLiteral("categories"),
          {incomingRecord(QStringLiteral("categories"), {{"updated_at", "2000-01-01T00:00:00Z"}})});
    // Name and time are read together to show the whole record was applied, including its 2000
    // time as sent.
    QCOMPARE(raw.value(QStringLiteral("SELECT name || ' ' || updated_at FROM categories")).toString(),
             QStringLiteral("remote 2000-01-01T00:00:00Z"));
}

QTEST_GUILESS_MAIN(TestDatabaseSync)
#include "tst_database_sync.moc"
