#pragma once

#include <cstddef>
#include <cstdint>

// The process's cryptographically secure random source (OpenSSL's DRBG).
// Every function throws AppError if the source cannot deliver; callers never
// continue with bytes that are not random.
namespace SecureRandom {

void fill(unsigned char *out, std::size_t length);

// Uniform integers in [0, bound) drawn one byte at a time with rejection
// sampling, so that no value is favoured (plain "byte % bound" would be
// biased whenever 256 is not a multiple of bound). Random bytes are fetched
// in blocks and the block is wiped when the source goes away. Not shared
// between threads: make one per call site.
class IndexSource
{
public:
    IndexSource() = default;
    ~IndexSource();
    IndexSource(const IndexSource &) = delete;
    IndexSource &operator=(const IndexSource &) = delete;

    // bound in [1, 256].
    int uniformIndex(int bound);

private:
    unsigned char nextByte();

    unsigned char m_pool[64];
    std::size_t m_next = sizeof m_pool; // empty until first use
};

} // namespace SecureRandom
