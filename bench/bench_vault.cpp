// Home screen figures over a vault of 10,000 entries (and 20 categories):
//  - the two parts of a load apart (listing; decrypting, sorting, indexing);
//  - _loadInitialData: time from the first query to the updated list, and
//    the longest stretch the UI thread was busy without returning to its
//    event loop (ui_busy_max_ms), with and without the view on screen;
//    beside it the same run's floor (reading the encrypted texts with SQLite
//    and opening each with AES-256-GCM, nothing else) and the load's time
//    as a multiple of it;
//  - _filterPasswords per keystroke (typing and deleting a search text);
//  - scrolling the list view from the first to the last row: rows built
//    (delegates_created) against rows passed, and the most rows alive at once.
// Runs in a temporary data directory on the offscreen platform.

#include "app/app_window.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "crypto/field_cipher.h"
#include "crypto/vault_key.h"
#include "storage/app_paths.h"
#include "storage/database_helper.h"
#include "vault/home_page.h"

#include "bench_environment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QCoroTask>
#include <QtQml/qqmlextensionplugin.h>
#include <QtConcurrent/QtConcurrentMap>
#include <QtQuickTest/quicktest.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <limits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sqlite3.h>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

constexpr int entryCount = 10'000;
constexpr int categoryCount = 20;

const VaultKey &benchKey()
{
    static const VaultKey key = [] {
        QByteArray bytes(VaultKey::Size, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), VaultKey::Size / 4);
        return VaultKey::fromBytes(bytes);
    }();
    return key;
}

QString randomWord(QRandomGenerator &random, int length)
{
    QString word;
    for (int i = 0; i < length; ++i)
        word.append(QChar(u'a' + random.bounded(26)));
    return word;
}

// Every insert started at once and awaited in order; gives the failure's text.
QCoro::Task<QString> fillVault()
{
    try {
        QRandomGenerator random(42);
        std::vector<QCoro::Task<qint64>> categories;
        for (int i = 0; i < categoryCount; ++i)
            categories.push_back(DatabaseHelper::instance().addCategory(randomWord(random, 7), benchKey()));
        QList<qint64> categoryIds;
        for (auto &task : categories)
            categoryIds.append(co_await task);
        std::vector<QCoro::Task<qint64>> entries;
        entries.reserve(entryCount);
        for (int i = 0; i < entryCount; ++i) {
            const QString site = QStringLiteral("%1 %2").arg(randomWord(random, 3 + random.bounded(8)),
                                                             randomWord(random, 4));
            PasswordRecord entry{{"site", random.bounded(3) == 0 ? site.toUpper() : site},
                                 {"username", randomWord(random, 6) + QStringLiteral("@example.com")},
                                 {"password", randomWord(random, 20)},
                                 {"notes", i % 4 == 0 ? randomWord(random, 40) : QString()},
                                 {"url", QStringLiteral("https://") + randomWord(random, 8) + QStringLiteral(".com")},
                                 {"category_id", i % 3 == 0 ? QVariant() : QVariant(categoryIds.at(i % categoryCount))}};
            entries.push_back(DatabaseHelper::instance().addPassword(entry, benchKey()));
        }
        for (auto &task : entries)
            co_await task;
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// Times every event the UI thread handles (coroutine resumptions, timers,
// polish and render requests all arrive as events): the longest one is the
// longest stretch the thread could not get back to its event loop.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0 || QThread::currentThread() != thread()) {
            const bool handled = QGuiApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = threadCpuNs();
        const bool handled = QGuiApplication::notify(receiver, event);
        recordStretch(clock.nsecsElapsed(), threadCpuNs() - cpuStart);
        --m_depth;
        return handled;
    }

    // This thread's CPU time: a wall-clock stretch on a busy machine also
    // holds the time the thread was made to wait for a core.
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    void resetLongest() { m_longestNs = m_longestCpuNs = 0; }
    void recordStretch(qint64 wallNs, qint64 cpuNs)
    {
        m_longestNs = std::max(m_longestNs, wallNs);
        m_longestCpuNs = std::max(m_longestCpuNs, cpuNs);
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double longestCpuMs() const { return double(m_longestCpuNs) / 1e6; }

private:
    thread_local static inline int m_depth = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
};

TimedApplication *timedApp()
{
    return static_cast<TimedApplication *>(QCoreApplication::instance());
}

// The home screen alone (no view), loaded once.
struct ScreenOnly
{
    Navigator navigator;
    MyHomePage *home = nullptr;
    ScreenOnly()
    {
        home = navigator.push(std::make_unique<MyHomePage>(benchKey()));
        if (!QTest::qWaitFor([this] { return !home->isLoading(); }, 60'000))
            qFatal("the first load did not finish");
    }
};

ScreenOnly &screenOnly()
{
    static auto *fixture = new ScreenOnly;
    return *fixture;
}

// The home screen in the application window, loaded once.
struct WithView
{
    QQmlEngine engine;
    MyApp app{false};
    QQuickWindow *window = nullptr;
    MyHomePage *home = nullptr;
    WithView()
    {
        app.start();
        window = createAppWindow(engine, &app);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the window was not shown");
        home = static_cast<MyHomePage *>(app.navigator()->clearAndShow(std::make_unique<MyHomePage>(benchKey())));
        if (!QTest::qWaitFor([this] { return !home->isLoading(); }, 60'000))
            qFatal("the first load did not finish");
        QQuickTest::qWaitForPolish(window);
    }
    QQuickItem *find(QQuickItem *item, const QString &name) const
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
};

WithView &withView()
{
    static auto *fixture = new WithView;
    return *fixture;
}

// Every entry decrypted to the shape fillVault gave it (none reads as the
// decryption fallback). Checked once per benchmark, outside the timing.
bool allDecrypted(const QList<PasswordRecord> &entries)
{
    if (entries.size() != entryCount)
        return false;
    for (const PasswordRecord &entry : entries) {
        if (!entry.value("username").toString().endsWith(QLatin1String("@example.com"))
            || !entry.value("url").toString().startsWith(QLatin1String("https://")))
            return false;
    }
    return true;
}

// The least any load must do, in milliseconds: read the five encrypted
// texts of every live row with SQLite's own API into one buffer, then open
// every field with AES-256-GCM on the thread pool, in blocks as a load
// does. No record, no sorting, nothing kept. Negative on a failure.
double floorMs()
{
    sqlite3 *db = nullptr;
    const QByteArray path = appDataFilePath(QStringLiteral("passwords.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT site, username, password, notes, url FROM passwords WHERE is_deleted = 0", -1,
                       &rows, nullptr);
    QString texts;
    texts.reserve(entryCount * 5 * 64);
    QList<qsizetype> ends;
    ends.reserve(entryCount * 5);
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int column = 0; column < 5; ++column) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(rows, column));
            texts.append(QLatin1String(text, sqlite3_column_bytes(rows, column)));
            ends.append(texts.size());
        }
    }
    sqlite3_finalize(rows);
    QList<qsizetype> blocks;
    for (qsizetype start = 0; start < ends.size(); start += 256 * 5)
        blocks.append(start);
    std::atomic<int> failures{0};
    QtConcurrent::blockingMap(blocks, [&](qsizetype first) {
        FieldCipher::PlainBuffer plain;
        for (qsizetype i = first; i < std::min(first + 256 * 5, ends.size()); ++i) {
            const qsizetype from = i == 0 ? 0 : ends.at(i - 1);
            if (ends.at(i) > from
                && FieldCipher::open(QStringView(texts).sliced(from, ends.at(i) - from), benchKey(), plain)
                       != FieldCipher::Failure::None)
                ++failures;
        }
    });
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return failures == 0 && ends.size() == entryCount * 5 ? ms : -1;
}

void measureLoad(benchmark::State &state, MyHomePage *home, QQuickWindow *window)
{
    // The floor of this run, at its best of a few tries.
    double floor = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i)
        floor = std::min(floor, floorMs());
    if (floor < 0) {
        state.SkipWithError("the floor's reading or decryption failed");
        return;
    }
    double totalSeconds = 0;
    double worstBusy = 0;
    double worstBusyCpu = 0;
    double processCpuMs = 0;
    for (auto _ : state) {
        timedApp()->resetLongest();
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = TimedApplication::threadCpuNs();
        const std::clock_t processStart = std::clock();
        auto loading = home->_loadInitialData(); // runs up to its first wait here
        timedApp()->recordStretch(clock.nsecsElapsed(), TimedApplication::threadCpuNs() - cpuStart);
        QCoro::waitFor(loading);
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        processCpuMs += 1000.0 * double(std::clock() - processStart) / CLOCKS_PER_SEC;
        if (window) { // the frame that shows the updated rows
            window->requestUpdate();
            QTest::qWait(50);
        }
        worstBusy = std::max(worstBusy, timedApp()->longestMs());
        worstBusyCpu = std::max(worstBusyCpu, timedApp()->longestCpuMs());
        state.SetIterationTime(elapsed);
        totalSeconds += elapsed;
        if (home->totalCount() != entryCount)
            state.SkipWithError("the list does not hold every entry");
    }
    if (!allDecrypted(home->allEntries()))
        state.SkipWithError("the loaded entries are not the decrypted vault");
    state.counters["ui_busy_max_ms"] = worstBusy;
    state.counters["ui_busy_max_cpu_ms"] = worstBusyCpu;
    // CPU of every thread (database, pool, UI) per load.
    state.counters["all_threads_cpu_ms"] = processCpuMs / double(state.iterations());
    state.counters["entries"] = home->totalCount();
    state.counters["floor_ms"] = floor;
    state.counters["load_per_floor"] = 1000.0 * totalSeconds / double(state.iterations()) / floor;
}

void BM_LoadInitialData(benchmark::State &state)
{
    measureLoad(state, screenOnly().home, nullptr);
}

void BM_LoadInitialData_WithView(benchmark::State &state)
{
    WithView &fixture = withView();
    measureLoad(state, fixture.home, fixture.window);
}

// Typing a site name letter by letter, then deleting it again.
void BM_FilterPasswords_PerKeystroke(benchmark::State &state)
{
    MyHomePage *home = screenOnly().home;
    // With a category, the typed site is one of that category's entries.
    const QVariant category = state.range(0) == 1 ? home->categories().first().value("id") : QVariant();
    const QList<PasswordRecord> entries = home->allEntries();
    qsizetype chosen = entryCount / 2;
    while (category.isValid() && entries.at(chosen).value("category_id") != category)
        chosen = (chosen + 1) % entries.size();
    const QString typed = entries.at(chosen).value("site").toString().toLower();
    const QVariant typedId = entries.at(chosen).value("id");
    QStringList keystrokes;
    for (int i = 1; i <= typed.size(); ++i)
        keystrokes << typed.left(i);
    for (int i = typed.size() - 1; i >= 0; --i)
        keystrokes << typed.left(i);
    if (category.isValid())
        home->selectCategory(category);
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        home->setSearchText(keystrokes.at(next));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(home->shownCount());
        next = (next + 1) % keystrokes.size();
    }
    // The typed site finds its entry (and with the category, only entries of it).
    home->setSearchText(typed);
    const QList<PasswordRecord> shown = home->shownEntries();
    const bool found = std::any_of(shown.begin(), shown.end(),
                                   [&](const PasswordRecord &entry) { return entry.value("id") == typedId; });
    const bool onlyTheCategory = !category.isValid() || std::all_of(shown.begin(), shown.end(), [&](const PasswordRecord &entry) {
        return entry.value("category_id") == category;
    });
    if (!found)
        state.SkipWithError("the search did not find the typed site");
    else if (!onlyTheCategory)
        state.SkipWithError("the search showed entries of another category");
    home->clearSearch();
    home->selectCategory(QVariant());
}

// Page by page from the first row to the last.
void BM_ScrollList(benchmark::State &state)
{
    WithView &fixture = withView();
    fixture.home->clearSearch();
    QQuickItem *list = fixture.find(fixture.window->contentItem(), QStringLiteral("passwordList"));
    if (!list) {
        state.SkipWithError("no list view");
        return;
    }
    double created = 0, mostAlive = 0, pages = 0, rowHeight = 0;
    for (auto _ : state) {
        created = mostAlive = pages = 0;
        list->setProperty("contentY", 0);
        QQuickTest::qWaitForPolish(fixture.window);
        const qreal pageHeight = list->height();
        const auto survey = [&] {
            int alive = 0;
            for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
                if (row->objectName() != QLatin1String("passwordRow") || !row->isVisible())
                    continue;
                ++alive;
                rowHeight = row->height();
                if (!row->property("benchSeen").toBool()) {
                    row->setProperty("benchSeen", true);
                    ++created;
                }
            }
            mostAlive = std::max<double>(mostAlive, alive);
        };
        survey();
        while (!list->property("atYEnd").toBool()) {
            list->setProperty("contentY", list->property("contentY").toReal() + pageHeight);
            QQuickTest::qWaitForPolish(fixture.window);
            survey();
            ++pages;
        }
    }
    if (list->property("count").toInt() != entryCount || pages == 0)
        state.SkipWithError("the list did not show every entry");
    state.counters["rows"] = list->property("count").toInt();
    state.counters["visible_rows_per_page"] = rowHeight > 0 ? list->height() / rowHeight : 0;
    state.counters["pages"] = pages;
    state.counters["delegates_created"] = created;
    state.counters["delegates_alive_max"] = mostAlive;
}

// The two parts of a load, apart: listing the rows on the database thread,
// and decrypting, sorting and indexing them on the thread pool.
void BM_LoadPart_ListPasswords(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        auto listing = DatabaseHelper::instance().listPasswords();
        rows = QCoro::waitFor(listing).size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != entryCount)
        state.SkipWithError("the listing does not hold every row");
}

// The record form of the same listing, one map per row (what the load used).
void BM_LoadPart_ListPasswordRecords(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        auto listing = DatabaseHelper::instance().getAllPasswords();
        rows = QCoro::waitFor(listing).size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != entryCount)
        state.SkipWithError("the listing does not hold every row");
}

void BM_LoadPart_DecryptSortIndex(benchmark::State &state)
{
    auto listing = DatabaseHelper::instance().listPasswords();
    const QList<StoredPassword> rows = QCoro::waitFor(listing);
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        QList<StoredPassword> own = rows; // a load gets a list of its own
        own.detach();
        state.ResumeTiming();
        DecryptedVault vault = VaultEntries::decryptVault(std::move(own), {}, benchKey());
        benchmark::DoNotOptimize(vault.entries.size());
        state.PauseTiming();
        if (!checked) {
            QList<PasswordRecord> records;
            for (const VaultEntry &entry : std::as_const(vault.entries))
                records.append(entry.record());
            if (vault.error || !allDecrypted(records))
                state.SkipWithError("the rows did not decrypt to the vault's entries");
            checked = true;
        }
        vault = DecryptedVault{};
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LoadPart_ListPasswords)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadPart_ListPasswordRecords)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadPart_DecryptSortIndex)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadInitialData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadInitialData_WithView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterPasswords_PerKeystroke)
    ->ArgName("category")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollList)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!useThrowAwayHome(home))
        return 1;
    TimedApplication app(argc, argv);
    registerQmlSingletons();

    auto filling = fillVault();
    if (const QString error = QCoro::waitFor(filling); !error.isEmpty()) {
        std::fprintf(stderr, "could not fill the vault: %s\n", qPrintable(error));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
