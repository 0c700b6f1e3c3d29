#pragma once

#include <QByteArray>
#include <QMetaType>
#include <memory>

// The 32-byte vault key. Immutable; copies share one buffer, which is
// cleansed (OPENSSL_cleanse) when the last copy goes. It has no printing,
// streaming or serialising operation on purpose: the key is never written
// anywhere. A default-constructed key is empty (isValid() == false).
class VaultKey
{
public:
    static constexpr int Size = 32;

    VaultKey() = default;
    // Throws AppError("Invalid key length") unless bytes has exactly 32 bytes.
    static VaultKey fromBytes(const QByteArray &bytes);
    static VaultKey fromRaw(const unsigned char *bytes, int length);

    bool isValid() const { return bool(m_bytes); }
    const unsigned char *data() const;
    int size() const { return m_bytes ? Size : 0; }

    // Constant-time comparison (used by tests and key checks).
    bool operator==(const VaultKey &other) const;

private:
    struct Buffer;
    std::shared_ptr<const Buffer> m_bytes;
};

Q_DECLARE_METATYPE(VaultKey)
