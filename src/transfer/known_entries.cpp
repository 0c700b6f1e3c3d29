/*
 * Builds a set of SHA-256 digests that tells whether an imported row repeats a stored entry or an
 * earlier row. fromStored decrypts each record's site, user name, password and URL and digests
 * them. checkAndAdd digests the four given texts, looks them up in that same set, and adds them to
 * it.
 */
#include "transfer/known_entries.h"

#include "crypto/crypto_service.h"

#include <QCryptographicHash>
#include <initializer_list>

namespace {

// Each text with its length first, so that no two different rows give the
// same stream of bytes ("ab" + "c" against "a" + "bc").
QByteArray digestOf(std::initializer_list<const QString *> fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString *field : fields) {
        const qint64 length = field->size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(field->utf16()), field->size() * 2));
    }
    return hash.result();
}

QString decrypted(const PasswordRecord &entry, const QString &field, const VaultKey &key)
{
    const QVariant value = entry.value(field);
    // A missing field counts as the empty string, so it digests the same as a stored empty text:
    // length 0, no bytes.
    return value.isNull() ? QString() : CryptoService::decryptNow(value.toString(), key);
}

} // namespace

KnownEntries KnownEntries::fromStored(const QList<PasswordRecord> &entries, const VaultKey &key)
{
    KnownEntries known;
    known.m_digests.reserve(entries.size());
    for (const PasswordRecord &entry : entries) {
        const QString site = decrypted(entry, RecordFields::site, key);
        const QString username = decrypted(entry, RecordFields::username, key);
        const QString password = decrypted(entry, RecordFields::password, key);
        const QString url = decrypted(entry, RecordFields::url, key);
        // Equal stored entries collapse into one digest, since the set keeps each value only once.
        known.m_digests.insert(digestOf({&site, &username, &password, &url}));
    }
    return known;
}

bool KnownEntries::checkAndAdd(const QString &site, const QString &username, const QString &password,
                               const QString &url)
{
    const QByteArray digest = digestOf({&site, &username, &password, &url});
    if (m_digests.contains(digest))
        return true;
    m_digests.insert(digest);
    return false;
}
