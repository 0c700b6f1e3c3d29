// Vault database figures: 10,000 single-row inserts through DatabaseHelper,
// listing 10,000 rows, merging 10,000 incoming passwords, and the same
// 10,000 inserts under each candidate journal mode / sync level.
// Runs in a temporary data directory; never touches a real vault.

#include "common/app_error.h"
#include "crypto/crypto_service.h"
#include "crypto/vault_key.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"

#include "bench_entries.h"
#include "bench_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QCoroTask>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>

namespace {

// Every benchmark here writes or expects this many rows, and checkStoredRows compares the row
// count against it.
constexpr int rowCount = 10'000;

// Carries an exception caught inside a coroutine out to the caller; a null error means the task
// finished normally.
struct Failure
{
    std::exception_ptr error;
};

// Awaits the task and writes its value through out, turning any exception into a Failure, so the
// returned task itself always completes normally.
template<typename T>
QCoro::Task<Failure> settle(QCoro::Task<T> task, T *out)
{
    Failure failure;
    try {
        *out = co_await task;
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

QCoro::Task<Failure> settleVoid(QCoro::Task<void> task)
{
    Failure failure;
    try {
        co_await task;
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

// QCoro::waitFor never returns for a task that throws; settle it first.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    // T must be default-constructible: settle overwrites this value only when the task succeeds,
    // and on failure the caught exception is rethrown here on the calling thread instead.
    T value{};
    auto settling = settle(std::move(task), &value);
    if (const Failure f = QCoro::waitFor(settling); f.error)
        std::rethrow_exception(f.error);
    return value;
}

// The same as the template above, for tasks that yield nothing.
void await(QCoro::Task<void> &&task)
{
    auto settling = settleVoid(std::move(task));
    if (const Failure f = QCoro::waitFor(settling); f.error)
        std::rethrow_exception(f.error);
}

DatabaseHelper &db()
{
    return DatabaseHelper::instance();
}

// A random key made once per process; every encryption and decryption in this process uses it, so
// texts encrypted by one benchmark still decrypt in another.
const VaultKey &benchKey()
{
    // Fills VaultKey::Size / 4 32-bit words straight into the byte buffer.
    static const VaultKey key = [] {
        QByteArray bytes(VaultKey::Size, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), VaultKey::Size / 4);
        return VaultKey::fromBytes(bytes);
    }();
    return key;
}

// Incoming records as another device sends them: encrypted texts, uuids,
// times, one of 20 categories.
QList<QVariantMap> incomingPasswords(const QString &updatedAt)
{
    // Built on the first call only, so every later call reuses the same uuids; that is what makes
    // a second batch refer to the rows the first batch created. One ciphertext is encrypted once
    // and shared by all five text fields of every record.
    static QList<QVariantMap> base;
    if (base.isEmpty()) {
        const QString encrypted = CryptoService::encryptNow(QStringLiteral("site-0.example.org"), benchKey());
        for (int i = 0; i < rowCount; ++i) {
            // category_uuid cycles through category-0 to category-19 (row 9999 gets category-19),
            // matching the uuids incomingCategories makes.
            base.append(QVariantMap{
                {QStringLiteral("id"), i + 1},
                {QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                {QStringLiteral("site"), encrypted},
                {QStringLiteral("username"), encrypted},
                {QStringLiteral("password"), encrypted},
                {QStringLiteral("notes"), encrypted},
                {QStringLiteral("url"), encrypted},
                {QStringLiteral("is_deleted"), false},
                {QStringLiteral("created_at"), QStringLiteral("2024-01-01T00:00:00.000Z")},
                {QStringLiteral("category_uuid"), QStringLiteral("category-%1").arg(i % 20)},
            });
        }
    }
    // The cached base never holds updated_at; each call copies it and stamps its own time, so the
    // older and newer batches differ only in that field.
    QList<QVariantMap> records = base;
    for (QVariantMap &r : records)
        r.insert(QStringLiteral("updated_at"), updatedAt);
    return records;
}

QList<QVariantMap> incomingCategories()
{
    QList<QVariantMap> categories;
    for (int i = 0; i < 20; ++i)
        categories.append(QVariantMap{{QStringLiteral("uuid"), QStringLiteral("category-%1").arg(i)},
                                      {QStringLiteral("name"), QStringLiteral("n")},
                                      {QStringLiteral("created_at"), QStringLiteral("2024-01-01T00:00:00.000Z")},
                                      {QStringLiteral("updated_at"), QStringLiteral("2024-01-01T00:00:00.000Z")}});
    return categories;
}

// Each timed run starts from a deleted file, so earlier iterations or benchmarks leave no rows
// behind.
void freshDatabase()
{
    await(db().closeAndDeleteDatabase());
    await(db().database());
}

// Once per benchmark, outside the timing: the vault holds every row the
// timed work was to write, and they read back as written.
void checkStoredRows(benchmark::State &state, const QString &updatedAt = QString())
{
    const QList<PasswordRecord> rows = await(db().getAllPasswords());
    bool ok = rows.size() == rowCount;
    if (ok && updatedAt.isEmpty()) {
        const PasswordRecord &last = rows.last();
        ok = CryptoService::decryptNow(last.value(QStringLiteral("username")).toString(), benchKey())
            == QStringLiteral("user%1@example.org").arg(rowCount - 1);
    }
    for (qsizetype i = 0; ok && !updatedAt.isEmpty() && i < rows.size(); ++i)
        ok = rows[i].value(QStringLiteral("updated_at")).toString() == updatedAt
            && !rows[i].value(QStringLiteral("category_id")).isNull();
    if (!ok)
        state.SkipWithError("the vault does not hold the rows the timed work wrote");
}

// As a screen does it: one coroutine awaiting each insert before the next.
QCoro::Task<void> addOneByOne(const QList<PasswordRecord> *entries)
{
    // entries must outlive the coroutine; the callers keep it alive by blocking in await until the
    // coroutine is done.
    for (const PasswordRecord &e : *entries) {
        auto adding = db().addPassword(e, benchKey());
        benchmark::DoNotOptimize(co_await adding);
    }
}

// All calls started at once (as an import could), then awaited in order.
QCoro::Task<void> addAllThenAwait(const QList<PasswordRecord> *entries)
{
    // All 10,000 tasks are created before the first co_await, then their results are consumed in
    // creation order.
    std::vector<QCoro::Task<qint64>> tasks;
    tasks.reserve(entries->size());
    for (const PasswordRecord &e : *entries)
        tasks.push_back(db().addPassword(e, benchKey()));
    for (auto &t : tasks)
        benchmark::DoNotOptimize(co_await t);
}

QList<PasswordRecord> plainEntries()
{
    QList<PasswordRecord> entries;
    for (int i = 0; i < rowCount; ++i)
        entries.append(benchEntry(i));
    return entries;
}

// addPassword x 10,000: each its own statement, so its own transaction.
void BM_AddPassword_Sequential(benchmark::State &state)
{
    // Built before the loop so that making the records is never timed.
    const QList<PasswordRecord> entries = plainEntries();
    for (auto _ : state) {
        // The delete and reopen are left out of the timing; only the inserts count.
        state.PauseTiming();
        freshDatabase();
        state.ResumeTiming();
        await(addOneByOne(&entries));
    }
    // Runs after the loop, so with Iterations(1) it checks the single timed run.
    checkStoredRows(state);
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_AddPassword_Pipelined(benchmark::State &state)
{
    const QList<PasswordRecord> entries = plainEntries();
    for (auto _ : state) {
        state.PauseTiming();
        freshDatabase();
        state.ResumeTiming();
        await(addAllThenAwait(&entries));
    }
    checkStoredRows(state);
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_GetAllPasswords(benchmark::State &state)
{
    // Seeded once through the merge path with no categories; the loop only reads, so every
    // iteration sees the same 10,000 rows.
    freshDatabase();
    await(db().applyServerChanges({}, incomingPasswords(QStringLiteral("2024-01-01T00:00:00.000Z"))));
    for (auto _ : state) {
        const QList<PasswordRecord> rows = await(db().getAllPasswords());
        if (rows.size() != rowCount)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// 10,000 incoming passwords (plus 20 categories they refer to).
void BM_ApplyServerChanges(benchmark::State &state)
{
    // full=0 merges the newer batch into an empty vault; full=1 first merges the older batch,
    // whose uuids the newer batch repeats.
    const bool full = state.range(0) == 1;
    const QList<QVariantMap> older = incomingPasswords(QStringLiteral("2024-01-01T00:00:00.000Z"));
    const QList<QVariantMap> newer = incomingPasswords(QStringLiteral("2024-06-01T12:00:00.123456Z"));
    const QList<QVariantMap> categories = incomingCategories();
    for (auto _ : state) {
        state.PauseTiming();
        freshDatabase();
        if (full)
            await(db().applyServerChanges(categories, older)); // every incoming record is then an update
        state.ResumeTiming();
        await(db().applyServerChanges(categories, newer));
    }
    // Both cases must end with every row carrying the newer stamp.
    checkStoredRows(state, QStringLiteral("2024-06-01T12:00:00.123456Z"));
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// The journal candidates, measured on a plain connection on this thread so
// that only the journal's cost differs: 10,000 single-statement inserts.
void BM_RawInsert_JournalMode(benchmark::State &state)
{
    // Indexed by the mode argument from DenseRange(0, 3); for example mode 2 picks WAL with
    // synchronous FULL and is labelled "WAL/FULL".
    static const char *const modes[][2] = {
        {"DELETE", "FULL"}, {"DELETE", "NORMAL"}, {"WAL", "FULL"}, {"WAL", "NORMAL"}};
    const char *journal = modes[state.range(0)][0];
    const char *sync = modes[state.range(0)][1];
    state.SetLabel(std::string(journal) + "/" + sync);
    // Encrypted once outside the loop so that only SQLite's work is timed.
    const QString encrypted = CryptoService::encryptNow(QStringLiteral("site-0.example.org"), benchKey());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.db"));
    for (auto _ : state) {
        state.PauseTiming();
        // The database and its WAL and shared-memory side files are removed so that no earlier
        // iteration's rows or journal survive.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        {
            // Opened inside this block so that the connection and its queries are destroyed before
            // removeDatabase below, which Qt expects when a connection is removed.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal"));
            raw.setDatabaseName(path);
            raw.open();
            QSqlQuery setup(raw);
            setup.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(journal)));
            setup.exec(QStringLiteral("PRAGMA synchronous = %1").arg(QLatin1String(sync)));
            setup.exec(DatabaseSchema::createCategoriesSql);
            setup.exec(DatabaseSchema::createPasswordsSql);
            QSqlQuery insert(raw);
            // Prepared once and rebound per row; with no explicit transaction each exec commits by
            // itself, so the sync level is paid once per row.
            insert.prepare(QStringLiteral(
                "INSERT INTO passwords (uuid, site, category_id, username, password, notes, url, is_deleted, "
                "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            state.ResumeTiming();
            for (int i = 0; i < rowCount; ++i) {
                insert.bindValue(0, QUuid::createUuid().toString(QUuid::WithoutBraces));
                insert.bindValue(1, encrypted);
                // category_id is left NULL, so these rows need no category rows.
                insert.bindValue(2, QVariant());
                for (int f = 3; f <= 6; ++f)
                    insert.bindValue(f, encrypted);
                insert.bindValue(7, 0);
                insert.bindValue(8, QStringLiteral("2024-01-01T00:00:00.000Z"));
                insert.bindValue(9, QStringLiteral("2024-01-01T00:00:00.000Z"));
                // On the first failed insert the case is skipped and the loop stops, so the row
                // check below also fails.
                if (!insert.exec()) {
                    state.SkipWithError(insert.lastError().text().toUtf8().constData());
                    break;
                }
            }
            // Checks and cleanup are untimed; timing resumes only after the connection is removed.
            state.PauseTiming();
            insert.finish();
            // The mode asked for is the mode in force, and every row is there.
            QSqlQuery check(raw);
            const bool modeApplied = check.exec(QStringLiteral("PRAGMA journal_mode")) && check.next()
                && check.value(0).toString().compare(QLatin1String(journal), Qt::CaseInsensitive) == 0;
            check.finish();
            const bool rowsThere = check.exec(QStringLiteral("SELECT count(*) FROM passwords")) && check.next()
                && check.value(0).toInt() == rowCount;
            check.finish();
            if (!modeApplied || !rowsThere)
                state.SkipWithError("the journal mode was not applied or rows are missing");
            raw.close();
        }
        // Removing the named connection lets the next iteration add "journal" again.
        QSqlDatabase::removeDatabase(QStringLiteral("journal"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

} // namespace

// Wall time is what the user waits; process CPU time (both threads) shows
// the work itself when the machine is shared.
BENCHMARK(BM_AddPassword_Sequential)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_AddPassword_Pipelined)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
// With no fixed iteration count, the library chooses how many reads each repetition times.
BENCHMARK(BM_GetAllPasswords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
// Registers two cases, full:0 and full:1, each timed once per repetition.
BENCHMARK(BM_ApplyServerChanges)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
// Registers one case for each row of the modes table, three repetitions each.
BENCHMARK(BM_RawInsert_JournalMode)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    // A private data directory before anything asks for one.
    QTemporaryDir home;
    if (!useThrowAwayHome(home))
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
