/*
 * Turns calls into HTTP exchanges with the sync service and turns the replies back into results or
 * ApiException. A POST builds its headers, fixes one endpoint, then encodes and signs the payload
 * on the thread pool before handing it to HttpClient. runSync and registerDevice pass the reply to
 * _handleResponse, which returns on any 2xx or maps the body's error code to a message and
 * Refusal. Work done on the pool comes back as an Outcome, and its exception is rethrown on the
 * coroutine's side. getSetupInfo sends an unsigned GET.
 */
#include "sync/api_service.h"

#include "common/app_error.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"
#include "storage/timestamps.h"
#include "sync/api_exception.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Compared with the trimmed body of a 403 reply; a match is the wipe order rather than a coded
// error.
const QString deviceRevokedBody = QStringLiteral("Device has been revoked");

// Codes 3002 and 5002 return the shared ApiException strings, so callers can compare them. Code 0,
// which stands for no code at all, falls to the generic text. Keep this switch case for case in
// step with refusalForCode.
QString messageForCode(qint64 code)
{
    switch (code) {
    case 1001:
        return QStringLiteral("⚠️ Could not process the request. Please try again later.");
    case 2001:
        return QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again.");
    case 3001:
        return QStringLiteral("🚫 You do not have permissions to perform this action.");
    case 3002:
        return ApiException::remoteWipeRequested;
    case 5001:
        return QStringLiteral("🔄 A data conflict has been detected. Please try syncing again to resolve it.");
    case 5002:
        return ApiException::deviceNotAdded;
    case 9999:
        return QStringLiteral("☁️ We encountered a problem on our end while processing your request. Please try again in a few moments.");
    default:
        return QStringLiteral("🌐 An unexpected communication error occurred. Please check your connection and try again.");
    }
}

// Mirrors messageForCode. Code 0 (no code in the reply) and any code not listed become Unexpected.
ApiException::Refusal refusalForCode(qint64 code)
{
    using Refusal = ApiException::Refusal;
    switch (code) {
    case 1001:
        return Refusal::RequestNotProcessed;
    case 2001:
        return Refusal::IdentityNotVerified;
    case 3001:
        return Refusal::NoPermission;
    case 3002:
        return Refusal::None; // the wipe order, never shown
    case 5001:
        return Refusal::DataConflict;
    case 5002:
        return Refusal::DeviceNotAdded;
    case 9999:
        return Refusal::ServerProblem;
    default:
        return Refusal::Unexpected;
    }
}

// A header value cannot hold a line break: one in the token would end the
// header and start another, so such a value is refused before anything is
// sent.
QByteArray headerValue(const QString &value, const char *what)
{
    // Rejects code units below 0x20, which covers CR, LF and tab, and also DEL. A token "ab\r\nX:
    // y" throws AppError here, before any request exists.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw AppError(QStringLiteral("The %1 contains a line break or another control character and cannot be sent.")
                               .arg(QLatin1String(what)));
    }
    // An empty value must still be sent; Qt drops a header whose value is
    // a null byte array.
    QByteArray bytes = value.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}

// The exact bytes sent, together with the timestamp and signature computed over those very bytes.
// Re-encoding the payload later could break the match.
struct SignedBody
{
    QByteArray body;
    QString timestamp;
    QByteArray signature;
};

// Encoding thousands of records and signing them takes longer than a
// frame: done on the thread pool. Failures travel as values so their type
// survives the trip.
template<typename T>
struct Outcome
{
    // Set only on success; error is set only on failure.
    std::optional<T> value;
    std::exception_ptr error;
};

// The timestamp is taken when the body is signed. The body is the compact text of the ordered
// JSON, so its member order is kept. Any exception, of whatever type, is captured rather than
// thrown across threads.
Outcome<SignedBody> encodeAndSign(const OrderedJson &payload, const QString &apiToken)
{
    Outcome<SignedBody> outcome;
    try {
        SignedBody result;
        result.timestamp = currentTimestamp();
        result.body = OrderedJsonText::compact(payload);
        result.signature = ApiService::signature(result.timestamp, result.body, apiToken);
        outcome.value = std::move(result);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// Decodes through bodyText so the reply's charset is honoured, then re-encodes to UTF-8 for
// QJsonDocument. A parse error reports the offset, and a top-level array or scalar is refused.
QJsonObject decodeObject(const HttpReply &reply)
{
    const QString text = ApiService::bodyText(reply);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw AppError(QStringLiteral("The reply is not JSON: %1 at offset %2.")
                           .arg(error.errorString())
                           .arg(error.offset));
    if (!document.isObject())
        throw AppError(QStringLiteral("The reply is not a JSON object."));
    return document.object();
}

// Runs on the pool. A parse failure and a throw from SyncResponse::fromJson both travel back as
// the error.
Outcome<SyncResponse> decodeSyncResponse(const HttpReply &reply)
{
    Outcome<SyncResponse> outcome;
    try {
        outcome.value = SyncResponse::fromJson(decodeObject(reply));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// Example: "Application/JSON; Charset=\"UTF-8\"" sets mediaType to "application/json" and returns
// UTF-8. Parameters without '=' are skipped, and the first charset parameter wins. Returns nullopt
// when the header names no charset.
std::optional<QByteArray> charsetOf(const QByteArray &contentType, QByteArray *mediaType)
{
    const QList<QByteArray> parts = contentType.split(';');
    *mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

ApiService::ApiService(QUrl baseUrl, QByteArray pin)
    : m_fixed(SyncEndpoint{std::move(baseUrl), std::move(pin)})
{
}

SyncEndpoint ApiService::endpoint() const
{
    // A fixed endpoint wins. Otherwise the current one is read anew on each call.
    return m_fixed ? *m_fixed : currentSyncEndpoint();
}

OrderedJson ApiService::registrationRecord(const QString &deviceId, const QString &masterKeySalt,
                                           const QString &verificationHash, const QString &deviceName,
                                           const QString &deviceOs)
{
    // Members are written in insertion order, so this order is the one sent.
    OrderedJson record = OrderedJson::object();
    record["device_id"] = deviceId.toStdString();
    record["master_key_salt"] = masterKeySalt.toStdString();
    record["verification_hash"] = verificationHash.toStdString();
    record["device_name"] = deviceName.toStdString();
    record["device_os"] = deviceOs.toStdString();
    return record;
}

QUrl ApiService::_buildUriFromPath(const QString &path) const
{
    const QUrl base = endpoint().origin;
    const QUrl relative(path);
    QStringList segments = base.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments += relative.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QUrl address = base;
    address.setPath(segments.isEmpty() ? QString() : QLatin1Char('/') + segments.join(QLatin1Char('/')));
    if (relative.hasQuery())
        address.setQuery(relative.query());
    address.setFragment(QString());
    return address;
}

QByteArray ApiService::signature(const QString &timestamp, const QByteArray &body, const QString &apiToken)
{
    const QByteArray key = apiToken.toUtf8();
    // The signed message is the timestamp, a colon, then the body bytes exactly as sent.
    const QByteArray message = timestamp.toUtf8() + ':' + body;
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int tagLength = 0;
    // An empty token is an empty key, which HMAC allows; the pointer must
    // still be valid.
    static const unsigned char noKey = 0;
    const unsigned char *keyBytes = key.isEmpty() ? &noKey : reinterpret_cast<const unsigned char *>(key.constData());
    if (!HMAC(EVP_sha256(), keyBytes, int(key.size()), reinterpret_cast<const unsigned char *>(message.constData()),
              size_t(message.size()), tag, &tagLength))
        throw AppError(QStringLiteral("HMAC-SHA256 failed."));
    // SHA-256 gives a 32-byte tag, which is 44 Base64 characters.
    return QByteArray(reinterpret_cast<const char *>(tag), int(tagLength)).toBase64();
}

QString ApiService::bodyText(const HttpReply &reply)
{
    QByteArray mediaType;
    const std::optional<QByteArray> charset = charsetOf(reply.header("Content-Type"), &mediaType);
    if (!charset) {
        if (mediaType == "application/json") {
            // Stateless so hasError reports any invalid sequence in the one decode call.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = decoder.decode(reply.body);
            if (decoder.hasError())
                throw AppError(QStringLiteral("The reply is not valid UTF-8."));
            return text;
        }
        // Every byte maps to a Latin-1 character, so this branch cannot fail.
        return QString::fromLatin1(reply.body);
    }
    // isValid is false for a charset name Qt's decoder does not know.
    QStringDecoder decoder(charset->constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw AppError(QStringLiteral("The reply's charset %1 is not known.").arg(QString::fromLatin1(*charset)));
    QString text = decoder.decode(reply.body);
    if (decoder.hasError())
        throw AppError(QStringLiteral("The reply is not valid %1.").arg(QString::fromLatin1(*charset)));
    return text;
}

void ApiService::_handleResponse(const HttpReply &reply)
{
    // Any 2xx counts as success, including 204 with an empty body.
    if (reply.status >= 200 && reply.status <= 299)
        return;
    // A reply that makes no sense is told in the user's language.
    const QString communicationError = AppLocalizations::of()->apiCommunicationError();
    std::optional<QString> text;
    try {
        text = bodyText(reply);
    } catch (const AppError &) {
        // A body that cannot be decoded carries no Refusal; the user sees the localized
        // communication error.
        throw ApiException(communicationError);
    }
    // Before any JSON: the revocation answer is plain text.
    if (reply.status == 403 && text->trimmed() == deviceRevokedBody)
        throw ApiException(ApiException::remoteWipeRequested);

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    // Invalid JSON or a non-object top level is treated like an undecodable body.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw ApiException(communicationError);
    const QJsonValue error = document.object().value(QStringLiteral("error"));
    if (!error.isObject())
        throw ApiException(communicationError);
    const QJsonValue code = error.toObject().value(QStringLiteral("code"));
    qint64 number = 0;
    // A missing or null code leaves number at 0, so the reply becomes the generic message with
    // Refusal::Unexpected.
    if (!code.isUndefined() && !code.isNull()) {
        // Only a JSON integer is a code; 2001.0 and "2001" are not.
        const QVariant value = code.toVariant();
        if (value.typeId() != QMetaType::LongLong)
            throw ApiException(communicationError);
        number = value.toLongLong();
    }
    // Example: {"error":{"code":5001}} throws the data-conflict text with Refusal::DataConflict.
    // Code 3002 throws the wipe marker, so isRemoteWipe() is true.
    throw ApiException(messageForCode(number), refusalForCode(number));
}

QCoro::Task<HttpReply> ApiService::_postWithSignature(QString apiToken, QString deviceId, QString path,
                                                      OrderedJson payload)
{
    // headerValue throws AppError for a control character, before any network work.
    HttpClient::Headers headers{
        {"Content-Type", "application/json; charset=utf-8"},
        {"auth-token", headerValue(apiToken, "API token")},
        {"device-id", headerValue(deviceId, "device identifier")},
    };
    // One endpoint for the whole request, even should a link be stored meanwhile.
    const SyncEndpoint where = endpoint();
    // A temporary service with the chosen origin, so the URL is built from the same endpoint the
    // pin comes from.
    const QUrl address = ApiService(where.origin)._buildUriFromPath(path);
    // The payload is moved into the pool task and the token is copied. The caller's thread stays
    // free while large payloads are encoded.
    auto signing = QtConcurrent::run(
        [payload = std::move(payload), apiToken]() {
            const StackWipe::OnReturn wipeStack;
            return encodeAndSign(payload, apiToken);
        });
    Outcome<SignedBody> signedBody = co_await signing;
    // rethrow_exception keeps the original exception type for the caller.
    if (signedBody.error)
        std::rethrow_exception(signedBody.error);
    headers.append({"X-Request-Timestamp", signedBody.value->timestamp.toLatin1()});
    headers.append({"X-Request-Signature", signedBody.value->signature});
    // apiToken goes along as the secret so HttpClient can redact it from network error text.
    auto sending = HttpClient::post(address, std::move(headers), std::move(signedBody.value->body), apiToken,
                                   where.pin);
    co_return co_await sending;
}

QCoro::Task<SyncResponse> ApiService::runSync(QString apiToken, QString deviceId, OrderedJson payload)
{
    auto posting = _postWithSignature(std::move(apiToken), std::move(deviceId), syncPath, std::move(payload));
    const HttpReply reply = co_await posting;
    // A non-2xx reply throws here, before any decoding work is queued.
    _handleResponse(reply);
    // The reply is copied into the task; large sync replies are parsed off the caller's thread.
    auto decoding = QtConcurrent::run([reply]() { return decodeSyncResponse(reply); });
    Outcome<SyncResponse> response = co_await decoding;
    if (response.error)
        std::rethrow_exception(response.error);
    co_return std::move(*response.value);
}

QCoro::Task<void> ApiService::registerDevice(QString apiToken, OrderedJson record)
{
    QString deviceId;
    const auto member = record.find("device_id");
    if (member != record.end())
        deviceId = member->is_string() ? OrderedJsonText::toQString(member->get<std::string>())
                                       : OrderedJsonText::displayText(*member);
    auto posting = _postWithSignature(std::move(apiToken), deviceId, registerPath, std::move(record));
    const HttpReply reply = co_await posting;
    _handleResponse(reply);
}

QCoro::Task<QJsonObject> ApiService::getSetupInfo(QString apiToken)
{
    // Only the token header; there is no device-id, timestamp or signature.
    HttpClient::Headers headers{{"auth-token", headerValue(apiToken, "API token")}};
    const SyncEndpoint where = endpoint();
    auto fetching = HttpClient::get(ApiService(where.origin)._buildUriFromPath(setupInfoPath), std::move(headers),
                                    apiToken, where.pin);
    const HttpReply reply = co_await fetching;
    _handleResponse(reply);
    // Decoded on the calling thread, unlike sync replies.
    co_return decodeObject(reply);
}
