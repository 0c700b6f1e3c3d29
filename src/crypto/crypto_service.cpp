/*
 * Gathers the vault's cryptography behind one stateless class: Argon2id key derivation, a SHA-256
 * digest of the key, and field sealing and opening through FieldCipher. The coroutine wrappers
 * call the synchronous *Now functions, and only derivation moves to the global thread pool. Its
 * result travels back as a Derivation, so a failure can be rethrown as AppError. Decryption
 * failures write one prefixed diagnostic line and yield the localized fallback text instead of
 * throwing.
 */
#include "crypto/crypto_service.h"

#include "common/app_error.h"
#include "common/diagnostics.h"
#include "crypto/argon2id_kdf.h"
#include "crypto/field_cipher.h"
#include "crypto/secure_random.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Every decryption-failure line starts with this, whether it comes from decryptNow, openNow or
// reportMalformedPlainText.
const QString decryptLinePrefix = QStringLiteral("Error al descifrar: ");

// Wipes a byte array holding secret material when the scope ends, also when
// an exception leaves it.
class WipeOnExit
{
public:
    explicit WipeOnExit(QByteArray &bytes) : m_bytes(bytes) {}
    // Holds a reference, so the wiped array must outlive the guard; only the bytes it holds at
    // scope end are cleared.
    ~WipeOnExit() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    WipeOnExit(const WipeOnExit &) = delete;
    WipeOnExit &operator=(const WipeOnExit &) = delete;

private:
    QByteArray &m_bytes;
};

// Result of a derivation job. Failures travel as a message rather than an
// exception, so the awaiting side rethrows the program's own error type (an
// exception leaving a pool job would arrive wrapped as QUnhandledException).
struct Derivation
{
    VaultKey key;
    QString error;
};

Derivation runDerivation(const QString &password, const QByteArray &salt)
{
    const StackWipe::OnReturn wipeStack;
    try {
        return Derivation{CryptoService::deriveKeyNow(password, salt), QString()};
    } catch (const AppError &e) {
        return Derivation{VaultKey(), e.message()};
    } catch (const std::exception &e) {
        return Derivation{VaultKey(), QString::fromUtf8(e.what())};
    }
}

void reportDecryptFailure(const QString &description)
{
    writeDiagnosticLine(decryptLinePrefix + description);
}

} // namespace

QByteArray CryptoService::generateSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    SecureRandom::fill(reinterpret_cast<unsigned char *>(salt.data()), size_t(salt.size()));
    return salt;
}

QCoro::Task<VaultKey> CryptoService::deriveKeyFromPassword(QString password, QByteArray salt)
{
    // The future is built in its own statement (see the coroutine rules).
    QFuture<Derivation> job = QtConcurrent::run(QThreadPool::globalInstance(), runDerivation, password, salt);
    // Suspends the coroutine until the pool job ends; the caller's thread keeps running meanwhile.
    const Derivation result = co_await job;
    // A failure on the pool arrives as an invalid key plus its message and is rethrown here, on
    // the awaiting side, as AppError.
    if (!result.key.isValid())
        throw AppError(result.error);
    co_return result.key;
}

QCoro::Task<QByteArray> CryptoService::hashKeyForVerification(VaultKey key)
{
    co_return hashKeyNow(key);
}

QCoro::Task<QString> CryptoService::encrypt(QString plainText, VaultKey key)
{
    co_return encryptNow(plainText, key);
}

QCoro::Task<QString> CryptoService::decrypt(QString encryptedText, VaultKey key)
{
    co_return decryptNow(encryptedText, key);
}

VaultKey CryptoService::deriveKeyNow(const QString &password, const QByteArray &salt)
{
    QByteArray passwordBytes = password.toUtf8(); // as typed: no trimming, no normalisation
    // Declared right after the copy so the password bytes are wiped even when derive throws.
    WipeOnExit wipePassword(passwordBytes);
    QByteArray tag = Argon2idKdf::derive(passwordBytes, salt, {}, {}, Argon2idKdf::vaultParameters());
    WipeOnExit wipeTag(tag);
    // The key is built from the tag before wipeTag's destructor clears it.
    return VaultKey::fromBytes(tag);
}

QByteArray CryptoService::argon2idNow(const QByteArray &password, const QByteArray &salt,
                                      const QByteArray &secret, const QByteArray &associatedData,
                                      quint32 lanes, quint32 memoryKiB, quint32 passes,
                                      quint32 tagLength)
{
    // Starts from the vault parameters only to inherit their thread count, then overrides every
    // other field.
    Argon2idKdf::Parameters parameters = Argon2idKdf::vaultParameters();
    parameters.lanes = lanes;
    parameters.memoryKiB = memoryKiB;
    parameters.passes = passes;
    parameters.tagLength = tagLength;
    // Keeps threads between one and lanes: 4 threads with 2 lanes gives 2, and 0 lanes gives 1
    // rather than 0.
    parameters.threads = std::max<quint32>(1, std::min(parameters.threads, lanes));
    return Argon2idKdf::derive(password, salt, secret, associatedData, parameters);
}

QByteArray CryptoService::hashKeyNow(const VaultKey &key)
{
    if (!key.isValid())
        throw AppError(KnownFailure::InvalidKeyLength, QStringLiteral("Invalid key length"));
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    // Both the return code and the written length are checked, so a short digest is never
    // returned.
    if (EVP_Digest(key.data(), size_t(key.size()), reinterpret_cast<unsigned char *>(digest.data()),
                   &length, EVP_sha256(), nullptr) != 1
        || length != 32)
        throw AppError(KnownFailure::DigestFailed, QStringLiteral("Error de OpenSSL al calcular SHA-256"));
    return digest;
}

QString CryptoService::encryptNow(const QString &plainText, const VaultKey &key)
{
    if (!key.isValid())
        throw AppError(KnownFailure::InvalidKeyLength, QStringLiteral("Invalid key length"));
    // An empty text yields the empty string, with no nonce or tag, matching decryptNow's own empty
    // case.
    if (plainText.isEmpty())
        return QString();
    // A fresh random nonce on every call, since GCM must never reuse a nonce under one key.
    unsigned char nonce[FieldCipher::NonceSize];
    SecureRandom::fill(nonce, sizeof nonce);
    QByteArray plainBytes = plainText.toUtf8();
    WipeOnExit wipePlain(plainBytes);
    return FieldCipher::seal(plainBytes, key, nonce);
}

QString CryptoService::decryptFailureText()
{
    return AppLocalizations::decryptFailedTextForAnyThread();
}

QString CryptoService::decryptNow(const QString &encryptedText, const VaultKey &key)
{
    if (encryptedText.isEmpty())
        return QString();
    try {
        FieldCipher::PlainBuffer plain;
        // Expected failures come back as a Failure code, not an exception; each logs its
        // description once and returns the fallback text.
        const FieldCipher::Failure failure = FieldCipher::open(encryptedText, key, plain);
        if (failure != FieldCipher::Failure::None) {
            reportDecryptFailure(FieldCipher::describe(failure));
            return decryptFailureText();
        }
        QString text;
        const bool wellFormed = FieldCipher::decodeUtf8(plain.constData(), plain.size(), text);
        // Wiped as soon as decoding is done, whatever its outcome, before the UTF-8 check picks
        // the result.
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        if (!wellFormed) {
            reportDecryptFailure(FieldCipher::describe(FieldCipher::Failure::Utf8));
            return decryptFailureText();
        }
        return text;
    } catch (const std::exception &e) {
        // Out of memory on a huge input, and the like: still only the fallback.
        reportDecryptFailure(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        reportDecryptFailure(QStringLiteral("Exception: error desconocido"));
    }
    // Reached only from the catch blocks; every other path has returned above.
    return decryptFailureText();
}

bool CryptoService::openNow(QStringView encryptedText, const VaultKey &key, FieldCipher::PlainBuffer &plain)
{
    // Cleared first so that an empty input leaves the caller no stale bytes.
    plain.clear();
    if (encryptedText.isEmpty())
        return true;
    try {
        const FieldCipher::Failure failure = FieldCipher::open(encryptedText, key, plain);
        if (failure == FieldCipher::Failure::None)
            return true;
        reportDecryptFailure(FieldCipher::describe(failure));
    } catch (const std::exception &e) {
        reportDecryptFailure(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        reportDecryptFailure(QStringLiteral("Exception: error desconocido"));
    }
    // open may have left decoded or decrypted bytes before failing or throwing, so they are wiped
    // before the buffer is emptied.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    plain.clear();
    return false;
}

void CryptoService::reportMalformedPlainText()
{
    // For openNow callers whose own UTF-8 check failed, so their line matches decryptNow's.
    reportDecryptFailure(FieldCipher::describe(FieldCipher::Failure::Utf8));
}

bool CryptoService::digestsEqual(const QByteArray &a, const QByteArray &b)
{
    // Lengths are compared openly; only the bytes are compared in constant time.
    if (a.size() != b.size())
        return false;
    // CRYPTO_memcmp ORs the XOR of every byte pair over all positions and
    // never leaves early, so the time does not depend on where they differ.
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
