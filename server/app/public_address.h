#pragma once

#include <QString>

#include <optional>

// Where the vaults reach this service, as `serve` last announced it: the
// origin (https://host:port) and, when serve holds the TLS certificate
// itself, the pin of that certificate ("sha256:" + hex of the SHA-256 of its
// DER SubjectPublicKeyInfo; a renewed certificate with the same key keeps
// it). Kept in the data directory so the admin commands can print a sync
// link for an account.
struct PublicAddress
{
    QString origin;
    QString pin; // empty behind a TLS-terminating proxy or on plain HTTP

    // origin + "/#token=" + token [+ "&pin=" + pin]
    QString syncLink(const std::string &token) const;
};

// The pin of the first certificate in a PEM file; nullopt with *error when
// it cannot be read.
std::optional<QString> certificatePinOfPem(const QString &pemPath, QString *error);

// Checks a --public-url: http or https, a host, nothing but "/" after it.
// Returns the origin without the trailing "/"; nullopt when unusable.
std::optional<QString> publicOrigin(const QString &url);

// The origin built from the listening address and port; a wildcard address
// becomes this machine's host name.
QString listeningOrigin(bool tls, const std::string &address, int port);

// Written atomically (mode 0600) at every start of serve; read by the admin
// commands (nullopt when serve never ran with this data directory).
bool savePublicAddress(const QString &dataDir, const PublicAddress &address, QString *error);
std::optional<PublicAddress> loadPublicAddress(const QString &dataDir);
