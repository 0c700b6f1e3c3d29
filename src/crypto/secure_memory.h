#pragma once

#include <cstddef>

// Small blocks for key material, carved from a few pages that are kept out
// of core dumps (MADV_DONTDUMP) and out of swap (mlock) where the system
// allows it. When the pages are full, or locking is refused (RLIMIT_MEMLOCK),
// blocks still come from them or, at worst, from the ordinary heap: callers
// never see a failure. Every block is wiped when it is released.
namespace SecureMemory {

constexpr std::size_t maxBlockSize = 64;

// A zeroed block of `size` bytes (at most maxBlockSize).
unsigned char *allocate(std::size_t size);
// Wipes the block and gives it back; null is ignored.
void release(unsigned char *block, std::size_t size);

// Whether `block` lies in the protected pages (tests).
bool isProtected(const unsigned char *block);

} // namespace SecureMemory
