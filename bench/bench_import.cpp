// CSV import of 10,000 rows into an empty vault, end to end through
// CsvImportService (read, parse, one addPassword per row, awaited in turn),
// beside its floor measured in the same run: five AES-256-GCM encryptions
// and one prepared SQLite insert per row, in the vault's journal mode (WAL,
// synchronous NORMAL), with no Qt object in between. Prints the ratio.
// Runs in a temporary data directory; never touches a real vault.

#include "crypto/crypto_service.h"
#include "crypto/vault_key.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "transfer/import_service.h"

#include "bench_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QCoroTask>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Rows in the CSV and in the floor; both benchmarks, both checks and the closing line use this
// count.
constexpr int rowCount = 10'000;

// Wall seconds of each repetition, for the closing line.
std::vector<double> g_importSeconds;
// One entry per repetition of the floor, filled the same way as g_importSeconds; main prints a
// ratio only when both hold values.
std::vector<double> g_floorSeconds;

// Sorts a copy and takes the middle value, or the mean of the two middle ones for an even count:
// {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5; five repetitions give the third
// smallest. The vector must not be empty, which main checks before calling.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Made on first call and shared by the CSV file and the floor's database; the folder and its files
// are removed when static objects are destroyed at exit.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

const VaultKey &benchKey()
{
    // A random key made once per process. The import encrypts with it, the check decrypts with it
    // and the floor encrypts with the same bytes.
    static const VaultKey key = [] {
        QByteArray bytes(VaultKey::Size, Qt::Uninitialized);
        // Fills VaultKey::Size / 4 words of 32 bits, which is the whole buffer when Size is a
        // multiple of four.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), VaultKey::Size / 4);
        return VaultKey::fromBytes(bytes);
    }();
    return key;
}

struct Row
{
    std::string site, username, password, url, notes;
};

Row rowAt(int i)
{
    const std::string n = std::to_string(i);
    return {"site-" + n + ".example.org", "user" + n + "@example.org", "Xk2$pQ9!mZ7&vL4#" + n,
            "https://site-" + n + ".example.org/login", "note " + n};
}

// The file as a password manager would write it, ten folders among the rows.
QString csvPath()
{
    // Written once per process, and later calls return the cached path. Each line carries the
    // header's six columns, with the category cycling through Folder 0 to Folder 9 by i % 10, and
    // ends in CRLF.
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("import.csv"));
        QByteArray csv("site,username,password,url,notes,category\r\n");
        for (int i = 0; i < rowCount; ++i) {
            const Row r = rowAt(i);
            csv += QByteArray::fromStdString(r.site + "," + r.username + "," + r.password + "," + r.url + "," + r.notes
                                             + ",Folder " + std::to_string(i % 10) + "\r\n");
        }
        QFile out(file);
        // A partial write would leave the import with fewer rows than rowCount, so the process
        // stops instead.
        if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size())
            std::abort();
        return file;
    }();
    return path;
}

// Lets openDatabase report failure as a value, so waitFor gets a result rather than an exception.
struct Settled
{
    bool done = false;
};

QCoro::Task<void> closeAndDelete()
{
    co_await DatabaseHelper::instance().closeAndDeleteDatabase();
}

// Any exception from opening is caught inside the coroutine and becomes done == false.
QCoro::Task<Settled> openDatabase()
{
    Settled s;
    try {
        co_await DatabaseHelper::instance().database();
        s.done = true;
    } catch (...) {
    }
    co_return s;
}

// Deletes the vault database and opens a new empty one, so every repetition imports into an empty
// vault; the process aborts if the open fails.
void freshVault()
{
    QCoro::waitFor(closeAndDelete());
    if (!QCoro::waitFor(openDatabase()).done)
        std::abort();
}

// Once: every row is there and decrypts to what the file held.
bool importedRowsCheck(benchmark::State &state)
{
    // A separate connection named check reads the file directly, apart from DatabaseHelper's own
    // connection.
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    raw.setDatabaseName(DatabaseHelper::databasePath());
    bool ok = raw.open();
    if (ok) {
        QSqlQuery count(QStringLiteral("SELECT count(*) FROM passwords"), raw);
        // Exactly rowCount rows must exist, so both extra rows and missing rows fail the check.
        ok = count.next() && count.value(0).toInt() == rowCount;
        QSqlQuery rows(QStringLiteral("SELECT site, username, password, url, notes FROM passwords ORDER BY id"), raw);
        for (int i = 0; ok && rows.next(); ++i) {
            // Only the first and the last row by id are decrypted, which covers both ends of the
            // file while keeping the check short.
            if (i != 0 && i != rowCount - 1)
                continue;
            const Row expected = rowAt(i);
            // Columns 0 to 4 follow the SELECT order, and each is compared with the plaintext that
            // rowAt gives for the same index.
            ok = CryptoService::decryptNow(rows.value(0).toString(), benchKey()).toStdString() == expected.site
                 && CryptoService::decryptNow(rows.value(1).toString(), benchKey()).toStdString() == expected.username
                 && CryptoService::decryptNow(rows.value(2).toString(), benchKey()).toStdString() == expected.password
                 && CryptoService::decryptNow(rows.value(3).toString(), benchKey()).toStdString() == expected.url
                 && CryptoService::decryptNow(rows.value(4).toString(), benchKey()).toStdString() == expected.notes;
        }
        raw.close();
    }
    // The handle is dropped before removeDatabase, so no QSqlDatabase still refers to the
    // connection when it is removed.
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    if (!ok)
        state.SkipWithError("imported rows missing or not decryptable");
    return ok;
}

// Times only importPasswordsFromCsv with its own steady clock; resetting the vault and
// constructing the service happen with timing paused.
void BM_ImportCsv_10k(benchmark::State &state)
{
    const QString path = csvPath();
    // Makes the decryption check run once per call of this function, which means once per
    // repetition when each repetition has one iteration.
    bool checked = false;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshVault();
        CsvImportService service(DatabaseHelper::instance());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const ImportResult result =
            QCoro::waitFor(service.importPasswordsFromCsv(path, benchKey(), AppLocalizations::of()));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Any row left unimported, or any error, skips the benchmark, so a partial import never
        // reports a time.
        if (result.importedCount != rowCount || !result.errors.isEmpty()) {
            state.SkipWithError("import did not store every row");
            break;
        }
        if (!checked && !(checked = importedRowsCheck(state)))
            break;
        state.ResumeTiming();
    }
    // Mean seconds per iteration of this repetition; with Iterations(1), that is the single
    // import's wall time.
    g_importSeconds.push_back(total / double(state.iterations()));
    // Items per second then reads as rows imported per second.
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// ---- the floor: OpenSSL and SQLite's C API, nothing else ----

struct Encryptor
{
    // One cipher context serves every encryption of a repetition and is freed with the Encryptor.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> ct;
    ~Encryptor() { EVP_CIPHER_CTX_free(ctx); }

    // Appends the base64 of data to out. The buffer grows by 4 * ceil(length / 3), plus one for
    // the NUL that EVP_EncodeBlock writes, then shrinks to the count written: a 12-byte nonce
    // gives 16 characters and a 16-byte tag gives 24.
    static void b64(std::string &out, const unsigned char *data, int length)
    {
        const size_t at = out.size();
        out.resize(at + 4 * ((length + 2) / 3) + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[at]), data, length);
        out.resize(at + size_t(written));
    }

    // b64(nonce):b64(ciphertext):b64(tag), as the vault stores a field.
    bool encrypt(const std::string &plain, std::string &out)
    {
        // Each field gets its own random 12-byte nonce from RAND_bytes.
        unsigned char nonce[12];
        unsigned char tag[16];
        // GCM ciphertext is as long as the plaintext; the 16 extra bytes leave room for anything
        // the final step writes.
        ct.resize(plain.size() + 16);
        int len = 0;
        int finalLen = 0;
        if (RAND_bytes(nonce, sizeof nonce) != 1
            || EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, benchKey().data(), nonce) != 1
            || EVP_EncryptUpdate(ctx, ct.data(), &len, reinterpret_cast<const unsigned char *>(plain.data()),
                                 int(plain.size()))
                   != 1
            || EVP_EncryptFinal_ex(ctx, ct.data() + len, &finalLen) != 1
            || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, sizeof tag, tag) != 1)
            return false;
        // Reached only after every OpenSSL step returned 1, so a failure returns false with out
        // untouched; out is then filled as nonce, ciphertext and tag, separated by colons.
        out.clear();
        b64(out, nonce, sizeof nonce);
        out += ':';
        b64(out, ct.data(), len + finalLen);
        out += ':';
        b64(out, tag, sizeof tag);
        return true;
    }
};

// Random UUID text. The bits set in bytes 6 and 8 mark version 4 and the standard variant, then
// the 16 bytes print as 36 hex characters in 8-4-4-4-12 groups, plus the NUL that fills text[37].
std::string uuidText()
{
    unsigned char b[16];
    RAND_bytes(b, sizeof b);
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// UTC time with milliseconds and a trailing Z. The millisecond count splits into whole seconds for
// gmtime_r and a remainder from 0 to 999 printed as three digits, so a count ending in 1234 ms
// prints .234.
std::string nowText()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms % 1000));
    return text;
}

// Measures the same per-row work without the app's layers. File removal, setup, the row count
// check and closing all run with timing paused.
void BM_Floor_EncryptAndInsert_10k(benchmark::State &state)
{
    // Rows are built once before the loop, so building the strings is not part of the floor.
    std::vector<Row> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(rowAt(i));
    const std::string path = workDir().filePath(QStringLiteral("floor.db")).toStdString();
    const std::string schema = DatabaseSchema::createPasswordsSql.toStdString();
    double total = 0;
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the database and its WAL and shared-memory files gives each repetition an empty
        // file; a file that is not there simply fails to remove.
        for (const char *suffix : {"", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
        sqlite3 *db = nullptr;
        sqlite3_stmt *insert = nullptr;
        // Same journal mode, sync level and table definition as the vault, so the floor differs
        // from the import only in the code between them.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK
            || sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db,
                                  "INSERT INTO passwords (uuid, site, category_id, username, password, notes, url, "
                                  "is_deleted, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  -1, &insert, nullptr)
                   != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            break;
        }
        Encryptor encryptor;
        std::string fields[5];
        bool ok = true;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // No BEGIN is issued, so each step commits its own transaction.
        for (const Row &r : rows) {
            // Fields 0 to 4 hold site, username, password, notes and url, matching parameters 2,
            // 4, 5, 6 and 7 below.
            ok = encryptor.encrypt(r.site, fields[0]) && encryptor.encrypt(r.username, fields[1])
                 && encryptor.encrypt(r.password, fields[2]) && encryptor.encrypt(r.notes, fields[3])
                 && encryptor.encrypt(r.url, fields[4]);
            const std::string uuid = uuidText();
            const std::string now = nowText();
            sqlite3_bind_text(insert, 1, uuid.data(), int(uuid.size()), SQLITE_TRANSIENT);
            // SQLITE_STATIC lets SQLite read the field buffers in place, so they must stay
            // unchanged until the step; they are rewritten only for the next row, after the reset.
            sqlite3_bind_text(insert, 2, fields[0].data(), int(fields[0].size()), SQLITE_STATIC);
            sqlite3_bind_null(insert, 3);
            sqlite3_bind_text(insert, 4, fields[1].data(), int(fields[1].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, fields[2].data(), int(fields[2].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, fields[3].data(), int(fields[3].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, fields[4].data(), int(fields[4].size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 8, 0);
            sqlite3_bind_text(insert, 9, now.data(), int(now.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 10, now.data(), int(now.size()), SQLITE_TRANSIENT);
            // A failed encryption short-circuits the step, so the loop stops before inserting that
            // row.
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            // Reset readies the statement for the next row, whose binds overwrite every parameter.
            sqlite3_reset(insert);
            if (!ok)
                break;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The row count is checked once per call of this function, with timing paused.
        if (ok && !checked) {
            sqlite3_stmt *count = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM passwords", -1, &count, nullptr);
            ok = sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == rowCount;
            sqlite3_finalize(count);
            checked = true;
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("floor insert failed");
            break;
        }
    }
    // Mean seconds per iteration, pushed once per repetition for main's median.
    g_floorSeconds.push_back(total / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * rowCount);
}

} // namespace

// Wall time is what the user waits; process CPU time (every thread) shows the
// work itself when the machine is shared.
BENCHMARK(BM_ImportCsv_10k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Floor_EncryptAndInsert_10k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->UseRealTime()->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    // The throw-away home is set before the application and the benchmarks start, so paths they
    // derive from HOME or XDG land in it; home lives until main returns.
    QTemporaryDir home;
    if (!useThrowAwayHome(home))
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Arguments the library did not consume end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter may select only one benchmark, and the ratio needs both; each side is the median of
    // its repetitions.
    if (!g_importSeconds.empty() && !g_floorSeconds.empty()) {
        const double import = median(g_importSeconds);
        const double floor = median(g_floorSeconds);
        std::printf("import of %d rows, median wall time: %.3f s; floor (5 x AES-GCM + 1 insert per row): %.3f s; "
                    "ratio %.2f\n",
                    rowCount, import, floor, import / floor);
    }
    return 0;
}
