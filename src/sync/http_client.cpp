#include "sync/http_client.h"

#include "sync/gzip_body.h"
#include "sync/sync_link.h"

#include <QCoreApplication>
#include <QHash>
#include <QSslConfiguration>
#include <QSslError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <memory>

QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return {};
}

namespace {

constexpr qint64 readBufferBytes = 256 * 1024;
// A length the server announces is only a hint; memory is promised up to here.
constexpr qint64 maxReservedBytes = 64 * 1024 * 1024;
// Well above any reply the service sends (a merge takes at most 64 MiB of
// text), far below what would exhaust memory.
constexpr qsizetype maxInflatedBytes = 256 * 1024 * 1024;

const char pinMismatchProperty[] = "quarnelPinMismatch";

// One manager per pin (and one for the system store): a manager keeps
// connections open for reuse, and a reused connection is not checked
// again, so a connection checked against one pin, or none, never carries a
// request meant for another.
QNetworkAccessManager &manager(const QByteArray &pin)
{
    static QHash<QByteArray, QPointer<QNetworkAccessManager>> instances;
    QPointer<QNetworkAccessManager> &instance = instances[pin];
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        instance->setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
        instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *instance;
}

// Both checks run on this thread while the network thread waits for them:
// sslErrors decides whether the handshake may go on, and encrypted comes
// after a handshake the system's store accepted, before the request is
// written, so an abort there sends nothing.
void enforcePin(QNetworkReply *reply, const QByteArray &pin)
{
    if (pin.isEmpty())
        return;
    const auto peerMatches = [reply, pin] {
        return certificatePin(reply->sslConfiguration().peerCertificate()) == pin;
    };
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, peerMatches](const QList<QSslError> &errors) {
        if (peerMatches())
            reply->ignoreSslErrors(errors);
        else
            reply->setProperty(pinMismatchProperty, true); // the handshake fails on its own
    });
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [reply, peerMatches] {
        if (peerMatches())
            return;
        reply->setProperty(pinMismatchProperty, true);
        reply->abort();
    });
}

// A pin can only be checked over TLS.
void refuseUnencryptedPinned(const QUrl &url, const QByteArray &pin)
{
    if (!pin.isEmpty() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw CertificatePinMismatch();
}

QString redacted(QString text, const QString &secret)
{
    if (!secret.isEmpty()) {
        text.replace(secret, QStringLiteral("[token]"));
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret)
            text.replace(encoded, QStringLiteral("[token]"));
    }
    return text;
}

QNetworkRequest requestFor(const QUrl &url, const HttpClient::Headers &headers)
{
    QNetworkRequest request(url);
    // Not a browser: a reply is read once, never from a cache, and an
    // HTTP/2 upgrade buys nothing for one request.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Named by us, so Qt leaves the body as sent: Qt would inflate it on the
    // thread that reads it, the UI thread, a visible stall for a large sync
    // reply. It is inflated on the pool instead (gzip about halves a reply).
    request.setRawHeader("Accept-Encoding", "gzip");
    return request;
}

QCoro::Task<HttpReply> finish(QNetworkReply *sent, QString secret)
{
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        sent, [](QNetworkReply *r) { r->deleteLater(); });
    // The body is taken as it arrives, in pieces no larger than the read
    // buffer, into room reserved from its announced length: read in one go
    // at the end, a reply of megabytes is one long copy on the UI thread.
    reply->setReadBufferSize(readBufferBytes);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), [received = reply.get(), body] {
        if (body->isEmpty()) {
            const qint64 announced = received->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            body->reserve(qBound<qint64>(0, announced, maxReservedBytes));
        }
        body->append(received->readAll());
    });
    if (!reply->isFinished()) {
        auto finishing = qCoro(reply.get()).waitForFinished();
        co_await finishing;
    }
    if (reply->property(pinMismatchProperty).toBool())
        throw CertificatePinMismatch();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP status of any kind is a reply, unless the connection failed
    // (refused, reset, TLS, time-out: codes below 200) before it was whole.
    if (!status.isValid() || (reply->error() != QNetworkReply::NoError && reply->error() < 200))
        throw NetworkError(redacted(reply->errorString(), secret));
    HttpReply result;
    result.status = status.toInt();
    QByteArray coding;
    for (const auto &pair : reply->rawHeaderPairs()) {
        // The body handed on is the decoded one, so its coding goes too.
        if (pair.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            coding = pair.second.trimmed().toLower();
        else
            result.headers.append(pair);
    }
    body->append(reply->readAll());
    if (coding.isEmpty() || coding == "identity") {
        result.body = std::move(*body);
        co_return result;
    }
    if (coding != "gzip")
        throw NetworkError(QStringLiteral("The reply is coded as \"%1\", which was not asked for.")
                               .arg(QString::fromLatin1(coding)));
    auto inflating = QtConcurrent::run([compressed = std::move(*body)]() {
        return inflateGzipBody(compressed, maxInflatedBytes);
    });
    InflatedBody inflated = co_await inflating;
    if (!inflated.bytes)
        throw NetworkError(inflated.error);
    result.body = std::move(*inflated.bytes);
    co_return result;
}

} // namespace

namespace HttpClient {

QCoro::Task<HttpReply> get(QUrl url, Headers headers, QString secret, QByteArray pin)
{
    refuseUnencryptedPinned(url, pin);
    QNetworkReply *reply = manager(pin).get(requestFor(url, headers));
    enforcePin(reply, pin);
    auto finishing = finish(reply, std::move(secret));
    co_return co_await finishing;
}

QCoro::Task<HttpReply> post(QUrl url, Headers headers, QByteArray body, QString secret, QByteArray pin)
{
    refuseUnencryptedPinned(url, pin);
    QNetworkReply *reply = manager(pin).post(requestFor(url, headers), body);
    enforcePin(reply, pin);
    auto finishing = finish(reply, std::move(secret));
    co_return co_await finishing;
}

} // namespace HttpClient
