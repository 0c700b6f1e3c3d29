#include "crypto/vault_key.h"

#include "common/app_error.h"
#include "crypto/field_cipher.h"
#include "crypto/secure_memory.h"

#include <openssl/crypto.h>

#include <cstring>

// The bytes live in one protected block shared by every copy (see
// SecureMemory); the destructor runs once, when the last copy goes, and the
// block is wiped as it is given back.
struct VaultKey::Buffer
{
    unsigned char *bytes = SecureMemory::allocate(Size);

    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer()
    {
        FieldCipher::forgetKey(bytes);
        SecureMemory::release(bytes, Size);
    }
};

VaultKey VaultKey::fromBytes(const QByteArray &bytes)
{
    return fromRaw(reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
}

VaultKey VaultKey::fromRaw(const unsigned char *bytes, int length)
{
    if (bytes == nullptr || length != Size)
        throw AppError(KnownFailure::InvalidKeyLength, QStringLiteral("Invalid key length"));
    auto buffer = std::make_shared<Buffer>();
    std::memcpy(buffer->bytes, bytes, Size);
    VaultKey key;
    key.m_bytes = std::move(buffer);
    return key;
}

const unsigned char *VaultKey::data() const
{
    return m_bytes ? m_bytes->bytes : nullptr;
}

bool VaultKey::operator==(const VaultKey &other) const
{
    if (!m_bytes || !other.m_bytes)
        return !m_bytes && !other.m_bytes;
    // Every byte is examined whatever the outcome.
    return CRYPTO_memcmp(m_bytes->bytes, other.m_bytes->bytes, Size) == 0;
}
