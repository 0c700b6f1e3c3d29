/*
 * Drives ApiService against a local HttpEndpoint that records every request it receives and
 * answers with whatever reply was last set, checking both what goes out and how replies become
 * results or failures. Signed sync POSTs are checked byte for byte, including a signature
 * recomputed with Qt's own HMAC-SHA256 over exactly the received bytes, while setup-info GETs must
 * carry the token alone. The static _handleResponse is tested directly from a table of status,
 * content type and body, and gzip coding, the inflation limit, URL building and the refusal of
 * control characters in header values each get their own cases. Outcomes are compared as failureOf
 * text: empty on success, otherwise led by "api: ", "error: " or "network: ".
 */
#include "http_endpoint.h"
#include "sync_test_support.h"

#include "l10n/app_localizations.h"
#include "sync/api_service.h"
#include "sync/gzip_body.h"
#include "sync/sync_response.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QStringEncoder>
#include <QTest>
#include <nlohmann/json.hpp>
#include <zlib.h>

namespace {

// Expected ApiException texts, compared verbatim; in the replyCheck table code 2001 gives
// identityMessage, and unknown or null codes give genericMessage.
const QString identityMessage =
    QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again.");
const QString genericMessage =
    QStringLiteral("🌐 An unexpected communication error occurred. Please check your connection and try again.");
// Printable device id used by most requests; controlCharacterInAHeaderSendsNothing compares rows
// against it to tell whether only the token is bad.
const QString deviceId = QStringLiteral("GezEOQCEtGdcigXB9l1pkaMu7M7EBMS5b+hxcIs14gE=");

// OrderedJson keeps members in the order written, which the signed-body rows depend on, for
// example "zeta" staying ahead of "alpha".
OrderedJson parsed(const char *json)
{
    return OrderedJson::parse(json);
}

// A null contentType adds no Content-Type header at all, which the 204 row and the "without
// content type" row rely on; an empty but non-null one would still add the header.
HttpReply reply(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpReply r;
    r.status = status;
    if (!contentType.isNull())
        r.headers.append({"Content-Type", contentType});
    r.body = body;
    return r;
}

// Encodes in UTF-16LE to match the charset=utf-16le the 403 row declares, so the revoke words are
// found only if the body is decoded by its charset rather than matched as raw bytes.
QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(text);
}

// One-shot gzip: windowBits 16 + MAX_WBITS makes zlib write the gzip header and trailer, and
// deflateBound sizes the buffer so that a single Z_FINISH call completes; any other result aborts
// the run.
QByteArray gzipped(const QByteArray &plain)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    // total_out is the compressed length, and the worst-case remainder of the buffer is cut off.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Each private slot is one QtTest case; a slot with a _data twin runs once per row added there.
class TestApiService : public QObject
{
    Q_OBJECT

private slots:
    void signedPostCanBeVerifiedFromWhatWasReceived_data();
    void signedPostCanBeVerifiedFromWhatWasReceived();
    void registrationUsesTheRecordsDeviceId();
    void setupInfoIsAPlainGetWithTheTokenOnly();
    void replyCheck_data();
    void replyCheck();
    void syncReplies_data();
    void syncReplies();
    void largeReplyArrivesWhole();
    void codedReplies_data();
    void codedReplies();
    void inflationStopsAtItsLimit();
    void setupInfoMustBeAnObject();
    void addressOfAPath_data();
    void addressOfAPath();
    void controlCharacterInAHeaderSendsNothing_data();
    void controlCharacterInAHeaderSendsNothing();
    void refusedConnectionIsANetworkErrorWithoutTheToken();
};

void TestApiService::signedPostCanBeVerifiedFromWhatWasReceived_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expectedBody");

    // Member order as given (not sorted), no blanks, non-ASCII as itself,
    // the standard escapes.
    QTest::newRow("texts, numbers, booleans, null, lists, objects")
        << QStringLiteral("tok-123")
        << QByteArray(R"({"zeta": "ü €", "alpha": 42, "neg": -7, "t": true, "f": false, "n": null,
                         "list": [1, "two", [3], {"b": 1, "a": 2}], "quote": "a\"b\\c\nd\te/\u0001"})")
        << QByteArray(R"({"zeta":"ü €","alpha":42,"neg":-7,"t":true,"f":false,"n":null,)"
                      R"("list":[1,"two",[3],{"b":1,"a":2}],"quote":"a\"b\\c\nd\te/\u0001"})");
    // The token is used as UTF-8 both in the auth-token header and as the HMAC key, so a non-ASCII
    // token must still give a signature that verifies.
    QTest::newRow("token outside ASCII") << QStringLiteral("tökén🔑") << QByteArray(R"({"b":"🔑","a":[]})")
                                         << QByteArray(R"({"b":"🔑","a":[]})");
    QTest::newRow("empty token and payload") << QString() << QByteArray("{}") << QByteArray("{}");
}

void TestApiService::signedPostCanBeVerifiedFromWhatWasReceived()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expectedBody);

    HttpEndpoint endpoint;
    // The reply's new_sync_timestamp must reach response->newSyncTimestamp, which shows the POST
    // completed and its reply was parsed.
    endpoint.setReply(200, "application/json", R"({"new_sync_timestamp":"m2"})");
    ApiService api(endpoint.baseUrl());
    std::optional<SyncResponse> response;
    QCOMPARE(failureOf(api.runSync(token, deviceId, parsed(payload.constData())), &response), QString());
    QCOMPARE(response->newSyncTimestamp, "m2");

    QCOMPARE(endpoint.requests().size(), 1);
    const ReceivedRequest &request = endpoint.requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.target, "/quarnelvault/api/sync");
    // Exact bytes: compact separators, member order kept, non-ASCII as raw UTF-8 and only the
    // required escapes. Any reformatting would change the text the signature covers.
    QCOMPARE(request.body, expectedBody);
    QCOMPARE(request.header("Content-Type"), "application/json; charset=utf-8");
    QCOMPARE(request.header("auth-token"), token.toUtf8());
    QCOMPARE(request.header("device-id"), deviceId.toUtf8());
    // The timestamp is read back from the header rather than predicted, because the signature
    // covers whatever string the client sent; the string only has to match timestampPattern.
    const QByteArray timestamp = request.header("X-Request-Timestamp");
    QVERIFY2(timestampPattern().match(QString::fromLatin1(timestamp)).hasMatch(), timestamp.constData());

    // The signature recomputed by another HMAC implementation over exactly
    // the bytes that arrived.
    const QByteArray expected =
        QMessageAuthenticationCode::hash(timestamp + ':' + request.body, token.toUtf8(), QCryptographicHash::Sha256)
            .toBase64();
    QCOMPARE(request.header("X-Request-Signature"), expected);
    QCOMPARE(expected.size(), 44);

    // The signed set, in its order.
    const QList<QByteArray> order{"Content-Type", "auth-token", "device-id", "X-Request-Timestamp",
                                  "X-Request-Signature"};
    // Checking each neighbouring pair for presence and order covers the whole sequence; an absent
    // later header has a negative index and fails the comparison.
    for (int i = 1; i < order.size(); ++i) {
        QVERIFY2(request.headerIndex(order.at(i - 1)) >= 0, order.at(i - 1).constData());
        QVERIFY2(request.headerIndex(order.at(i - 1)) < request.headerIndex(order.at(i)), order.at(i).constData());
    }
}

void TestApiService::registrationUsesTheRecordsDeviceId()
{
    HttpEndpoint endpoint;
    endpoint.setReply(201, "text/plain", "whatever the service says");
    ApiService api(endpoint.baseUrl());
    // The device-id header must come from the record's device_id, since registerDevice is given no
    // other id.
    const OrderedJson record = ApiService::registrationRecord(QStringLiteral("dev-ID+/="), QStringLiteral("c2FsdA=="),
                                                              QStringLiteral("aGFzaA=="),
                                                              QStringLiteral("Restored Device (Linux) 📱"),
                                                              QStringLiteral("Linux"));
    QCOMPARE(failureOf(api.registerDevice(QStringLiteral("t"), record)), QString());

    const ReceivedRequest &request = endpoint.requests().first();
    QCOMPARE(request.target, "/quarnelvault/api/device/register");
    QCOMPARE(request.header("device-id"), "dev-ID+/=");
    // Members are expected in the order registrationRecord builds them, with the non-ASCII name
    // sent as raw UTF-8.
    QCOMPARE(request.body, QByteArray(R"({"device_id":"dev-ID+/=","master_key_salt":"c2FsdA==",)"
                                      R"("verification_hash":"aGFzaA==","device_name":"Restored Device (Linux) 📱",)"
                                      R"("device_os":"Linux"})"));

    // setReply replaces the answer on the same endpoint, so the second call sees a 409 with code
    // 5002, and its text arrives under the api prefix.
    endpoint.setReply(409, "application/json", R"({"error":{"code":5002}})");
    QCOMPARE(failureOf(api.registerDevice(QStringLiteral("t"), record)),
             "api: 🤔 This device cannot be added. It may already be associated with an account.");
}

void TestApiService::setupInfoIsAPlainGetWithTheTokenOnly()
{
    HttpEndpoint endpoint;
    endpoint.setReply(200, "application/json",
                      R"({"master_key_salt":"c2FsdA==","verification_hash":"aGFzaA==","extra":1})");
    ApiService api(endpoint.baseUrl());
    std::optional<QJsonObject> info;
    QCOMPARE(failureOf(api.getSetupInfo(QStringLiteral("my token")), &info), QString());
    QCOMPARE(info->value("master_key_salt").toString(), "c2FsdA==");

    const ReceivedRequest &request = endpoint.requests().first();
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.target, "/quarnelvault/api/setup-info");
    QCOMPARE(request.header("auth-token"), "my token");
    // The absence of all four headers shows that setup-info is neither signed nor given a body
    // type.
    for (const char *absent : {"device-id", "X-Request-Timestamp", "X-Request-Signature", "Content-Type"})
        QVERIFY2(!request.hasHeader(absent), absent);
    QVERIFY(request.body.isEmpty());
}

void TestApiService::replyCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // empty: success

    const QByteArray json = "application/json";
    const QString wipe = ApiException::remoteWipeRequested;
    const QString communication = AppLocalizations::of()->apiCommunicationError();
    // Success is any status from 200 to 299, and the body is not examined there, as "not even
    // json" shows; 300 already fails.
    QTest::newRow("200") << 200 << json << QByteArray("not even json") << QString();
    QTest::newRow("299") << 299 << json << QByteArray() << QString();
    QTest::newRow("204") << 204 << QByteArray() << QByteArray() << QString();
    QTest::newRow("300 is no success") << 300 << json << QByteArray("{}") << communication;
    // The revoke words are recognised after trimming surrounding whitespace, only in this exact
    // case, only at 403, and whether the charset is declared or absent.
    QTest::newRow("403 revoked, blanks and a line break")
        << 403 << QByteArray("text/plain") << QByteArray("   Device has been revoked\n") << wipe;
    QTest::newRow("403 revoked without content type")
        << 403 << QByteArray() << QByteArray("Device has been revoked") << wipe;
    QTest::newRow("403 revoked in UTF-16") << 403 << QByteArray("text/plain; charset=utf-16le")
                                           << utf16(QStringLiteral("Device has been revoked")) << wipe;
    QTest::newRow("403 lower case") << 403 << QByteArray("text/plain") << QByteArray("device has been revoked")
                                    << communication;
    QTest::newRow("401 revoked words are not the wipe")
        << 401 << QByteArray("text/plain") << QByteArray("Device has been revoked") << communication;
    // A JSON code of 3002 at 403 is the second way to get the wipe.
    QTest::newRow("403 code 3002") << 403 << json << QByteArray(R"({"error":{"code":3002}})") << wipe;
    QTest::newRow("401 code 2001") << 401 << json << QByteArray(R"({"error":{"code":2001}})") << identityMessage;
    QTest::newRow("401 code 2001, blanks") << 401 << json << QByteArray(" {\"error\" : { \"code\" : 2001 } }\n")
                                           << identityMessage;
    // An error object whose code is missing or null is treated like an unknown code and gives
    // genericMessage. A code of the wrong type, such as text or a fraction, or no error object at
    // all, gives the communication error instead.
    QTest::newRow("401 empty error") << 401 << json << QByteArray(R"({"error":{}})") << genericMessage;
    QTest::newRow("401 null code") << 401 << json << QByteArray(R"({"error":{"code":null}})") << genericMessage;
    QTest::newRow("401 no error member") << 401 << json << QByteArray("{}") << communication;
    QTest::newRow("401 error not an object") << 401 << json << QByteArray(R"({"error":"2001"})") << communication;
    QTest::newRow("401 HTML page") << 401 << QByteArray("text/html")
                                   << QByteArray("<html><body>Unauthorized</body></html>") << communication;
    QTest::newRow("401 code as text") << 401 << json << QByteArray(R"({"error":{"code":"2001"}})") << communication;
    QTest::newRow("401 code as fraction") << 401 << json << QByteArray(R"({"error":{"code":2001.5}})")
                                          << communication;
    // Unknown integer codes fall back to genericMessage, while 9999, 1001, 3001 and 5001 each have
    // their own text.
    QTest::newRow("500 unknown code") << 500 << json << QByteArray(R"({"error":{"code":4000}})") << genericMessage;
    QTest::newRow("500 code 9999") << 500 << json << QByteArray(R"({"error":{"code":9999}})")
                                   << QStringLiteral("☁️ We encountered a problem on our end while processing your "
                                                     "request. Please try again in a few moments.");
    QTest::newRow("400 code 1001") << 400 << json << QByteArray(R"({"error":{"code":1001}})")
                                   << QStringLiteral("⚠️ Could not process the request. Please try again later.");
    QTest::newRow("403 code 3001") << 403 << json << QByteArray(R"({"error":{"code":3001}})")
                                   << QStringLiteral("🚫 You do not have permissions to perform this action.");
    QTest::newRow("409 code 5001") << 409 << json << QByteArray(R"({"error":{"code":5001}})")
                                   << QStringLiteral("🔄 A data conflict has been detected. Please try syncing "
                                                     "again to resolve it.");
    // Without a charset, text/plain lets the byte above 0x7F decode as Latin-1, so the JSON still
    // parses. Labelled application/json, the same bytes must be UTF-8 and are refused.
    QTest::newRow("error JSON in Latin-1 without charset")
        << 401 << QByteArray("text/plain") << QByteArray("{\"error\":{\"code\":2001,\"x\":\"\xe9\"}}")
        << identityMessage;
    QTest::newRow("JSON whose bytes are not UTF-8")
        << 401 << json << QByteArray("{\"error\":{\"code\":2001,\"x\":\"\xe9\"}}") << communication;
    // An unknown charset fails rather than being guessed. The next row shows that the parameter
    // name is matched case-insensitively and that quotes around its value are removed.
    QTest::newRow("unknown charset") << 401 << QByteArray("application/json; charset=x-no-such-thing")
                                     << QByteArray(R"({"error":{"code":2001}})") << communication;
    QTest::newRow("quoted charset") << 401 << QByteArray("application/json; Charset=\"UTF-8\"")
                                    << QByteArray(R"({"error":{"code":2001}})") << identityMessage;
}

void TestApiService::replyCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    // Stays empty when _handleResponse returns, which matches the empty expected value of the
    // success rows; any other exception type escapes and fails the test.
    QString raised;
    try {
        ApiService::_handleResponse(reply(status, contentType, body));
    } catch (const ApiException &e) {
        raised = e.message();
    }
    QCOMPARE(raised, expected);
}

void TestApiService::syncReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    // mark is the expected newSyncTimestamp; the last two columns are the expected counts of
    // password and category changes.
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("passwords");
    QTest::addColumn<int>("categories");

    QTest::newRow("whole reply") << 200
                                 << QByteArray(R"({"new_sync_timestamp":"2025-01-01T00:00:00.000Z",)"
                                               R"("password_changes":[{"uuid":"p"},{"uuid":"q"}],)"
                                               R"("category_changes":[{"uuid":"c"}]})")
                                 << QString() << "2025-01-01T00:00:00.000Z" << 2 << 1;
    // Absent and null members both yield an empty timestamp and empty lists; syncReplies
    // additionally requires that timestamp to be non-null.
    QTest::newRow("members absent") << 200 << QByteArray("{}") << QString() << "" << 0 << 0;
    QTest::newRow("members null") << 200
                                  << QByteArray(R"({"new_sync_timestamp":null,"password_changes":null,)"
                                                R"("category_changes":null})")
                                  << QString() << "" << 0 << 0;
    // 204 passes the status check, yet runSync still needs a JSON object, so the empty body fails
    // with the error prefix.
    QTest::newRow("204 passes the check, then the empty body fails") << 204 << QByteArray() << "error: " << "" << 0 << 0;
    QTest::newRow("HTML") << 200 << QByteArray("<html></html>") << "error: " << "" << 0 << 0;
    QTest::newRow("a list, not an object") << 200 << QByteArray("[]") << "error: " << "" << 0 << 0;
    // A wrong type in any known member fails the whole reply instead of being skipped.
    QTest::newRow("mark not a text") << 200 << QByteArray(R"({"new_sync_timestamp":5})") << "error: " << "" << 0 << 0;
    QTest::newRow("changes not a list") << 200 << QByteArray(R"({"password_changes":{}})") << "error: " << "" << 0 << 0;
    QTest::newRow("change not an object") << 200 << QByteArray(R"({"category_changes":[1]})") << "error: " << "" << 0
                                          << 0;
    QTest::newRow("revoked") << 403 << QByteArray("Device has been revoked") << "api: REMOTE_WIPE_REQUESTED" << ""
                             << 0 << 0;
}

void TestApiService::syncReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QFETCH(QString, mark);
    QFETCH(int, passwords);
    QFETCH(int, categories);

    HttpEndpoint endpoint;
    // Only the 403 row is labelled text/plain, so the revoke words are read as text. Every other
    // row claims JSON, so its failures come from the shape of the body.
    endpoint.setReply(status, status == 403 ? "text/plain" : "application/json", body);
    ApiService api(endpoint.baseUrl());
    std::optional<SyncResponse> response;
    const QString outcome = failureOf(api.runSync(QStringLiteral("t"), deviceId, OrderedJson::object()), &response);
    if (failure.isEmpty()) {
        QCOMPARE(outcome, QString());
        QCOMPARE(response->newSyncTimestamp, mark);
        // Needed in addition to the comparison above, because QCOMPARE treats a null and an empty
        // QString as equal.
        QVERIFY(!response->newSyncTimestamp.isNull());
        QCOMPARE(response->passwordChanges.size(), passwords);
        QCOMPARE(response->categoryChanges.size(), categories);
    } else {
        // Failure rows fix only the leading kind; the rest of the message may vary.
        QVERIFY2(outcome.startsWith(failure), qPrintable(outcome));
    }
}

// A reply many times the client's read buffer is taken piece by piece as
// it arrives; every piece must end up in the body, in order.
void TestApiService::largeReplyArrivesWhole()
{
    // 20000 records of roughly 120 bytes each give about 2.4 MB, and the check below keeps the
    // body above 2 MiB if the record shape changes.
    constexpr int records = 20000;
    QByteArray body = R"({"new_sync_timestamp":"2025-01-01T00:00:00.000Z","password_changes":[)";
    for (int i = 0; i < records; ++i) {
        if (i > 0)
            body += ',';
        // Each site is 100 copies of one letter cycling from a to z by index, so a piece that is
        // dropped, repeated or reordered shows up as a wrong uuid or letter.
        body += R"({"uuid":"u)" + QByteArray::number(i) + R"(","site":")" + QByteArray(100, char('a' + i % 26)) + R"("})";
    }
    body += R"(],"category_changes":[]})";
    QVERIFY(body.size() > 2 * 1024 * 1024);

    HttpEndpoint endpoint;
    endpoint.setReply(200, "application/json", body);
    ApiService api(endpoint.baseUrl());
    std::optional<SyncResponse> response;
    QCOMPARE(failureOf(api.runSync(QStringLiteral("t"), deviceId, OrderedJson::object()), &response), QString());
    QCOMPARE(response->passwordChanges.size(), records);
    for (int i = 0; i < records; ++i) {
        const QVariantMap &record = response->passwordChanges.at(i);
        QCOMPARE(record.value(QStringLiteral("uuid")).toString(), QStringLiteral("u%1").arg(i));
        QCOMPARE(record.value(QStringLiteral("site")).toString(), QString(100, QLatin1Char(char('a' + i % 26))));
    }
    // Asked by name, so Qt hands the body over as sent and it is inflated
    // off this thread.
    QCOMPARE(endpoint.requests().value(0).header("Accept-Encoding"), "gzip");
}

void TestApiService::codedReplies_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");

    // The non-ASCII uuid shows that the inflated bytes are decoded as UTF-8.
    const QByteArray json = R"({"new_sync_timestamp":"m","password_changes":[{"uuid":"ü-1"}]})";
    const QByteArray packed = gzipped(json);
    QByteArray damaged = packed;
    // XOR with 0x5a flips bits in one middle byte, corrupting the deflate data; this must be
    // reported as damage, not as an early end.
    damaged[packed.size() / 2] = char(damaged.at(packed.size() / 2) ^ 0x5a);
    QTest::newRow("gzip") << QByteArray("gzip") << packed << QString();
    // The coding name is compared without regard to case.
    QTest::newRow("gzip, in capitals") << QByteArray("GZIP") << packed << QString();
    QTest::newRow("identity") << QByteArray("identity") << json << QString();
    QTest::newRow("damaged") << QByteArray("gzip") << damaged << "network: The reply's gzip coding is damaged.";
    // Dropping the last 6 bytes cuts into the 8-byte gzip trailer of CRC and length, so the stream
    // ends before it is complete.
    QTest::newRow("cut short") << QByteArray("gzip") << packed.left(packed.size() - 6)
                               << "network: The reply's gzip coding ends early.";
    // Data after a complete gzip member is refused rather than ignored.
    QTest::newRow("bytes after the end") << QByteArray("gzip") << packed + "{}"
                                         << "network: The reply has bytes after its gzip coding.";
    QTest::newRow("not gzip at all") << QByteArray("gzip") << json << "network: The reply's gzip coding is damaged.";
    // Only gzip and identity are accepted, and any other coding is named in the message.
    QTest::newRow("a coding not asked for") << QByteArray("br") << json
                                            << "network: The reply is coded as \"br\", which was not asked for.";
}

void TestApiService::codedReplies()
{
    QFETCH(QByteArray, coding);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);

    HttpEndpoint endpoint;
    endpoint.setReply(200, "application/json", body, coding);
    ApiService api(endpoint.baseUrl());
    std::optional<SyncResponse> response;
    // The failure text is compared in full, network prefix included, and an empty one means
    // success.
    QCOMPARE(failureOf(api.runSync(QStringLiteral("t"), deviceId, OrderedJson::object()), &response), failure);
    if (failure.isEmpty()) {
        QCOMPARE(response->newSyncTimestamp, QStringLiteral("m"));
        QCOMPARE(response->passwordChanges.value(0).value(QStringLiteral("uuid")).toString(), QStringLiteral("ü-1"));
    }
}

// A few kilobytes that would inflate to megabytes are refused at the limit.
void TestApiService::inflationStopsAtItsLimit()
{
    // 3 MiB of a single byte compresses to under 64 KiB, so it is the limit, not the input size,
    // that stops inflation.
    const QByteArray plain(3 * 1024 * 1024, 'x');
    const QByteArray packed = gzipped(plain);
    QVERIFY(packed.size() < 64 * 1024);
    // A limit one byte below the true size gives no bytes and an error naming that limit, while
    // the exact size succeeds, so the limit is inclusive.
    const InflatedBody refused = inflateGzipBody(packed, plain.size() - 1);
    QVERIFY(!refused.bytes);
    QCOMPARE(refused.error, QStringLiteral("The reply inflates past %1 bytes.").arg(plain.size() - 1));
    const InflatedBody taken = inflateGzipBody(packed, plain.size());
    QVERIFY2(taken.bytes, qPrintable(taken.error));
    QCOMPARE(*taken.bytes, plain);
}

void TestApiService::setupInfoMustBeAnObject()
{
    HttpEndpoint endpoint;
    // A JSON array passes the status check but is not the object getSetupInfo must return, so it
    // fails with the error prefix; the 401 that follows fails with the api prefix instead.
    endpoint.setReply(200, "application/json", "[1,2]");
    ApiService api(endpoint.baseUrl());
    QVERIFY(failureOf(api.getSetupInfo(QStringLiteral("t"))).startsWith("error: "));
    endpoint.setReply(401, "application/json", R"({"error":{"code":2001}})");
    QCOMPARE(failureOf(api.getSetupInfo(QStringLiteral("t"))), "api: " + identityMessage);
}

void TestApiService::addressOfAPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The path is appended to the base origin, and a trailing slash on the base must not double
    // up.
    QTest::newRow("origin") << "https://sync.example:8443" << "/quarnelvault/api/sync"
                            << "https://sync.example:8443/quarnelvault/api/sync";
    QTest::newRow("origin with slash") << "https://sync.example/" << "/quarnelvault/api/sync"
                                       << "https://sync.example/quarnelvault/api/sync";
    // A query in the path replaces the base's query; a path without a query keeps the base's one.
    QTest::newRow("path query wins") << "https://h?keep=1" << "/a/b?x=1&y=2" << "https://h/a/b?x=1&y=2";
    QTest::newRow("base query kept") << "https://h?keep=1" << "/a" << "https://h/a?keep=1";
}

void TestApiService::addressOfAPath()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ApiService(QUrl(base))._buildUriFromPath(path).toString(), expected);
}

void TestApiService::controlCharacterInAHeaderSendsNothing_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("device");
    const QString token = QStringLiteral("abc");
    // Each row puts one control character, below 0x20 or DEL (0x7f), into a single header value;
    // tab and NUL are refused as well.
    QTest::newRow("CR LF in the token") << QStringLiteral("abc\r\nX-Injected: 1") << deviceId;
    QTest::newRow("CR alone in the token") << QStringLiteral("abc\rX-Injected: 1") << deviceId;
    QTest::newRow("LF alone in the token") << QStringLiteral("abc\nX-Injected: 1") << deviceId;
    QTest::newRow("tab in the token") << QStringLiteral("abc\tdef") << deviceId;
    QTest::newRow("NUL in the token") << QString(QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def")) << deviceId;
    QTest::newRow("escape in the token") << QStringLiteral("abc\x1b[2J") << deviceId;
    QTest::newRow("DEL in the token") << QStringLiteral("abc\x7f") << deviceId;
    QTest::newRow("CR alone in the device id") << token << QStringLiteral("dev\rX-Injected: 1");
    QTest::newRow("unit separator in the device id") << token << QStringLiteral("dev\x1f");
}

void TestApiService::controlCharacterInAHeaderSendsNothing()
{
    QFETCH(QString, token);
    QFETCH(QString, device);
    HttpEndpoint endpoint;
    ApiService api(endpoint.baseUrl());
    // Refused before sending: a request that went out would have come back
    // with the endpoint's answer instead of this error.
    QVERIFY(failureOf(api.runSync(token, device, OrderedJson::object())).startsWith("error: "));
    // getSetupInfo sends no device-id header, so it is tried only on rows whose bad character is
    // in the token.
    if (device == deviceId)
        QVERIFY(failureOf(api.getSetupInfo(token)).startsWith("error: "));
    // Neither call may have reached the endpoint.
    QVERIFY(endpoint.requests().isEmpty());
}

void TestApiService::refusedConnectionIsANetworkErrorWithoutTheToken()
{
    // Port 0 lets the system choose a free port. The listener closes when probe leaves the block,
    // leaving a port that refuses connections.
    quint16 port = 0;
    {
        QTcpServer probe; // a port that was free a moment ago and is closed now
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ApiService api(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const QString token = QStringLiteral("secret-token-value");
    // The network failure must carry some description after its prefix, but the token must not
    // appear in it.
    const QString outcome = failureOf(api.runSync(token, deviceId, OrderedJson::object()));
    QVERIFY2(outcome.startsWith("network: "), qPrintable(outcome));
    QVERIFY(outcome.size() > QStringLiteral("network: ").size());
    QVERIFY(!outcome.contains(token));
}

// Creates a QCoreApplication without GUI support and runs each private slot in declaration order.
QTEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
