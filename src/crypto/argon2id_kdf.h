#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

// Argon2id (version 0x13) on libargon2, with its working memory taken from a
// 2 MiB-aligned anonymous mapping advised for transparent huge pages: the
// page faults of a fresh 4 KiB-page allocation of 64 MiB cost more than a
// fifth of the whole derivation. The mapping is released when the call ends,
// successful or not.
namespace Argon2idKdf {

struct Parameters
{
    std::uint32_t lanes;
    std::uint32_t memoryKiB;
    std::uint32_t passes;
    std::uint32_t tagLength;
    std::uint32_t threads; // worker threads sharing the lanes
};

// The vault's parameters, with as many threads as there are cores, at most
// one per lane (more threads than cores only adds switching).
Parameters vaultParameters();

// Throws AppError with libargon2's message when the library fails.
QByteArray derive(QByteArrayView password, QByteArrayView salt, QByteArrayView secret,
                  QByteArrayView associatedData, const Parameters &parameters);

// Bytes of working memory currently mapped by derivations (tests check that
// nothing is left behind).
std::size_t mappedBytes();

} // namespace Argon2idKdf
