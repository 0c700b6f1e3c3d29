// Sync server throughput: our own load generator (signed requests, 1–5
// changed records per sync, replies carrying the other devices' changes)
// against the service on SQLite and on PostgreSQL, for 100 and 1,000
// simulated devices in accounts of four, beside the HTTP floor: the same
// connection layer and worker pool answering a constant reply to the same
// requests. PostgreSQL also runs with two instances on one database, the
// connections split between them. Each configuration reports syncs/s, p50
// and p99 latency and its ratio to the floor, and checks once that the
// records it sent are stored.
// Plain HTTP on 127.0.0.1 throughout (TLS would cost both sides alike).

#include "http/http_server.h"
#include "http/http_service.h"
#include "postgres_cluster.h"
#include "security/server_key.h"
#include "server_load_generator.h"
#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <thread>

namespace {

// Worker threads of every server, the floor's included, so both sides run on the same pool size.
constexpr int workers = 8;
// Client connections handed to every load generator, the same for all configurations.
constexpr int connections = 8;
// 100 devices make 25 accounts and 1,000 make 250.
constexpr int devicesPerAccount = 4;
// Syncs timed in each run of every configuration.
constexpr int timedSyncs = 3000;

std::map<int, double> floorRates; // devices -> syncs/s of the floor

// Port 0 leaves the choice of port to bind, which returns the number it got; both limits are a
// million, far above the 3,000 syncs timed per run.
ServeOptions benchOptions()
{
    ServeOptions options;
    options.port = 0;
    options.workers = workers;
    options.keepAliveMaxRequests = 1000000;
    options.authFailureLimit = 1000000;
    return options;
}

// One service on its own database, serving from a thread of its own.
class RunningService
{
public:
    // Migrates the schema before the service is made, and starts the serving thread only when bind
    // returned a port above 0; callers check port() for that.
    RunningService(const DbConfig &config, const QString &dir)
        : m_db(config), m_key(ServerKey::loadOrCreate(dir + QStringLiteral("/server.key")))
    {
        migrateSchema(m_db);
        m_service = std::make_unique<HttpService>(benchOptions(), m_db, m_key, m_log);
        std::string error;
        m_port = m_service->bind(&error);
        if (m_port > 0)
            m_thread = std::thread([this] { m_service->run(); });
    }
    // Stops and joins only a thread that was started, so a service that failed to bind is torn
    // down without stop.
    ~RunningService()
    {
        if (m_thread.joinable()) {
            m_service->stop();
            m_thread.join();
        }
        std::fclose(m_log);
    }
    int port() const { return m_port; }

    // Creates devices / 4 accounts, each with a new token whose digest is stored and four device
    // names such as prefix-a3-d2; the plain tokens stay in the returned accounts for the generator
    // to send.
    std::vector<LoadAccount> makeAccounts(int devices, const std::string &prefix)
    {
        AccountStore store(m_db);
        std::vector<LoadAccount> accounts;
        for (int a = 0; a < devices / devicesPerAccount; ++a) {
            LoadAccount account;
            account.token = newApiToken();
            store.create(QString::fromStdString(prefix + std::to_string(a)), m_key.tokenDigest(account.token));
            for (int d = 0; d < devicesPerAccount; ++d)
                account.devices.push_back(prefix + "-a" + std::to_string(a) + "-d" + std::to_string(d));
            accounts.push_back(std::move(account));
        }
        m_db.closeThreadConnection();
        return accounts;
    }

private:
    // Declared first, so it is opened before the constructor body hands it to HttpService.
    std::FILE *m_log = std::fopen("/dev/null", "w"); // the access log, not measured here
    Database m_db;
    ServerKey m_key;
    std::unique_ptr<HttpService> m_service;
    std::thread m_thread;
    int m_port = -1;
};

// Syncs per second come from the generator's count and seconds, and the seconds become the manual
// iteration time. of_floor is set only when the floor already ran for the same device count, which
// registration order gives unless a filter leaves it out.
void report(benchmark::State &state, const LoadResult &result, int devices, bool isFloor)
{
    const double rate = result.syncs / result.seconds;
    state.SetIterationTime(result.seconds);
    state.counters["syncs_per_s"] = rate;
    state.counters["p50_ms"] = result.p50Ms;
    state.counters["p99_ms"] = result.p99Ms;
    if (isFloor)
        floorRates[devices] = rate;
    else if (floorRates.count(devices))
        state.counters["of_floor"] = rate / floorRates[devices];
}

// The same server layer and worker count answer every request with one fixed JSON reply holding no
// changes, so the result is the cost of connections and the load generator alone.
void BM_HttpFloor(benchmark::State &state)
{
    const int devices = int(state.range(0));
    HttpServerOptions options;
    options.port = 0;
    options.workers = workers;
    options.keepAliveMaxRequests = 1000000;
    const std::string reply = R"({"new_sync_timestamp":"2026-01-01T00:00:00.000000Z","password_changes":[],"category_changes":[]})";
    HttpServer server(options, [&](const HttpRequest &, HttpResponse &res) { res.setContent(reply, "application/json"); },
                      nullptr);
    std::string error;
    const int port = server.bind(&error);
    if (port <= 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::thread thread([&] { server.run(); });
    std::vector<LoadAccount> accounts;
    for (int a = 0; a < devices / devicesPerAccount; ++a) {
        // Tokens are made up, since the floor's handler never reads the request.
        LoadAccount account{"floor-token-" + std::to_string(a), {}, 0};
        for (int d = 0; d < devicesPerAccount; ++d)
            account.devices.push_back("floor-a" + std::to_string(a) + "-d" + std::to_string(d));
        accounts.push_back(std::move(account));
    }
    // One generator serves every run of this benchmark, aimed at the single port.
    LoadGenerator generator("127.0.0.1", {port}, connections);
    for (auto _ : state) {
        const LoadResult result = generator.run(accounts, timedSyncs);
        if (result.failures)
            state.SkipWithError("the floor failed requests");
        report(state, result, devices, true);
    }
    server.stop();
    thread.join();
}

// Builds one or more services on a single database, creates the accounts through the first,
// registers and warms up every device, then times generator runs. Early returns destroy the
// services, and their destructors stop them.
void runSyncBenchmark(benchmark::State &state, bool postgres, int instances = 1)
{
    const int devices = int(state.range(0));
    QTemporaryDir dir;
    DbConfig config;
    if (postgres) {
        QString error;
        if (!PostgresCluster::instance().start(&error)) {
            state.SkipWithError(("PostgreSQL did not start: " + error.toStdString()).c_str());
            return;
        }
        // Each call gets a new PostgreSQL database, so one configuration never sees another's
        // accounts.
        const auto address = PostgresCluster::instance().createDatabase(&error);
        const auto parsed = DbConfig::from(address, dir.path(), &error);
        if (address.isEmpty() || !parsed) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        config = *parsed;
    } else {
        // The SQLite file lives in the call's temporary folder, which is removed when dir goes out
        // of scope.
        config.sqlitePath = dir.filePath(QStringLiteral("sync.sqlite3"));
    }
    // Every instance on the same database and key file.
    std::vector<std::unique_ptr<RunningService>> services;
    std::vector<int> ports;
    for (int i = 0; i < instances; ++i) {
        services.push_back(std::make_unique<RunningService>(config, dir.path()));
        if (services.back()->port() <= 0) {
            state.SkipWithError("the service did not bind");
            return;
        }
        ports.push_back(services.back()->port());
    }
    // Accounts are written once through the first service, since every instance uses the same
    // database.
    std::vector<LoadAccount> accounts = services.front()->makeAccounts(devices, postgres ? "pg" : "lite");
    LoadGenerator generator("127.0.0.1", ports, connections);
    // Registration and warm-up run before timing, so the timed syncs never include a device's
    // first contact.
    if (!generator.registerAll(accounts) || !generator.warmUp(accounts)) {
        state.SkipWithError("registration or warm-up failed");
        return;
    }
    for (auto _ : state) {
        const LoadResult result = generator.run(accounts, timedSyncs);
        if (result.failures) {
            state.SkipWithError((std::to_string(result.failures) + " syncs failed").c_str());
            break;
        }
        report(state, result, devices, false);
    }
    // Once: everything the first account's devices sent is stored.
    const int stored = generator.countStored(accounts.front());
    // A mismatch reports both counts, for example stored 40 of 42 records.
    if (stored != accounts.front().recordsCreated)
        state.SkipWithError(("stored " + std::to_string(stored) + " of "
                             + std::to_string(accounts.front().recordsCreated) + " records")
                                .c_str());
}

void BM_SyncSqlite(benchmark::State &state)
{
    runSyncBenchmark(state, false);
}

void BM_SyncPostgres(benchmark::State &state)
{
    runSyncBenchmark(state, true);
}

void BM_SyncPostgresTwoInstances(benchmark::State &state)
{
    runSyncBenchmark(state, true, 2);
}

} // namespace

BENCHMARK(BM_HttpFloor)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncSqlite)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncPostgres)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncPostgresTwoInstances)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
