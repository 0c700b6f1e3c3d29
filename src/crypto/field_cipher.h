#pragma once

#include "crypto/vault_key.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// The encrypted-field format: Base64(nonce) ":" Base64(ciphertext) ":"
// Base64(tag), AES-256-GCM with a 12-byte nonce, no associated data and a
// 16-byte tag. Each thread reuses one cipher context (creating one per field
// costs more than the decryption itself) until wipeThreadCaches().
namespace FieldCipher {

constexpr int NonceSize = 12;
constexpr int TagSize = 16;

// Plain bytes of a typical field stay on the stack.
using PlainBuffer = QVarLengthArray<unsigned char, 256>;

enum class Failure {
    None,
    PartCount,      // not exactly three ":"-separated parts
    Base64,         // a part is not strict standard Base64
    PartLength,     // nonce not 12 bytes or tag not 16 bytes
    KeyLength,      // the key is not 32 bytes
    Authentication, // the tag does not verify (wrong key, altered text)
    Utf8,           // the plain bytes are not well-formed UTF-8
    Library,        // OpenSSL refused an operation
};

// The diagnostic description of a failure ("Exception: " + message).
QString describe(Failure failure);

// Encrypts plain under key with the given nonce. Throws AppError on a key of
// the wrong length or a library failure.
QString seal(QByteArrayView plain, const VaultKey &key, const unsigned char *nonce);

// Parses, decodes and authenticates text (not empty); on success plain holds
// the decrypted bytes (the caller wipes them).
Failure open(QStringView text, const VaultKey &key, PlainBuffer &plain);

// Wipes every thread's cached key and key schedule. Called when the vault
// closes; the next operation on any thread loads its key afresh.
void wipeThreadCaches();
// Wipes the caches that hold this key (its last copy is going; a job that
// was still running when the vault closed may have loaded it again).
void forgetKey(const unsigned char *keyBytes);

// Strict UTF-8 to UTF-16: overlong forms, surrogates, code points above
// U+10FFFF and truncated sequences fail; a leading byte-order mark is kept as
// text. Returns false on malformed input.
bool decodeUtf8(const unsigned char *bytes, qsizetype length, QString &out);

} // namespace FieldCipher
