#include "crypto/field_cipher.h"

#include "common/app_error.h"
#include "crypto/secure_memory.h"
#include "crypto/strict_base64.h"

#include <QStringDecoder>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace FieldCipher {
namespace {

constexpr qsizetype nonceTextLength = StrictBase64::encodedLength(NonceSize);
constexpr qsizetype tagTextLength = StrictBase64::encodedLength(TagSize);

// One AES-256-GCM context per thread, set up once. Loading a key costs more
// than decrypting a short field (key expansion and the GHASH tables), so the
// context keeps the key it last loaded and later calls with the same key only
// load the nonce. Both the context's key schedule and the copy of the key are
// secrets: every thread's cache is listed in one registry so that closing the
// vault can wipe them all at once, also on threads that stay idle (the
// database thread, the UI thread). Each cache has its own lock, only ever
// contended by such a wipe.
struct ThreadCipher
{
    std::mutex lock;
    EVP_CIPHER_CTX *ctx = nullptr;
    unsigned char *loadedKey = nullptr; // SecureMemory block, while a key is loaded
    ThreadCipher *previous = nullptr;   // registry links, under the registry lock
    ThreadCipher *next = nullptr;

    ThreadCipher();
    ~ThreadCipher();

    // Forgets the key: the context (with its key schedule) is freed, which
    // wipes it, and the copy goes back wiped. Call with `lock` held.
    void forgetKey()
    {
        EVP_CIPHER_CTX_free(ctx);
        ctx = nullptr;
        SecureMemory::release(loadedKey, VaultKey::Size);
        loadedKey = nullptr;
    }
};

struct Registry
{
    std::mutex lock;
    ThreadCipher *first = nullptr;
};

// Never destroyed: pool threads may end after static destructors ran.
Registry &registry()
{
    static Registry *instance = new Registry;
    return *instance;
}

ThreadCipher::ThreadCipher()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    next = r.first;
    if (next != nullptr)
        next->previous = this;
    r.first = this;
}

ThreadCipher::~ThreadCipher()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    (previous != nullptr ? previous->next : r.first) = next;
    if (next != nullptr)
        next->previous = previous;
    std::lock_guard<std::mutex> own(lock);
    forgetKey();
}

thread_local ThreadCipher t_cipher;

// Word-wise OR of XORs over all 32 bytes: no early exit, and cheaper than a
// byte loop on this per-field path.
bool sameKeyBytes(const unsigned char *a, const unsigned char *b)
{
    std::uint64_t diff = 0;
    for (int i = 0; i < VaultKey::Size; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        diff |= x ^ y;
    }
    return diff == 0;
}

// Readies this thread's context for one operation under key with nonce;
// nullptr on a library failure. Call with tc.lock held, and keep it until the
// context has done its work.
EVP_CIPHER_CTX *prepare(ThreadCipher &tc, const VaultKey &key, const unsigned char *nonce, bool encrypt)
{
    if (tc.ctx == nullptr) {
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        if (ctx == nullptr)
            return nullptr;
        if (EVP_CipherInit_ex2(ctx, EVP_aes_256_gcm(), nullptr, nullptr, 1, nullptr) != 1) {
            EVP_CIPHER_CTX_free(ctx);
            return nullptr;
        }
        tc.ctx = ctx;
    }
    if (tc.loadedKey != nullptr && sameKeyBytes(tc.loadedKey, key.data()))
        return EVP_CipherInit_ex2(tc.ctx, nullptr, nullptr, nonce, encrypt ? 1 : 0, nullptr) == 1 ? tc.ctx : nullptr;

    if (tc.loadedKey == nullptr)
        tc.loadedKey = SecureMemory::allocate(VaultKey::Size);
    if (EVP_CipherInit_ex2(tc.ctx, nullptr, key.data(), nonce, encrypt ? 1 : 0, nullptr) != 1) {
        tc.forgetKey();
        return nullptr;
    }
    std::memcpy(tc.loadedKey, key.data(), VaultKey::Size);
    return tc.ctx;
}

[[noreturn]] void libraryFailure()
{
    throw AppError(KnownFailure::EncryptFailed, QStringLiteral("Error de OpenSSL al cifrar"));
}

} // namespace

QString describe(Failure failure)
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::PartCount:
        return QStringLiteral("Exception: Formato de texto cifrado inválido");
    case Failure::Base64:
        return QStringLiteral("Exception: Base64 inválido en el texto cifrado");
    case Failure::PartLength:
        return QStringLiteral("Exception: Longitud de nonce o etiqueta inválida");
    case Failure::KeyLength:
        return QStringLiteral("Exception: Invalid key length");
    case Failure::Authentication:
        return QStringLiteral("Exception: Etiqueta de autenticación no válida");
    case Failure::Utf8:
        return QStringLiteral("Exception: UTF-8 inválido en el texto descifrado");
    case Failure::Library:
        return QStringLiteral("Exception: Error de OpenSSL al descifrar");
    }
    return QString();
}

QString seal(QByteArrayView plain, const VaultKey &key, const unsigned char *nonce)
{
    if (!key.isValid())
        throw AppError(KnownFailure::InvalidKeyLength, QStringLiteral("Invalid key length"));
    if (plain.size() > INT_MAX - 16)
        throw AppError(KnownFailure::TextTooLong, QStringLiteral("Texto demasiado largo para cifrar"));

    const int length = int(plain.size());
    PlainBuffer ciphertext(length);
    unsigned char tag[TagSize];
    int written = 0;
    int finalWritten = 0;
    ThreadCipher &tc = t_cipher;
    std::lock_guard<std::mutex> guard(tc.lock);
    EVP_CIPHER_CTX *ctx = prepare(tc, key, nonce, true);
    if (ctx == nullptr)
        libraryFailure();
    if (length > 0
        && EVP_EncryptUpdate(ctx, ciphertext.data(), &written,
                             reinterpret_cast<const unsigned char *>(plain.data()), length) != 1)
        libraryFailure();
    if (EVP_EncryptFinal_ex(ctx, ciphertext.data() + written, &finalWritten) != 1
        || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TagSize, tag) != 1)
        libraryFailure();

    QString text(nonceTextLength + 1 + StrictBase64::encodedLength(length) + 1 + tagTextLength,
                 Qt::Uninitialized);
    QChar *out = text.data();
    out = StrictBase64::encode(nonce, NonceSize, out);
    *out++ = QLatin1Char(':');
    out = StrictBase64::encode(ciphertext.data(), length, out);
    *out++ = QLatin1Char(':');
    StrictBase64::encode(tag, TagSize, out);
    return text;
}

Failure open(QStringView text, const VaultKey &key, PlainBuffer &plain)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0 || text.indexOf(QLatin1Char(':'), second + 1) >= 0)
        return Failure::PartCount;
    const QStringView nonceText = text.first(first);
    const QStringView cipherText = text.sliced(first + 1, second - first - 1);
    const QStringView tagText = text.sliced(second + 1);

    const qsizetype nonceLength = StrictBase64::decodedLength(nonceText);
    const qsizetype cipherLength = StrictBase64::decodedLength(cipherText);
    const qsizetype tagLength = StrictBase64::decodedLength(tagText);
    if (nonceLength < 0 || cipherLength < 0 || tagLength < 0)
        return Failure::Base64;
    if (cipherLength > INT_MAX - 16)
        return Failure::PartLength;

    unsigned char nonce[NonceSize];
    unsigned char tag[TagSize];
    plain.resize(cipherLength);
    if (nonceLength == NonceSize && tagLength == TagSize) {
        if (!StrictBase64::decode(nonceText, nonce) || !StrictBase64::decode(cipherText, plain.data())
            || !StrictBase64::decode(tagText, tag))
            return Failure::Base64;
    } else {
        // Still tell bad characters apart from well-formed parts of the
        // wrong size (a cut-off tag must never be checked as a short tag).
        QVarLengthArray<unsigned char, 64> scratch(std::max(nonceLength, tagLength));
        if (!StrictBase64::decode(nonceText, scratch.data()) || !StrictBase64::decode(tagText, scratch.data()))
            return Failure::Base64;
        return Failure::PartLength;
    }
    if (!key.isValid())
        return Failure::KeyLength;

    ThreadCipher &tc = t_cipher;
    std::lock_guard<std::mutex> guard(tc.lock);
    EVP_CIPHER_CTX *ctx = prepare(tc, key, nonce, false);
    if (ctx == nullptr)
        return Failure::Library;
    int written = 0;
    int finalWritten = 0;
    // Decrypt in place: the decoded ciphertext buffer becomes the plain text.
    if (cipherLength > 0
        && EVP_DecryptUpdate(ctx, plain.data(), &written, plain.data(), int(cipherLength)) != 1)
        return Failure::Library;
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TagSize, tag) != 1)
        return Failure::Library;
    if (EVP_DecryptFinal_ex(ctx, plain.data() + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return Failure::Authentication;
    }
    return Failure::None;
}

void wipeThreadCaches()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (ThreadCipher *tc = r.first; tc != nullptr; tc = tc->next) {
        std::lock_guard<std::mutex> own(tc->lock);
        tc->forgetKey();
    }
}

void forgetKey(const unsigned char *keyBytes)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (ThreadCipher *tc = r.first; tc != nullptr; tc = tc->next) {
        std::lock_guard<std::mutex> own(tc->lock);
        if (tc->loadedKey != nullptr && sameKeyBytes(tc->loadedKey, keyBytes))
            tc->forgetKey();
    }
}

bool decodeUtf8(const unsigned char *bytes, qsizetype length, QString &out)
{
    // Stateless: a sequence cut off at the end is an error, not kept for a
    // next chunk. ConvertInitialBom: U+FEFF at the start is text like any
    // other (the default would drop it and change the value).
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out = decoder.decode(QByteArrayView(bytes, length));
    return !decoder.hasError();
}

} // namespace FieldCipher
