#pragma once

#include "crypto/vault_key.h"
#include "storage/vault_records.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The entries an import must not store again: the vault's live entries and
// the rows this run has already taken, each known by site, user name,
// password and URL (notes and category do not make a row new). Only a
// digest of each is kept, not the texts themselves.
class KnownEntries
{
public:
    // Decrypts the four texts of every entry: for a worker thread.
    static KnownEntries fromStored(const QList<PasswordRecord> &entries, const VaultKey &key);

    // True when an equal entry was known already; otherwise it is known from
    // now on.
    bool checkAndAdd(const QString &site, const QString &username, const QString &password, const QString &url);

private:
    QSet<QByteArray> m_digests;
};
