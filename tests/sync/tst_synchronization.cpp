// Synchronization runs from the home screen against a scripted endpoint on
// 127.0.0.1 (exact replies, revocation, a reply held back while the screen
// goes): what is sent, what is merged and stored, what the screen shows.

#include "http_endpoint.h"
#include "sync_test_support.h"
#include "vault/vault_test_support.h"

#include "app/message_bar.h"
#include "app/welcome_screen.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/sync_base_url.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <nlohmann/json.hpp>

namespace {

// Each test links a device, opens the home screen through HomeFixture and scripts the HttpEndpoint
// reply for syncPath, then drives _runSynchronization and checks the recorded requests, the stored
// mark, the database and the message bar. init deletes the database, clears settings and points
// synchronization at a new endpoint, so no request, reply, row or mark carries over between tests.
// Opening the home screen starts an automatic run by itself, so most tests wait for that run
// before scripting the reply a manual run should get. hold and release keep replies back so the
// screen can be replaced while a run is still waiting.
const QByteArray syncPath = "/quarnelvault/api/sync";
// The mark the first request is expected to carry when settings hold none, as after init's clear.
const QString firstMark = QStringLiteral("1970-01-01T00:00:00.000Z");
// The mark replyWithRemoteChanges returns; finding it stored shows that a run carrying remote
// changes completed.
const QString newMark = QStringLiteral("2030-01-01T00:00:00.000Z");
// The text expected after the error prefix when the endpoint answers 401 with error code 2001.
const QString identityMessage =
    QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again.");

QString key(const char *name)
{
    // Settings keys are plain char constants; this wraps one for the QString-based store.
    return QLatin1String(name);
}

std::optional<QString> storedMark()
{
    // An empty optional when no mark is stored, which failureKeepsTheMark expects after every
    // failed run.
    return SettingsStore::instance().getString(key(SettingsKeys::lastSyncTimestamp));
}

void link(const VaultKey &vaultKey)
{
    // Stores what a run needs: the token encrypted with the same vault key the fixture opens, the
    // device id and the setup flag; guardWithoutToken sets only the device id and syncing stays
    // unavailable.
    SettingsStore &settings = SettingsStore::instance();
    QVERIFY(await(settings.setString(key(SettingsKeys::apiToken), CryptoService::encryptNow("tok-1", vaultKey))));
    QVERIFY(await(settings.setString(key(SettingsKeys::deviceId), "device-1")));
    QVERIFY(await(settings.setBool(key(SettingsKeys::isSetupComplete), true)));
}

QStringList memberNames(const OrderedJson &object)
{
    // Names come in the object's iteration order, so comparing against a QStringList checks the
    // order of members as well as their names.
    QStringList names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names << QString::fromStdString(it.key());
    return names;
}

// A reply carrying one new category and one new password filed in it.
QByteArray replyWithRemoteChanges(const VaultKey &vaultKey)
{
    // Names and secrets are encrypted with the test's vault key so the client can decrypt them;
    // the password points at the category only through category_uuid "c-remote".
    OrderedJson reply = OrderedJson::object();
    reply["new_sync_timestamp"] = newMark.toStdString();
    // The remote id 99 is not expected locally: firstRun looks the merged category up by name and
    // checks the password's local category_id against the id it finds.
    reply["category_changes"] = OrderedJson::array(
        {{{"id", 99}, {"user_id", 5}, {"uuid", "c-remote"},
          {"name", CryptoService::encryptNow("Remote", vaultKey).toStdString()}, {"icon_name", "cloud"},
          {"is_deleted", false}, {"created_at", "2029-01-01T00:00:00.000Z"},
          {"updated_at", "2029-01-01T00:00:00.000Z"}}});
    reply["password_changes"] = OrderedJson::array(
        {{{"id", 7}, {"uuid", "p-remote"},
          {"site", CryptoService::encryptNow("remote.example", vaultKey).toStdString()},
          {"username", CryptoService::encryptNow("ru", vaultKey).toStdString()},
          {"password", CryptoService::encryptNow("rp", vaultKey).toStdString()},
          {"notes", ""}, {"url", nullptr}, {"is_deleted", false},
          {"created_at", "2029-01-01T00:00:00.000Z"}, {"updated_at", "2029-01-01T00:00:00.000Z"},
          {"category_uuid", "c-remote"}}});
    const std::string text = reply.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

class TestSynchronization : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init, so requestsTo only sees the current test's requests.
    std::unique_ptr<HttpEndpoint> m_endpoint;

    HttpEndpoint &endpoint() { return *m_endpoint; }

private slots:
    void init()
    {
        await(db().closeAndDeleteDatabase());
        QVERIFY(await(SettingsStore::instance().clear()));
        m_endpoint = std::make_unique<HttpEndpoint>();
        // The home screen's update check also asks this endpoint; a fixed 404 keeps that request
        // answered without an update.
        endpoint().setReplyFor("/quarnelvault/api/version_manifest.json", 404, "text/plain", "none");
        // Set after the endpoint exists, since its base URL is known only then; cleanup clears it
        // with an empty QUrl.
        setSyncBaseUrlForTests(endpoint().baseUrl());
    }
    void cleanup() { setSyncBaseUrlForTests(QUrl()); }

    void firstRunSendsEverythingAndMergesTheReply();
    void automaticRunFollowsTheLoadQuietly();
    void guardWithoutToken();
    void failureKeepsTheMark_data();
    void failureKeepsTheMark();
    void revocationWipesTheDevice_data();
    void revocationWipesTheDevice();
    void runFinishesAfterTheScreenHasGone();
    void revocationAfterTheScreenHasGoneWipesNothing();
};

void TestSynchronization::firstRunSendsEverythingAndMergesTheReply()
{
    const VaultKey vaultKey = randomVaultKey();
    // One live entry filed under Work and one uncategorised entry deleted at once, so the first
    // request must carry both states.
    const qint64 work = addCategory(vaultKey, "Work");
    addEntry(vaultKey, {"local.example", "lu", "lp", "n", "u", work});
    const qint64 gone = addEntry(vaultKey, {"deleted.example", "du", "dp", "", "", {}});
    await(db().deletePassword(gone));
    link(vaultKey);

    // The load's automatic run gets an empty answer first.
    endpoint().setReplyFor(syncPath, 200, "application/json", R"({"new_sync_timestamp":"2020-01-01T00:00:00.000Z"})");
    HomeFixture f(vaultKey);
    QVERIFY(f.waitLoaded());
    QVERIFY(QTest::qWaitFor([] { return storedMark() == QStringLiteral("2020-01-01T00:00:00.000Z"); }, 10'000));

    // The automatic run's request carries the token as plain text, not the encrypted value link
    // stored.
    const ReceivedRequest first = endpoint().requestsTo(syncPath).first();
    QCOMPARE(first.header("auth-token"), "tok-1");
    QCOMPARE(first.header("device-id"), "device-1");
    const OrderedJson payload = OrderedJson::parse(first.body.toStdString());
    // Exact member order of the body; an extra, missing or reordered member fails here.
    QCOMPARE(memberNames(payload), QStringList({"last_sync_timestamp", "password_changes", "category_changes"}));
    // Settings were cleared in init, so no mark is stored and firstMark is sent.
    QCOMPARE(QString::fromStdString(payload["last_sync_timestamp"].get<std::string>()), firstMark);
    // Every row, the deleted one too, with its stored (encrypted) fields.
    QCOMPARE(int(payload["password_changes"].size()), 2);
    for (const OrderedJson &record : payload["password_changes"]) {
        QCOMPARE(memberNames(record), QStringList({"uuid", "site", "username", "password", "notes", "url",
                                                   "is_deleted", "created_at", "updated_at", "category_uuid"}));
        const QString site = QString::fromStdString(record["site"].get<std::string>());
        // Sites go out as stored, encrypted, so no plaintext name appears; decrypting is what
        // picks out the deleted row.
        QVERIFY(!site.contains("example"));
        const bool deleted = CryptoService::decryptNow(site, vaultKey) == "deleted.example";
        // The deleted row goes out with is_deleted true and a null category_uuid, the live row
        // with false and a category_uuid set.
        QVERIFY(record["is_deleted"] == OrderedJson(deleted));
        QCOMPARE(record["category_uuid"].is_null(), deleted);
    }
    const OrderedJson category = payload["category_changes"].at(0);
    QCOMPARE(memberNames(category),
             QStringList({"id", "uuid", "name", "icon_name", "is_deleted", "created_at", "updated_at"}));
    // Categories, unlike passwords, carry their local id, and is_deleted is compared with the
    // integer 0 here while password records are compared with a JSON boolean.
    QVERIFY(category["id"] == OrderedJson(work));
    QVERIFY(category["is_deleted"] == OrderedJson(0));
    QVERIFY(f.bar().history().isEmpty());

    // A manual run: the cover while it runs, the merge, the mark, the reload.
    endpoint().setReplyFor(syncPath, 200, "application/json", replyWithRemoteChanges(vaultKey));
    // _runSynchronization returns an unfinished run: the cover is already up and further syncs are
    // refused until run() drives it to its end.
    auto running = f.home->_runSynchronization(false);
    QVERIFY(f.home->isSyncing());
    QVERIFY(!f.home->canSync());
    run(std::move(running));
    QVERIFY(!f.home->isSyncing());
    QVERIFY(f.home->canSync());
    QCOMPARE(f.bar().last().text, AppLocalizations::of()->syncCompletedMessage());
    QCOMPARE(f.bar().last().kind, MessageBar::Success);
    QCOMPARE(storedMark(), newMark);
    const OrderedJson second = OrderedJson::parse(endpoint().requestsTo(syncPath).last().body.toStdString());
    // The manual request carries the mark the automatic run stored, not firstMark.
    QCOMPARE(QString::fromStdString(second["last_sync_timestamp"].get<std::string>()), "2020-01-01T00:00:00.000Z");

    // After the merge the screen reloads and shows the decrypted remote site beside the local one.
    QCOMPARE(f.shownSites(), QStringList({"local.example", "remote.example"}));
    // The merged category gets a local id; the loop finds it by its decrypted name and the remote
    // password must be filed under that id.
    qint64 remoteCategory = -1;
    for (const CategoryRecord &c : f.home->categories())
        if (c.value("name").toString() == "Remote")
            remoteCategory = c.value("id").toLongLong();
    QVERIFY(remoteCategory > 0);
    for (const PasswordRecord &entry : f.home->allEntries())
        if (entry.value("site") == "remote.example")
            QCOMPARE(entry.value("category_id").toLongLong(), remoteCategory);
}

void TestSynchronization::automaticRunFollowsTheLoadQuietly()
{
    const VaultKey vaultKey = randomVaultKey();
    link(vaultKey);
    endpoint().setReplyFor(syncPath, 200, "application/json", replyWithRemoteChanges(vaultKey));
    HomeFixture f(vaultKey);
    // Attached before the load finishes, so a cover raised by the automatic run would be counted.
    QSignalSpy syncing(f.home, &MyHomePage::isSyncingChanged);
    QVERIFY(f.waitLoaded());
    // The remote entry arrives without any action; no cover, no message.
    QVERIFY(QTest::qWaitFor([&] { return f.shownSites() == QStringList{"remote.example"}; }, 10'000));
    QCOMPARE(storedMark(), newMark);
    QCOMPARE(endpoint().requestsTo(syncPath).size(), 1);
    // No change of isSyncing at all: the automatic run never raises the cover.
    QCOMPARE(syncing.count(), 0);
    QVERIFY(f.bar().history().isEmpty());

    // Every change made here is followed by one more run.
    run(f.home->_addCategory("New"));
    QVERIFY(QTest::qWaitFor([&] { return endpoint().requestsTo(syncPath).size() == 2; }, 10'000));
}

void TestSynchronization::guardWithoutToken()
{
    // Only a device id and no token: the run must stop before any request.
    QVERIFY(await(SettingsStore::instance().setString(key(SettingsKeys::deviceId), "device-1")));
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    QVERIFY(!f.home->canSync());
    // The automatic form of the guard is silent; the manual form explains the missing token and
    // neither sends anything.
    run(f.home->_runSynchronization(true));
    QVERIFY(f.bar().history().isEmpty());
    run(f.home->_runSynchronization(false));
    QCOMPARE(f.bar().last().text, AppLocalizations::of()->syncMissingTokenMessage());
    QCOMPARE(f.bar().last().kind, MessageBar::Default);
    QVERIFY(!f.home->isSyncing());
    QVERIFY(endpoint().requestsTo(syncPath).isEmpty());
}

void TestSynchronization::failureKeepsTheMark_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A reason ending in "*" is compared as a prefix after dropping the star, for exception texts
    // whose tail is not fixed.
    QTest::addColumn<QString>("reason"); // what follows the prefix; "*" ends a prefix match
    QTest::newRow("token refused") << 401 << QByteArray(R"({"error":{"code":2001}})") << identityMessage;
    QTest::newRow("HTML error page") << 502 << QByteArray("<html>Bad gateway</html>")
                                     << AppLocalizations::of()->apiCommunicationError();
    // A 200 that is not JSON and a record with the unknown member "evil" both fail while the reply
    // is read, with text starting "Exception: ".
    QTest::newRow("success that is not JSON") << 200 << QByteArray("<html>") << QStringLiteral("Exception: *");
    QTest::newRow("record that is no column") << 200
                                              << QByteArray(R"({"new_sync_timestamp":"x","password_changes":)"
                                                            R"([{"uuid":"p","updated_at":"2029-01-01T00:00:00Z",)"
                                                            R"("evil":"1"}]})")
                                              << QStringLiteral("Exception: *");
    // Status 0 marks the row where no server answers at all.
    QTest::newRow("server down") << 0 << QByteArray() << QStringLiteral("Connection refused");
}

void TestSynchronization::failureKeepsTheMark()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);

    const VaultKey vaultKey = randomVaultKey();
    addEntry(vaultKey, {"local.example", "lu", "lp", "", "", {}});
    link(vaultKey);
    // Binding port 0 takes a free port; the probe closes at the end of the block, so nothing
    // listens there and the connection is refused.
    if (status == 0) {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        setSyncBaseUrlForTests(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    } else {
        endpoint().setReplyFor(syncPath, status, status == 200 || status == 401 ? "application/json" : "text/html",
                               body);
    }
    RawDatabase raw;
    // A snapshot of every row before any run, compared after both failed runs to show nothing was
    // written.
    const QList<QVariantMap> before = raw.dump();

    const auto matches = [&](const QString &text, const QString &prefix) {
        // Example: reason "Exception: *" with prefix P matches any text starting with P +
        // "Exception: "; without a star the whole text must equal P + reason.
        return reason.endsWith('*') ? text.startsWith(prefix + reason.chopped(1)) : text == prefix + reason;
    };
    DiagnosticCapture log;
    HomeFixture f(vaultKey);
    QVERIFY(f.waitLoaded());
    // The automatic run after the load: one line in the log, nothing shown.
    QVERIFY(QTest::qWaitFor([&] { return !linesBesidesUpdateCheck(log).isEmpty(); }, 10'000));
    const QString line = linesBesidesUpdateCheck(log).first();
    QVERIFY2(matches(line, "Error en sincronización automática: "), qPrintable(line));
    QVERIFY(f.bar().history().isEmpty());

    // The manual run: the message, and the cover gone again.
    run(f.home->_runSynchronization(false));
    // syncErrorMessage with an empty reason serves as the prefix the reason follows.
    QVERIFY2(matches(f.bar().last().text, AppLocalizations::of()->syncErrorMessage(QString())), qPrintable(f.bar().last().text));
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    QVERIFY(!f.home->isSyncing());
    QVERIFY(f.home->canSync());
    // A failed run stores no mark, so the next run sends from the start again.
    QCOMPARE(storedMark(), std::nullopt);
    QCOMPARE(raw.dump(), before);
    for (const QString &written : log.lines())
        QVERIFY(!written.contains("tok-1"));
}

void TestSynchronization::revocationWipesTheDevice_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Revocation is recognised from a 403 plain text body with surrounding spaces and line end,
    // and from a JSON error code 3002, one row through the manual path and one through the
    // automatic.
    QTest::newRow("manual, plain text") << false << 403 << QByteArray(" Device has been revoked\r\n");
    QTest::newRow("automatic, code 3002") << true << 403 << QByteArray(R"({"error":{"code":3002}})");
}

void TestSynchronization::revocationWipesTheDevice()
{
    QFETCH(bool, automatic);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const VaultKey vaultKey = randomVaultKey();
    addEntry(vaultKey, {"local.example", "lu", "lp", "", "", {}});
    link(vaultKey);
    // The load's own run is answered normally; then the service revokes.
    endpoint().setReplyFor(syncPath, 200, "application/json", R"({"new_sync_timestamp":"m1"})");
    HomeFixture f(vaultKey);
    QVERIFY(f.waitLoaded());
    QVERIFY(QTest::qWaitFor([] { return storedMark() == QStringLiteral("m1"); }, 10'000));
    endpoint().setReplyFor(syncPath, status, body.startsWith('{') ? "application/json" : "text/plain", body);

    // Kept unfinished: the warning shows while the run still holds the wipe back.
    auto running = f.home->_runSynchronization(automatic);
    QVERIFY(QTest::qWaitFor([&] { return !f.bar().history().isEmpty(); }, 10'000));
    QCOMPARE(f.bar().last().text, AppLocalizations::of()->remoteWipeMessage());
    QCOMPARE(f.bar().last().kind, MessageBar::Warning);
    // A warning lasting 3000 ms, for automatic runs too, shown before anything is deleted.
    QCOMPARE(f.bar().last().durationMs, 3000);
    // The notice comes first; the data is still there while it shows.
    QVERIFY(QFile::exists(DatabaseHelper::databasePath()));
    QVERIFY(SettingsStore::instance().contains(key(SettingsKeys::apiToken)));

    // Finishing the run wipes: navigation holds a single WelcomeScreen and the database file is
    // gone.
    run(std::move(running));
    QCOMPARE(f.nav.screens().size(), 1);
    QVERIFY(f.nav.top<WelcomeScreen>());
    QVERIFY(!QFile::exists(DatabaseHelper::databasePath()));
    SettingsStore::resetInstanceForTests(); // read back from the disk
    // Every key link writes, plus the salt and the mark, must be absent.
    for (const char *name : {SettingsKeys::apiToken, SettingsKeys::masterSalt, SettingsKeys::isSetupComplete,
                             SettingsKeys::deviceId, SettingsKeys::lastSyncTimestamp})
        QVERIFY2(!SettingsStore::instance().contains(key(name)), name);
}

void TestSynchronization::runFinishesAfterTheScreenHasGone()
{
    const VaultKey vaultKey = randomVaultKey();
    link(vaultKey);
    endpoint().setReplyFor(syncPath, 200, "application/json", replyWithRemoteChanges(vaultKey));
    // Replies are kept back until release, so both the automatic and the manual request wait on
    // the endpoint.
    endpoint().hold();
    HomeFixture f(vaultKey);
    QVERIFY(f.waitLoaded());
    QVERIFY(QTest::qWaitFor([&] { return endpoint().requestsTo(syncPath).size() == 1; }, 10'000));
    auto manual = f.home->_runSynchronization(false);
    QVERIFY(QTest::qWaitFor([&] { return endpoint().requestsTo(syncPath).size() == 2; }, 10'000));

    f.nav.clearAndShow(std::make_unique<WelcomeScreen>());
    endpoint().release();
    // After the screen is gone the manual run still merges the reply and stores its mark, but
    // shows no message.
    run(std::move(manual));
    QCOMPARE(storedMark(), newMark);
    RawDatabase raw;
    // The remote password row is stored once.
    QCOMPARE(raw.value("SELECT COUNT(*) FROM passwords WHERE uuid = 'p-remote'").toInt(), 1);
    QVERIFY(f.bar().history().isEmpty());
}

void TestSynchronization::revocationAfterTheScreenHasGoneWipesNothing()
{
    const VaultKey vaultKey = randomVaultKey();
    addEntry(vaultKey, {"local.example", "lu", "lp", "", "", {}});
    link(vaultKey);
    endpoint().setReplyFor(syncPath, 200, "application/json", R"({"new_sync_timestamp":"m1"})");
    HomeFixture f(vaultKey);
    QVERIFY(f.waitLoaded());
    QVERIFY(QTest::qWaitFor([] { return storedMark() == QStringLiteral("m1"); }, 10'000));

    endpoint().setReplyFor(syncPath, 403, "text/plain", "Device has been revoked");
    endpoint().hold();
    auto manual = f.home->_runSynchronization(false);
    QVERIFY(QTest::qWaitFor([&] { return endpoint().requestsTo(syncPath).size() == 2; }, 10'000));
    // The screen goes before the revocation arrives; then no warning shows and neither the
    // database file nor the token is removed.
    f.nav.clearAndShow(std::make_unique<WelcomeScreen>());
    endpoint().release();
    run(std::move(manual));
    QVERIFY(f.bar().history().isEmpty());
    QVERIFY(QFile::exists(DatabaseHelper::databasePath()));
    QVERIFY(SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
}

QTEST_MAIN(TestSynchronization)
#include "tst_synchronization.moc"
