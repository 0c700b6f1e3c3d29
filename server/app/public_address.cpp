/*
 * Computes and stores the address that sync links point at: an origin and an optional certificate
 * pin. Serve builds the origin with publicOrigin or listeningOrigin, pins its own certificate with
 * certificatePinOfPem and writes both with savePublicAddress. loadPublicAddress reads them back
 * and checks each field again, and syncLink joins them with a token.
 */
#include "app/public_address.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <unistd.h>

namespace {

const QString fileName = QStringLiteral("public-address.json");

bool isWildcard(const std::string &address)
{
    // Addresses that listen on every interface name no host a vault could dial; "[::]" is the
    // bracketed form of "::".
    return address.empty() || address == "0.0.0.0" || address == "::" || address == "[::]";
}

} // namespace

QString PublicAddress::syncLink(const std::string &token) const
{
    QString link = origin + QStringLiteral("/#token=") + QString::fromStdString(token);
    if (!pin.isEmpty())
        link += QStringLiteral("&pin=") + pin;
    return link;
}

std::optional<QString> certificatePinOfPem(const QString &pemPath, QString *error)
{
    QFile file(pemPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the certificate %1").arg(pemPath);
        return std::nullopt;
    }
    const QByteArray pem = file.readAll();
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (!certificate) {
        *error = QStringLiteral("%1 holds no PEM certificate").arg(pemPath);
        return std::nullopt;
    }
    unsigned char *spki = nullptr;
    // Given a null pointer, i2d allocates the DER buffer itself, which is why it is released with
    // OPENSSL_free after hashing.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate.get()), &spki);
    if (length <= 0) {
        *error = QStringLiteral("cannot read the public key of %1").arg(pemPath);
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const bool hashed = EVP_Digest(spki, size_t(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(spki);
    if (!hashed) {
        *error = QStringLiteral("SHA-256 failed");
        return std::nullopt;
    }
    // SHA-256 gives 32 bytes, so the pin is "sha256:" plus 64 lowercase hex digits, the form
    // loadPublicAddress checks.
    return QStringLiteral("sha256:")
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(digestLength)).toHex());
}

std::optional<QString> publicOrigin(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin.toString();
}

QString listeningOrigin(bool tls, const std::string &address, int port)
{
    QString host = QString::fromStdString(address);
    if (isWildcard(address)) {
        // Zeroed and filled to one byte short of its size, so the name stays terminated; a failed
        // call or an empty name falls back to "localhost".
        char name[256] = {};
        host = gethostname(name, sizeof name - 1) == 0 && name[0] ? QString::fromLocal8Bit(name)
                                                                    : QStringLiteral("localhost");
    }
    QUrl origin;
    origin.setScheme(tls ? QStringLiteral("https") : QStringLiteral("http"));
    origin.setHost(host);
    origin.setPort(port);
    return origin.toString();
}

bool savePublicAddress(const QString &dataDir, const PublicAddress &address, QString *error)
{
    QSaveFile file(QDir(dataDir).filePath(fileName));
    const QJsonObject json{{QStringLiteral("origin"), address.origin}, {QStringLiteral("pin"), address.pin}};
    // QSaveFile replaces the target only on commit, so a failure at any of these steps leaves the
    // previous file untouched.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(QJsonDocument(json).toJson()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

std::optional<PublicAddress> loadPublicAddress(const QString &dataDir)
{
    QFile file(QDir(dataDir).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that is not a JSON object yields an empty object, whose empty origin then fails
    // publicOrigin.
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const std::optional<QString> origin = publicOrigin(json.value(QStringLiteral("origin")).toString());
    if (!origin)
        return std::nullopt;
    const QString pin = json.value(QStringLiteral("pin")).toString();
    // Only the form certificatePinOfPem produces is accepted; an absent pin reads as empty and is
    // allowed, giving a link without a pin.
    static const QRegularExpression pinForm(QStringLiteral("^sha256:[0-9a-f]{64}$"));
    if (!pin.isEmpty() && !pinForm.match(pin).hasMatch())
        return std::nullopt; // never a link without the pin it should carry
    return PublicAddress{*origin, pin};
}
