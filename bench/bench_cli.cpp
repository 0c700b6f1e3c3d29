// The command-line program's `show` on a vault of 10,000 entries: the wall
// time of the whole process (start, derivation, reading and decrypting every
// entry to find the one named, printing it), and beside it the bare Argon2id
// derivation, the floor any unlock stands on. Runs in a temporary HOME/XDG
// tree; never touches a real vault.

#include "crypto/crypto_service.h"
#include "storage/database_helper.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include "bench_entries.h"
#include "bench_environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QString masterPassword = QStringLiteral("bench master password 🔐");
constexpr int entryCount = 10000;
QByteArray g_salt;

// A vault of entryCount entries, the key derived from masterPassword.
void prepareVault()
{
    static bool prepared = false;
    if (prepared)
        return;
    DatabaseHelper &db = DatabaseHelper::instance();
    SettingsStore &settings = SettingsStore::instance();
    g_salt = CryptoService::generateSalt();
    const VaultKey key = CryptoService::deriveKeyNow(masterPassword, g_salt);
    QCoro::waitFor(settings.setString(QString::fromLatin1(SettingsKeys::masterSalt),
                                      QString::fromLatin1(g_salt.toBase64())));
    QCoro::waitFor(settings.setString(QString::fromLatin1(SettingsKeys::masterHash),
                                      QString::fromLatin1(CryptoService::hashKeyNow(key).toBase64())));
    QCoro::waitFor(settings.setBool(QString::fromLatin1(SettingsKeys::isSetupComplete), true));
    QCoro::waitFor(db.database());
    std::vector<QCoro::Task<qint64>> inserts;
    inserts.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        inserts.push_back(db.addPassword(benchEntry(i), key));
    }
    for (auto &insert : inserts)
        QCoro::waitFor(std::move(insert));
    // The program opens the file itself; this process lets go of it.
    QCoro::waitFor(db.closeDatabase());
    prepared = true;
}

// One `show` of the last entry's password, as a script runs it.
QByteArray showLastPassword(int *exitCode)
{
    QProcess process;
    process.start(QStringLiteral(QUARNEL_CLI_PATH),
                  {QStringLiteral("show"), benchEntry(entryCount - 1).value(QStringLiteral("site")).toString(),
                   QStringLiteral("--field"), QStringLiteral("password"), QStringLiteral("--password-stdin")});
    process.write(masterPassword.toUtf8() + '\n');
    process.closeWriteChannel();
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

void BM_CliShow(benchmark::State &state)
{
    prepareVault();
    // Once, untimed: the program found and printed the entry asked for.
    int exitCode = -1;
    const QByteArray expected = benchEntry(entryCount - 1).value(QStringLiteral("password")).toString().toUtf8() + '\n';
    if (showLastPassword(&exitCode) != expected || exitCode != 0) {
        state.SkipWithError("show did not print the entry's password");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray out = showLastPassword(&exitCode);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["entries"] = entryCount;
}

void BM_Derivation(benchmark::State &state)
{
    prepareVault();
    for (auto _ : state) {
        const VaultKey key = CryptoService::deriveKeyNow(masterPassword, g_salt);
        benchmark::DoNotOptimize(key.data());
    }
}

BENCHMARK(BM_CliShow)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Derivation)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    if (!useThrowAwayHome(root))
        return 1;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
