// Vault cryptography figures: key derivation against a plain libargon2 call,
// single-field encryption and decryption, and decryption of a 10,000-entry
// vault (5 fields each) on one thread and over the global thread pool.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians. Threaded cases report real time; their CPU column is
// the whole process's CPU time (all threads), which stays meaningful when
// other work shares the cores.

#include "crypto/argon2id_kdf.h"
#include "crypto/crypto_service.h"

#include <QList>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <argon2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const QByteArray benchPassword = QByteArrayLiteral("correct horse battery staple");
const QByteArray benchSalt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

VaultKey benchKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    for (int i = 0; i < 32; ++i)
        bytes[i] = char(0x40 + i);
    return VaultKey::fromBytes(bytes);
}

// The expected key, from libargon2's one-call API, worked out once outside
// any timing: every derivation below must give exactly these bytes.
const QByteArray &referenceTag()
{
    static const QByteArray tag = [] {
        QByteArray out(32, Qt::Uninitialized);
        if (argon2id_hash_raw(10, 65536, 4, benchPassword.constData(), size_t(benchPassword.size()), benchSalt.constData(),
                              size_t(benchSalt.size()), out.data(), size_t(out.size()))
            != ARGON2_OK)
            out.clear();
        return out;
    }();
    return tag;
}

void checkTag(benchmark::State &state, const unsigned char *tag)
{
    if (referenceTag().size() != 32 || std::memcmp(tag, referenceTag().constData(), 32) != 0)
        state.SkipWithError("the derivation did not give the expected key");
}

// What a decrypted vault entry must read (see encryptedVault).
bool isEntry(const std::array<QString, 5> &fields, int i)
{
    const QString n = QString::number(i);
    return fields[0] == QStringLiteral("Example Site ") + n
        && fields[1] == QStringLiteral("user") + n + QStringLiteral("@example.com")
        && fields[4] == QStringLiteral("recovery codes in the safe, ") + n;
}

// Our derivation: huge-page arena, lanes spread over state.range(0) threads.
void BM_DeriveHugePages(benchmark::State &state)
{
    Argon2idKdf::Parameters parameters = Argon2idKdf::vaultParameters();
    parameters.threads = std::uint32_t(state.range(0));
    QByteArray tag;
    for (auto _ : state) {
        tag = Argon2idKdf::derive(benchPassword, benchSalt, {}, {}, parameters);
        benchmark::DoNotOptimize(tag.data());
    }
    checkTag(state, reinterpret_cast<const unsigned char *>(tag.constData()));
}
BENCHMARK(BM_DeriveHugePages)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// The production entry point (UTF-8 conversion, key object, wiping).
void BM_DeriveKeyNow(benchmark::State &state)
{
    const QString password = QString::fromUtf8(benchPassword);
    VaultKey key;
    for (auto _ : state) {
        key = CryptoService::deriveKeyNow(password, benchSalt);
        benchmark::DoNotOptimize(key.data());
    }
    checkTag(state, key.data());
}
BENCHMARK(BM_DeriveKeyNow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// Plain libargon2, memory from malloc: argon2id_hash_raw runs one thread per lane.
void BM_Argon2idHashRawBare(benchmark::State &state)
{
    std::array<unsigned char, 32> tag{};
    for (auto _ : state) {
        const int rc = argon2id_hash_raw(10, 65536, 4, benchPassword.constData(), size_t(benchPassword.size()),
                                         benchSalt.constData(), size_t(benchSalt.size()), tag.data(), tag.size());
        if (rc != ARGON2_OK)
            state.SkipWithError(argon2_error_message(rc));
        benchmark::DoNotOptimize(tag.data());
    }
    checkTag(state, tag.data());
}
BENCHMARK(BM_Argon2idHashRawBare)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// Plain libargon2 with 2 threads and its own malloc: isolates the arena's share.
void BM_Argon2idCtxMalloc2Threads(benchmark::State &state)
{
    std::array<unsigned char, 32> tag{};
    QByteArray password = benchPassword;
    QByteArray salt = benchSalt;
    for (auto _ : state) {
        argon2_context context{};
        context.out = tag.data();
        context.outlen = tag.size();
        context.pwd = reinterpret_cast<uint8_t *>(password.data());
        context.pwdlen = uint32_t(password.size());
        context.salt = reinterpret_cast<uint8_t *>(salt.data());
        context.saltlen = uint32_t(salt.size());
        context.t_cost = 10;
        context.m_cost = 65536;
        context.lanes = 4;
        context.threads = 2;
        context.version = ARGON2_VERSION_13;
        const int rc = argon2_ctx(&context, Argon2_id);
        if (rc != ARGON2_OK)
            state.SkipWithError(argon2_error_message(rc));
        benchmark::DoNotOptimize(tag.data());
    }
    checkTag(state, tag.data());
}
BENCHMARK(BM_Argon2idCtxMalloc2Threads)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

void BM_EncryptShortField(benchmark::State &state)
{
    const VaultKey key = benchKey();
    const QString plain = QStringLiteral("user1234@example.com");
    QString text;
    for (auto _ : state) {
        text = CryptoService::encryptNow(plain, key);
        benchmark::DoNotOptimize(text.data());
    }
    if (CryptoService::decryptNow(text, key) != plain)
        state.SkipWithError("the encrypted field does not decrypt to its text");
}
BENCHMARK(BM_EncryptShortField);

void BM_DecryptShortField(benchmark::State &state)
{
    const VaultKey key = benchKey();
    const QString text = CryptoService::encryptNow(QStringLiteral("user1234@example.com"), key);
    QString plain;
    for (auto _ : state) {
        plain = CryptoService::decryptNow(text, key);
        benchmark::DoNotOptimize(plain.data());
    }
    if (plain != QStringLiteral("user1234@example.com"))
        state.SkipWithError("the field did not decrypt to its text");
}
BENCHMARK(BM_DecryptShortField);

struct Entry
{
    std::array<QString, 5> fields; // site, user name, password, URL, notes
};

const QList<Entry> &encryptedVault()
{
    static const QList<Entry> vault = [] {
        const VaultKey key = benchKey();
        QList<Entry> entries;
        entries.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            const QString n = QString::number(i);
            Entry e;
            e.fields[0] = CryptoService::encryptNow(QStringLiteral("Example Site ") + n, key);
            e.fields[1] = CryptoService::encryptNow(QStringLiteral("user") + n + QStringLiteral("@example.com"), key);
            e.fields[2] = CryptoService::encryptNow(QStringLiteral("qwerty-asdfgh-aB3$c") + n.right(1), key);
            e.fields[3] = CryptoService::encryptNow(QStringLiteral("https://site") + n + QStringLiteral(".example/login"), key);
            e.fields[4] = CryptoService::encryptNow(QStringLiteral("recovery codes in the safe, ") + n, key);
            entries.append(std::move(e));
        }
        return entries;
    }();
    return vault;
}

Entry decryptEntry(const Entry &encrypted, const VaultKey &key)
{
    Entry plain;
    for (int f = 0; f < 5; ++f)
        plain.fields[f] = CryptoService::decryptNow(encrypted.fields[f], key);
    return plain;
}

// Checked once per benchmark, in its first iteration with the clock
// stopped: every entry decrypted to what was encrypted.
bool checkVault(benchmark::State &state, const QList<Entry> &plain)
{
    state.PauseTiming();
    bool ok = plain.size() == encryptedVault().size();
    for (qsizetype i = 0; ok && i < plain.size(); ++i)
        ok = isEntry(plain[i].fields, int(i));
    if (!ok)
        state.SkipWithError("the vault did not decrypt to its entries");
    state.ResumeTiming();
    return true;
}

void BM_DecryptVaultOneThread(benchmark::State &state)
{
    const VaultKey key = benchKey();
    const QList<Entry> &vault = encryptedVault();
    bool checked = false;
    for (auto _ : state) {
        QList<Entry> plain;
        plain.reserve(vault.size());
        for (const Entry &e : vault)
            plain.append(decryptEntry(e, key));
        benchmark::DoNotOptimize(plain.data());
        checked = checked || checkVault(state, plain);
    }
    state.SetItemsProcessed(state.iterations() * vault.size() * 5);
}
BENCHMARK(BM_DecryptVaultOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The obvious form: one mapped call per entry, results collected by
// QtConcurrent (its result store copies every entry once more).
void BM_DecryptVaultPoolMapped(benchmark::State &state)
{
    const VaultKey key = benchKey();
    const QList<Entry> &vault = encryptedVault();
    bool checked = false;
    auto decryptOne = [key](const Entry &e) { return decryptEntry(e, key); };
    for (auto _ : state) {
        QList<Entry> plain = QtConcurrent::blockingMapped<QList<Entry>>(vault, decryptOne);
        benchmark::DoNotOptimize(plain.data());
        checked = checked || checkVault(state, plain);
    }
    state.SetItemsProcessed(state.iterations() * vault.size() * 5);
    state.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
}
BENCHMARK(BM_DecryptVaultPoolMapped)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Blocks of entries decrypted in place into a list sized up front: no result
// store, no second copy.
void BM_DecryptVaultPoolBlocks(benchmark::State &state)
{
    const VaultKey key = benchKey();
    const QList<Entry> &vault = encryptedVault();
    bool checked = false;
    constexpr qsizetype blockSize = 250;
    QList<qsizetype> blockStarts;
    for (qsizetype start = 0; start < vault.size(); start += blockSize)
        blockStarts.append(start);
    for (auto _ : state) {
        QList<Entry> plain(vault.size());
        Entry *out = plain.data(); // detached once, before the threads write
        QtConcurrent::blockingMap(blockStarts, [&vault, &key, out](qsizetype start) {
            const qsizetype end = std::min(start + blockSize, vault.size());
            for (qsizetype i = start; i < end; ++i)
                out[i] = decryptEntry(vault[i], key);
        });
        benchmark::DoNotOptimize(plain.data());
        checked = checked || checkVault(state, plain);
    }
    state.SetItemsProcessed(state.iterations() * vault.size() * 5);
    state.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
}
BENCHMARK(BM_DecryptVaultPoolBlocks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
