/*
 * Wraps RAND_bytes for raw random bytes. IndexSource builds on it with a 64-byte pool, refilled
 * when used up, from which uniformIndex draws bytes and redraws those in the biased top range.
 */
#include "crypto/secure_random.h"

#include "common/app_error.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <climits>

namespace SecureRandom {

void fill(unsigned char *out, std::size_t length)
{
    if (length == 0)
        return;
    if (length > std::size_t(INT_MAX) || RAND_bytes(out, int(length)) != 1)
        throw AppError(KnownFailure::RandomUnavailable,
                       QStringLiteral("El generador de números aleatorios seguro no está disponible"));
}

IndexSource::~IndexSource()
{
    OPENSSL_cleanse(m_pool, sizeof m_pool);
}

unsigned char IndexSource::nextByte()
{
    // m_next starts at the pool size, so the first call fills the pool.
    if (m_next == sizeof m_pool) {
        fill(m_pool, sizeof m_pool);
        m_next = 0;
    }
    return m_pool[m_next++];
}

int IndexSource::uniformIndex(int bound)
{
    Q_ASSERT(bound >= 1 && bound <= 256);
    if (bound <= 1)
        return 0;
    // Largest multiple of bound that fits in a byte's 256 values; bytes at or
    // above it are drawn again.
    const int limit = 256 - (256 % bound);
    for (;;) {
        const int b = nextByte();
        if (b < limit)
            return b % bound;
    }
}

} // namespace SecureRandom
