#pragma once

// Searches every readable mapping of a process (this one, or another of the
// same user's that this process may trace) for secret byte strings,
// without ever holding a secret in the clear itself: each needle is kept
// XOR-masked and compared byte by byte, and the scratch buffer that receives
// the memory lies outside the scanned range and is wiped afterwards.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace MemoryScan {

constexpr unsigned char mask = 0xA5;

// One secret, masked. `label` names it in failure messages.
struct Needle
{
    QString label;
    QByteArray masked;

    static Needle of(const QString &label, const unsigned char *bytes, qsizetype length)
    {
        Needle needle{label, QByteArray(length, Qt::Uninitialized)};
        for (qsizetype i = 0; i < length; ++i)
            needle.masked[i] = char(bytes[i] ^ mask);
        return needle;
    }
};

struct Hit
{
    QString label;
    QString mapping; // the line of /proc/self/maps it was found in
    quintptr address = 0;
};

namespace Detail {

inline bool matchesAt(const unsigned char *data, const QByteArray &masked)
{
    for (qsizetype j = 0; j < masked.size(); ++j) {
        if ((data[j] ^ mask) != static_cast<unsigned char>(masked[j]))
            return false;
    }
    return true;
}

} // namespace Detail

// Every hit of every needle in the readable mappings of process `pid`
// (0: this process).
inline QList<Hit> scan(const QList<Needle> &needles, qint64 pid = 0)
{
    const QString proc = QStringLiteral("/proc/") + (pid ? QString::number(pid) : QStringLiteral("self"));
    QList<Hit> hits;
    qsizetype longest = 1;
    for (const Needle &needle : needles)
        longest = std::max(longest, needle.masked.size());
    constexpr std::size_t chunk = std::size_t(1) << 20;
    const std::size_t scratchSize = chunk + std::size_t(longest);
    auto *scratch = static_cast<unsigned char *>(
        mmap(nullptr, scratchSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (scratch == MAP_FAILED)
        return {{QStringLiteral("(scan failed: no scratch buffer)"), QString()}};
    const auto scratchBegin = reinterpret_cast<quintptr>(scratch);
    const quintptr scratchEnd = scratchBegin + scratchSize;

    QFile maps(proc + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        munmap(scratch, scratchSize);
        return {{QStringLiteral("(scan failed: no maps)"), QString()}};
    }
    const QList<QByteArray> lines = maps.readAll().split('\n');
    const int mem = ::open(QFile::encodeName(proc + QStringLiteral("/mem")).constData(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) {
        munmap(scratch, scratchSize);
        return {{QStringLiteral("(scan failed: no mem)"), QString()}};
    }
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || fields.at(1).size() < 1 || fields.at(1).at(0) != 'r')
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        if (range.size() != 2)
            continue;
        bool ok1 = false, ok2 = false;
        const quintptr begin = range.at(0).toULongLong(&ok1, 16);
        const quintptr end = range.at(1).toULongLong(&ok2, 16);
        if (!ok1 || !ok2 || end <= begin)
            continue;
        if (pid == 0 && begin < scratchEnd && end > scratchBegin)
            continue; // our own scratch buffer
        // Overlapping reads, so a needle across a chunk border is still seen.
        for (quintptr at = begin; at < end; at += chunk) {
            const std::size_t want = std::size_t(std::min<quintptr>(end - at, chunk + quintptr(longest - 1)));
            const ssize_t got = pread(mem, scratch, want, off_t(at));
            if (got <= 0)
                break; // [vvar] and the like cannot be read
            for (const Needle &needle : needles) {
                const qsizetype n = needle.masked.size();
                if (n == 0 || got < n)
                    continue;
                const auto first = static_cast<unsigned char>(needle.masked[0] ^ mask);
                for (ssize_t i = 0; i + n <= got && i < ssize_t(chunk); ++i) {
                    if (scratch[i] == first && Detail::matchesAt(scratch + i, needle.masked))
                        hits.append({needle.label, QString::fromLatin1(line), at + quintptr(i)});
                }
            }
        }
    }
    ::close(mem);
    explicit_bzero(scratch, scratchSize);
    munmap(scratch, scratchSize);
    return hits;
}

} // namespace MemoryScan
