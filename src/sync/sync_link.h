#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QSslCertificate;

// Where the vault syncs: the service's origin and, when the service serves
// TLS itself, the SHA-256 of its certificate's public key (the DER
// SubjectPublicKeyInfo). With a pin, exactly that key is trusted whatever
// its issuer; without one, the system's certificate store decides.
struct SyncEndpoint
{
    QUrl origin;
    QByteArray pin; // 32 bytes, or empty

    bool operator==(const SyncEndpoint &) const = default;
};

// One line the sync server prints for an account:
//     https://host:port/#token=TOKEN&pin=sha256:HEX
// The token and pin ride in the fragment, which no HTTP client sends.
struct SyncLink
{
    SyncEndpoint endpoint;
    QString token;
};

// What the owner typed where a token is asked for.
struct TokenInput
{
    enum Kind {
        BareToken, // anything that does not start like a web address: used as typed
        Link,      // a usable sync link
        BadLink,   // starts like a web address but is no usable sync link
    };
    Kind kind = BareToken;
    SyncLink link; // Link only
};

// A link needs an https origin (plain http only to this machine, where
// nothing crosses a network), no path, query or user, a non-empty token and,
// if a pin is given, "sha256:" and 64 hexadecimal digits. Unknown fragment
// members are ignored.
TokenInput readTokenInput(const QString &text);

// "sha256:" + lower-case hex, the form the server prints.
QString pinText(const QByteArray &pin);
// The 32 bytes of such a text; empty when it is not one.
QByteArray pinFromText(const QString &text);
// SHA-256 of the certificate's DER SubjectPublicKeyInfo; empty for a null
// or unreadable certificate.
QByteArray certificatePin(const QSslCertificate &certificate);
