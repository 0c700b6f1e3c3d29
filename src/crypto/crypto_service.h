#pragma once

#include "crypto/field_cipher.h"
#include "crypto/vault_key.h"

#include <QByteArray>
#include <QString>
#include <QCoroTask>

// Key derivation (Argon2id), verification digest (SHA-256) and field
// encryption (AES-256-GCM, EncryptedText = b64(nonce):b64(ct):b64(tag)).
// No state: create instances freely. The awaitable operations never block
// the calling (UI) thread: derivation runs on the global thread pool.
// The *Now functions do the same work synchronously, for code that already
// runs off the UI thread (the database thread, bulk decryption jobs).
class CryptoService
{
public:
    // What a value that cannot be decrypted reads as: a fixed text in the
    // language the screens speak (any thread).
    static QString decryptFailureText();

    // 16 bytes from the CSPRNG.
    static QByteArray generateSalt();

    // Argon2id v0x13, 4 lanes, 65536 KiB, 10 passes, 32-byte tag.
    // Throws AppError on a library failure.
    QCoro::Task<VaultKey> deriveKeyFromPassword(QString password, QByteArray salt);
    // SHA-256 over the 32 key bytes.
    QCoro::Task<QByteArray> hashKeyForVerification(VaultKey key);
    // Empty plain text gives the empty text.
    QCoro::Task<QString> encrypt(QString plainText, VaultKey key);
    // Never throws: any failure gives decryptFailureText and one diagnostic
    // line "Error al descifrar: " + description.
    QCoro::Task<QString> decrypt(QString encryptedText, VaultKey key);

    static VaultKey deriveKeyNow(const QString &password, const QByteArray &salt);
    // Generic form used by known-answer tests (RFC 9106 vector): same code
    // path, explicit parameters. Output length = tagLength.
    static QByteArray argon2idNow(const QByteArray &password, const QByteArray &salt,
                                  const QByteArray &secret, const QByteArray &associatedData,
                                  quint32 lanes, quint32 memoryKiB, quint32 passes,
                                  quint32 tagLength);
    static QByteArray hashKeyNow(const VaultKey &key);
    static QString encryptNow(const QString &plainText, const VaultKey &key);
    static QString decryptNow(const QString &encryptedText, const VaultKey &key);
    // decryptNow in two halves, for callers that place the text themselves
    // (the home list decrypts a row into one block): openNow leaves the
    // plain UTF-8 bytes in `plain` (the caller wipes them), or writes the
    // failure's diagnostic line and returns false, the text then being
    // decryptFailureText. An empty text opens to no bytes.
    static bool openNow(QStringView encryptedText, const VaultKey &key, FieldCipher::PlainBuffer &plain);
    // The diagnostic line for plain bytes that are not well-formed UTF-8
    // (the text is then decryptFailureText).
    static void reportMalformedPlainText();

    // Constant-time digest comparison: unequal lengths differ; otherwise the
    // OR of the XOR of every byte pair, all positions examined.
    static bool digestsEqual(const QByteArray &a, const QByteArray &b);
};
