#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <exception>

// One HTTP reply as received, whatever its status.
struct HttpReply
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received
    QByteArray body;

    // The first header of that name (names compare without regard to case).
    QByteArray header(const QByteArray &name) const;
};

// A failure below HTTP (no network, name not resolved, connection refused,
// TLS not trusted, silence past the transfer time-out). Its text is the
// HTTP client's own description, shown as it is.
class NetworkError : public std::exception
{
public:
    explicit NetworkError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The service's certificate did not carry the pinned key: the connection was
// cut before any byte of the request was sent.
class CertificatePinMismatch : public NetworkError
{
public:
    CertificatePinMismatch() : NetworkError(QStringLiteral("The server's certificate does not match the pin.")) {}
};

// Sends requests through the process's one network access manager (it lives
// on the UI thread and is never owned by a screen, so an awaited reply is
// never deleted under its waiter). TLS is always verified. Requests carry no
// time-out of their own beyond Qt's default transfer time-out: a transfer
// that stays silent for 30 seconds fails, so no caller waits forever.
namespace HttpClient {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Headers go out in the given order. `secret` (may be empty) is removed from
// any error text before it is thrown. With a `pin` (the SHA-256 of a
// certificate's public key, see certificatePin), the server's certificate
// is accepted when its key matches, whoever issued it, and refused
// otherwise, also when the system would trust it; a refused connection is
// cut right after the handshake, before the request is written
// (CertificatePinMismatch). Without one the system's store decides. Throws
// NetworkError.
QCoro::Task<HttpReply> get(QUrl url, Headers headers, QString secret = {}, QByteArray pin = {});
QCoro::Task<HttpReply> post(QUrl url, Headers headers, QByteArray body, QString secret = {}, QByteArray pin = {});

} // namespace HttpClient
