// Synchronization figures against the real quarnel-sync-server on
// 127.0.0.1 (HTTPS, a throw-away CA trusted by this process only): one
// manual run of the home screen with 10,000 local changes going to an empty
// account, and one with 10,000 changes coming into an empty vault. Reports
// the run's wall time (collect, send, merge, mark, reload) and the longest
// stretch the UI thread was blocked meanwhile (a 1 ms timer on the UI
// thread records the largest gap between its ticks; the thread's CPU time
// inside that gap tells our own work from a busy machine). Runs in a
// temporary HOME/XDG tree.

#include "support/sync_server_process.h"

#include "app/navigator.h"
#include "crypto/crypto_service.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/api_service.h"
#include "sync/sync_base_url.h"
#include "sync/synchronization.h"
#include "vault/home_page.h"

#include "bench_entries.h"
#include "bench_environment.h"
#include "bench_ui_thread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTask>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr int changeCount = 10000;

// The largest gap between ticks of a 1 ms timer on the UI thread.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = nowMs();
            const double cpu = threadCpuMs();
            if (now - m_last > m_maxGap) {
                m_maxGap = now - m_last;
                m_cpuInMaxGap = cpu - m_lastCpu;
            }
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_maxGap = m_cpuInMaxGap = 0;
        m_lastCpu = threadCpuMs();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double maxGapMs() const { return std::max(m_maxGap, nowMs() - m_last); }
    double cpuInMaxGapMs() const { return m_cpuInMaxGap; }

private:
    double nowMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0, m_maxGap = 0, m_lastCpu = 0, m_cpuInMaxGap = 0;
};

template<typename T>
std::optional<T> settle(QCoro::Task<T> &&task)
{
    // waitFor never returns when a task throws after suspending: catch inside.
    auto settling = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await inner;
        } catch (...) {
            co_return std::nullopt;
        }
    }(std::move(task));
    return QCoro::waitFor(std::move(settling));
}

bool settleVoid(QCoro::Task<void> &&task)
{
    auto settling = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        try {
            co_await inner;
            co_return true;
        } catch (...) {
            co_return false;
        }
    }(std::move(task));
    return QCoro::waitFor(std::move(settling));
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

struct Shared
{
    SyncServerProcess server;
    VaultKey vaultKey;
    QString salt;
    QString hash;
    int devices = 0;
    int accounts = 0;
    QString seededToken; // an account holding changeCount entries
};

// Made on first use, and ended by main while Qt is still whole, so the
// server stops and its temporary folder goes.
std::unique_ptr<Shared> g_shared;

Shared &shared()
{
    static Shared *instance = [] {
        g_shared = std::make_unique<Shared>();
        Shared *s = g_shared.get();
        if (!s->server.start())
            qFatal("the sync server did not start: %s", qPrintable(s->server.errorText()));
        QSslConfiguration::setDefaultConfiguration(s->server.sslConfiguration());
        setSyncBaseUrlForTests(s->server.baseUrl());
        const QByteArray salt = CryptoService::generateSalt();
        CryptoService crypto;
        s->vaultKey = QCoro::waitFor(crypto.deriveKeyFromPassword(QStringLiteral("bench sync 🔄"), salt));
        s->salt = QString::fromLatin1(salt.toBase64());
        s->hash = QString::fromLatin1(CryptoService::hashKeyNow(s->vaultKey).toBase64());
        return s;
    }();
    return *instance;
}

QString newDeviceId()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(++shared().devices) + "bench-device", QCryptographicHash::Sha256)
            .toBase64());
}

bool registerDevice(const QString &token, const QString &deviceId)
{
    const OrderedJson record = ApiService::registrationRecord(deviceId, shared().salt, shared().hash,
                                                              QStringLiteral("bench"), QStringLiteral("Linux"));
    return settleVoid(ApiService().registerDevice(token, record));
}

// An empty vault database and settings, then `entries` local entries.
bool freshVault(int entries)
{
    DatabaseHelper &db = DatabaseHelper::instance();
    QCoro::waitFor(db.closeAndDeleteDatabase());
    if (!QCoro::waitFor(SettingsStore::instance().clear()))
        return false;
    QList<PasswordRecord> list;
    list.reserve(entries);
    for (int i = 0; i < entries; ++i)
        list.append(benchEntry(i));
    const auto added = settle(db.addPasswordsOneByOne(std::move(list), shared().vaultKey));
    return added && added->size() == entries;
}

// Stores what linking stores, so the home screen finds token and device.
bool link(const QString &token, const QString &deviceId)
{
    SettingsStore &settings = SettingsStore::instance();
    return QCoro::waitFor(settings.setString(key(SettingsKeys::apiToken),
                                             CryptoService::encryptNow(token, shared().vaultKey)))
           && QCoro::waitFor(settings.setString(key(SettingsKeys::deviceId), deviceId))
           && QCoro::waitFor(settings.setBool(key(SettingsKeys::isSetupComplete), true));
}

// How many password records the account holds, as a new device sees them.
int recordsAtTheService(const QString &token)
{
    const QString verifier = newDeviceId();
    if (!registerDevice(token, verifier))
        return -1;
    OrderedJson payload = OrderedJson::object();
    payload["last_sync_timestamp"] = "1970-01-01T00:00:00.000Z";
    payload["password_changes"] = OrderedJson::array();
    payload["category_changes"] = OrderedJson::array();
    const auto reply = settle(ApiService().runSync(token, verifier, payload));
    return reply ? int(reply->passwordChanges.size()) : -1;
}

struct RunFigures
{
    double wallMs = 0;
    double maxGapMs = 0;
    double cpuInMaxGapMs = 0;
    int shownEntries = -1;
    bool ok = false;
};

// The home screen opened on the current vault; its own automatic run fails
// (the device is not registered yet), then the device is registered and one
// manual run is timed.
RunFigures timedManualRun(const QString &token, const QString &deviceId)
{
    RunFigures figures;
    Navigator nav;
    auto *home = nav.push(std::make_unique<MyHomePage>(shared().vaultKey));
    if (!spinUntil([&] { return !home->isLoading() && home->canSync() && runningSynchronizations() == 0; }))
        return figures;
    if (!registerDevice(token, deviceId))
        return figures;

    StallProbe probe;
    bool done = false;
    QElapsedTimer clock;
    probe.start();
    clock.start();
    auto running = [](MyHomePage *screen, bool *finished) -> QCoro::Task<> {
        auto run = screen->_runSynchronization(false);
        co_await run;
        *finished = true;
    }(home, &done);
    spinUntil([&] { return done; });
    figures.wallMs = double(clock.nsecsElapsed()) / 1e6;
    probe.stop();
    figures.maxGapMs = probe.maxGapMs();
    figures.cpuInMaxGapMs = probe.cpuInMaxGapMs();
    figures.shownEntries = home->totalCount();
    figures.ok = done && nav.messageBar()->last().text == AppLocalizations::of()->syncCompletedMessage();
    return figures;
}

// Times the iteration by the run, and keeps the run with the longest stall.
void keep(benchmark::State &state, RunFigures &worst, const RunFigures &run)
{
    state.SetIterationTime(run.wallMs / 1e3);
    if (run.maxGapMs > worst.maxGapMs)
        worst = run;
    worst.shownEntries = run.shownEntries;
}

void report(benchmark::State &state, const RunFigures &worst)
{
    state.counters["max_ui_gap_ms"] = worst.maxGapMs;
    state.counters["max_gap_ui_cpu_ms"] = worst.cpuInMaxGapMs;
    state.counters["home_entries"] = worst.shownEntries;
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        state.counters["loadavg_1min"] = load[0];
}

// 10,000 local entries, never synchronized, to an empty account.
void BM_SyncOutgoing(benchmark::State &state)
{
    if (!freshVault(changeCount)) {
        state.SkipWithError("the vault could not be prepared");
        return;
    }
    RunFigures worst;
    for (auto _ : state) {
        const QString token = shared().server.createAccount(QStringLiteral("out%1").arg(++shared().accounts));
        const QString deviceId = newDeviceId();
        // Every local row is a change again for the new account.
        QCoro::waitFor(SettingsStore::instance().clear());
        if (token.isEmpty() || !link(token, deviceId)) {
            state.SkipWithError("the account could not be made");
            return;
        }
        const RunFigures run = timedManualRun(token, deviceId);
        if (!run.ok) {
            state.SkipWithError("the run did not complete");
            return;
        }
        keep(state, worst, run);
        // Checked once per run, outside the timing: the service has them all.
        const int atService = recordsAtTheService(token);
        if (atService != changeCount) {
            state.SkipWithError("the service does not hold every change");
            return;
        }
    }
    report(state, worst);
}

// 10,000 entries at the service coming into an empty vault.
void BM_SyncIncoming(benchmark::State &state)
{
    if (shared().seededToken.isEmpty()) {
        const QString token = shared().server.createAccount(QStringLiteral("seeded"));
        const QString seeder = newDeviceId();
        if (token.isEmpty() || !freshVault(changeCount) || !registerDevice(token, seeder)
            || !settleVoid(synchronizeVault(ApiService(), token, seeder)) || recordsAtTheService(token) != changeCount) {
            state.SkipWithError("the account could not be seeded");
            return;
        }
        shared().seededToken = token;
    }
    RunFigures worst;
    for (auto _ : state) {
        const QString deviceId = newDeviceId();
        if (!freshVault(0) || !link(shared().seededToken, deviceId)) {
            state.SkipWithError("the vault could not be emptied");
            return;
        }
        const RunFigures run = timedManualRun(shared().seededToken, deviceId);
        if (!run.ok || run.shownEntries != changeCount) {
            state.SkipWithError("the run did not bring every entry in");
            return;
        }
        keep(state, worst, run);
    }
    report(state, worst);
}

BENCHMARK(BM_SyncOutgoing)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncIncoming)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    if (!useThrowAwayHome(root))
        return 1;
    if (qEnvironmentVariableIsEmpty("QUARNEL_BIN_DIR"))
        qputenv("QUARNEL_BIN_DIR", QUARNEL_BENCH_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shared.reset();
    return 0;
}
