/*
 * Hands out fixed-size slots from one anonymous mapping, advised out of core dumps and locked,
 * tracking them in a bitset under a mutex. When the mapping failed or every slot is taken, it
 * falls back to zero-filled heap arrays. release() wipes a block, then uses its address to decide
 * between clearing the slot bit and delete[].
 */
#include "crypto/secure_memory.h"

#include <openssl/crypto.h>
#include <sys/mman.h>

#include <bitset>
#include <cstdint>
#include <mutex>
#include <new>

namespace SecureMemory {
namespace {

constexpr std::size_t arenaSize = 8192; // two pages: far more than the keys alive at once
// 8192 / 64 gives 128 slots.
constexpr std::size_t slotCount = arenaSize / maxBlockSize;

struct Arena
{
    std::mutex mutex;
    unsigned char *base = nullptr;
    std::bitset<slotCount> used;

    Arena()
    {
        void *mapped = mmap(nullptr, arenaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        base = static_cast<unsigned char *>(mapped);
        // Both are advice here: a refusal leaves ordinary (still private) pages.
        (void)madvise(base, arenaSize, MADV_DONTDUMP);
        (void)mlock(base, arenaSize);
    }
};

// Never destroyed: blocks may be released by thread-exit code that runs
// after static destructors.
Arena &arena()
{
    static Arena *instance = new Arena;
    return *instance;
}

} // namespace

unsigned char *allocate(std::size_t size)
{
    // Each block takes one whole slot of maxBlockSize bytes whatever its size, so larger requests
    // cannot be served.
    if (size == 0 || size > maxBlockSize)
        throw std::bad_alloc();
    Arena &a = arena();
    if (a.base != nullptr) {
        std::lock_guard<std::mutex> lock(a.mutex);
        for (std::size_t i = 0; i < slotCount; ++i) {
            if (!a.used.test(i)) {
                a.used.set(i);
                return a.base + i * maxBlockSize;
            }
        }
    }
    // The heap fallback is also a full maxBlockSize, zero-initialised by the trailing ().
    return new unsigned char[maxBlockSize]();
}

void release(unsigned char *block, std::size_t size)
{
    if (block == nullptr)
        return;
    OPENSSL_cleanse(block, size);
    Arena &a = arena();
    if (isProtected(block)) {
        std::lock_guard<std::mutex> lock(a.mutex);
        // The slot index comes from the offset into the arena: a block at base + 192 is slot 3.
        a.used.reset(std::size_t(block - a.base) / maxBlockSize);
        return;
    }
    delete[] block;
}

bool isProtected(const unsigned char *block)
{
    const Arena &a = arena();
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const auto begin = reinterpret_cast<std::uintptr_t>(a.base);
    // Without a mapping, base is null and no block counts as protected, so release() sends every
    // block to delete[].
    return a.base != nullptr && at >= begin && at < begin + arenaSize;
}

} // namespace SecureMemory
