// Unlock figures, through the real window (offscreen) and the real
// derivation: the wall time from pressing Unlock to the home screen shown,
// with an empty vault and with 10,000 entries, and the longest stall of the
// UI thread meanwhile (a 16 ms timer records the largest gap between its
// ticks; frames are timed too). Runs in a temporary HOME/XDG tree; never
// touches a real vault and never talks to a real fingerprint reader.

#include "access/login_screen.h"
#include "app/app_window.h"
#include "app/auto_lock_service.h"
#include "app/my_app.h"
#include "crypto/crypto_service.h"
#include "storage/database_helper.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "vault/home_page.h"

#include "bench_entries.h"
#include "bench_environment.h"
#include "bench_ui_thread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTask>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

const QString masterPassword = QStringLiteral("bench master password 🔐");

// Records the largest gap between consecutive ticks of a 16 ms timer on the
// UI thread, and between consecutive frames of the window.
class StallProbe : public QObject
{
public:
    explicit StallProbe(QQuickWindow *window)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double cpu = threadCpuMs();
            if (tick(m_lastTick, m_maxTickGapMs))
                m_cpuInMaxGapMs = cpu - m_lastTickCpu;
            m_lastTickCpu = cpu;
        });
        connect(window, &QQuickWindow::frameSwapped, this, [this] { tick(m_lastFrame, m_maxFrameGapMs); });
    }

    void start()
    {
        m_clock.start();
        m_lastTick = m_lastFrame = 0;
        m_maxTickGapMs = m_maxFrameGapMs = m_cpuInMaxGapMs = 0;
        m_lastTickCpu = threadCpuMs();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // The largest gap so far, counting the one still open.
    double maxTickGapMs() const { return std::max(m_maxTickGapMs, nowMs() - m_lastTick); }
    double maxFrameGapMs() const { return m_maxFrameGapMs; }
    // How much of the largest closed gap the UI thread spent running: close
    // to the gap means our own work stalled it; close to zero means the
    // thread was runnable but not scheduled (a busy machine).
    double cpuInMaxGapMs() const { return m_cpuInMaxGapMs; }

private:
    double nowMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // True when this gap is the largest so far.
    bool tick(double &last, double &maxGap)
    {
        const double now = nowMs();
        const bool largest = now - last > maxGap;
        if (largest)
            maxGap = now - last;
        last = now;
        return largest;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_lastTick = 0;
    double m_lastFrame = 0;
    double m_maxTickGapMs = 0;
    double m_maxFrameGapMs = 0;
    double m_lastTickCpu = 0;
    double m_cpuInMaxGapMs = 0;
};

QObject *findNamed(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (child->parent() != root)
                if (QObject *found = findNamed(child, name))
                    return found;
    return nullptr;
}

// A vault with `entries` entries, the key derived from masterPassword.
void prepareVault(int entries)
{
    static int prepared = -1;
    if (prepared == entries)
        return;
    DatabaseHelper &db = DatabaseHelper::instance();
    QCoro::waitFor(db.closeAndDeleteDatabase());
    SettingsStore &settings = SettingsStore::instance();
    QCoro::waitFor(settings.clear());

    const QByteArray salt = CryptoService::generateSalt();
    CryptoService crypto;
    const VaultKey key = QCoro::waitFor(crypto.deriveKeyFromPassword(masterPassword, salt));
    const QByteArray digest = CryptoService::hashKeyNow(key);
    QCoro::waitFor(settings.setString(QString::fromLatin1(SettingsKeys::masterSalt),
                                      QString::fromLatin1(salt.toBase64())));
    QCoro::waitFor(settings.setString(QString::fromLatin1(SettingsKeys::masterHash),
                                      QString::fromLatin1(digest.toBase64())));
    QCoro::waitFor(settings.setBool(QString::fromLatin1(SettingsKeys::isSetupComplete), true));
    QCoro::waitFor(db.database());

    std::vector<QCoro::Task<qint64>> inserts;
    inserts.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        inserts.push_back(db.addPassword(benchEntry(i), key));
    }
    for (auto &insert : inserts)
        QCoro::waitFor(std::move(insert));
    prepared = entries;
}

// Unlock from the Unlock button to the home screen shown (its view current,
// the transition over, its data loaded when it reports loading, and the
// next frame drawn).
void BM_Unlock(benchmark::State &state)
{
    const int entries = int(state.range(0));
    prepareVault(entries);
    int shownEntries = -1;
    double maxGapDuringDerivation = 0, cpuInDerivationGap = 0;
    double maxGapTotal = 0, cpuInTotalGap = 0, maxFrameGap = 0;
    double toNavigatorMs = 0, uiCpuMs = 0;

    for (auto _ : state) {
        AutoLockService::instance().resetForTests();
        auto app = std::make_unique<MyApp>(true);
        app->start();
        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> window(createAppWindow(engine, app.get()));
        if (!window) {
            state.SkipWithError("the window did not load");
            return;
        }
        window->show();
        QObject *stack = findNamed(window.get(), QStringLiteral("stack"));
        auto shownScreen = [stack]() -> QObject * {
            auto *current = stack->property("currentItem").value<QQuickItem *>();
            return current ? current->property("screen").value<QObject *>() : nullptr;
        };
        auto *login = app->navigator()->top<LoginScreen>();
        if (!login || !spinUntil([&] { return window->isExposed() && shownScreen() == login; })) {
            state.SkipWithError("the unlock screen was not shown");
            return;
        }
        login->setPassword(masterPassword);
        QObject *unlockButton = findNamed(window.get(), QStringLiteral("unlockButton"));

        StallProbe probe(window.get());
        QElapsedTimer clock;
        double replacedAtMs = -1;
        // The derivation is over once the unlock screen hands over.
        QObject::connect(app->navigator(), &Navigator::replaced, app.get(), [&] {
            replacedAtMs = double(clock.nsecsElapsed()) / 1e6;
            if (probe.maxTickGapMs() > maxGapDuringDerivation) {
                maxGapDuringDerivation = probe.maxTickGapMs();
                cpuInDerivationGap = probe.cpuInMaxGapMs();
            }
        });
        bool framed = false;
        const double cpuBefore = threadCpuMs();
        probe.start();
        clock.start();
        QMetaObject::invokeMethod(unlockButton, "clicked");

        const bool shown = spinUntil([&] {
            QObject *screen = shownScreen();
            if (!qobject_cast<MyHomePage *>(screen) || stack->property("busy").toBool())
                return false;
            const QVariant loading = screen->property("isLoading");
            return !(loading.isValid() && loading.toBool());
        });
        if (shown) {
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, app.get(), [&framed] { framed = true; });
            window->update();
            spinUntil([&] { return framed; }, 5000);
        }
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        probe.stop();
        if (!shown) {
            state.SkipWithError("the home screen was not shown");
            return;
        }
        state.SetIterationTime(elapsedMs / 1e3);
        if (probe.maxTickGapMs() > maxGapTotal) {
            maxGapTotal = probe.maxTickGapMs();
            cpuInTotalGap = probe.cpuInMaxGapMs();
        }
        shownEntries = shownScreen()->property("totalCount").toInt();
        if (shownEntries != entries) {
            state.SkipWithError("the home screen does not list every entry");
            return;
        }
        maxFrameGap = std::max(maxFrameGap, probe.maxFrameGapMs());
        toNavigatorMs = replacedAtMs;
        uiCpuMs = threadCpuMs() - cpuBefore;

        window.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["derivation_max_ui_gap_ms"] = maxGapDuringDerivation;
    state.counters["derivation_max_gap_ui_cpu_ms"] = cpuInDerivationGap;
    state.counters["max_ui_gap_ms"] = maxGapTotal;
    state.counters["max_gap_ui_cpu_ms"] = cpuInTotalGap;
    state.counters["home_entries"] = shownEntries;
    state.counters["max_frame_gap_ms"] = maxFrameGap;
    state.counters["to_home_on_stack_ms"] = toNavigatorMs;
    state.counters["ui_thread_cpu_ms"] = uiCpuMs;
}

BENCHMARK(BM_Unlock)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    if (!useThrowAwayHome(root))
        return 1;
    // No fingerprint reader takes part: there is no system bus at this address.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS",
            QByteArray("unix:path=") + root.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
