#include "crypto/argon2id_kdf.h"

#include "common/app_error.h"

#include <QThread>

#include <argon2.h>
#include <openssl/crypto.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace Argon2idKdf {
namespace {

constexpr std::size_t hugePageSize = std::size_t(2) << 20;

std::atomic<std::size_t> g_mappedBytes{0};

// libargon2's allocation callbacks carry no user pointer. Both run on the
// thread that called argon2_ctx (before the lane threads start and after
// they end), so a thread-local record ties a mapping to its derivation.
struct Arena
{
    void *base = nullptr;    // what mmap returned
    std::size_t mapped = 0;  // its length
    uint8_t *memory = nullptr;
    std::size_t size = 0;    // what libargon2 asked for
};
thread_local Arena t_arena;

void unmapArena(Arena &arena)
{
    if (arena.base != nullptr) {
        munmap(arena.base, arena.mapped);
        g_mappedBytes.fetch_sub(arena.mapped, std::memory_order_relaxed);
    }
    arena = Arena{};
}

int allocateArena(uint8_t **memory, size_t bytes)
{
    *memory = nullptr;
    if (t_arena.base != nullptr)
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    // Over-allocate by one huge page so an aligned start can be cut out.
    const std::size_t rounded = (bytes + hugePageSize - 1) & ~(hugePageSize - 1);
    const std::size_t length = rounded + hugePageSize;
    void *base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    g_mappedBytes.fetch_add(length, std::memory_order_relaxed);
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (start + hugePageSize - 1) & ~std::uintptr_t(hugePageSize - 1);
    // A kernel without transparent huge pages refuses the advice; the
    // derivation then simply runs on normal pages.
    (void)madvise(reinterpret_cast<void *>(aligned), rounded, MADV_HUGEPAGE);
    t_arena = Arena{base, length, reinterpret_cast<uint8_t *>(aligned), bytes};
    *memory = t_arena.memory;
    return ARGON2_OK;
}

// libargon2 wipes the blocks itself before calling this.
void freeArena(uint8_t *memory, size_t)
{
    if (memory != nullptr && memory == t_arena.memory)
        unmapArena(t_arena);
}

// Cleans up after argon2_ctx whatever its outcome: some of libargon2's error
// paths (a lane thread that cannot start) return without freeing the blocks.
struct ArenaGuard
{
    ~ArenaGuard()
    {
        if (t_arena.memory != nullptr) {
            OPENSSL_cleanse(t_arena.memory, t_arena.size);
            unmapArena(t_arena);
        }
    }
};

uint8_t *bytesOf(QByteArrayView v)
{
    // libargon2 takes non-const pointers but only writes them when asked to
    // clear inputs, which we never ask. A null pointer is only valid with
    // length 0, and libargon2 checks exactly that pairing.
    return v.isEmpty() ? nullptr : reinterpret_cast<uint8_t *>(const_cast<char *>(v.data()));
}

} // namespace

Parameters vaultParameters()
{
    constexpr std::uint32_t lanes = 4;
    const int cores = std::max(1, QThread::idealThreadCount());
    return Parameters{lanes, 65536, 10, 32, std::min<std::uint32_t>(lanes, std::uint32_t(cores))};
}

QByteArray derive(QByteArrayView password, QByteArrayView salt, QByteArrayView secret,
                  QByteArrayView associatedData, const Parameters &parameters)
{
    constexpr qsizetype maxInput = qsizetype(UINT32_MAX);
    if (password.size() > maxInput || salt.size() > maxInput || secret.size() > maxInput
        || associatedData.size() > maxInput)
        throw AppError(QStringLiteral("Argon2id: ") + QString::fromUtf8(argon2_error_message(ARGON2_PWD_TOO_LONG)));

    QByteArray tag(qsizetype(parameters.tagLength), Qt::Uninitialized);

    argon2_context context{};
    context.out = reinterpret_cast<uint8_t *>(tag.data());
    context.outlen = parameters.tagLength;
    context.pwd = bytesOf(password);
    context.pwdlen = uint32_t(password.size());
    context.salt = bytesOf(salt);
    context.saltlen = uint32_t(salt.size());
    context.secret = bytesOf(secret);
    context.secretlen = uint32_t(secret.size());
    context.ad = bytesOf(associatedData);
    context.adlen = uint32_t(associatedData.size());
    context.t_cost = parameters.passes;
    context.m_cost = parameters.memoryKiB;
    context.lanes = parameters.lanes;
    context.threads = parameters.threads;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = allocateArena;
    context.free_cbk = freeArena;
    context.flags = ARGON2_DEFAULT_FLAGS;

    int rc;
    {
        ArenaGuard guard;
        rc = argon2_ctx(&context, Argon2_id);
    }
    if (rc != ARGON2_OK) {
        OPENSSL_cleanse(tag.data(), size_t(tag.size()));
        throw AppError(QStringLiteral("Argon2id: ") + QString::fromUtf8(argon2_error_message(rc)));
    }
    return tag;
}

std::size_t mappedBytes()
{
    return g_mappedBytes.load(std::memory_order_relaxed);
}

} // namespace Argon2idKdf
