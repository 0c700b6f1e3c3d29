// The sync server's HTTP face, against the real program over HTTPS:
// registration rules, setup information, every refusal of the error table,
// replay, limits, admin commands and where secrets go.

#include "signed_client.h"
#include "test_backend.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every sync request in these tests goes to this path.
const QString syncPath = QStringLiteral("/quarnelvault/api/sync");
// Registered for alice in initTestCase and used with m_token throughout.
const QString deviceA = QStringLiteral("ZGV2aWNlLWEtZGV2aWNlLWEtZGV2aWNlLWEtZGV2aWNl");
// Never registered for alice, so a sync signed under it is an unregistered-device case.
// crashLosesNoAcknowledgedChange registers it for its own account.
const QString otherDevice = QStringLiteral("b3RoZXItb3RoZXItb3RoZXItb3RoZXItb3RoZXItb3Ro");

QString uuidFor(int n)
{
    // The last group is zero-padded to 12 digits, so uuidFor(7) gives
    // 00000000-0000-4000-8000-000000000007.
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QString nowText(qint64 offsetSeconds = 0)
{
    // nowText(-360) is six minutes ago. Micros is always 0, so the fraction has three digits.
    return requestTimestamp((QDateTime::currentMSecsSinceEpoch() + offsetSeconds * 1000) * 1000);
}

} // namespace

class ServerApiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        // A very high failure limit keeps the many refused requests below from drawing a 429. The
        // 64 KiB body limit is what oversizeBodyIsRefused exceeds.
        QVERIFY2(startOnTestBackend(m_server,
                                    {QStringLiteral("--auth-failure-limit"), QStringLiteral("100000"),
                                     QStringLiteral("--max-body"), QStringLiteral("65536")},
                                    &error),
                 qPrintable(error));
        m_token = m_server.createAccount(QStringLiteral("alice"));
        // 32 random bytes are 256 bits, and 256/6 rounds up to 43 Base64 characters once padding
        // is dropped.
        QCOMPARE(m_token.size(), 43); // 256 bits, URL-safe, unpadded
        QVERIFY(!m_token.contains(QLatin1Char('+')) && !m_token.contains(QLatin1Char('/')));
        QCOMPARE(m_client.registerDevice(m_token, deviceA).status, 200);
    }

    // The first device's salt and hash fix the account's vault. Later devices must present both;
    // the same device may register again.
    void registrationRules()
    {
        const QString token = m_server.createAccount(QStringLiteral("bob"));
        const QByteArray tokenBytes = token.toUtf8();
        const QString d1 = QStringLiteral("Ym9iLWRldmljZS0xLWJvYi1kZXZpY2UtMS1ib2ItZGV2");
        const QString d2 = QStringLiteral("Ym9iLWRldmljZS0yLWJvYi1kZXZpY2UtMi1ib2ItZGV2");

        // No vault yet: both members present and null.
        HttpReply info = m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", tokenBytes}});
        QCOMPARE(info.status, 200);
        QVERIFY(info.json().contains(QStringLiteral("master_key_salt")));
        // contains plus isNull: the member must be present with a null value, not left out.
        QVERIFY(info.json().value(QStringLiteral("master_key_salt")).isNull());

        QCOMPARE(m_client.registerDevice(token, d1, QStringLiteral("U0FMVA=="), QStringLiteral("SEFTSA==")).status, 200);
        info = m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", tokenBytes}});
        QCOMPARE(info.json().value(QStringLiteral("master_key_salt")).toString(), QStringLiteral("U0FMVA=="));
        QCOMPARE(info.json().value(QStringLiteral("verification_hash")).toString(), QStringLiteral("SEFTSA=="));

        // A second device must present the same vault.
        HttpReply other = m_client.registerDevice(token, d2, QStringLiteral("U0FMVA=="), QStringLiteral("T1RIRVI="));
        // Same salt but a different hash still counts as another vault: 409 with code 5002.
        QCOMPARE(other.status, 409);
        QCOMPARE(other.errorCode(), 5002);
        QCOMPARE(m_client.registerDevice(token, d2, QStringLiteral("U0FMVA=="), QStringLiteral("SEFTSA==")).status, 200);
        // The same device again is welcome.
        QCOMPARE(m_client.registerDevice(token, d1, QStringLiteral("U0FMVA=="), QStringLiteral("SEFTSA==")).status, 200);

        const QString table = m_server.listDevices(QStringLiteral("bob"));
        QVERIFY2(table.contains(d1) && table.contains(d2), qPrintable(table));

        // A revoked device stays revoked, whatever it presents.
        QVERIFY(m_server.revokeDevice(QStringLiteral("bob"), d2));
        QVERIFY(m_server.listDevices(QStringLiteral("bob")).contains(QStringLiteral("revoked")));
        // Both registration and sync from the revoked device get a plain-text 403, whatever salt
        // and hash it presents.
        for (const HttpReply &reply :
             {m_client.registerDevice(token, d2, QStringLiteral("U0FMVA=="), QStringLiteral("SEFTSA==")),
              m_client.sync(token, d2, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z")))}) {
            QCOMPARE(reply.status, 403);
            QCOMPARE(reply.body, QByteArray("Device has been revoked"));
        }
        // The device that was not revoked goes on.
        QCOMPARE(m_client.sync(token, d1, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"))).status,
                 200);
    }

    void mergeKeepsTheLaterPointInTime()
    {
        const QString token = m_server.createAccount(QStringLiteral("frank"));
        const QString d1 = QStringLiteral("ZnJhbmstMS1mcmFuay0xLWZyYW5rLTEtZnJhbmstMS1m");
        const QString d2 = QStringLiteral("ZnJhbmstMi1mcmFuay0yLWZyYW5rLTItZnJhbmstMi1m");
        QCOMPARE(m_client.registerDevice(token, d1).status, 200);
        QCOMPARE(m_client.registerDevice(token, d2).status, 200);
        const QString epoch = QStringLiteral("1970-01-01T00:00:00.000Z");

        // 10:00+02:00 is 08:00Z: earlier than 09:00Z although its text sorts later.
        QCOMPARE(m_client.sync(token, d1, SignedClient::syncBody(epoch,
                                                                 {passwordRecord(uuidFor(10), QStringLiteral("2024-05-01T09:00:00.000Z"), QStringLiteral("first")),
                                                                  passwordRecord(uuidFor(11), QStringLiteral("2024-05-01T09:00:00.000Z"), QStringLiteral("kept"))},
                                                                 {categoryRecord(uuidFor(12), QStringLiteral("2024-05-01T09:00:00.000Z"), 1)}))
                     .status,
                 200);
        // uuid 10 comes with an earlier instant and must not replace "first". uuid 11 comes with
        // the same instant and must not replace "kept", so only a strictly later time wins.
        QCOMPARE(m_client.sync(token, d1, SignedClient::syncBody(epoch,
                                                                 {passwordRecord(uuidFor(10), QStringLiteral("2024-05-01T10:00:00.000+02:00"), QStringLiteral("older")),
                                                                  passwordRecord(uuidFor(11), QStringLiteral("2024-05-01T09:00:00.000Z"), QStringLiteral("same time"))}))
                     .status,
                 200);

        // d2 syncs from the epoch and so receives every stored record, showing what the merge
        // kept.
        const HttpReply reply = m_client.sync(token, d2, SignedClient::syncBody(epoch));
        QCOMPARE(reply.status, 200);
        QMap<QString, QJsonObject> passwords;
        for (const QJsonValue &v : reply.json().value(QStringLiteral("password_changes")).toArray())
            passwords.insert(v.toObject().value(QStringLiteral("uuid")).toString(), v.toObject());
        QCOMPARE(passwords.value(uuidFor(10)).value(QStringLiteral("site")).toString(), QStringLiteral("first"));
        QCOMPARE(passwords.value(uuidFor(11)).value(QStringLiteral("site")).toString(), QStringLiteral("kept"));

        // A category deletion arrives as the integer 1 but must go out as
        // JSON true, the only value the client deletes on; its local id stays home.
        const QJsonArray categories = reply.json().value(QStringLiteral("category_changes")).toArray();
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.at(0).toObject().value(QStringLiteral("is_deleted")), QJsonValue(true));
        QVERIFY(!categories.at(0).toObject().contains(QStringLiteral("id")));
        // Marks always carry six fractional digits.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z$)"))
                    .match(reply.json().value(QStringLiteral("new_sync_timestamp")).toString())
                    .hasMatch());
    }

    // Brotli as the library does it (its slowest quality) takes seconds for
    // a large reply; gzip is offered whenever the client takes it.
    void replyCodings_data()
    {
        QTest::addColumn<QByteArray>("accepted");
        QTest::addColumn<QByteArray>("coding");
        // A client offering only br gets an uncompressed reply. Matching is case-insensitive, and
        // gzip wins even when br has the higher q.
        QTest::newRow("brotli only") << QByteArray("br") << QByteArray();
        QTest::newRow("Qt's default") << QByteArray("gzip, deflate, br") << QByteArray("gzip");
        QTest::newRow("brotli preferred") << QByteArray("BR;q=1.0, gzip;q=0.5") << QByteArray("gzip");
        QTest::newRow("none") << QByteArray("identity") << QByteArray();
    }

    void replyCodings()
    {
        QFETCH(QByteArray, accepted);
        QFETCH(QByteArray, coding);
        // Qt leaves a reply as sent when the request names its own codings.
        SignedPost post(syncPath, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z")), m_token, deviceA);
        // Because this header is sent, Qt leaves the body as sent, so contentEncoding shows what
        // the server chose.
        post.extraHeaders = {{"Accept-Encoding", accepted}};
        const HttpReply reply = m_client.post(post);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentEncoding, coding);
        // With no coding the raw body must be JSON, which confirms it really was sent
        // uncompressed.
        if (coding.isEmpty())
            QVERIFY2(reply.json().contains(QStringLiteral("new_sync_timestamp")), reply.body.constData());
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QString>("token");     // valid | unknown | none
        QTest::addColumn<QString>("device");    // known | unregistered | none
        QTest::addColumn<QString>("timestamp"); // now | old | future | garbage | none
        QTest::addColumn<QString>("signature"); // valid | otherBody | garbage | none
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");

        // ok is the valid body; each record below changes one member of an otherwise valid
        // password record.
        const QByteArray ok = SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"));
        auto withPassword = [](const QJsonObject &record) {
            return SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"), QJsonArray{record});
        };
        QJsonObject numberSite = passwordRecord(uuidFor(1), nowText());
        numberSite[QStringLiteral("site")] = 5;
        QJsonObject extraMember = passwordRecord(uuidFor(1), nowText());
        extraMember[QStringLiteral("user_id")] = 3;
        QJsonObject noUpdatedAt = passwordRecord(uuidFor(1), nowText());
        noUpdatedAt.remove(QStringLiteral("updated_at"));
        QJsonObject textDeleted = passwordRecord(uuidFor(1), nowText());
        textDeleted[QStringLiteral("is_deleted")] = QStringLiteral("yes");

        // Every authentication failure expects the same 401 and code 2001. A known token with an
        // unregistered device gets 403/3001, and any malformed body gets 400/1001.
        QTest::newRow("accepted") << "valid" << "known" << "now" << "valid" << ok << 200 << 0;
        QTest::newRow("no timestamp") << "valid" << "known" << "none" << "valid" << ok << 401 << 2001;
        QTest::newRow("timestamp 6 minutes old") << "valid" << "known" << "old" << "valid" << ok << 401 << 2001;
        QTest::newRow("timestamp 6 minutes ahead") << "valid" << "known" << "future" << "valid" << ok << 401 << 2001;
        QTest::newRow("timestamp not a time") << "valid" << "known" << "garbage" << "valid" << ok << 401 << 2001;
        QTest::newRow("signature not Base64") << "valid" << "known" << "now" << "garbage" << ok << 401 << 2001;
        QTest::newRow("signature of another body") << "valid" << "known" << "now" << "otherBody" << ok << 401 << 2001;
        QTest::newRow("no signature") << "valid" << "known" << "now" << "none" << ok << 401 << 2001;
        QTest::newRow("unknown token") << "unknown" << "known" << "now" << "valid" << ok << 401 << 2001;
        QTest::newRow("no token") << "none" << "known" << "now" << "valid" << ok << 401 << 2001;
        QTest::newRow("no device id") << "valid" << "none" << "now" << "valid" << ok << 401 << 2001;
        QTest::newRow("unregistered device") << "valid" << "unregistered" << "now" << "valid" << ok << 403 << 3001;
        QTest::newRow("not JSON") << "valid" << "known" << "now" << "valid" << QByteArray("{\"last_sync") << 400 << 1001;
        QTest::newRow("not an object") << "valid" << "known" << "now" << "valid" << QByteArray("[1,2]") << 400 << 1001;
        QTest::newRow("changes not a list") << "valid" << "known" << "now" << "valid"
                                            << QByteArray("{\"last_sync_timestamp\":\"\",\"password_changes\":{}}")
                                            << 400 << 1001;
        QTest::newRow("mark not text") << "valid" << "known" << "now" << "valid"
                                       << QByteArray("{\"last_sync_timestamp\":5}") << 400 << 1001;
        QTest::newRow("site is a number") << "valid" << "known" << "now" << "valid" << withPassword(numberSite) << 400
                                          << 1001;
        QTest::newRow("unknown member") << "valid" << "known" << "now" << "valid" << withPassword(extraMember) << 400
                                        << 1001;
        QTest::newRow("no updated_at") << "valid" << "known" << "now" << "valid" << withPassword(noUpdatedAt) << 400
                                       << 1001;
        QTest::newRow("updated_at not a time") << "valid" << "known" << "now" << "valid"
                                               << withPassword(passwordRecord(uuidFor(1), QStringLiteral("yesterday")))
                                               << 400 << 1001;
        QTest::newRow("February 30th") << "valid" << "known" << "now" << "valid"
                                       << withPassword(passwordRecord(uuidFor(1), QStringLiteral("2024-02-30T10:00:00.000Z")))
                                       << 400 << 1001;
        QTest::newRow("uuid not a UUID") << "valid" << "known" << "now" << "valid"
                                         << withPassword(passwordRecord(QStringLiteral("1; DROP TABLE records"), nowText()))
                                         << 400 << 1001;
        QTest::newRow("is_deleted as text") << "valid" << "known" << "now" << "valid" << withPassword(textDeleted)
                                            << 400 << 1001;
        // Two records with the same uuid in one request are refused as a whole.
        QTest::newRow("one uuid twice") << "valid" << "known" << "now" << "valid"
                                        << SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"),
                                                                  QJsonArray{passwordRecord(uuidFor(2), nowText()),
                                                                             passwordRecord(uuidFor(2), nowText())})
                                        << 400 << 1001;
    }

    void refusedRequests()
    {
        QFETCH(QString, token);
        QFETCH(QString, device);
        QFETCH(QString, timestamp);
        QFETCH(QString, signature);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, code);

        // Starts from a request that would be accepted and bends only what the row names.
        SignedPost post{syncPath, body, m_token, deviceA};
        if (token == QLatin1String("unknown"))
            post.token = QStringLiteral("x") + m_token.mid(1);
        post.sendToken = token != QLatin1String("none");
        if (device == QLatin1String("unregistered"))
            post.deviceId = otherDevice;
        post.sendDevice = device != QLatin1String("none");
        if (timestamp == QLatin1String("old"))
            post.timestamp = nowText(-6 * 60);
        else if (timestamp == QLatin1String("future"))
            post.timestamp = nowText(6 * 60);
        else if (timestamp == QLatin1String("garbage"))
            post.timestamp = QStringLiteral("16 Dec 2026 10:00");
        post.sendTimestamp = timestamp != QLatin1String("none");
        if (signature == QLatin1String("garbage"))
            post.signature = QByteArray("not-base64!");
        else if (signature == QLatin1String("otherBody"))
            post.signature = signBody(m_token, post.timestamp.isEmpty() ? nowText() : post.timestamp, body + ' ');
        else if (signature == QLatin1String("none"))
            post.signature = QByteArray();
        // Pins the timestamp, so send keeps it and the header matches the time that was signed.
        // Only the body then differs.
        if (signature == QLatin1String("otherBody") && post.timestamp.isEmpty()) {
            post.timestamp = nowText();
            post.signature = signBody(m_token, post.timestamp, body + ' ');
        }

        const HttpReply reply = m_client.post(post);
        QCOMPARE(reply.status, status);
        // code is 0 only for the accepted row; every refusal must also come back as JSON.
        if (code != 0) {
            QCOMPARE(reply.errorCode(), code);
            QVERIFY(reply.contentType.startsWith("application/json"));
        }
    }

    void replayedRequestIsRefused()
    {
        SignedPost post{syncPath, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z")), m_token, deviceA};
        post.timestamp = nowText();
        QCOMPARE(m_client.post(post).status, 200);
        // The identical timestamp and signature sent twice: the second is a replay and gets
        // 401/2001.
        HttpReply again = m_client.post(post);
        QCOMPARE(again.status, 401);
        QCOMPARE(again.errorCode(), 2001);

        // The same tag spelled differently in Base64's spare bits is the same
        // signature.
        QByteArray respelled = signBody(m_token, post.timestamp, post.body);
        // A 32-byte tag is 44 Base64 characters ending in one "=". The 43rd carries two spare low
        // bits, so its alphabet index is a multiple of 4.
        const int last = respelled.size() - 2; // the character before "="
        const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        // XOR 1 moves to the neighbouring character, for example A to B, changing only a spare
        // bit, so the decoded tag is unchanged and must still count as a replay.
        respelled[last] = alphabet.at(alphabet.indexOf(respelled.at(last)) ^ 1);
        post.signature = respelled;
        QCOMPARE(m_client.post(post).status, 401);
    }

    void oversizeBodyIsRefused()
    {
        const QByteArray body = SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"),
                                                       QJsonArray{passwordRecord(uuidFor(3), nowText(),
                                                                                 QString(70000, QLatin1Char('a')))});
        const HttpReply reply = m_client.sync(m_token, deviceA, body);
        QCOMPARE(reply.status, 413);
        QCOMPARE(reply.errorCode(), 1001);
    }

    void setupInfoRefusesUnknownTokens()
    {
        // Both no header at all and a malformed token get 401/2001.
        for (const QList<std::pair<QByteArray, QByteArray>> &headers :
             {QList<std::pair<QByteArray, QByteArray>>{},
              QList<std::pair<QByteArray, QByteArray>>{{"auth-token", "not-a-token"}}}) {
            const HttpReply reply = m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), headers);
            QCOMPARE(reply.status, 401);
            QCOMPARE(reply.errorCode(), 2001);
        }
    }

    void unknownPathsAndMissingManifest()
    {
        for (const QString &path : {QStringLiteral("/quarnelvault/api/nothing"),
                                    QStringLiteral("/quarnelvault/api/version_manifest.json")}) {
            const HttpReply reply = m_client.get(path);
            QCOMPARE(reply.status, 404);
            QCOMPARE(reply.errorCode(), 1001);
        }
        QCOMPARE(m_client.get(QStringLiteral("/healthz")).status, 200);
    }

    void manifestIsServed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("manifest.json"));
        // The server must return the file byte for byte.
        const QByteArray manifest = R"({"platforms":{"linux":{"version":"9.1.0","download_url":"https://example.org/q"}}})";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(manifest);
        file.close();
        SyncServerProcess server;
        QString error;
        QVERIFY2(startOnTestBackend(server, {QStringLiteral("--manifest"), path}, &error), qPrintable(error));
        SignedClient client(server);
        const HttpReply reply = client.get(QStringLiteral("/quarnelvault/api/version_manifest.json"));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, manifest);
        // The server is stopped before dir is destroyed with its manifest file.
        QVERIFY(server.stop());
    }

    void repeatedFailuresAreSlowedDown()
    {
        SyncServerProcess server;
        QString error;
        // A separate server, so failures here do not touch m_server's generous limit.
        QVERIFY2(startOnTestBackend(server, {QStringLiteral("--auth-failure-limit"), QStringLiteral("3")}, &error),
                 qPrintable(error));
        const QString token = server.createAccount(QStringLiteral("carol"));
        SignedClient client(server);
        // Three failures reach the limit of 3.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", "guess"}}).status, 401);
        // Even the right token waits now.
        const HttpReply reply = client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", token.toUtf8()}});
        // The block covers the next request even though it carries the correct token, and
        // Retry-After gives a positive number of seconds.
        QCOMPARE(reply.status, 429);
        QCOMPARE(reply.errorCode(), 1001);
        QVERIFY(reply.retryAfter.toInt() > 0);
    }

    void adminCommands()
    {
        const QString token = m_server.createAccount(QStringLiteral("dave"));
        QVERIFY(!token.isEmpty());
        // A second account with the same name yields no token.
        QVERIFY(m_server.createAccount(QStringLiteral("dave")).isEmpty()); // names are unique
        QVERIFY(QString::fromUtf8(m_server.admin({QStringLiteral("account"), QStringLiteral("list")}).out)
                    .contains(QStringLiteral("dave")));
        const QByteArray tokenHeader = token.toUtf8();
        QCOMPARE(m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", tokenHeader}}).status, 200);

        const QString rotated = m_server.rotateToken(QStringLiteral("dave"));
        QVERIFY(!rotated.isEmpty() && rotated != token);
        // Rotation stops the old token at once and the new one works.
        QCOMPARE(m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", tokenHeader}}).status, 401);
        QCOMPARE(m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", rotated.toUtf8()}}).status,
                 200);

        QCOMPARE(m_server.admin({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("dave")}).exitCode, 0);
        QCOMPARE(m_client.get(QStringLiteral("/quarnelvault/api/setup-info"), {{"auth-token", rotated.toUtf8()}}).status,
                 401);
        // Deleting an account that is already gone, or revoking a device the account never had,
        // exits with 1.
        QCOMPARE(m_server.admin({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("dave")}).exitCode, 1);
        QCOMPARE(m_server.admin({QStringLiteral("device"), QStringLiteral("revoke"), QStringLiteral("alice"),
                                 otherDevice})
                     .exitCode,
                 1);

        for (const QStringList &command :
             {QStringList{QStringLiteral("serve")}, QStringList{QStringLiteral("account"), QStringLiteral("create")},
              QStringList{QStringLiteral("account"), QStringLiteral("list")},
              QStringList{QStringLiteral("account"), QStringLiteral("rotate-token")},
              QStringList{QStringLiteral("account"), QStringLiteral("delete")},
              QStringList{QStringLiteral("device"), QStringLiteral("list")},
              QStringList{QStringLiteral("device"), QStringLiteral("revoke")}}) {
            // Every subcommand must answer --help with exit code 0 and output that names the
            // program.
            const auto help = m_server.admin(command + QStringList{QStringLiteral("--help")});
            QVERIFY2(help.exitCode == 0 && help.out.contains("quarnel-sync-server"), qPrintable(command.join(' ')));
        }
    }

    // The server remembers which account a token names between syncs; a
    // token rotated or an account deleted meanwhile must be refused all
    // the same, the first time and after.
    void syncRefusesARotatedToken()
    {
        const QString token = m_server.createAccount(QStringLiteral("erin"));
        const QString device = QStringLiteral("ZXJpbi1lcmluLWVyaW4tZXJpbi1lcmluLWVyaW4tZXJp");
        QCOMPARE(m_client.registerDevice(token, device).status, 200);
        const QString epoch = QStringLiteral("1970-01-01T00:00:00.000Z");
        // This first successful sync is what lets the server remember which account the token
        // names.
        QCOMPARE(m_client.sync(token, device, SignedClient::syncBody(epoch)).status, 200);

        const QString rotated = m_server.rotateToken(QStringLiteral("erin"));
        QVERIFY(!rotated.isEmpty());
        // Refused on the first attempt and again after, so a remembered token does not survive
        // rotation.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const HttpReply old = m_client.sync(token, device, SignedClient::syncBody(epoch));
            QCOMPARE(old.status, 401);
            QCOMPARE(old.errorCode(), 2001);
        }
        QCOMPARE(m_client.sync(rotated, device, SignedClient::syncBody(epoch)).status, 200);

        QCOMPARE(m_server.admin({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("erin")}).exitCode, 0);
        // After deletion even the rotated token is refused.
        QCOMPARE(m_client.sync(rotated, device, SignedClient::syncBody(epoch)).status, 401);
    }

    void secretsStayOutOfFilesAndLog()
    {
        const QFileInfo key(QDir(m_server.dataDir()).filePath(QStringLiteral("server.key")));
        QVERIFY(key.exists());
        // Only owner read and write may be set on the key file, and it must hold exactly 32 bytes.
        QCOMPARE(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFileDevice::Permissions());
        QCOMPARE(key.size(), 32);

        SignedPost post{syncPath, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z")), m_token, deviceA};
        post.timestamp = nowText();
        const QByteArray signature = signBody(m_token, post.timestamp, post.body);
        QCOMPARE(m_client.post(post).status, 200);

        QByteArray stored;
        // Reads every file in the data folder as raw bytes; the token must appear in none of them.
        for (const QFileInfo &file : QDir(m_server.dataDir()).entryInfoList(QDir::Files)) {
            QFile f(file.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            stored += f.readAll();
        }
        QVERIFY(!stored.contains(m_token.toUtf8()));
        const QByteArray log = m_server.log();
        // The access line is logged, but neither the token nor the signature may appear in the
        // log.
        QVERIFY(log.contains("access method=POST path=/quarnelvault/api/sync status=200"));
        QVERIFY(!log.contains(m_token.toUtf8()));
        QVERIFY(!log.contains(signature));
    }

    void plainHttpOffLoopbackIsRefused()
    {
        // Plain HTTP on every address must be refused at startup with exit code 2 and a message
        // naming --behind-proxy; port 0 would let the system pick a port.
        const auto result = m_server.admin({QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0"),
                                            QStringLiteral("--port"), QStringLiteral("0")});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("--behind-proxy"));
    }

    void crashLosesNoAcknowledgedChange()
    {
        SyncServerProcess server;
        QString error;
        QVERIFY2(startOnTestBackend(server, {}, &error), qPrintable(error));
        const QString token = server.createAccount(QStringLiteral("erin"));
        SignedClient client(server);
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);
        QCOMPARE(client.registerDevice(token, otherDevice).status, 200);

        // A stream of syncs, each bringing a new record, with the server
        // killed while they are in flight.
        QList<QNetworkReply *> replies;
        // Sixty syncs are sent at once, each with a new uuid, so some are answered and some are
        // still in flight when the server dies.
        for (int i = 0; i < 60; ++i) {
            const QByteArray body = SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"),
                                                           QJsonArray{passwordRecord(uuidFor(1000 + i), nowText())});
            replies.append(client.send({syncPath, body, token, deviceA}));
        }
        // Waits up to 20 s until at least ten replies have finished before killing the server.
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); }) >= 10,
                                 20000);
        server.crash();
        QSet<QString> acknowledged;
        for (int i = 0; i < replies.size(); ++i) {
            // Only a 200 counts as acknowledged. Replies cut off by the crash finish without one.
            if (SignedClient::wait(replies.at(i)).status == 200)
                acknowledged.insert(uuidFor(1000 + i));
        }
        QVERIFY(acknowledged.size() >= 10);

        // Restarts the same server object with the same settings, so it reopens the same database.
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        // otherDevice syncs with an empty mark and must get back every stored record.
        const HttpReply all = client.sync(token, otherDevice, SignedClient::syncBody(QString()));
        QCOMPARE(all.status, 200);
        QSet<QString> stored;
        for (const QJsonValue &record : all.json().value(QStringLiteral("password_changes")).toArray())
            stored.insert(record.toObject().value(QStringLiteral("uuid")).toString());
        // Every acknowledged uuid must be stored; records stored without an acknowledgement are
        // allowed.
        QVERIFY2(stored.contains(acknowledged), qPrintable(QStringLiteral("%1 acknowledged, %2 stored")
                                                               .arg(acknowledged.size())
                                                               .arg(stored.size())));
        QVERIFY(server.stop());
        // A clean stop must log the stopped event.
        QVERIFY(server.log().contains("{\"event\":\"stopped\"}"));
    }

private:
    // Declared before m_client, so it is built first: m_client holds a reference to it.
    SyncServerProcess m_server;
    SignedClient m_client{m_server};
    QString m_token;
};

QTEST_GUILESS_MAIN(ServerApiTest)
#include "tst_server_api.moc"
