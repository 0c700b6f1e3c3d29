/*
 * Parses what the owner pastes as a sync link and handles certificate pins. readTokenInput decides
 * between a bare token, a usable link and a refused link, taking the token and pin from the URL
 * fragment. pinText, pinFromText and certificatePin convert pins between their printed form, raw
 * bytes and a certificate's public-key hash.
 */
#include "sync/sync_link.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslCertificate>
#include <openssl/crypto.h>
#include <openssl/x509.h>

#include <memory>

namespace {

const QString pinPrefix = QStringLiteral("sha256:");

bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

TokenInput badLink()
{
    TokenInput input;
    input.kind = TokenInput::BadLink;
    return input;
}

} // namespace

TokenInput readTokenInput(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool looksLikeLink = trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
                               || trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    if (!looksLikeLink)
        return {};

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery()
        || (url.path() != QLatin1String("/") && !url.path().isEmpty()) || !url.hasFragment())
        return badLink();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isThisMachine(url.host())))
        return badLink();

    QString token;
    QByteArray pin;
    bool pinGiven = false;
    for (const QString &member : url.fragment(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = member.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = member.left(equals);
        // Only the value is percent-decoded; names are compared in their encoded form, and a later
        // member with the same name overrides an earlier one.
        const QString value = QUrl::fromPercentEncoding(member.mid(equals + 1).toUtf8());
        if (name == QLatin1String("token")) {
            token = value;
        } else if (name == QLatin1String("pin")) {
            pinGiven = true;
            pin = pinFromText(value);
        }
    }
    // A pin member that does not read as a pin refuses the link rather than being dropped. A pin
    // over plain http is also refused, since there is no TLS certificate for it to check.
    if (token.isEmpty() || (pinGiven && pin.isEmpty()) || (!pin.isEmpty() && scheme != QLatin1String("https")))
        return badLink();

    TokenInput input;
    input.kind = TokenInput::Link;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    // The origin keeps only scheme, host and port; url.port() is -1 when no port was given, which
    // leaves the port unset.
    origin.setPort(url.port());
    input.link.endpoint.origin = origin;
    input.link.endpoint.pin = pin;
    input.link.token = token;
    return input;
}

QString pinText(const QByteArray &pin)
{
    return pinPrefix + QString::fromLatin1(pin.toHex());
}

QByteArray pinFromText(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // The prefix matches in any case, so "SHA256:" is read too, while pinText writes lower-case
    // hex; 64 digits give the 32 bytes.
    if (!text.startsWith(pinPrefix, Qt::CaseInsensitive))
        return {};
    const QString digits = text.mid(pinPrefix.size());
    if (!hex.match(digits).hasMatch())
        return {};
    return QByteArray::fromHex(digits.toLatin1());
}

QByteArray certificatePin(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return {};
    const QByteArray der = certificate.toDer();
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    const std::unique_ptr<X509, decltype(&X509_free)> parsed(d2i_X509(nullptr, &bytes, long(der.size())), X509_free);
    if (!parsed)
        return {};
    unsigned char *spki = nullptr;
    // With a null output pointer, i2d_X509_PUBKEY allocates the DER buffer itself; owned hands it
    // back to OPENSSL_free once the hash is taken.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(parsed.get()), &spki);
    if (length <= 0)
        return {};
    const std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(spki, [](unsigned char *p) { OPENSSL_free(p); });
    return QCryptographicHash::hash(QByteArrayView(spki, length), QCryptographicHash::Sha256);
}
