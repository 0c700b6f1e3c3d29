/*
 * Sends HTTPS requests to the sync server process under test and reduces each reply to a plain
 * HttpReply value. POSTs are signed with an HMAC of the timestamp and body under the account
 * token. A SignedPost describes one request; its flags and optional signature let a test drop a
 * header or send a wrong signature. SignedClient::send fills in a missing timestamp and signature
 * and posts; wait blocks on a local event loop until the reply finishes or 30 seconds pass; post
 * and get combine the two. Free functions build sample password and category records for sync
 * bodies.
 */
#pragma once

// A test client that speaks to the sync server the way the vault does: it
// signs its own requests (HMAC-SHA256 of timestamp ":" body under the
// token), and lets a test bend any part of a request.

#include "support/sync_server_process.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <functional>
#include <optional>

// status stays 0 when no HTTP status arrived, for example when the connection failed or the wait
// timed out.
struct HttpReply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray retryAfter;
    QByteArray contentEncoding;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Reads error.code from the JSON body; it is 0 when the body is not a JSON object or has no
    // such member.
    int errorCode() const { return json().value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toInt(); }
};

// The client's timestamp form: milliseconds, microseconds only when not zero.
inline QString requestTimestamp(qint64 microsSinceEpoch)
{
    // For example, …123456 µs gives millis …123 and micros 456, so the text ends ".123456Z". When
    // micros is 0 it ends ".123Z". The padding turns 7 µs into "007".
    const qint64 millis = microsSinceEpoch / 1000;
    const int micros = int(microsSinceEpoch % 1000);
    QString text = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}


inline QByteArray signBody(const QString &token, const QString &timestamp, const QByteArray &body)
{
    // The MAC key is the token's UTF-8 bytes. The message is the timestamp, a colon and the body's
    // exact bytes. The result is padded Base64.
    return QMessageAuthenticationCode::hash(timestamp.toUtf8() + ':' + body, token.toUtf8(), QCryptographicHash::Sha256)
        .toBase64();
}

struct SignedPost
{
    SignedPost(QString path_, QByteArray body_, QString token_, QString deviceId_)
        : path(std::move(path_)), body(std::move(body_)), token(std::move(token_)), deviceId(std::move(deviceId_))
    {
    }

    QString path;
    QByteArray body;
    QString token;
    QString deviceId;
    QString timestamp;              // set by prepare() when empty
    // An engaged but empty value sends an empty signature header.
    std::optional<QByteArray> signature; // computed when absent
    // Setting any of these to false leaves that header out entirely.
    bool sendToken = true;
    bool sendDevice = true;
    bool sendTimestamp = true;
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
};

class SignedClient
{
public:
    explicit SignedClient(const SyncServerProcess &server) : m_server(server) {}

    QNetworkReply *send(SignedPost post)
    {
        if (post.timestamp.isEmpty())
            post.timestamp = requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000);
        QNetworkRequest request(m_server.url(post.path));
        request.setSslConfiguration(m_server.sslConfiguration());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
        if (post.sendToken)
            request.setRawHeader("auth-token", post.token.toUtf8());
        if (post.sendDevice)
            request.setRawHeader("device-id", post.deviceId.toUtf8());
        if (post.sendTimestamp)
            request.setRawHeader("X-Request-Timestamp", post.timestamp.toUtf8());
        // The signature header is always sent. The computed one uses post.timestamp even when
        // sendTimestamp is false.
        request.setRawHeader("X-Request-Signature",
                             post.signature.value_or(signBody(post.token, post.timestamp, post.body)));
        // Set after the standard headers, so an extra header with the same name replaces that
        // header's value.
        for (const auto &[name, value] : post.extraHeaders)
            request.setRawHeader(name, value);
        // The reply belongs to m_manager and is not freed here; pass it to wait, which schedules
        // its deletion.
        return m_manager.post(request, post.body);
    }

    static HttpReply wait(QNetworkReply *reply)
    {
        // An already finished reply skips the loop. Otherwise the loop exits on finished or after
        // 30 s, and an unfinished reply then yields status 0.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        HttpReply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.contentType = reply->rawHeader("Content-Type");
        out.retryAfter = reply->rawHeader("Retry-After");
        out.contentEncoding = reply->rawHeader("Content-Encoding");
        // The reply is freed on a later event-loop turn, so the pointer must not be used after
        // wait returns.
        reply->deleteLater();
        return out;
    }

    // Takes a copy, because send fills in the timestamp of its own copy.
    HttpReply post(const SignedPost &post) { return wait(send(post)); }

    // Unsigned: only the given headers are sent, with no token or device id unless the caller
    // passes them.
    HttpReply get(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(m_server.url(path));
        request.setSslConfiguration(m_server.sslConfiguration());
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        return wait(m_manager.get(request));
    }

    HttpReply registerDevice(const QString &token, const QString &deviceId, const QString &salt = QStringLiteral("c2FsdHNhbHRzYWx0c2FsdA=="),
                             const QString &hash = QStringLiteral("aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g="))
    {
        const QJsonObject record{{QStringLiteral("device_id"), deviceId},
                                 {QStringLiteral("master_key_salt"), salt},
                                 {QStringLiteral("verification_hash"), hash},
                                 {QStringLiteral("device_name"), QStringLiteral("Test device")},
                                 {QStringLiteral("device_os"), QStringLiteral("Linux")}};
        // Registration is a signed POST under the device's own id, like any sync.
        return post({QStringLiteral("/quarnelvault/api/device/register"),
                     QJsonDocument(record).toJson(QJsonDocument::Compact), token, deviceId});
    }

    static QByteArray syncBody(const QString &mark, const QJsonArray &passwords = {}, const QJsonArray &categories = {})
    {
        // Compact JSON; an empty mark is sent as an empty string, not left out.
        const QJsonObject payload{{QStringLiteral("last_sync_timestamp"), mark},
                                  {QStringLiteral("password_changes"), passwords},
                                  {QStringLiteral("category_changes"), categories}};
        return QJsonDocument(payload).toJson(QJsonDocument::Compact);
    }

    HttpReply sync(const QString &token, const QString &deviceId, const QByteArray &body)
    {
        return post({QStringLiteral("/quarnelvault/api/sync"), body, token, deviceId});
    }

private:
    const SyncServerProcess &m_server;
    QNetworkAccessManager m_manager;
};

inline QJsonObject passwordRecord(const QString &uuid, const QString &updatedAt, const QString &site = QStringLiteral("c2l0ZQ==:Y2lwaGVy:dGFn"),
                                  bool deleted = false)
{
    // notes, url and category_uuid are JSON null; only the uuid, site, deletion flag and
    // updated_at vary.
    return {{QStringLiteral("uuid"), uuid},
            {QStringLiteral("site"), site},
            {QStringLiteral("username"), QStringLiteral("dXNlcg==:Y2lwaGVy:dGFn")},
            {QStringLiteral("password"), QStringLiteral("cGFzcw==:Y2lwaGVy:dGFn")},
            {QStringLiteral("notes"), QJsonValue::Null},
            {QStringLiteral("url"), QJsonValue::Null},
            {QStringLiteral("is_deleted"), deleted},
            {QStringLiteral("created_at"), QStringLiteral("2024-01-01T00:00:00.000Z")},
            {QStringLiteral("updated_at"), updatedAt},
            {QStringLiteral("category_uuid"), QJsonValue::Null}};
}

inline QJsonObject categoryRecord(const QString &uuid, const QString &updatedAt, int deleted = 0)
{
    // Carries the local id 7 and an integer deletion flag. The sync tests expect the server to
    // drop the id and turn the flag into true.
    return {{QStringLiteral("id"), 7},
            {QStringLiteral("uuid"), uuid},
            {QStringLiteral("name"), QStringLiteral("bmFtZQ==:Y2lwaGVy:dGFn")},
            {QStringLiteral("icon_name"), QJsonValue::Null},
            {QStringLiteral("is_deleted"), deleted},
            {QStringLiteral("created_at"), QStringLiteral("2024-01-01T00:00:00.000Z")},
            {QStringLiteral("updated_at"), updatedAt}};
}
