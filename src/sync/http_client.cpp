#include "sync/http_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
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

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        instance->setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
        instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *instance;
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
    return request;
}

QCoro::Task<HttpReply> finish(QNetworkReply *sent, QString secret)
{
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        sent, [](QNetworkReply *r) { r->deleteLater(); });
    if (!reply->isFinished()) {
        auto finishing = qCoro(reply.get()).waitForFinished();
        co_await finishing;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP status of any kind is a reply, unless the connection failed
    // (refused, reset, TLS, time-out: codes below 200) before it was whole.
    if (!status.isValid() || (reply->error() != QNetworkReply::NoError && reply->error() < 200))
        throw NetworkError(redacted(reply->errorString(), secret));
    HttpReply result;
    result.status = status.toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        result.headers.append(pair);
    result.body = reply->readAll();
    co_return result;
}

} // namespace

namespace HttpClient {

QCoro::Task<HttpReply> get(QUrl url, Headers headers, QString secret)
{
    QNetworkReply *reply = manager().get(requestFor(url, headers));
    auto finishing = finish(reply, std::move(secret));
    co_return co_await finishing;
}

QCoro::Task<HttpReply> post(QUrl url, Headers headers, QByteArray body, QString secret)
{
    QNetworkReply *reply = manager().post(requestFor(url, headers), body);
    auto finishing = finish(reply, std::move(secret));
    co_return co_await finishing;
}

} // namespace HttpClient
